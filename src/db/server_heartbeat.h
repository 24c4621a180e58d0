#pragma once

#include <QString>

namespace seaimport {

// When a database last answered this program. Every statement of a conversion is a request to a
// server, so a run that hears nothing for long is waiting on a server that stopped answering: the
// front ends say so while they go on waiting (the time-outs stay as configured).
class ServerHeartbeat {
 public:
  // A server answered (or the wait starts afresh).
  static void Beat();
  // Milliseconds since then, on a clock that the wall clock's changes do not move.
  static qint64 SilentForMs();
  // The silence worth telling the operator about: whole seconds without an answer once they
  // reach the threshold, else 0.
  static int NoticeSeconds(int threshold_seconds);
  // What the front ends say while they wait.
  static QString NoticeText(int seconds);
};

}  // namespace seaimport
