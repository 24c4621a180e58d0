#pragma once

#include <QChar>
#include <QString>

namespace seaimport {

struct HostPort {
  QString host;
  int port = 0;  // 0: not given, the driver's default
};

// Splits "host" or "host<separator>port" (',' for SQL Server, ':' for PostgreSQL). A port that is
// not a number from 1 to 65535 throws DatabaseError that starts with where.
HostPort SplitHostPort(const QString& text, QChar separator, const QString& where);

}  // namespace seaimport
