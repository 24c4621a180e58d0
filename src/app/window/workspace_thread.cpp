/*
 * Keeps one Workspace on its own QThread. The constructor creates the workspace there and waits
 * for it. Run queues work to a QObject that lives on that thread and spins a local event loop
 * until the work posts back its end. The destructor destroys the workspace there before it stops
 * the thread.
 */
#include "app/window/workspace_thread.h"

#include <QEventLoop>
#include <exception>

#include "workspace/workspace.h"

namespace seaimport {

WorkspaceThread::WorkspaceThread(OperatorLog& log, Progress& progress) : context_(new QObject) {
  thread_.setObjectName(QStringLiteral("workspace"));
  context_->moveToThread(&thread_);
  QObject::connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
  thread_.start();
  QMetaObject::invokeMethod(
      context_, [&] { workspace_ = std::make_unique<Workspace>(log, progress); },
      Qt::BlockingQueuedConnection);
}

WorkspaceThread::~WorkspaceThread() {
  // The connections close on the thread that opened them.
  QMetaObject::invokeMethod(
      context_, [this] { workspace_.reset(); }, Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
}

void WorkspaceThread::Run(const std::function<void(Workspace&)>& work) {
  QEventLoop loop;
  std::exception_ptr error;
  QMetaObject::invokeMethod(
      context_,
      [&] {
        try {
          work(*workspace_);
        } catch (...) {
          error = std::current_exception();
        }
        // Queued behind everything the work posted before it ended.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
  loop.exec();
  // An exception from the work is caught on the workspace's thread and rethrown here, on the
  // caller's thread.
  if (error) std::rethrow_exception(error);
}

}  // namespace seaimport
