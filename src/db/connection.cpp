/*
 * Opens a named Qt SQL connection through the engine's dialect, runs prepared and one-off
 * statements on it, and turns driver failures into DatabaseError messages with the password
 * scrubbed out. Nested transactions become savepoints, and the outermost begin is held back until
 * a request needs it. Held writes go out before any statement that may depend on them. Where
 * batching is on and the engine allows it, the begin, the held writes and the commit share one
 * request. Each request runs inside a Request that reports its kind and duration to the observer,
 * counting nested requests once. Each transaction level keeps a list of the datasets it touched,
 * so a rollback knows what to forget.
 */
#include "db/connection.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlRecord>
#include <algorithm>

#include "db/cp936.h"
#include "db/database_error.h"
#include "db/server_heartbeat.h"

namespace seaimport {
namespace {

// Each call yields a new name, for example seaimport-R-0 and then seaimport-R-1 for role R.
// QSqlDatabase registers connections by name, so every Open gets a name of its own.
QString NextConnectionName(const QString& role) {
  static QAtomicInt counter;
  return QStringLiteral("seaimport-%1-%2").arg(role).arg(counter.fetchAndAddRelaxed(1));
}

// SQLSTATE class 08 (connection exception) and PostgreSQL's 57P01-57P03 (the server ended the
// session), or the texts the drivers give when the link is gone.
bool IsConnectionLost(const QSqlError& error) {
  // The native SQLSTATE is checked first; the text search below covers drivers that report none.
  const QString code = error.nativeErrorCode();
  if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") ||
      code == QLatin1String("57P02") || code == QLatin1String("57P03")) {
    return true;
  }
  // The database and driver texts are joined, so a sign found in either one counts, compared
  // case-insensitively.
  const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
  for (const char* sign : {"no connection to the server", "server closed the connection",
                           "terminating connection", "Communication link failure",
                           "Write to the server failed", "Read from the server failed"}) {
    if (text.contains(QLatin1String(sign), Qt::CaseInsensitive)) return true;
  }
  return false;
}

// Drops the driver's "Unable to free statement" warnings while it lives.
class QuietStatementRelease {
 public:
  // The handler is installed for the whole process. The previous one is kept in the member for the
  // destructor to restore, and in a static because Filter is a plain function pointer that cannot
  // reach the instance.
  QuietStatementRelease() : previous_(qInstallMessageHandler(&Filter)) { Previous() = previous_; }
  ~QuietStatementRelease() { qInstallMessageHandler(previous_); }
  QuietStatementRelease(const QuietStatementRelease&) = delete;
  QuietStatementRelease& operator=(const QuietStatementRelease&) = delete;

 private:
  static QtMessageHandler& Previous() {
    static QtMessageHandler previous = nullptr;
    return previous;
  }
  // Every other message goes on to the handler that was installed before.
  static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains(QLatin1String("Unable to free statement"))) return;
    if (Previous() != nullptr) Previous()(type, context, message);
  }

  QtMessageHandler previous_;
};

// With database text "relation x does not exist" and driver text "Unable to execute", the result
// is "relation x does not exist (Unable to execute)". The driver text is left out when the
// database text already contains it, and is used alone when the database text is empty.
QString ErrorText(const QSqlError& error) {
  QString text = error.databaseText().trimmed();
  const QString driver = error.driverText().trimmed();
  if (text.isEmpty()) return driver;
  if (!driver.isEmpty() && !text.contains(driver)) text += QStringLiteral(" (") + driver + ')';
  return text;
}

}  // namespace

// The dialect starts as SQLite's, so dialect() has an object to return before Open.
Connection::Connection(QString role)
    : role_(std::move(role)), dialect_(&DialectOf(Engine::kSqlite)) {}

Connection::~Connection() {
  // The procedures whose values held draws would give back may be gone by now.
  held_.ForgetCarries();
  Close();
}

