/*
 * Holds the default SQL text and transaction handling shared by the engine dialects, with
 * DialectOf choosing the dialect for an engine. It builds INSERT, UPDATE and placeholder text with
 * "?" markers and double-quoted identifiers, but leaves table names as given. Transactions and
 * metadata go through QSqlDatabase on the connection, and metadata reads are wrapped in a
 * Connection::Request. SendBatch runs held statements in order, handing values carried from
 * earlier statements to procedure calls. Virtual methods with empty or identity results let an
 * engine opt into features such as key-list selects.
 */
#include "db/dialect.h"

#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/engines/engines.h"

namespace seaimport {

// One group per row, with "?" for a set bit and DEFAULT otherwise. Example: bits 1,0,1 and 1,1,1
// give "(?, DEFAULT, ?), (?, ?, ?)".
QString RowMarkers(const std::vector<QBitArray>& rows) {
  QStringList values;
  for (const QBitArray& row : rows) {
    QStringList cells;
    for (qsizetype i = 0; i < row.size(); ++i) {
      cells << (row.testBit(i) ? QStringLiteral("?") : QStringLiteral("DEFAULT"));
    }
    values << QLatin1Char('(') + cells.join(QStringLiteral(", ")) + QLatin1Char(')');
  }
  return values.join(QStringLiteral(", "));
}

// Example: 3 gives "?, ?, ?". A count of 0 or less gives an empty string.
QString Markers(int count) {
  QStringList markers;
  for (int i = 0; i < count; ++i) markers << QStringLiteral("?");
  return markers.join(QStringLiteral(", "));
}

void Dialect::AfterOpen(Connection&) const {}

namespace {

void RunStep(const Dialect& dialect, Connection& connection, Dialect::TransactionStep step,
             const QString& what) {
  QSqlError error;
  // The message, still holding its %1, is passed to Connection::DriverFailure together with the
  // driver's error.
  if (!dialect.RunTransactionStep(connection, step, error)) {
    throw connection.DriverFailure(what, error);
  }
}

}  // namespace

bool Dialect::RunTransactionStep(Connection& connection, TransactionStep step,
                                 QSqlError& error) const {
  QSqlDatabase& database = connection.database();
  // Any step other than begin or commit rolls back.
  const bool done = step == TransactionStep::kBegin    ? database.transaction()
                    : step == TransactionStep::kCommit ? database.commit()
                                                       : database.rollback();
  if (!done) error = database.lastError();
  return done;
}

void Dialect::Begin(Connection& connection) const {
  RunStep(*this, connection, TransactionStep::kBegin,
          QStringLiteral("Cannot begin a transaction on the %1 database"));
}

void Dialect::Commit(Connection& connection) const {
  RunStep(*this, connection, TransactionStep::kCommit,
          QStringLiteral("Cannot commit on the %1 database"));
}

void Dialect::Rollback(Connection& connection) const {
  RunStep(*this, connection, TransactionStep::kRollback,
          QStringLiteral("Cannot roll back on the %1 database"));
}

void Dialect::SendBatch(Connection& connection, std::vector<BatchStatement>& batch) const {
  for (BatchStatement& statement : batch) {
    if (statement.IsCall()) {
      // A call takes the values carried from an earlier statement in the batch before it runs, so
      // that statement must come first.
      if (statement.carried_from >= 0)
        TakeCarried(batch[size_t(statement.carried_from)], statement);
      // The request object lives for the whole procedure call.
      const Connection::Request request(connection, RequestKind::kProcedure);
      CallProcedure(connection, statement.procedure, statement.parameters);
      continue;
    }
    RunStatement(connection, statement);
  }
}

void Dialect::RunStatement(Connection& connection, BatchStatement& statement) const {
  QSqlQuery& query = connection.Prepared(statement.sql, statement.dataset);
  connection.RunAlone(query, statement.values, statement.dataset, statement.names);
  // Rows are read only when the caller asked for result columns. Each row keeps exactly
  // result_columns values.
  while (statement.result_columns > 0 && query.next()) {
    QVariantList row;
    for (int i = 0; i < statement.result_columns; ++i) row << query.value(i);
    statement.rows.push_back(std::move(row));
  }
  query.finish();  // SQLite refuses to commit while a RETURNING statement is unfinished
}

QHash<QString, TextLimit> Dialect::TextLimits(Connection& connection, const QString& table) const {
  QHash<QString, TextLimit> limits;
  QSqlRecord record;
  {
    // The request is scoped so that it ends before the fields are scanned.
    const Connection::Request request(connection, RequestKind::kSelect);
    record = connection.database().record(MetadataName(table));
  }
  for (int i = 0; i < record.count(); ++i) {
    const QSqlField field = record.field(i);
    // Only string fields with a known positive length get a limit, measured in characters and
    // keyed by the lower-cased name.
    if (field.metaType().id() != QMetaType::QString || field.length() <= 0) continue;
    limits.insert(field.name().toLower(), {int(field.length()), TextLimit::Unit::kCharacters});
  }
  return limits;
}

QStringList Dialect::PrimaryKey(Connection& connection, const QString& table) const {
  QSqlIndex index;
  {
    const Connection::Request request(connection, RequestKind::kSelect);
    index = connection.database().primaryIndex(MetadataName(table));
  }
  QStringList columns;
  // Columns keep the order of the primary index. A table without one gives an empty list.
  for (int i = 0; i < index.count(); ++i) columns << index.fieldName(i);
  return columns;
}

QString Dialect::Quote(const QString& identifier) const {
  QString escaped = identifier;
  // Embedded quotes are doubled. Example: a"b becomes "a""b".
  return QLatin1Char('"') + escaped.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
         QLatin1Char('"');
}

QString Dialect::QuotedList(const QStringList& names, const QString& prefix) const {
  QStringList quoted;
  for (const QString& name : names) quoted << prefix + Quote(name);
  return quoted.join(QStringLiteral(", "));
}

QString Dialect::Insert(const QString& table, const QStringList& columns,
                        const QStringList& returning) const {
  // With no columns, the statement is "INSERT INTO t DEFAULT VALUES". The table name is not
  // quoted.
  const QString values = columns.isEmpty()
                             ? QStringLiteral("DEFAULT VALUES")
                             : QStringLiteral("(%1) VALUES (%2)")
                                   .arg(QuotedList(columns), Markers(int(columns.size())));
  if (returning.isEmpty()) return QStringLiteral("INSERT INTO %1 %2").arg(table, values);
  return QStringLiteral("INSERT INTO %1 %2 RETURNING %3").arg(table, values, QuotedList(returning));
}

QString Dialect::InsertRows(const QString& table, const QStringList& columns, const QString& rows,
                            const QStringList& returning) const {
  const QString insert =
      QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, QuotedList(columns), rows);
  if (returning.isEmpty()) return insert;
  return insert + QStringLiteral(" RETURNING ") + QuotedList(returning);
}

