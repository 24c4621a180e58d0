#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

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

// A procedure parameter's value with its declared type, so that even a null goes out typed.
QVariant TypedValue(const ProcedureParameter& parameter) {
  QVariant value = parameter.value;
  if (!value.isValid() || value.isNull()) return QVariant(QMetaType(parameter.type));
  value.convert(QMetaType(parameter.type));
  return value;
}

// The T-SQL type of a procedure parameter, for a variable that receives its output.
QString SqlTypeOf(const ProcedureParameter& parameter) {
  switch (parameter.type) {
    case QMetaType::Int:
      return QStringLiteral("INT");
    case QMetaType::LongLong:
      return QStringLiteral("BIGINT");
    case QMetaType::Double:
      return QStringLiteral("FLOAT");
    default:
      return parameter.size > 0 ? QStringLiteral("NVARCHAR(%1)").arg(parameter.size)
                                : QStringLiteral("NVARCHAR(4000)");
  }
}

QString TsqlName(const QString& name) {
  return name.startsWith(QLatin1Char('@')) ? name : QLatin1Char('@') + name;
}

int InOutCount(const BatchStatement& statement) {
  return int(std::count_if(statement.parameters.begin(), statement.parameters.end(),
                           [](const ProcedureParameter& p) {
                             return p.direction == ProcedureParameter::Direction::kInputOutput;
                           }));
}