// Close comes first, so reopening drops the old prepared statements, caches and transaction state.
// Each open gets a fresh connection name.
void Connection::Open(const ConnectionSettings& settings) {
  Close();
  settings_ = settings;
  dialect_ = &DialectOf(settings.engine);
  connection_name_ = NextConnectionName(role_);
  database_ = QSqlDatabase::addDatabase(dialect_->DriverName(), connection_name_);
  if (!database_.isValid()) {
    throw DatabaseError(QStringLiteral("The %1 driver is not installed (needed for %2)")
                            .arg(dialect_->DriverName(), settings.description));
  }
  dialect_->Configure(database_, settings);
  if (!database_.open()) {
    // The message is read before Close, because Close removes the database along with its last
    // error.
    const QString message = Scrub(ErrorText(database_.lastError()));
    Close();
    throw DatabaseError(
        QStringLiteral("Cannot connect to %1: %2").arg(settings.description, message));
  }
  // Any session setup the dialect does runs only once the connection is open.
  dialect_->AfterOpen(*this);
}

// Held writes, the pending begin and the touched lists are discarded without being sent.
void Connection::Close() {
  touched_.clear();
  held_.Drop();
  begin_held_ = false;
  {
    // After a lost connection the driver warns once per prepared statement it cannot free; the
    // operator has been told already that the connection is gone.
    const QuietStatementRelease quiet;
    // Prepared queries and the engine session go before the connection itself is removed.
    prepared_.clear();
    engine_session_.reset();
  }
  text_limits_.clear();
  primary_keys_.clear();
  depth_ = 0;
  text_code_page_.reset();
  // The handle is reset to an empty one before removeDatabase, which warns when a handle to the
  // connection is still alive.
  if (database_.isValid()) {
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_name_);
  }
}

// For example, with password pw1, "login pw1 failed" becomes "login *** failed".
QString Connection::Scrub(const QString& message) const {
  if (settings_.password.isEmpty()) return message;
  QString scrubbed = message;
  return scrubbed.replace(settings_.password, QStringLiteral("***"));
}

// The cache is keyed by the SQL text alone, so the dataset only names the error. The hash holds
// shared pointers, so the returned reference stays valid as the hash grows. A failed prepare
// caches nothing, and the next call tries again.
QSqlQuery& Connection::Prepared(const QString& sql, const QString& dataset) {
  auto found = prepared_.find(sql);
  if (found != prepared_.end()) return **found;
  RequireOpen(dataset);
  auto query = std::make_shared<QSqlQuery>(NewQuery());
  bool prepared = false;
  {
    // Some drivers (PostgreSQL's) prepare on the server, others only when the statement first runs.
    const Request request(*this, RequestKind::kOther);
    prepared = query->prepare(sql);
  }
  // The heartbeat beats after each round trip to the server.
  ServerHeartbeat::Beat();
  if (!prepared) throw ErrorOf(*query, dataset);
  return **prepared_.insert(sql, std::move(query));
}

QSqlQuery Connection::NewQuery() {
  QSqlQuery query(database_);
  query.setForwardOnly(true);
  return query;
}

DatabaseError Connection::ErrorOf(const QSqlQuery& query, const QString& dataset) const {
  return ErrorOf(query.lastError(), query.lastQuery(), dataset);
}

DatabaseError Connection::ErrorOf(const QSqlError& error, const QString& statement,
                                  const QString& dataset) const {
  // For a lost connection the statement is left out and the role is named instead.
  if (IsConnectionLost(error)) {
    // Every later statement would fail the same way: one message that says so, without the
    // statement that happened to be the first to notice.
    return DatabaseError(QStringLiteral("The connection to the %1 database was lost: %2")
                             .arg(role_, Scrub(ErrorText(error))),
                         dataset);
  }
  // Other errors end with the statement in brackets: "message [SELECT ...]".
  return DatabaseError(Scrub(ErrorText(error)) + QStringLiteral(" [") + statement + ']', dataset);
}

