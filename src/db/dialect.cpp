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

QString Dialect::InsertReturningRow(const QString& table, const QStringList& columns) const {
  QStringList quoted;
  for (const QString& column : columns) quoted << Quote(column);
  const QString column_list = quoted.join(QStringLiteral(", "));
  if (columns.isEmpty()) {
    if (IsSqlServer()) return QStringLiteral("INSERT INTO %1 OUTPUT INSERTED.* DEFAULT VALUES").arg(table);
    return QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING *").arg(table);
  }
  if (IsSqlServer()) {
    return QStringLiteral("INSERT INTO %1 (%2) OUTPUT INSERTED.* VALUES (%3)")
        .arg(table, column_list, Markers(int(columns.size())));
  }
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING *")
      .arg(table, column_list, Markers(int(columns.size())));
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

}  // namespace seaimport
