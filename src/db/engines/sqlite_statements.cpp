/*
 * Runs batch statements and transaction steps directly on the sqlite3 handle behind Qt's QSQLITE
 * connection. StatementsOf fetches that handle once per connection and stores a SqliteStatements
 * session on the Connection. The session prepares each distinct SQL text once and finalizes every
 * statement when it is destroyed. RunSqliteStatement binds values with Qt's rules for null and
 * type, steps the statement and reads rows into it. It then resets the statement and clears its
 * bindings, so the cached statement is ready for the next call. Failures become DatabaseErrors
 * through the connection and carry SQLite's own message.
 */
#include "db/engines/sqlite_statements.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QTime>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/engine_session.h"
#include "db/server_heartbeat.h"

namespace seaimport {
namespace {

// The statements prepared on one connection, finalized before it closes: SQLite will not close
// a connection that still has statements.
class SqliteStatements final : public EngineSession {
 public:
  // The destructor finalizes the statements but never closes the handle.
  explicit SqliteStatements(sqlite3* database) : database_(database) {}
  ~SqliteStatements() override {
    for (sqlite3_stmt* statement : std::as_const(statements_)) sqlite3_finalize(statement);
  }

  sqlite3* database() const { return database_; }

  // Null with the error code when SQLite cannot prepare it.
  sqlite3_stmt* Prepared(const QString& sql, int& code) {
    // The cache is keyed by the exact SQL text, so two texts that differ only in whitespace are
    // prepared twice. On a hit `code` is left as the caller set it.
    const auto found = statements_.constFind(sql);
    if (found != statements_.constEnd()) return *found;
    sqlite3_stmt* statement = nullptr;
    // The length is in bytes, two per UTF-16 unit: a 10-character text passes 20.
    code = sqlite3_prepare16_v3(database_, sql.utf16(), int(sql.size() * sizeof(QChar)),
                                SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) {
      // Only statements that prepared successfully enter the cache, so a failing text is prepared
      // again on each call.
      sqlite3_finalize(statement);
      return nullptr;
    }
    statements_.insert(sql, statement);
    return statement;
  }

 private:
  sqlite3* database_;
  QHash<QString, sqlite3_stmt*> statements_;
};

SqliteStatements& StatementsOf(Connection& connection) {
  // After the first call, the session stored on the connection is reused.
  if (auto* session = dynamic_cast<SqliteStatements*>(connection.engine_session())) return *session;
  const QVariant handle = connection.database().driver()->handle();
  const char* type = handle.typeName();
  // Qt's driver hands the handle out in a QVariant whose type name is "sqlite3*"; any other type,
  // or a null handle, throws below.
  sqlite3* database = type != nullptr && qstrcmp(type, "sqlite3*") == 0
                          ? *static_cast<sqlite3* const*>(handle.constData())
                          : nullptr;
  if (database == nullptr) {
    throw DatabaseError(QStringLiteral("The SQLite driver gives no connection to run on"));
  }
  auto session = std::make_unique<SqliteStatements>(database);
  SqliteStatements& statements = *session;
  // The connection takes ownership; the returned reference stays valid while the connection keeps
  // the session.
  connection.SetEngineSession(std::move(session));
  return statements;
}

// Qt's SQLite driver's error: its own text and SQLite's message.
DatabaseError Failure(Connection& connection, sqlite3* database, const char* what,
                      QSqlError::ErrorType type, int code, const BatchStatement& statement) {
  // The driver text is the fixed phrase passed in, the database text is SQLite's latest message
  // for this handle, and the native code is the number SQLite returned.
  const QSqlError error(QString::fromLatin1(what),
                        QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(database))), type,
                        QString::number(code));
  return connection.ErrorOf(error, statement.sql, statement.dataset);
}

// Null as Qt's driver takes it: an empty variant, a null text or bytes, an invalid date or time.
bool IsNullValue(const QVariant& value) {
  // A non-null empty QString is not null: it binds as an empty text.
  if (value.isNull()) return true;
  switch (value.typeId()) {
    case QMetaType::QString:
      return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
      return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDateTime:
      return !static_cast<const QDateTime*>(value.constData())->isValid();
    case QMetaType::QDate:
      return static_cast<const QDate*>(value.constData())->isNull();
    case QMetaType::QTime:
      return !static_cast<const QTime*>(value.constData())->isValid();
    default:
      return false;
  }
}

// SQLITE_TRANSIENT makes SQLite copy the text, which the temporary strings formatted in Bind need.
int BindText(sqlite3_stmt* statement, int position, const QString& text) {
  return sqlite3_bind_text16(statement, position, text.utf16(), int(text.size() * sizeof(QChar)),
                             SQLITE_TRANSIENT);
}