void Connection::Bind(QSqlQuery& query, int position, const QVariant& value, const QString& name,
                      const QString& dataset, QSql::ParamType direction) {
  // The check runs only after LimitTextToCodePage and only for string values. The error quotes
  // what FirstUnfit returned.
  if (text_code_page_ && value.typeId() == QMetaType::QString) {
    const QString unfit = text_code_page_->FirstUnfit(value.toString());
    if (!unfit.isEmpty()) {
      throw DatabaseError(
          QStringLiteral("The %1 database cannot store %2: its collation keeps text in code "
                         "page %3, and the driver passes text in that code page")
              .arg(role_, unfit)
              .arg(text_code_page_->number()),
          dataset, name);
    }
  }
  // An invalid QVariant is bound by QODBC as a varbinary null, which SQL Server will not convert
  // to the column's type; a null text converts to every type these tables use.
  query.bindValue(position, value.isValid() ? value : QVariant(QMetaType::fromType<QString>()),
                  direction);
}

void Connection::Run(QSqlQuery& query, const QVariantList& values, const QString& dataset,
                     const QStringList& names) {
  // The held writes go first, so the query sees them.
  SendHeld();
  RunAlone(query, values, dataset, names);
}

// With batching, the statement joins the held writes in their request. It moves into a one-element
// vector and back, so the caller sees whatever the send wrote into it.
void Connection::RunStatement(BatchStatement& statement) {
  if (!BatchesRequests()) {
    SendHeld();
    RunStatementAlone(statement);
    return;
  }
  RequireOpen(statement.dataset);
  // The last of what is held, in the same request.
  std::vector<BatchStatement> tail(1);
  tail.front() = std::move(statement);
  held_.Send(tail);
  statement = std::move(tail.front());
}

void Connection::RequireOpen(const QString& dataset) const {
  if (!IsOpen()) {
    throw DatabaseError(QStringLiteral("The %1 database is not connected").arg(role_), dataset);
  }
}

void Connection::RunStatementAlone(BatchStatement& statement) {
  RequireOpen(statement.dataset);
  dialect_->RunStatement(*this, statement);
}

void Connection::SendHeld() {
  // With nothing held, only a pending begin goes out.
  if (held_.empty()) {
    SendHeldBegin();
  } else {
    held_.Send();
  }
}

void Connection::SendHeldBegin() {
  // The flag is cleared before Begin runs, so the begin is sent at most once.
  if (!begin_held_) return;
  begin_held_ = false;
  {
    const Request request(*this, RequestKind::kTransaction);
    dialect_->Begin(*this);
  }
  ServerHeartbeat::Beat();
}

// With batching, the begin statement is put in front of the batch so both go as one request. Each
// carried_from index is shifted for that time, for example 2 becomes 3 during the send and 2 again
// after it. Negative values mean no carry and are left alone.
void Connection::SendBatch(std::vector<BatchStatement>& batch, RequestKind kind) {
  const bool whole = BatchesRequests();
  const bool with_begin = begin_held_ && whole;
  if (with_begin) {
    begin_held_ = false;
    BatchStatement begin;
    begin.sql = dialect_->BeginStatement();
    batch.insert(batch.begin(), std::move(begin));
    for (BatchStatement& statement : batch) {
      if (statement.carried_from >= 0) ++statement.carried_from;
    }
  } else {
    // Without batching, the begin is a request of its own, sent first.
    SendHeldBegin();
  }
  {
    // Where each statement is a request of its own, each is counted as one.
    if (whole) {
      const Request request(*this, kind);
      dialect_->SendBatch(*this, batch);
    } else {
      // The base Dialect version is called by qualification, bypassing the engine's override. No
      // Request wraps it here, so each statement is counted as its own request.
      dialect_->Dialect::SendBatch(*this, batch);  // a statement at a time
    }
  }
  if (with_begin) {
    batch.erase(batch.begin());
    for (BatchStatement& statement : batch) {
      if (statement.carried_from >= 0) --statement.carried_from;
    }
  }
  ServerHeartbeat::Beat();
}

