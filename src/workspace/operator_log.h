#pragma once

#include <QString>

namespace seaimport {

// The operator log: lines are only ever appended.
class OperatorLog {
 public:
  virtual ~OperatorLog() = default;
  virtual void Add(const QString& line) = 0;
  // Something the operator should fix that stops nothing: a log line unless the front end has a
  // place for it beside the log.
  virtual void Warn(const QString& line) { Add(line); }
};

// The progress bar of a long loop: maximum = rows of the loop, one step per row.
class Progress {
 public:
  virtual ~Progress() = default;
  virtual void SetMaximum(int maximum) = 0;
  virtual void SetPosition(int position) = 0;
  virtual void Step() = 0;
};

}  // namespace seaimport
