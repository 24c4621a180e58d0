#pragma once

#include <QString>

namespace seaimport {

// The kinds of database this program speaks to. The target is SQL Server in production, SQLite
// embedded or PostgreSQL; the legacy source is SQLite, PostgreSQL or anything reached through a
// generic ODBC data source, which is not assumed to be SQL Server.
enum class Engine { kSqlite, kPostgres, kSqlServer, kOdbc };

// For messages and test names: "SQLite", "PostgreSQL", "SQLServer", "ODBC".
QString EngineName(Engine engine);

}  // namespace seaimport