// Both this connection's setting and the engine must allow batching.
bool Connection::BatchesRequests() const { return batches_ && dialect_->BatchesRequests(); }

// The parameters are copied in and copied back, so the caller sees the output values.
void Connection::Call(const QString& name, QVector<ProcedureParameter>& parameters,
                      bool reads_written_rows) {
  std::vector<BatchStatement> call(1);
  call.front().procedure = name;
  call.front().dataset = name;
  call.front().parameters = parameters;
  // A call that reads the written rows goes at the end of the held writes. Any other call is sent
  // alone and leaves them held.
  if (reads_written_rows && !held_.empty()) {
    held_.Send(call);
  } else {
    SendBatch(call, RequestKind::kProcedure);
  }
  parameters = call.front().parameters;
}

void Connection::RunAlone(QSqlQuery& query, const QVariantList& values, const QString& dataset,
                          const QStringList& names) {
  for (int i = 0; i < values.size(); ++i) {
    // Values beyond the end of names get an empty name.
    Bind(query, i, values[i], i < names.size() ? names[i] : QString(), dataset);
  }
  bool ran = false;
  {
    const Request request(*this, query);
    ran = query.exec();
  }
  ServerHeartbeat::Beat();
  if (!ran) {
    // The error is built before finish, while the query still holds its error and statement.
    const DatabaseError error = ErrorOf(query, dataset);
    query.finish();
    throw error;
  }
}

// A fresh query is used each time; nothing is cached.
void Connection::Exec(const QString& sql, const QString& dataset) {
  RequireOpen(dataset);
  SendHeld();
  QSqlQuery query = NewQuery();
  bool ran = false;
  {
    const Request request(*this, sql);
    ran = query.exec(sql);
  }
  ServerHeartbeat::Beat();
  if (!ran) throw ErrorOf(query, dataset);
}

void Connection::ExecScript(const QString& script) {
  for (const QString& statement : dialect_->SplitScript(script)) Exec(statement);
}

void Connection::BeginTrans() {
  // Savepoints are named by the depth before the increment. From depth 1, the savepoint is
  // seaimport_level1 and depth becomes 2; CommitTrans and RollbackTrans then use depth_ - 1, which
  // is 1.
  if (depth_ > 0) {
    SendHeld();
    ExecTransactionStatements(dialect_->Savepoint(SavepointName(depth_)));
    ServerHeartbeat::Beat();
  } else {
    // The outermost begin only sets a flag; SendHeldBegin or SendBatch sends it later.
    begin_held_ = true;
  }
  ++depth_;
  touched_.emplace_back();
}

void Connection::BeginReadOnlyTrans() {
  // Held writes are sent before the check, and unlike BeginTrans the begin goes out at once.
  SendHeld();
  if (depth_ > 0) {
    throw DatabaseError(
        QStringLiteral("A read-only transaction cannot begin inside another on the %1 database")
            .arg(role_));
  }
  {
    const Request request(*this, RequestKind::kTransaction);
    dialect_->BeginReadOnly(*this);
  }
  ServerHeartbeat::Beat();
  ++depth_;
  touched_.emplace_back();
}

void Connection::NoteTouched(Dataset* dataset, bool was_open) {
  // Outside a transaction nothing is recorded. Each dataset appears once per level, keeping the
  // was_open of its first note.
  if (touched_.empty()) return;
  std::vector<TouchedDataset>& level = touched_.back();
  for (const TouchedDataset& entry : level) {
    if (entry.dataset == dataset) return;
  }
  level.push_back({dataset, was_open});
}

// The dataset is removed from the held writes and from every level, not only the innermost.
void Connection::Forget(const Dataset* dataset) {
  held_.Forget(dataset);
  for (std::vector<TouchedDataset>& level : touched_) {
    std::erase_if(level,
                  [dataset](const TouchedDataset& entry) { return entry.dataset == dataset; });
  }
}

