#pragma once

#include <QBitArray>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

#include "db/batch_statement.h"
#include "db/connection_settings.h"
#include "db/engine.h"
#include "db/procedure_parameter.h"

namespace seaimport {

class Connection;

// The declared length of a text column, and what it counts.
struct TextLimit {
  enum class Unit { kCharacters, kUtf16Units, kCodePage936Bytes };
  int length;
  Unit unit;
};

// Everything that differs between the engines: how a connection is opened, the statements this
// program writes, how a schema script is split and how a stored procedure is called. Each engine
// has its one implementation in db/engines/.
class Dialect {
 public:
  virtual ~Dialect() = default;

  virtual Engine engine() const = 0;

  // The Qt driver, and the connect options and names it is given before it opens.
  virtual QString DriverName() const = 0;
  virtual void Configure(QSqlDatabase& database, const ConnectionSettings& settings) const = 0;
  // Session settings once the connection is open.
  virtual void AfterOpen(Connection& connection) const;

  // One transaction at a time, through the driver unless the engine needs otherwise.
  virtual void Begin(Connection& connection) const;
  virtual void Commit(Connection& connection) const;
  virtual void Rollback(Connection& connection) const;
  enum class TransactionStep { kBegin, kCommit, kRollback };
  // Runs one of them as Begin, Commit and Rollback do; false with the driver's error.
  virtual bool RunTransactionStep(Connection& connection, TransactionStep step,
                                  QSqlError& error) const;
  // A transaction that refuses every write where the engine can; elsewhere a plain one, which
  // its caller's rollback undoes all the same.
  virtual void BeginReadOnly(Connection& connection) const { Begin(connection); }
  // Whether SendBatch sends a batch as one request; then a transaction's begin and commit can go
  // in a batch too, as these statements.
  virtual bool BatchesRequests() const { return false; }
  virtual QString BeginStatement() const { return {}; }
  virtual QString CommitStatement() const { return {}; }

  // A query for `column` of the rows of `table` whose `key` is one of a list of codes, where the
  // engine takes a list as one value: it answers rows "q, v", q being the first marker's value
  // plus the code's place in the list (from 0); the second marker takes the list as KeyList
  // makes it. Empty where the engine takes no list.
  virtual QString SelectByKeyList(const QString& column, const QString& table,
                                  const QString& key) const;
  virtual QVariant KeyList(const QStringList& codes) const;

  // The declared lengths of the text columns of `table`, by case-folded column name; empty where
  // the engine stores texts of any length.
  virtual QHash<QString, TextLimit> TextLimits(Connection& connection, const QString& table) const;

  // The primary key's columns in key order; empty when the table has none.
  virtual QStringList PrimaryKey(Connection& connection, const QString& table) const;

  virtual QString Quote(const QString& identifier) const;
  // An insert that returns the stored values of `returning` (the columns the database fills:
  // defaults and identities); no result when `returning` is empty.
  virtual QString Insert(const QString& table, const QStringList& columns,
                         const QStringList& returning) const;
  // An insert of `rows` rows of the same columns, returning `returning` of each row.
  // `rows` is the VALUES list, as RowMarkers gives it.
  virtual QString InsertRows(const QString& table, const QStringList& columns, const QString& rows,
                             const QStringList& returning) const;
  // Whether a row of a multi-row insert can leave a column to its default (DEFAULT in VALUES).
  virtual bool DefaultInValues() const { return true; }
  QString UpdateByKey(const QString& table, const QStringList& columns,
                      const QStringList& key_columns) const;
  // A result with the table's columns and no row, opened to append rows.
  virtual QString SelectNone(const QString& table) const;
  // How Qt's metadata calls want a table name.
  virtual QString MetadataName(const QString& table) const;
  // A transaction inside a transaction: its start, its end kept and its end undone (each empty
  // where the engine needs no statement).
  virtual QStringList Savepoint(const QString& name) const;
  virtual QStringList ReleaseSavepoint(const QString& name) const;
  virtual QStringList RollbackToSavepoint(const QString& name) const;

  // The statements of a schema script, one per driver call.
  virtual QStringList SplitScript(const QString& script) const;
  // The resource that holds this engine's schema script of a kind ("target", "legacy").
  virtual QString SchemaScript(const QString& kind) const = 0;

  // Runs the target's procedure `name`; in/out parameters receive what it returned.
  virtual void CallProcedure(Connection& connection, const QString& name,
                             QVector<ProcedureParameter>& parameters) const = 0;

  // Runs the statements and calls of `batch` in order, as one request where the engine can, each
  // in turn elsewhere; their rows and in/out parameters receive what came back. A statement that
  // fails ends the batch: none after it runs, and the error names its dataset where the engine
  // tells which one failed.
  virtual void SendBatch(Connection& connection, std::vector<BatchStatement>& batch) const;
  // Runs one statement of a batch on its own; its rows receive what it returned.
  virtual void RunStatement(Connection& connection, BatchStatement& statement) const;
  // Whether RunStatement goes through the engine's own interface, which reads rows for less than
  // Qt's driver does: then a query whose columns are known already reads its rows through it.
  virtual bool RunsStatementsNatively() const { return false; }

 protected:
  // "a, b" of quoted names, each behind prefix.
  QString QuotedList(const QStringList& names, const QString& prefix = {}) const;
};

// The one dialect of each engine.
const Dialect& DialectOf(Engine engine);

// "?, ?, ?"
QString Markers(int count);
// "(?, DEFAULT), (?, ?)": a row per mask, a marker for each column the row has and DEFAULT for
// each it leaves to the table's default.
QString RowMarkers(const std::vector<QBitArray>& rows);

}  // namespace seaimport
