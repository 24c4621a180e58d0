#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace seaimport {

class Connection;
class Dataset;

// Writes whose outcome the program does not need at once, held back inside a transaction and
// sent just before the next statement on the connection, or its commit, so that the database sees
// them before anything that could read them; the transaction's rollback drops them. Each table's
// rows go as multi-row inserts, which on a server across a network saves a round trip per row.
// A held row can still be changed until it is sent; the key the database gives it is read back
// when it is sent, and a held write can carry it before it is known (Pending).
class HeldWrites {
 public:
  using Ticket = quint64;

  explicit HeldWrites(Connection& connection) : connection_(connection) {}

  struct Write {
    Ticket ticket;
    QString table;
    QString dataset;
    QStringList names;  // the columns of an insert; the bound names of an update
    QVariantList values;
    QString sql;               // an update; empty for an insert
    int key_values = 0;        // an update's last values that select its row
    QStringList returning;     // an insert's columns the database fills and the program needs
    Dataset* owner = nullptr;  // told what the database filled in
    quint64 bookmark = 0;      // the owner's row
  };

  bool empty() const { return held_.empty(); }
  Ticket HoldInsert(Write write);
  void HoldUpdate(Write write);
  // The held insert of `ticket`, or null once it has been sent.
  Write* FindInsert(Ticket ticket);
  // A stand-in for the value the database gives `column` of the held insert `ticket`, replaced
  // with that value when a write that carries it is sent.
  static QVariant Pending(Ticket ticket, const QString& column);

  void Send();
  // What the transaction level that ends held is dropped or already sent; stand-ins do not
  // outlive it.
  void Drop();
  void EndLevel() { stored_.clear(); }
  void Forget(const Dataset* owner);

 private:
  std::vector<Write> InSendingOrder();
  void SendInserts(std::vector<Write>& held, size_t first, size_t end);
  void SendUpdate(Write& write);
  QVariantList Resolved(const QVariantList& values) const;

  Connection& connection_;
  std::vector<Write> held_;
  Ticket next_ticket_ = 1;
  bool sending_ = false;
  QHash<Ticket, QHash<QString, QVariant>> stored_;  // what the database filled, by ticket
};

struct PendingValue {
  HeldWrites::Ticket ticket = 0;
  QString column;
};

}  // namespace seaimport

Q_DECLARE_METATYPE(seaimport::PendingValue)
