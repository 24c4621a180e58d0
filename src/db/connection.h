#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "db/batch_statement.h"
#include "db/code_page.h"
#include "db/connection_settings.h"
#include "db/database_error.h"
#include "db/dialect.h"
#include "db/engine_session.h"
#include "db/held_writes.h"
#include "db/request_observer.h"
#include "db/row_write_observer.h"

namespace seaimport {

class Dataset;

// One open database: its driver connection, its dialect, the statements prepared on it (lookups
// run the same few statements thousands of times, so each is prepared once) and its transaction.
class Connection {
 public:
  explicit Connection(QString role);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Open(const ConnectionSettings& settings);
  void Close();
  bool IsOpen() const { return database_.isValid() && database_.isOpen(); }

  const QString& role() const { return role_; }
  const ConnectionSettings& settings() const { return settings_; }
  const Dialect& dialect() const { return *dialect_; }
  QSqlDatabase& database() { return database_; }

  // A query of its own on this connection. Forward-only, as every query here is: a scrollable
  // one makes FreeTDS open a server cursor, in which batches with IF or DDL fail.
  QSqlQuery NewQuery();
  // A statement prepared once on this connection and reused; positional '?' markers.
  QSqlQuery& Prepared(const QString& sql, const QString& dataset);
  // Binds, runs, and turns a driver failure into a DatabaseError naming the dataset. `names`
  // are the columns or parameters the values go to, for errors about one of them.
  void Run(QSqlQuery& query, const QVariantList& values, const QString& dataset,
           const QStringList& names = {});
  // Runs without first sending what the connection holds: a query of tables that no held write
  // changes (the catalogue, the names the conversions look up), which needs no transaction begun
  // either, or a statement of the held writes themselves.
  void RunAlone(QSqlQuery& query, const QVariantList& values, const QString& dataset,
                const QStringList& names = {});
  // Runs one statement through the engine's home (see Dialect::RunStatement), after what the
  // connection holds: in the same request where the engine takes a batch.
  void RunStatement(BatchStatement& statement);
  // The same, without first sending what the connection holds (see RunAlone above).
  void RunStatementAlone(BatchStatement& statement);
  // Sends the statements and calls of `batch` as one request where the engine can (see
  // Dialect::SendBatch), with the begin of the transaction when it is yet to be sent.
  void SendBatch(std::vector<BatchStatement>& batch, RequestKind kind);
  // Runs the target's procedure `name`. One that reads the rows written goes after the held
  // writes, in the same request where the engine can; another leaves them held.
  void Call(const QString& name, QVector<ProcedureParameter>& parameters, bool reads_written_rows);
  // Binds one value the way this engine needs it; `name` is its column or parameter.
  void Bind(QSqlQuery& query, int position, const QVariant& value, const QString& name,
            const QString& dataset, QSql::ParamType direction = QSql::In);
  // The driver's error of a query, password blanked, with the statement.
  DatabaseError ErrorOf(const QSqlQuery& query, const QString& dataset) const;
  DatabaseError ErrorOf(const QSqlError& error, const QString& statement,
                        const QString& dataset) const;
  // A statement without parameters, not worth preparing (DDL, a delete of a whole table).
  void Exec(const QString& sql, const QString& dataset = {});
  // A schema script: several statements, split the way the engine needs.
  void ExecScript(const QString& script);

  // Transactions nest: one begun inside another is a savepoint, which its commit keeps and its
  // rollback undoes, while the outer transaction decides what the database finally keeps. The
  // outermost begin waits for the first request that needs it and goes with it; a transaction
  // that sent nothing costs no request at all.
  void BeginTrans();
  // A transaction that refuses every write where the server can (PostgreSQL, directly or through
  // ODBC); where it cannot, the caller's rollback still undoes what a statement wrote.
  void BeginReadOnlyTrans();
  void CommitTrans();
  void RollbackTrans();
  bool InTransaction() const { return depth_ > 0; }

  // Datasets note here that they read or wrote rows inside the current transaction, which then
  // knows what to forget if it is rolled back (see Transaction). What a nested transaction
  // touched and committed passes to the one around it, whose rollback undoes it as well.
  struct TouchedDataset {
    Dataset* dataset;
    bool was_open;  // before the transaction touched it
  };
  void NoteTouched(Dataset* dataset, bool was_open);
  void Forget(const Dataset* dataset);
  std::vector<TouchedDataset> TakeTouched();

  QStringList PrimaryKey(const QString& table);

