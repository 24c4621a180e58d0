#pragma once

#include <QThread>
#include <functional>
#include <memory>

#include "workspace/operator_log.h"

namespace seaimport {

class Workspace;

// A thread that owns the window's workspace for its whole life. A connection can be used only
// on the thread that opened it, and a driver call to a server that stops answering blocks its
// thread for as long as the time-out allows: so every use of the workspace (connect, query,
// conversions) runs here, and the window's thread stays free to repaint and to say that the
// server is silent. The workspace reports its log and progress through `log` and `progress`,
// which are called on this thread.
class WorkspaceThread {
 public:
  WorkspaceThread(OperatorLog& log, Progress& progress);
  ~WorkspaceThread();
  WorkspaceThread(const WorkspaceThread&) = delete;
  WorkspaceThread& operator=(const WorkspaceThread&) = delete;

  // Runs `work` on this thread and returns once it has ended, passing on what it threw. The
  // calling thread handles its events meanwhile, so whatever the work posted to it (log lines,
  // progress) has been handled by the time Run returns.
  void Run(const std::function<void(Workspace&)>& work);

 private:
  QThread thread_;
  QObject* context_;  // lives on thread_: what work is queued to
  std::unique_ptr<Workspace> workspace_;
};

}  // namespace seaimport
