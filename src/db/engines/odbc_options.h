#pragma once

#include <QSqlDatabase>

#include "db/connection_settings.h"

namespace seaimport {

// What every ODBC connection is opened with, SQL Server target or generic source: the ODBC
// connection string, time-outs and, for the source, read-only access.
void ConfigureOdbc(QSqlDatabase& database, const ConnectionSettings& settings);

}  // namespace seaimport
