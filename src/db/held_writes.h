#pragma once

#include <QBitArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "db/batch_statement.h"
#include "db/pending_value.h"
#include "db/procedure_parameter.h"

namespace seaimport {

class Connection;
class Dataset;

// Writes whose outcome the program does not need at once, held back inside a transaction and
// sent just before the next statement on the connection that could read them, or its commit; the
// transaction's rollback drops them. They go in as few requests as the values they carry allow:
// each table's rows as multi-row inserts, and everything whose values are known together, with
// the commit where it follows. A held row can still be changed until it is sent. The key the
// database gives a row and the numbers its counters give are read back when they are sent, and a
// held write can carry them before they are known (Pending).
class HeldWrites {
 public:
  using Ticket = quint64;

  explicit HeldWrites(Connection& connection) : connection_(connection) {}

  struct Write {
    Ticket ticket = 0;
    QString table;  // empty for a call
    QString dataset;
    QStringList names;  // the columns of an insert; the bound names of an update
    QVariantList values;
    QString sql;               // an update; empty for an insert
    int key_values = 0;        // an update's last values that select its row
    QStringList returning;     // an insert's columns the database fills; a draw's output
    Dataset* owner = nullptr;  // told what the database filled in
    quint64 bookmark = 0;      // the owner's row
    QString procedure;         // a held call of this procedure
    QVector<ProcedureParameter> parameters;
    QVariant* carried = nullptr;  // a draw's in/out value at its caller (see HoldDraw)

    bool IsCall() const { return !procedure.isEmpty(); }
    bool IsDraw() const { return IsCall() && !returning.isEmpty(); }
    bool IsInsert() const { return !IsCall() && sql.isEmpty(); }
  };

  bool empty() const { return held_.empty(); }
  Ticket HoldInsert(Write write);
  void HoldUpdate(Write write);
  // A call whose in/out values nobody reads: its work is what it writes, and it may read the rows
  // written. It goes after the writes held before it and before those held after it.
  void HoldCall(const QString& procedure, const QVector<ProcedureParameter>& parameters);
  // A call for the value of its output `output` (a counter), reading none of the rows written: it
  // goes before the held writes, and the returned stand-in stands for the value until then.
  // `carried` is the caller's value of that in/out parameter, which goes into the call and then
  // takes its output, as after a call made at once; until the output is known it holds the
  // stand-in, which the next draw of the same counter takes as its input.
  QVariant HoldDraw(const QString& procedure, const QVector<ProcedureParameter>& parameters,
                    const QString& output, QVariant& carried);
  // The held insert of `ticket`, or null once it has been sent.
  Write* FindInsert(Ticket ticket);
  // A stand-in for the value the database gives `column` of the held insert or draw `ticket`.
  static QVariant Pending(Ticket ticket, const QString& column);

  // Sends what is held; `tail` (a commit, a call that reads the rows written) goes in the last
  // request and receives what came back.
  void Send();
  void Send(std::vector<BatchStatement>& tail);
  // What the transaction level that ends held is dropped or already sent; stand-ins do not
  // outlive it.
  void Drop();
  void EndLevel() { stored_.clear(); }
  // Leaves the callers' in/out values of the draws under way as they are.
  void ForgetCarries() { carries_.clear(); }
  void Forget(const Dataset* owner);

 private:
  // A statement of a request being built, and what to do with its answer.
  struct Outgoing {
    Ticket ticket = 0;  // the held draw it sends
    BatchStatement statement;
    std::function<void(const BatchStatement&)> received;
  };
  using Rows = std::shared_ptr<std::vector<Write>>;

  std::vector<Outgoing> NextRequest(std::vector<Write>& held);
  bool Known(const Write& write) const;
  void AddTable(const Rows& rows, std::vector<Outgoing>& request);
  void AddInserts(const Rows& rows, size_t first, size_t end, std::vector<Outgoing>& request);
  void AddUpdate(const Rows& rows, size_t at, bool superseded, std::vector<Outgoing>& request);
  // The statement inserting rows shaped like `model` with the `present` columns of `columns`.
  const QString& InsertSql(const Write& model, const QStringList& columns,
                           const std::vector<QBitArray>& present);
  static Outgoing CallOf(const Write& call);
  Outgoing DrawOf(const Write& draw, const std::vector<Outgoing>& request);
  // A draw that is held or under way, and the value its caller's parameter had before it.
  struct Carry {
    Ticket ticket;
    QVariant* carried;
    QVariant before;
  };
  // Gives the callers back what their parameters had before the draws that will not return.
  void RestoreCarries();
  // Takes the answer to the insert of rows [start, start + count): the keys the database gave
  // them and the values their stand-ins stood for (`filled`) go to their owners.
  void Received(std::vector<Write>& rows, size_t start, size_t count,
                std::vector<QHash<QString, QVariant>>& filled, const BatchStatement& answer);
  // The values with the stand-ins replaced; `filled` receives the replaced ones by column.
  QVariantList Resolved(const Write& write, QHash<QString, QVariant>* filled = nullptr) const;

  Connection& connection_;
  std::vector<Write> held_;
  Ticket next_ticket_ = 1;
  bool sending_ = false;
  QHash<Ticket, QHash<QString, QVariant>> stored_;  // what the database filled, by ticket
  std::vector<Carry> carries_;                      // draws whose output is yet to come
  QHash<QString, QString> insert_sql_;              // by the shape of the rows
};

}  // namespace seaimport
