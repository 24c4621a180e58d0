#pragma once

#include <QString>

#include "db/engine.h"

namespace seaimport {

// Where and how to open one database, after server.ini or aliases.ini has been resolved.
struct ConnectionSettings {
  Engine engine = Engine::kSqlite;
  // SQLite: absolute file path. PostgreSQL: database name. SQL Server and ODBC: a whole ODBC
  // connection string (DRIVER=...;SERVER=...) or a DSN.
  QString database;
  QString host;  // PostgreSQL only
  int port = 0;  // PostgreSQL only; 0 = driver default
  QString user;
  QString password;
  bool read_only = false;
  int connect_timeout_seconds = 1000;
  int command_timeout_seconds = 120000;
  // For messages: says which file and entry this came from, never the password.
  QString description;
};

// A SQLite file opened for reading and writing (demo data, test fixtures, benchmarks).
inline ConnectionSettings SqliteFileSettings(const QString& path) {
  ConnectionSettings settings;
  settings.engine = Engine::kSqlite;
  settings.database = path;
  settings.description = path;
  return settings;
}

}  // namespace seaimport
