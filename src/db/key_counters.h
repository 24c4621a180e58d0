#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace seaimport {

class Connection;

// The counters behind the keys a database generates (identity columns). PostgreSQL does not roll
// them back with a transaction, so work that must leave no trace puts them back itself. SQLite
// keeps its counters in a table, which a rollback restores: there is nothing to read there.
class KeyCounters {
 public:
  static KeyCounters Read(Connection& connection);
  // Sets every counter read back to its value then. Only safe while nobody else draws keys.
  void Restore(Connection& connection) const;

 private:
  struct Counter {
    QString sequence;     // quoted, schema-qualified
    QVariant last_value;  // null: never drawn from
    qint64 start_value;
  };
  std::vector<Counter> counters_;
};

}  // namespace seaimport
