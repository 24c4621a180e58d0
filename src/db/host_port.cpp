/*
 * Parses an optional trailing port off a host string, and throws for port text that is not an
 * integer from 1 to 65535.
 */
#include "db/host_port.h"

#include "db/database_error.h"

namespace seaimport {

HostPort SplitHostPort(const QString& text, QChar separator, const QString& where) {
  // The last separator is the one used, so "a:b:5432" gives host "a:b" and port 5432.
  const qsizetype at = text.lastIndexOf(separator);
  if (at < 0) return {text.trimmed(), 0};
  const QString port_text = text.mid(at + 1).trimmed();
  bool ok = false;
  const int port = port_text.toInt(&ok);
  if (!ok || port < 1 || port > 65535) {
    throw DatabaseError(
        QStringLiteral("%1: \"%2\" is not a port number (in \"%3\")").arg(where, port_text, text));
  }
  return {text.left(at).trimmed(), port};
}

}  // namespace seaimport
