#pragma once

#include <QString>

#include "db/connection_settings.h"
#include "db/host_port.h"

namespace seaimport::bench {

// A fresh, empty target with the schema on one engine: a SQLite file in dir, or a new database on
// the PostgreSQL server (SEAIMPORT_PG_HOST, _PORT, _USER) or on the SQL Server-compatible test
// server (SEAIMPORT_SQLSERVER_HOST, _PORT, _USER, _PASSWORD), as the test script exports them.
struct BenchTarget {
  ConnectionSettings settings;
  QString server_ini;  // what a workspace reads to reach it
  QString database;    // on a server: the database to drop afterwards
};

BenchTarget FreshTarget(Engine engine, const QString& dir, const QString& name);
void DropTarget(const BenchTarget& target);

// Where the benchmark reaches the server of `engine` (PostgreSQL or SQL Server) directly.
HostPort ServerAddress(Engine engine);
// The server.ini of a server target, reaching the same database at 127.0.0.1:port instead.
QString ServerIniVia(const BenchTarget& target, int port);

}  // namespace seaimport::bench
