#include <QSqlDriver>
#include <QSqlQuery>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/engines/engines.h"
#include "db/engines/odbc_options.h"

namespace seaimport {
namespace {

// The bytes an output text of `size` characters may take in the client's UTF-8, with the
// terminating NUL the driver writes behind it.
int OutputBufferBytes(int size) { return size * 4 + 1; }

// A driver returns an output text in the buffer it was bound with; what follows the NUL it wrote
// is the rest of that buffer.
QVariant OutputText(const QVariant& bound) {
  if (bound.isNull()) return QVariant(QMetaType::fromType<QString>());
  if (bound.typeId() == QMetaType::QByteArray) {
    const QByteArray bytes = bound.toByteArray();
    const qsizetype end = bytes.indexOf('\0');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
  }
  const QString text = bound.toString();
  const qsizetype end = text.indexOf(QChar(0));
  return end < 0 ? text : text.left(end);
}

// The production target, reached through QODBC with FreeTDS or Microsoft's driver.
class SqlServerEngine final : public Dialect {
 public:
  Engine engine() const override { return Engine::kSqlServer; }
  QString DriverName() const override { return QStringLiteral("QODBC"); }

  void Configure(QSqlDatabase& database, const ConnectionSettings& settings) const override {
    ConfigureOdbc(database, settings);
  }

  // QODBC binds text as UTF-8 bytes (SQL_C_CHAR) when the driver is FreeTDS, and the driver
  // converts them to the code page of the database's collation: whatever that code page cannot
  // hold is refused here, with its column, instead of reaching the server as bytes it cannot
  // read, stored as '?' or refused without saying where.
  void AfterOpen(Connection& connection) const override {
    if (connection.database().driver()->hasFeature(QSqlDriver::Unicode)) return;
    QSqlQuery query = connection.NewQuery();
    const QString sql = QStringLiteral(
        "SELECT CAST(COLLATIONPROPERTY(CAST(DATABASEPROPERTYEX(DB_NAME(), 'Collation') "
        "AS NVARCHAR(128)), 'CodePage') AS INT)");
    bool ran = false;
    {
      const Connection::Request request(connection, sql);
      ran = query.exec(sql);
    }
    if (!ran) throw connection.ErrorOf(query, {});
    const int code_page = query.next() ? query.value(0).toInt() : 0;
    query.finish();
    // 0: a Unicode-only collation; 65001: UTF-8, which holds every character.
    if (code_page != 0 && code_page != 65001) connection.LimitTextToCodePage(code_page);
  }

  // Transactions are T-SQL statements, not the driver's manual-commit mode: the server ends a
  // transaction itself on some errors (XACT_ABORT, a deadlock victim, and on some servers any
  // error), and then the driver's rollback fails and leaves the connection out of autocommit.
  // The statements see what the server holds.
  void Begin(Connection& connection) const override {
    connection.Exec(QStringLiteral("BEGIN TRANSACTION"));
  }
  void Commit(Connection& connection) const override {
    connection.Exec(QStringLiteral("COMMIT TRANSACTION"));
  }
  void Rollback(Connection& connection) const override {
    connection.Exec(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"));
  }

  QStringList Savepoint(const QString& name) const override {
    return {QStringLiteral("SAVE TRANSACTION ") + name};
  }
  // SQL Server keeps a savepoint until the transaction ends and cannot release it.
  QStringList ReleaseSavepoint(const QString&) const override { return {}; }
  QStringList RollbackToSavepoint(const QString& name) const override {
    return {QStringLiteral("ROLLBACK TRANSACTION ") + name};
  }

  // The standard catalogue view, for the reason below: varchar and char count bytes of the
  // collation's code page (936 on a Chinese installation), nvarchar and nchar UTF-16 units;
  // (n)varchar(max) says -1 and holds any length.
  QHash<QString, TextLimit> TextLimits(Connection& connection,
                                       const QString& table) const override {
    QSqlQuery& query = connection.Prepared(
        QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH "
                       "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? "
                       "AND CHARACTER_MAXIMUM_LENGTH > 0"),
        table);
    connection.RunUnheldRead(query, {table}, table);
    QHash<QString, TextLimit> limits;
    while (query.next()) {
      const QString type = query.value(1).toString().toLower();
      const bool wide = type.startsWith(QLatin1Char('n'));
      limits.insert(query.value(0).toString().toLower(),
                    {query.value(2).toInt(),
                     wide ? TextLimit::Unit::kUtf16Units : TextLimit::Unit::kCodePage936Bytes});
    }
    query.finish();
    return limits;
  }

