#pragma once

#include "db/connection.h"

namespace seaimport {

// One transaction on a connection, all or nothing: rolled back when it goes out of scope without
// Commit(). It knows what it touched: every dataset of the connection that read or wrote rows while
// it ran forgets them on a rollback (one that was open before is read again, so that whoever relies
// on it being open still finds it open; one opened inside is closed), so no dataset keeps rows the
// database no longer holds and no caller keeps a list of what to undo.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit();

 private:
  void Rollback() noexcept;

  Connection& connection_;
  bool open_ = true;
};

}  // namespace seaimport
