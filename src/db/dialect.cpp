#include "db/dialect.h"

namespace seaimport {
namespace {

QString Markers(int count) {
  QStringList markers;
  for (int i = 0; i < count; ++i) markers << QStringLiteral("?");
  return markers.join(QStringLiteral(", "));
}

}  // namespace

QString Dialect::Quote(const QString& identifier) const {
  if (IsSqlServer()) {
    QString escaped = identifier;
    return QLatin1Char('[') + escaped.replace(QLatin1Char(']'), QStringLiteral("]]")) +
           QLatin1Char(']');
  }
  QString escaped = identifier;
  return QLatin1Char('"') + escaped.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
         QLatin1Char('"');
}

QString Dialect::Insert(const QString& table, const QStringList& columns,
                        const QStringList& returning) const {
  const auto quoted_list = [this](const QStringList& names, const QString& prefix) {
    QStringList quoted;
    for (const QString& name : names) quoted << prefix + Quote(name);
    return quoted.join(QStringLiteral(", "));
  };
  const QString values = columns.isEmpty()
                             ? QStringLiteral("DEFAULT VALUES")
                             : QStringLiteral("(%1) VALUES (%2)")
                                   .arg(quoted_list(columns, {}), Markers(int(columns.size())));
  if (returning.isEmpty()) return QStringLiteral("INSERT INTO %1 %2").arg(table, values);
  if (IsSqlServer()) {
    // OUTPUT stands between the column list and VALUES.
    const QString output =
        QStringLiteral("OUTPUT ") + quoted_list(returning, QStringLiteral("INSERTED."));
    if (columns.isEmpty())
      return QStringLiteral("INSERT INTO %1 %2 DEFAULT VALUES").arg(table, output);
    return QStringLiteral("INSERT INTO %1 (%2) %3 VALUES (%4)")
        .arg(table, quoted_list(columns, {}), output, Markers(int(columns.size())));
  }
  return QStringLiteral("INSERT INTO %1 %2 RETURNING %3")
      .arg(table, values, quoted_list(returning, {}));
}

QString Dialect::UpdateByKey(const QString& table, const QStringList& columns,
                             const QStringList& key_columns) const {
  QStringList sets;
  for (const QString& column : columns) sets << Quote(column) + QStringLiteral(" = ?");
  QStringList keys;
  for (const QString& column : key_columns) keys << Quote(column) + QStringLiteral(" = ?");
  return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
      .arg(table, sets.join(QStringLiteral(", ")), keys.join(QStringLiteral(" AND ")));
}

QString Dialect::SelectNone(const QString& table) const {
  if (IsSqlServer()) return QStringLiteral("select top 0 * from %1").arg(table);
  return QStringLiteral("select * from %1 where 1=0").arg(table);
}

QString Dialect::MetadataName(const QString& table) const {
  return IsPostgres() ? table.toLower() : table;
}

QString Dialect::OdbcCall(const QString& procedure, int parameter_count) const {
  return QStringLiteral("{call %1(%2)}").arg(procedure, Markers(parameter_count));
}

QStringList Dialect::Savepoint(const QString& name) const {
  return {(IsSqlServer() ? QStringLiteral("SAVE TRANSACTION ") : QStringLiteral("SAVEPOINT ")) +
          name};
}

QStringList Dialect::ReleaseSavepoint(const QString& name) const {
  // SQL Server keeps a savepoint until the transaction ends and cannot release it.
  if (IsSqlServer()) return {};
  return {QStringLiteral("RELEASE SAVEPOINT ") + name};
}

QStringList Dialect::RollbackToSavepoint(const QString& name) const {
  if (IsSqlServer()) return {QStringLiteral("ROLLBACK TRANSACTION ") + name};
  // Rolling back to a savepoint keeps it; releasing it ends the inner transaction.
  return {QStringLiteral("ROLLBACK TO SAVEPOINT ") + name,
          QStringLiteral("RELEASE SAVEPOINT ") + name};
}

}  // namespace seaimport