  // The catalogue views: Qt's primaryIndex (SQLColumns, then SQLPrimaryKeys) fails through
  // FreeTDS on the test server without a message, and these views read the same on every server.
  QStringList PrimaryKey(Connection& connection, const QString& table) const override {
    QSqlQuery& query = connection.Prepared(
        QStringLiteral("SELECT c.name FROM sys.indexes i "
                       "JOIN sys.index_columns ic ON ic.object_id = i.object_id "
                       "AND ic.index_id = i.index_id "
                       "JOIN sys.columns c ON c.object_id = ic.object_id "
                       "AND c.column_id = ic.column_id "
                       "WHERE i.is_primary_key = 1 AND i.object_id = OBJECT_ID(?) "
                       "ORDER BY ic.key_ordinal"),
        table);
    connection.RunUnheldRead(query, {table}, table);
    QStringList columns;
    while (query.next()) columns << query.value(0).toString();
    query.finish();
    return columns;
  }

  QString Quote(const QString& identifier) const override {
    QString escaped = identifier;
    return QLatin1Char('[') + escaped.replace(QLatin1Char(']'), QStringLiteral("]]")) +
           QLatin1Char(']');
  }

  // OUTPUT stands between the column list and VALUES.
  QString Insert(const QString& table, const QStringList& columns,
                 const QStringList& returning) const override {
    if (returning.isEmpty()) return Dialect::Insert(table, columns, returning);
    const QString output =
        QStringLiteral("OUTPUT ") + QuotedList(returning, QStringLiteral("INSERTED."));
    if (columns.isEmpty())
      return QStringLiteral("INSERT INTO %1 %2 DEFAULT VALUES").arg(table, output);
    return QStringLiteral("INSERT INTO %1 (%2) %3 VALUES (%4)")
        .arg(table, QuotedList(columns), output, Markers(int(columns.size())));
  }

  QString InsertRows(const QString& table, const QStringList& columns, const QString& rows,
                     const QStringList& returning) const override {
    const QString output =
        returning.isEmpty()
            ? QString()
            : QStringLiteral(" OUTPUT ") + QuotedList(returning, QStringLiteral("INSERTED."));
    return QStringLiteral("INSERT INTO %1 (%2)%3 VALUES %4")
        .arg(table, QuotedList(columns), output, rows);
  }

  QString SelectNone(const QString& table) const override {
    return QStringLiteral("select top 0 * from %1").arg(table);
  }

  // Batches end at a line "GO".
  QStringList SplitScript(const QString& script) const override {
    QStringList statements;
    QString current;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
      if (line.trimmed().compare(QStringLiteral("GO"), Qt::CaseInsensitive) == 0) {
        if (!current.trimmed().isEmpty()) statements << current;
        current.clear();
      } else {
        current += line + QLatin1Char('\n');
      }
    }
    if (!current.trimmed().isEmpty()) statements << current;
    return statements;
  }

  QString SchemaScript(const QString& kind) const override {
    return QStringLiteral(":/schema/%1_sqlserver.sql").arg(kind);
  }

  // Under FreeTDS only the ODBC call escape returns output parameters. Each parameter goes out
  // typed: an untyped null is sent as varbinary, which the server refuses only after the
  // procedure has run. An output text needs a buffer with room for the longest value and the
  // NUL behind it, so its input is padded with blanks, which T-SQL comparisons ignore.
  void CallProcedure(Connection& connection, const QString& name,
                     QVector<ProcedureParameter>& parameters) const override {
    QSqlQuery& query = connection.Prepared(
        QStringLiteral("{call %1(%2)}").arg(name, Markers(int(parameters.size()))), name);
    for (int i = 0; i < parameters.size(); ++i) {
      const ProcedureParameter& parameter = parameters[i];
      QVariant value = parameter.value;
      if (!value.isValid() || value.isNull()) {
        value = QVariant(QMetaType(parameter.type));
      } else {
        value.convert(QMetaType(parameter.type));
      }
      if (parameter.direction == ProcedureParameter::Direction::kInputOutput) {
        if (parameter.type == QMetaType::QString) {
          const QString text = value.toString();
          const int padding = OutputBufferBytes(parameter.size) - int(text.toUtf8().size());
          value = text + QString(qMax(padding, 0), QLatin1Char(' '));
        }
        connection.Bind(query, i, value, parameter.name, name, QSql::InOut);
      } else {
        connection.Bind(query, i, value, parameter.name, name, QSql::In);
      }
    }
    if (!query.exec()) {
      const DatabaseError error = connection.ErrorOf(query, name);
      query.finish();
      throw error;
    }
    while (query.next()) {
    }
    for (int i = 0; i < parameters.size(); ++i) {
      ProcedureParameter& parameter = parameters[i];
      if (parameter.direction != ProcedureParameter::Direction::kInputOutput) continue;
      parameter.value = parameter.type == QMetaType::QString ? OutputText(query.boundValue(i))
                                                             : query.boundValue(i);
    }
    query.finish();
  }
};

}  // namespace

const Dialect& SqlServerDialect() {
  static const SqlServerEngine kEngine;
  return kEngine;
}

}  // namespace seaimport
