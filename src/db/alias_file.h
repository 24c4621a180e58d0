#pragma once

#include <QString>

#include "db/connection_settings.h"

namespace seaimport {

// Where the legacy source lies, from the section named alias (case-insensitive) of
// config_dir/aliases.ini, in the way the source was once resolved through an alias of the
// database engine's configuration. Keys:
//   Driver             SQLite, PostgreSQL or ODBC
//   Database           SQLite: the file, relative to config_dir (it must exist); PostgreSQL: the
//                      database; ODBC: a DSN or a whole ODBC connection string
//   Server             PostgreSQL: host or host:port
//   User Name          the login
//   Password Variable  the environment variable that holds the password (default
//                      SEAIMPORT_SOURCE_PASSWORD)
//   Password File      or a file, relative to config_dir, readable by its owner only, whose first
//                      line is the password
// aliases.ini is shared, so a plain password in it (key Password, or PWD in an ODBC connection
// string) is refused. The source is only ever read: the settings ask for read-only. Every error
// names the file and the alias.
ConnectionSettings SourceSettingsFromAlias(const QString& config_dir, const QString& alias);

}  // namespace seaimport