int Bind(sqlite3_stmt* statement, int position, const QVariant& value) {
  if (IsNullValue(value)) return sqlite3_bind_null(statement, position);
  switch (value.typeId()) {
    case QMetaType::QByteArray: {
      const QByteArray* bytes = static_cast<const QByteArray*>(value.constData());
      // SQLITE_STATIC binds the variant's own bytes without a copy; they must live until the
      // bindings are cleared at the end of RunSqliteStatement.
      return sqlite3_bind_blob(statement, position, bytes->constData(), int(bytes->size()),
                               SQLITE_STATIC);
    }
    case QMetaType::Int:
    // A bool binds as 0 or 1.
    case QMetaType::Bool:
      return sqlite3_bind_int(statement, position, value.toInt());
    case QMetaType::Double:
      return sqlite3_bind_double(statement, position, value.toDouble());
    // An unsigned int binds as a 64-bit integer, so values above 2147483647 stay positive.
    case QMetaType::UInt:
    case QMetaType::LongLong:
      return sqlite3_bind_int64(statement, position, value.toLongLong());
    case QMetaType::QDateTime:
      // Dates and times are stored as text: a time of 9:05:03.007 binds as "09:05:03.007".
      return BindText(statement, position, value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
      return BindText(statement, position, value.toTime().toString(u"hh:mm:ss.zzz"));
    case QMetaType::QString: {
      const QString* text = static_cast<const QString*>(value.constData());
      return sqlite3_bind_text16(statement, position, text->utf16(),
                                 int(text->size() * sizeof(QChar)), SQLITE_STATIC);
    }
    default:
      // Every other type, QDate among them, binds as its QVariant text.
      return BindText(statement, position, value.toString());
  }
}

QVariant Column(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_BLOB:
      return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                        sqlite3_column_bytes(statement, column));
    case SQLITE_INTEGER:
      return qint64(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, column);
    case SQLITE_NULL:
      // NULL reads as a null QString variant, whatever the column's declared type.
      return QVariant(QMetaType::fromType<QString>());
    default:
      // Text is read as UTF-16, and its byte count is halved to give the length in QChars.
      return QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(statement, column)),
                     sqlite3_column_bytes16(statement, column) / int(sizeof(QChar)));
  }
}

}  // namespace

void RunSqliteStatement(Connection& connection, BatchStatement& statement) {
  SqliteStatements& statements = StatementsOf(connection);
  sqlite3* database = statements.database();
  int code = SQLITE_OK;
  // `code` starts as SQLITE_OK because Prepared sets it only when it actually prepares.
  sqlite3_stmt* prepared = statements.Prepared(statement.sql, code);
  if (prepared == nullptr) {
    throw Failure(connection, database, "Unable to execute statement", QSqlError::StatementError,
                  code, statement);
  }
  // The highest parameter index must equal the number of values, so a missing or surplus value
  // fails before anything is bound.
  if (sqlite3_bind_parameter_count(prepared) != statement.values.size()) {
    throw connection.ErrorOf(
        QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError),
        statement.sql, statement.dataset);
  }
  for (int i = 0; i < statement.values.size(); ++i) {
    code = Bind(prepared, i + 1, statement.values[i]);
    if (code != SQLITE_OK) {
      // The bindings made so far are cleared, since they may point into the values.
      sqlite3_clear_bindings(prepared);
      throw Failure(connection, database, "Unable to bind parameters", QSqlError::StatementError,
                    code, statement);
    }
  }
  {
    // The request covers only the steps, not preparing or binding.
    const Connection::Request request(connection, statement.sql);
    // A statement that returns no rows is stepped once, as Qt's driver runs it; one that returns
    // rows to its end, since SQLite will not commit while it is unfinished.
    code = sqlite3_step(prepared);
    // With result_columns 0 the loop never runs, even if the statement yields a row.
    while (code == SQLITE_ROW && statement.result_columns > 0) {
      QVariantList row;
      row.reserve(statement.result_columns);
      for (int i = 0; i < statement.result_columns; ++i) row << Column(prepared, i);
      statement.rows.push_back(std::move(row));
      code = sqlite3_step(prepared);
    }
    // After a failed step, reset returns that step's error code, which is then reported.
    if (code != SQLITE_ROW && code != SQLITE_DONE) code = sqlite3_reset(prepared);
  }
  // Called after the request ends, whether the statement succeeded or failed.
  ServerHeartbeat::Beat();
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    // The error is built first and thrown only after the bindings are cleared, so no binding
    // outlives the call on this path either.
    const DatabaseError error = Failure(connection, database, "Unable to fetch row",
                                        QSqlError::ConnectionError, code, statement);
    sqlite3_clear_bindings(prepared);
    throw error;
  }
  // Reset leaves the cached statement ready to run again, even after a statement that still had
  // rows.
  sqlite3_reset(prepared);
  // Texts are bound where the statement's values keep them, which do not outlive this call.
  sqlite3_clear_bindings(prepared);
}

bool RunSqliteTransactionStep(Connection& connection, const char* sql, const char* qt_text,
                              QSqlError& error) {
  SqliteStatements& statements = StatementsOf(connection);
  int code = SQLITE_OK;
  // The three fixed texts are cached like any other statement.
  sqlite3_stmt* prepared = statements.Prepared(QString::fromLatin1(sql), code);
  if (prepared != nullptr) {
    code = sqlite3_step(prepared);
    // A failed step keeps its error code from the first reset; the second reset only rewinds.
    if (code != SQLITE_DONE) code = sqlite3_reset(prepared);
    sqlite3_reset(prepared);
  }
  ServerHeartbeat::Beat();
  // A step that returned a row leaves SQLITE_OK from the reset and counts as success.
  if (code == SQLITE_DONE || code == SQLITE_OK) return true;
  // The error takes the fixed Qt text passed in and SQLite's latest message, with no native code.
  error =
      QSqlError(QString::fromLatin1(qt_text),
                QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(statements.database()))),
                QSqlError::TransactionError);
  return false;
}

}  // namespace seaimport