int MarkerCount(const BatchStatement& statement) {
  return statement.IsCall() ? int(statement.parameters.size()) : int(statement.values.size());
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
  void Begin(Connection& connection) const override { connection.Exec(BeginStatement()); }
  void Commit(Connection& connection) const override { connection.Exec(CommitStatement()); }
  bool BatchesRequests() const override { return true; }
  QString BeginStatement() const override { return QStringLiteral("BEGIN TRANSACTION"); }
  QString CommitStatement() const override { return QStringLiteral("COMMIT TRANSACTION"); }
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
    connection.RunAlone(query, {table}, table);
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
    connection.RunAlone(query, {table}, table);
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
      QVariant value = TypedValue(parameter);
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

  // One T-SQL batch per request. A statement that fails ends it (THROW in the CATCH): by default
  // the server would go on with the next statement, and a commit at the end would keep a shipment
  // half written. Rows come back as result sets in the order of the statements (NOCOUNT: no row
  // counts between them), a call's outputs as one row of their own. The server takes 2100
  // parameters per request, so a larger batch goes in several.
  void SendBatch(Connection& connection, std::vector<BatchStatement>& batch) const override {
    for (size_t first = 0; first < batch.size();) {
      size_t end = first + 1;
      int markers = MarkerCount(batch[first]);
      while (end < batch.size() && markers + MarkerCount(batch[end]) <= 2000) {
        markers += MarkerCount(batch[end++]);
      }
      SendBatchPart(connection, batch, first, end);
      first = end;
    }
  }

 private:
  // The error of a batch, named after the statement it stopped at where the server said which;
  // `datasets` are those of the whole batch, for an error outside any of its statements.
  static DatabaseError BatchError(Connection& connection, const QSqlQuery& query,
                                  const std::vector<BatchStatement>& batch,
                                  const QString& datasets) {
    const QSqlError error = query.lastError();
    static const QRegularExpression kStep(QStringLiteral("#(\\d+)# "));
    const QRegularExpressionMatch step = kStep.match(error.databaseText());
    const size_t at = step.hasMatch() ? step.captured(1).toULongLong() : batch.size();
    if (at >= batch.size()) return connection.ErrorOf(query, datasets);
    const BatchStatement& statement = batch[at];
    QString text = error.databaseText();
    text.remove(step.capturedStart(), step.capturedLength());
    const QSqlError stated(error.driverText(), text, error.type(), error.nativeErrorCode());
    return connection.ErrorOf(
        stated, statement.IsCall() ? QStringLiteral("EXEC ") + statement.procedure : statement.sql,
        statement.dataset);
  }

  void SendBatchPart(Connection& connection, std::vector<BatchStatement>& batch, size_t first,
                     size_t end) const {
    QString text = QStringLiteral("SET NOCOUNT ON;\nDECLARE @seaimport_step INT = 0;\nBEGIN TRY\n");
    QVariantList values;
    QStringList names, datasets;
    int variables = 0;
    QHash<size_t, QHash<QString, QString>> variables_of;  // a call's output variables by parameter
    for (size_t i = first; i < end; ++i) {
      BatchStatement& statement = batch[i];
      const size_t carried_from = size_t(statement.carried_from);
      // A call of an earlier part has returned already; one of this part fills its variables.
      const bool carried_here = statement.carried_from >= 0 && carried_from >= first;
      if (statement.carried_from >= 0 && !carried_here) TakeCarried(batch[carried_from], statement);
      if (!statement.dataset.isEmpty() && !datasets.contains(statement.dataset)) {
        datasets << statement.dataset;
      }
      text += QStringLiteral("SET @seaimport_step = %1;\n").arg(i);
      if (!statement.IsCall()) {
        text += statement.sql + QStringLiteral(";\n");
        values << statement.values;
        for (qsizetype v = 0; v < statement.values.size(); ++v) {
          names << (v < statement.names.size() ? statement.names[v] : QString());
        }
        continue;
      }
      // The variables' markers come first in the text, so their values are bound first too.
      QStringList arguments, outputs;
      QVariantList argument_values;
      QStringList argument_names;
      for (const ProcedureParameter& parameter : statement.parameters) {
        if (parameter.direction == ProcedureParameter::Direction::kInput) {
          arguments << TsqlName(parameter.name) + QStringLiteral(" = ?");
          argument_values << TypedValue(parameter);
          argument_names << parameter.name;
          continue;
        }
        const QString variable = QStringLiteral("@seaimport_out%1").arg(++variables);
        variables_of[i].insert(parameter.name, variable);
        const QString earlier =
            carried_here ? variables_of[carried_from].value(parameter.name) : QString();
        if (earlier.isEmpty()) {
          text += QStringLiteral("DECLARE %1 %2 = ?;\n").arg(variable, SqlTypeOf(parameter));
          values << TypedValue(parameter);
          names << parameter.name;
        } else {
          text +=
              QStringLiteral("DECLARE %1 %2 = %3;\n").arg(variable, SqlTypeOf(parameter), earlier);
        }
        arguments << TsqlName(parameter.name) + QStringLiteral(" = ") + variable +
                         QStringLiteral(" OUTPUT");
        outputs << variable;
      }
      values << argument_values;
      names << argument_names;
      text += QStringLiteral("EXEC %1 %2;\n")
                  .arg(statement.procedure, arguments.join(QStringLiteral(", ")));
      if (!outputs.isEmpty()) {
        text += QStringLiteral("SELECT %1;\n").arg(outputs.join(QStringLiteral(", ")));
      }
    }
    // The error goes on with the step it stopped at, so that it can name its statement.
    text += QStringLiteral(
        "END TRY\nBEGIN CATCH\n"
        "  DECLARE @seaimport_error NVARCHAR(2048) =\n"
        "    CONCAT(N'#', @seaimport_step, N'# ', ERROR_MESSAGE());\n"
        "  THROW 50000, @seaimport_error, 1;\nEND CATCH");
    const QString dataset = datasets.join(QStringLiteral(", "));
    QSqlQuery query = connection.NewQuery();
    if (!query.prepare(text)) throw connection.ErrorOf(query, dataset);
    for (int i = 0; i < values.size(); ++i) connection.Bind(query, i, values[i], names[i], dataset);
    if (!query.exec()) {
      const DatabaseError error = BatchError(connection, query, batch, dataset);
      query.finish();
      throw error;
    }
    // An error after the first result set comes with the step to the next one.
    bool at_result = true;
    const auto next_result = [&] {
      at_result = query.nextResult();
      if (!at_result && query.lastError().type() != QSqlError::NoError) {
        const DatabaseError error = BatchError(connection, query, batch, dataset);
        query.finish();
        throw error;
      }
    };
    for (size_t i = first; i < end; ++i) {
      BatchStatement& statement = batch[i];
      const int columns = statement.IsCall() ? InOutCount(statement) : statement.result_columns;
      if (columns == 0) continue;
      while (at_result && !query.isSelect()) next_result();
      if (!at_result) {
        throw DatabaseError(
            QStringLiteral("The server returned fewer results than the batch asks for"),
            statement.dataset);
      }
      while (query.next()) {
        QVariantList row;
        for (int c = 0; c < columns; ++c) row << query.value(c);
        statement.rows.push_back(std::move(row));
      }
      if (statement.IsCall() && !statement.rows.empty()) {
        int c = 0;
        for (ProcedureParameter& parameter : statement.parameters) {
          if (parameter.direction == ProcedureParameter::Direction::kInputOutput) {
            parameter.value = statement.rows.front()[c++];
          }
        }
      }
      next_result();
    }
    while (at_result) next_result();
    query.finish();
  }
};

}  // namespace

const Dialect& SqlServerDialect() {
  static const SqlServerEngine kEngine;
  return kEngine;
}

}  // namespace seaimport
