#include "db/connection.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <algorithm>

#include "db/cp936.h"
#include "db/database_error.h"
#include "db/server_heartbeat.h"

namespace seaimport {
namespace {

QString NextConnectionName(const QString& role) {
  static QAtomicInt counter;
  return QStringLiteral("seaimport-%1-%2").arg(role).arg(counter.fetchAndAddRelaxed(1));
}

QString DriverName(ConnectionSettings::Engine engine) {
  switch (engine) {
    case ConnectionSettings::Engine::kSqlite:
      return QStringLiteral("QSQLITE");
    case ConnectionSettings::Engine::kPostgres:
      return QStringLiteral("QPSQL");
    case ConnectionSettings::Engine::kOdbc:
      return QStringLiteral("QODBC");
  }
  return {};
}

// SQLSTATE class 08 (connection exception) and PostgreSQL's 57P01-57P03 (the server ended the
// session), or the texts the drivers give when the link is gone.
bool IsConnectionLost(const QSqlError& error) {
  const QString code = error.nativeErrorCode();
  if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") ||
      code == QLatin1String("57P02") || code == QLatin1String("57P03")) {
    return true;
  }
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
  QuietStatementRelease() : previous_(qInstallMessageHandler(&Filter)) { Previous() = previous_; }
  ~QuietStatementRelease() { qInstallMessageHandler(previous_); }
  QuietStatementRelease(const QuietStatementRelease&) = delete;
  QuietStatementRelease& operator=(const QuietStatementRelease&) = delete;

 private:
  static QtMessageHandler& Previous() {
    static QtMessageHandler previous = nullptr;
    return previous;
  }
  static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.contains(QLatin1String("Unable to free statement"))) return;
    if (Previous() != nullptr) Previous()(type, context, message);
  }

  QtMessageHandler previous_;
};

QString ErrorText(const QSqlError& error) {
  QString text = error.databaseText().trimmed();
  const QString driver = error.driverText().trimmed();
  if (text.isEmpty()) return driver;
  if (!driver.isEmpty() && !text.contains(driver)) text += QStringLiteral(" (") + driver + ')';
  return text;
}

// Lines of a script, split into statements: SQL Server batches end at a line "GO"; SQLite runs one
// statement per call, and its scripts have no procedure bodies, so a ';' at a line end ends one.
QStringList SplitScript(const QString& script, const Dialect& dialect) {
  if (dialect.IsPostgres()) return {script};
  QStringList statements;
  QString current;
  for (const QString& line : script.split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed();
    if (dialect.IsSqlServer()) {
      if (trimmed.compare(QStringLiteral("GO"), Qt::CaseInsensitive) == 0) {
        if (!current.trimmed().isEmpty()) statements << current;
        current.clear();
      } else {
        current += line + QLatin1Char('\n');
      }
      continue;
    }
    if (trimmed.startsWith(QStringLiteral("--")) && current.trimmed().isEmpty()) continue;
    current += line + QLatin1Char('\n');
    if (trimmed.endsWith(QLatin1Char(';'))) {
      statements << current;
      current.clear();
    }
  }
  if (!current.trimmed().isEmpty()) statements << current;
  return statements;
}

}  // namespace

Connection::Connection(QString role) : role_(std::move(role)) {}

Connection::~Connection() { Close(); }

