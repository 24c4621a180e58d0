#pragma once

#include "workspace/operator_log.h"

class QObject;

namespace seaimport {

// The log and the progress as the workspace's thread reports them: each call is handed, in order,
// to the window's log and bar on the thread of `receiver`, whose event loop runs them. The worker
// never waits for a repaint.
class QueuedFeedback : public OperatorLog, public Progress {
 public:
  QueuedFeedback(QObject& receiver, OperatorLog& log, Progress& progress)
      : receiver_(receiver), log_(log), progress_(progress) {}

  void Add(const QString& line) override;
  void Warn(const QString& line) override;
  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;
  void Step() override;

 private:
  QObject& receiver_;
  OperatorLog& log_;
  Progress& progress_;
};

}  // namespace seaimport