  // Writes held back until the next statement or the commit (see HeldWrites).
  HeldWrites& held() { return held_; }

  // What the engine's home keeps for this connection (see EngineSession); null until it keeps
  // something, and again once the connection closes.
  EngineSession* engine_session() const { return engine_session_.get(); }
  void SetEngineSession(std::unique_ptr<EngineSession> session) {
    engine_session_ = std::move(session);
  }

  // Refuses, before the database is asked, a text longer than its column of `table` holds: the
  // error names the table, the column and its declared length, which some servers leave out
  // ("value too long for type character varying(50)"). Lengths count as the engine counts them:
  // characters on PostgreSQL, code-page bytes in a SQL Server varchar, UTF-16 units in an
  // nvarchar. The embedded SQLite target holds texts of any length.
  void CheckTextLength(const QString& table, const QString& column, const QVariant& value,
                       const QString& dataset);

  // Told of the rows written through this connection's datasets; none by default.
  void SetWriteObserver(RowWriteObserver* observer) { write_observer_ = observer; }
  RowWriteObserver* write_observer() const { return write_observer_; }

  // Whether statements that go together (a transaction's held writes, its begin and its commit)
  // go as one request where the engine can; on by default. Off, each is a request of its own.
  void SetBatchesRequests(bool batches) { batches_ = batches; }
  bool BatchesRequests() const;

  // Told of every request sent to the database through this connection; none by default.
  void SetRequestObserver(RequestObserver* observer) { request_observer_ = observer; }

  // Lives around one request to the database and tells the request observer its kind and how long
  // the answer took. What is sent while a request is under way is part of it: the statement that a
  // begin is on some engines, or the statements of a procedure the embedded target runs itself.
  class Request {
   public:
    Request(Connection& connection, RequestKind kind);
    // The kind is read from the statement, and only when someone listens.
    Request(Connection& connection, const QString& statement);
    Request(Connection& connection, const QSqlQuery& query);
    ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

   private:
    bool Start(Connection& connection);

    Connection* connection_ = nullptr;  // null when nobody listens or an outer request counts
    RequestKind kind_ = RequestKind::kOther;
    QElapsedTimer timer_;
  };

  // The driver's message with any password of this connection blanked out.
  QString Scrub(const QString& message) const;
  // The driver's last error on the connection itself, scrubbed.
  QString DriverError() const;
  // The driver's last failure on the connection itself: `what` (its %1 takes the role) with the
  // driver's message, or that the connection was lost.
  DatabaseError DriverFailure(const QString& what) const;
  // The same for an error the engine's home read from the engine's own interface.
  DatabaseError DriverFailure(const QString& what, const QSqlError& error) const;

  // Text reaches this database in the code page `number` (see CodePage): a value holding a
  // character outside it is refused with its column instead of being stored as '?'.
  void LimitTextToCodePage(int number) { text_code_page_.emplace(number); }

 private:
  // Refuses a request on a connection that is not open, naming the dataset that asked.
  void RequireOpen(const QString& dataset) const;
  // What is held (the begin, the writes) goes before a request that may depend on it.
  void SendHeld();
  void SendHeldBegin();
  // The savepoint of the transaction `level` deep (1: the first inside the outermost).
  static QString SavepointName(int level);
  // The statements that begin, end or undo a savepoint, each a transaction request.
  void ExecTransactionStatements(const QStringList& statements);

  QString role_;
  QString connection_name_;
  ConnectionSettings settings_;
  const Dialect* dialect_;
  QSqlDatabase database_;
  QHash<QString, std::shared_ptr<QSqlQuery>> prepared_;
  std::unique_ptr<EngineSession> engine_session_;
  QHash<QString, QStringList> primary_keys_;
  QHash<QString, QHash<QString, TextLimit>> text_limits_;  // table as asked -> folded column
  void EndTouchedLevel(bool committed);

  HeldWrites held_{*this};
  bool batches_ = true;
  bool begin_held_ = false;  // the outermost transaction has begun but its begin is not yet sent

  int depth_ = 0;  // transactions begun and not yet ended
  // Per open transaction level, innermost last: the datasets it touched.
  std::vector<std::vector<TouchedDataset>> touched_;
  RowWriteObserver* write_observer_ = nullptr;
  RequestObserver* request_observer_ = nullptr;
  bool sending_ = false;  // a request is under way
  std::optional<CodePage> text_code_page_;
};

}  // namespace seaimport
