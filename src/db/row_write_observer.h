#pragma once

#include <QString>

namespace seaimport {

// Told of every row a connection's datasets write, so that a run can say what it wrote without
// counting the tables afterwards.
class RowWriteObserver {
 public:
  virtual ~RowWriteObserver() = default;
  virtual void RowsInserted(const QString& table, int rows) = 0;
  virtual void RowUpdated(const QString& table) = 0;
};

}  // namespace seaimport