void Connection::Open(const ConnectionSettings& settings) {
  Close();
  settings_ = settings;
  dialect_ = Dialect(settings.engine);
  connection_name_ = NextConnectionName(role_);
  database_ = QSqlDatabase::addDatabase(DriverName(settings.engine), connection_name_);
  if (!database_.isValid()) {
    throw DatabaseError(QStringLiteral("The %1 driver is not installed (needed for %2)")
                            .arg(DriverName(settings.engine), settings.description));
  }
  QStringList options;
  switch (settings.engine) {
    case ConnectionSettings::Engine::kSqlite:
      if (settings.read_only && !QFileInfo::exists(settings.database)) {
        throw DatabaseError(QStringLiteral("Cannot connect to %1: the file %2 does not exist")
                                .arg(settings.description, settings.database));
      }
      database_.setDatabaseName(settings.database);
      options
          << QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(settings.connect_timeout_seconds * 1000);
      if (settings.read_only) options << QStringLiteral("QSQLITE_OPEN_READONLY");
      break;
    case ConnectionSettings::Engine::kPostgres: {
      database_.setHostName(settings.host);
      if (settings.port > 0) database_.setPort(settings.port);
      database_.setDatabaseName(settings.database);
      database_.setUserName(settings.user);
      database_.setPassword(settings.password);
      options << QStringLiteral("connect_timeout=%1").arg(settings.connect_timeout_seconds);
      QString server_options = QStringLiteral("-c statement_timeout=%1")
                                   .arg(qint64(settings.command_timeout_seconds) * 1000);
      if (settings.read_only)
        server_options += QStringLiteral(" -c default_transaction_read_only=on");
      options << QStringLiteral("options='%1'").arg(server_options);
      break;
    }
    case ConnectionSettings::Engine::kOdbc:
      database_.setDatabaseName(settings.database);
      if (!settings.user.isEmpty()) database_.setUserName(settings.user);
      if (!settings.password.isEmpty()) database_.setPassword(settings.password);
      // Without a login time-out FreeTDS waits for minutes on a host that never answers.
      options
          << QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(settings.connect_timeout_seconds)
          << QStringLiteral("SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(settings.connect_timeout_seconds);
      if (settings.read_only) options << QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY");
      break;
  }
  database_.setConnectOptions(options.join(QLatin1Char(';')));
  if (!database_.open()) {
    const QString message = Scrub(ErrorText(database_.lastError()));
    Close();
    throw DatabaseError(
        QStringLiteral("Cannot connect to %1: %2").arg(settings.description, message));
  }
  if (settings.engine == ConnectionSettings::Engine::kSqlite && !settings.read_only) {
    Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    Exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
  }
}

void Connection::Close() {
  touched_.clear();
  {
    // After a lost connection the driver warns once per prepared statement it cannot free; the
    // operator has been told already that the connection is gone.
    const QuietStatementRelease quiet;
    prepared_.clear();
  }
  primary_keys_.clear();
  depth_ = 0;
  if (database_.isValid()) {
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_name_);
  }
}

QString Connection::Scrub(const QString& message) const {
  if (settings_.password.isEmpty()) return message;
  QString scrubbed = message;
  return scrubbed.replace(settings_.password, QStringLiteral("***"));
}

QSqlQuery& Connection::Prepared(const QString& sql, const QString& dataset) {
  auto found = prepared_.find(sql);
  if (found != prepared_.end()) return **found;
  if (!IsOpen()) {
    throw DatabaseError(QStringLiteral("The %1 database is not connected").arg(role_), dataset);
  }
  auto query = std::make_shared<QSqlQuery>(database_);
  query->setForwardOnly(true);
  const bool prepared = query->prepare(sql);
  ServerHeartbeat::Beat();
  if (!prepared) StatementFailed(query->lastError(), sql, dataset);
  return **prepared_.insert(sql, std::move(query));
}

void Connection::Run(QSqlQuery& query, const QVariantList& values, const QString& dataset) {
  for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
  const bool ran = query.exec();
  ServerHeartbeat::Beat();
  if (!ran) {
    const QSqlError error = query.lastError();
    query.finish();
    StatementFailed(error, query.lastQuery(), dataset);
  }
}

void Connection::Exec(const QString& sql, const QString& dataset) {
  if (!IsOpen()) {
    throw DatabaseError(QStringLiteral("The %1 database is not connected").arg(role_), dataset);
  }
  QSqlQuery query(database_);
  const bool ran = query.exec(sql);
  ServerHeartbeat::Beat();
  if (!ran) StatementFailed(query.lastError(), sql, dataset);
}

void Connection::StatementFailed(const QSqlError& error, const QString& sql,
                                 const QString& dataset) const {
  if (IsConnectionLost(error)) {
    // Every later statement would fail the same way: one message that says so, without the
    // statement that happened to be the first to notice.
    throw DatabaseError(QStringLiteral("The connection to the %1 database was lost: %2")
                            .arg(role_, Scrub(ErrorText(error))),
                        dataset);
  }
  throw DatabaseError(Scrub(ErrorText(error)) + QStringLiteral(" [") + sql + ']', dataset);
}

void Connection::ExecScript(const QString& script) {
  for (const QString& statement : SplitScript(script, dialect_)) Exec(statement);
}

void Connection::BeginTrans() {
  if (depth_ > 0) {
    for (const QString& sql : dialect_.Savepoint(SavepointName(depth_))) Exec(sql);
  } else if (!database_.transaction()) {
    throw DatabaseError(QStringLiteral("Cannot begin a transaction on the %1 database: %2")
                            .arg(role_, Scrub(ErrorText(database_.lastError()))));
  }
  ServerHeartbeat::Beat();
  ++depth_;
  touched_.emplace_back();
}

void Connection::BeginReadOnlyTrans() {
  if (dialect_.IsPostgres() && depth_ == 0) {
    // QPSQL's own BEGIN cannot carry READ ONLY; ROLLBACK ends this transaction like any other.
    Exec(QStringLiteral("START TRANSACTION READ ONLY"));
    ++depth_;
    touched_.emplace_back();
    return;
  }
  BeginTrans();
  // Through ODBC the driver opens the transaction at the first statement, so this is its first.
  if (depth_ == 1 && database_.driver()->dbmsType() == QSqlDriver::PostgreSQL) {
    Exec(QStringLiteral("SET TRANSACTION READ ONLY"));
  }
}

