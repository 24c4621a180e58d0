/*
 * Forwards each log and progress call from the worker as a queued call on receiver_'s thread. The
 * calls are posted to the same receiver, so they run there in the order they were made.
 */
#include "app/window/queued_feedback.h"

#include <QMetaObject>
#include <QObject>

namespace seaimport {

void QueuedFeedback::Add(const QString& line) {
  // The line is captured by value, so the queued call does not depend on the caller's string once
  // Add returns.
  QMetaObject::invokeMethod(
      &receiver_, [this, line] { log_.Add(line); }, Qt::QueuedConnection);
}

void QueuedFeedback::Warn(const QString& line) {
  QMetaObject::invokeMethod(
      &receiver_, [this, line] { log_.Warn(line); }, Qt::QueuedConnection);
}

void QueuedFeedback::SetMaximum(int maximum) {
  // The worker returns at once; the bar changes only when the receiver's event loop runs this
  // call.
  QMetaObject::invokeMethod(
      &receiver_, [this, maximum] { progress_.SetMaximum(maximum); }, Qt::QueuedConnection);
}

void QueuedFeedback::SetPosition(int position) {
  QMetaObject::invokeMethod(
      &receiver_, [this, position] { progress_.SetPosition(position); }, Qt::QueuedConnection);
}

void QueuedFeedback::Step() {
  QMetaObject::invokeMethod(
      &receiver_, [this] { progress_.Step(); }, Qt::QueuedConnection);
}

}  // namespace seaimport