QString Dialect::UpdateByKey(const QString& table, const QStringList& columns,
                             const QStringList& key_columns) const {
  QStringList sets;
  for (const QString& column : columns) sets << Quote(column) + QStringLiteral(" = ?");
  QStringList keys;
  for (const QString& column : key_columns) keys << Quote(column) + QStringLiteral(" = ?");
  // Example: columns a, b with key id give UPDATE t SET "a" = ?, "b" = ? WHERE "id" = ?, with SET
  // values bound before key values.
  return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
      .arg(table, sets.join(QStringLiteral(", ")), keys.join(QStringLiteral(" AND ")));
}

// The default returns an empty string, and KeyList below returns an invalid QVariant.
QString Dialect::SelectByKeyList(const QString&, const QString&, const QString&) const {
  return {};
}

QVariant Dialect::KeyList(const QStringList&) const { return {}; }

QString Dialect::SelectNone(const QString& table) const {
  // The condition 1=0 matches no row, so the result carries only the columns.
  return QStringLiteral("select * from %1 where 1=0").arg(table);
}

// The default passes the table name to the metadata calls unchanged.
QString Dialect::MetadataName(const QString& table) const { return table; }

// One statement per call, and the scripts that take this path have no procedure bodies, so a
// ';' at a line end ends a statement.
QStringList Dialect::SplitScript(const QString& script) const {
  QStringList statements;
  QString current;
  for (const QString& line : script.split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed();
    // A comment line is dropped only before a statement starts; inside a statement it is kept.
    // Example: "a;\n-- x\nb" splits into "a;\n" and "-- x\nb\n" would lose "-- x", giving "b\n".
    if (trimmed.startsWith(QStringLiteral("--")) && current.trimmed().isEmpty()) continue;
    current += line + QLatin1Char('\n');
    if (trimmed.endsWith(QLatin1Char(';'))) {
      statements << current;
      current.clear();
    }
  }
  // Trailing text that has no final ';' still becomes a statement.
  if (!current.trimmed().isEmpty()) statements << current;
  return statements;
}

const Dialect& DialectOf(Engine engine) {
  switch (engine) {
    case Engine::kSqlite:
      return SqliteDialect();
    case Engine::kPostgres:
      return PostgresDialect();
    case Engine::kSqlServer:
      return SqlServerDialect();
    case Engine::kOdbc:
      return OdbcSourceDialect();
  }
  Q_UNREACHABLE();
}

QStringList Dialect::Savepoint(const QString& name) const {
  // The name is appended unquoted.
  return {QStringLiteral("SAVEPOINT ") + name};
}

QStringList Dialect::ReleaseSavepoint(const QString& name) const {
  return {QStringLiteral("RELEASE SAVEPOINT ") + name};
}

// Rolling back to a savepoint keeps it; releasing it ends the inner transaction.
QStringList Dialect::RollbackToSavepoint(const QString& name) const {
  return {QStringLiteral("ROLLBACK TO SAVEPOINT ") + name,
          QStringLiteral("RELEASE SAVEPOINT ") + name};
}

}  // namespace seaimport