void Connection::NoteTouched(Dataset* dataset, bool was_open) {
  if (touched_.empty()) return;
  std::vector<TouchedDataset>& level = touched_.back();
  for (const TouchedDataset& entry : level) {
    if (entry.dataset == dataset) return;
  }
  level.push_back({dataset, was_open});
}

void Connection::Forget(const Dataset* dataset) {
  for (std::vector<TouchedDataset>& level : touched_) {
    std::erase_if(level,
                  [dataset](const TouchedDataset& entry) { return entry.dataset == dataset; });
  }
}

std::vector<Connection::TouchedDataset> Connection::TakeTouched() {
  return touched_.empty() ? std::vector<TouchedDataset>() : std::exchange(touched_.back(), {});
}

// Ends the innermost level's record: a committed nested level hands what it touched to the one
// around it, whose rollback would undo it too.
void Connection::EndTouchedLevel(bool committed) {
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
  if (depth_ > 1) {
    for (const QString& sql : dialect_.ReleaseSavepoint(SavepointName(depth_ - 1))) Exec(sql);
  } else if (!database_.commit()) {
    throw DatabaseError(QStringLiteral("Cannot commit on the %1 database: %2")
                            .arg(role_, Scrub(ErrorText(database_.lastError()))));
  }
  ServerHeartbeat::Beat();
  --depth_;
  EndTouchedLevel(true);
}

void Connection::RollbackTrans() {
  const int depth = depth_;
  depth_ = std::max(0, depth_ - 1);
  EndTouchedLevel(false);
  // A lost connection took its transaction with it: the server discards what it did not commit.
  if (!IsOpen()) return;
  if (depth > 1) {
    for (const QString& sql : dialect_.RollbackToSavepoint(SavepointName(depth - 1))) Exec(sql);
  } else if (!database_.rollback()) {
    throw DatabaseError(QStringLiteral("Cannot roll back on the %1 database: %2")
                            .arg(role_, Scrub(ErrorText(database_.lastError()))));
  }
}

QString Connection::SavepointName(int level) {
  return QStringLiteral("seaimport_level%1").arg(level);
}

void Connection::CheckTextLength(const QString& table, const QString& column, const QVariant& value,
                                 const QString& dataset) {
  if (dialect_.IsSqlite() || value.typeId() != QMetaType::QString) return;
  const QString text = value.toString();
  auto limits = text_limits_.find(table.toLower());
  if (limits == text_limits_.end()) {
    QHash<QString, TextLimit> found;
    const QSqlRecord record = database_.record(dialect_.MetadataName(table));
    for (int i = 0; i < record.count(); ++i) {
      const QSqlField field = record.field(i);
      if (field.metaType().id() != QMetaType::QString || field.length() <= 0) continue;
      // SQL_CHAR, SQL_VARCHAR and SQL_LONGVARCHAR (1, 12, -1), not the wide types, which count
      // UTF-16 units.
      const bool bytes = dialect_.IsSqlServer() &&
                         (field.typeID() == 1 || field.typeID() == 12 || field.typeID() == -1);
      found.insert(field.name().toLower(), {int(field.length()), bytes});
    }
    limits = text_limits_.insert(table.toLower(), found);
  }
  const auto limit = limits->constFind(column.toLower());
  // A text of at most half the length fits in every unit: no character takes more than two.
  if (limit == limits->constEnd() || text.size() <= limit->length / 2) return;
  const qsizetype length = limit->code_page_bytes  ? Cp936ByteLength(text)
                           : dialect_.IsPostgres() ? text.toUcs4().size()
                                                   : text.size();
  if (length <= limit->length) return;
  throw DatabaseError(
      QStringLiteral("The value is too long for %1.%2, which holds %3 %4; it has "
                     "%5: \"%6\"")
          .arg(table, column)
          .arg(limit->length)
          .arg(limit->code_page_bytes ? QStringLiteral("bytes") : QStringLiteral("characters"))
          .arg(length)
          .arg(text.left(80)),
      dataset, column);
}

QStringList Connection::PrimaryKey(const QString& table) {
  auto found = primary_keys_.constFind(table.toLower());
  if (found != primary_keys_.constEnd()) return *found;
  const QSqlIndex index = database_.primaryIndex(dialect_.MetadataName(table));
  QStringList columns;
  for (int i = 0; i < index.count(); ++i) columns << index.fieldName(i);
  if (columns.isEmpty()) {
    throw DatabaseError(
        QStringLiteral("Table %1 has no primary key, so its rows cannot be updated").arg(table),
        table);
  }
  primary_keys_.insert(table.toLower(), columns);
  return columns;
}

}  // namespace seaimport