std::vector<Connection::TouchedDataset> Connection::TakeTouched() {
  // The innermost level is emptied but stays on the stack; EndTouchedLevel still pops it.
  return touched_.empty() ? std::vector<TouchedDataset>() : std::exchange(touched_.back(), {});
}

// Ends the innermost level's record: a committed nested level hands what it touched to the one
// around it, whose rollback would undo it too.
void Connection::EndTouchedLevel(bool committed) {
  // Suppose the inner level touched A and B, and the outer level already has A. On commit the
  // outer level gains only B, and A keeps the outer level's was_open.
  if (touched_.empty()) return;
  std::vector<TouchedDataset> level = std::move(touched_.back());
  touched_.pop_back();
  if (!committed || touched_.empty()) return;
  for (const TouchedDataset& entry : level) {
    std::vector<TouchedDataset>& outer = touched_.back();
    const bool known = std::any_of(outer.begin(), outer.end(), [&entry](const TouchedDataset& e) {
      return e.dataset == entry.dataset;
    });
    if (!known) outer.push_back(entry);
  }
}

void Connection::CommitTrans() {
  // A nested commit sends the held writes and releases the savepoint of the level below.
  if (depth_ > 1) {
    SendHeld();
    ExecTransactionStatements(dialect_->ReleaseSavepoint(SavepointName(depth_ - 1)));
  } else if (!held_.empty() && BatchesRequests()) {
    std::vector<BatchStatement> commit(1);
    commit.front().sql = dialect_->CommitStatement();
    held_.Send(commit);
  } else if (begin_held_ && held_.empty()) {
    begin_held_ = false;  // nothing was sent, so there is nothing to commit
  } else {
    // Anything still held, including a pending begin, goes out before the commit.
    SendHeld();
    const Request request(*this, RequestKind::kTransaction);
    dialect_->Commit(*this);
  }
  ServerHeartbeat::Beat();
  --depth_;
  held_.EndLevel();
  EndTouchedLevel(true);
}

void Connection::RollbackTrans() {
  // Local state is reset before any statement runs, so it matches even when the rollback statement
  // throws or the connection is gone.
  held_.Drop();  // every held write belongs to the innermost transaction: each begin sends them
  // A begin that was never sent means the server has nothing to undo.
  const bool begun = !begin_held_;
  begin_held_ = false;
  const int depth = depth_;
  depth_ = std::max(0, depth_ - 1);
  EndTouchedLevel(false);
  if (engine_session_) engine_session_->RolledBack();
  // A lost connection took its transaction with it: the server discards what it did not commit.
  if (!IsOpen() || !begun) return;
  if (depth > 1) {
    // This undoes the savepoint that BeginTrans created when depth was depth - 1.
    ExecTransactionStatements(dialect_->RollbackToSavepoint(SavepointName(depth - 1)));
  } else {
    const Request request(*this, RequestKind::kTransaction);
    dialect_->Rollback(*this);
  }
}

void Connection::ExecTransactionStatements(const QStringList& statements) {
  for (const QString& sql : statements) {
    // Exec's own Request finds sending_ set and does not count again, so each statement is one
    // transaction request.
    const Request request(*this, RequestKind::kTransaction);
    Exec(sql);
  }
}

Connection::Request::Request(Connection& connection, RequestKind kind) : kind_(kind) {
  Start(connection);
}

Connection::Request::Request(Connection& connection, const QString& statement) {
  if (Start(connection)) kind_ = KindOfStatement(statement);
}

Connection::Request::Request(Connection& connection, const QSqlQuery& query) {
  if (Start(connection)) kind_ = KindOfStatement(query.lastQuery());
}

bool Connection::Request::Start(Connection& connection) {
  // With no observer, or with a request already under way, nothing is timed or reported.
  if (connection.request_observer_ == nullptr || connection.sending_) return false;
  connection_ = &connection;
  connection.sending_ = true;
  timer_.start();
  return true;
}

Connection::Request::~Request() {
  // Only a request that started reports, and it clears sending_ for the next one.
  if (connection_ == nullptr) return;
  connection_->sending_ = false;
  connection_->request_observer_->RequestSent(kind_, timer_.nsecsElapsed());
}

// Level 2 gives seaimport_level2.
QString Connection::SavepointName(int level) {
  return QStringLiteral("seaimport_level%1").arg(level);
}

QString Connection::DriverError() const { return Scrub(ErrorText(database_.lastError())); }

DatabaseError Connection::DriverFailure(const QString& what) const {
  return DriverFailure(what, database_.lastError());
}

DatabaseError Connection::DriverFailure(const QString& what, const QSqlError& error) const {
  const QString text = Scrub(ErrorText(error));
  if (IsConnectionLost(error)) {
    return DatabaseError(
        QStringLiteral("The connection to the %1 database was lost: %2").arg(role_, text));
  }
  // what's %1 takes the role, so "Cannot begin on the %1 database" names this connection.
  return DatabaseError(what.arg(role_) + QStringLiteral(": ") + text);
}

void Connection::CheckTextLength(const QString& table, const QString& column, const QVariant& value,
                                 const QString& dataset) {
  // Only string values are measured.
  if (value.typeId() != QMetaType::QString) return;
  // Asked for every text of every row written: by the table's name as the caller spells it.
  auto limits = text_limits_.find(table);
  if (limits == text_limits_.end()) {
    // Limits are fetched once per table spelling, even when empty. An empty set means nothing is
    // checked for that table.
    limits = text_limits_.insert(table, dialect_->TextLimits(*this, table));
  }
  if (limits->isEmpty()) return;
  const QString text = value.toString();
  // The limits are kept by lower-case name, which most columns are spelt in already.
  auto limit = limits->constFind(column);
  if (limit == limits->constEnd() && column != column.toLower()) {
    limit = limits->constFind(column.toLower());
  }
  // A text of at most half the length fits in every unit: no character takes more than two.
  if (limit == limits->constEnd() || text.size() <= limit->length / 2) return;
  // Take a limit of 50 code-page-936 bytes: a 20-character text is at most 40 bytes and returned
  // early, while a 30-character text is measured with Cp936ByteLength. The UTF-16 unit keeps
  // text.size(), and kCharacters counts a surrogate pair once.
  qsizetype length = text.size();
  if (limit->unit == TextLimit::Unit::kCharacters) length = text.toUcs4().size();
  if (limit->unit == TextLimit::Unit::kCodePage936Bytes) length = Cp936ByteLength(text);
  if (length <= limit->length) return;
  throw DatabaseError(
      QStringLiteral("The value is too long for %1.%2, which holds %3 %4; it has "
                     "%5: \"%6\"")
          .arg(table, column)
          .arg(limit->length)
          .arg(limit->unit == TextLimit::Unit::kCodePage936Bytes ? QStringLiteral("bytes")
                                                                 : QStringLiteral("characters"))
          .arg(length)
          .arg(text.left(80)),
      dataset, column);
}

QStringList Connection::PrimaryKey(const QString& table) {
  // Keys are lower-cased, so differently cased spellings of a table share one entry.
  auto found = primary_keys_.constFind(table.toLower());
  if (found != primary_keys_.constEnd()) return *found;
  const QStringList columns = dialect_->PrimaryKey(*this, table);
  // A table without a key is not cached, so every ask queries the dialect again and throws.
  if (columns.isEmpty()) {
    throw DatabaseError(
        QStringLiteral("Table %1 has no primary key, so its rows cannot be updated").arg(table),
        table);
  }
  primary_keys_.insert(table.toLower(), columns);
  return columns;
}

}  // namespace seaimport
