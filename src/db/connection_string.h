#pragma once

#include <QMap>
#include <QString>

#include "db/connection_settings.h"

namespace seaimport {

// The target's ADO connection string from section database of the ini file file_name in
// directory: each of Provider, Password, Persist Security Info, User ID, Initial Catalog and Data
// Source behind its "Key=" text, joined with nothing in between. The values carry their own ';'
// separators; a missing file or key contributes the empty text, never an error.
QString BuildConnectionString(const QString& directory, const QString& file_name);

// The items of an ADO connection string ("Key=Value;..."): keys lower-cased, values trimmed, a
// value in "..." or '...' may hold ';' (a doubled quote stands for one). A later item of the same
// key replaces an earlier one.
QMap<QString, QString> ParseConnectionString(const QString& ado);

// The ODBC driver that reaches a SQL Server target: key "ODBC Driver" of section database (it
// is not part of the connection string), else FreeTDS on Linux and "SQL Server" on Windows.
QString OdbcDriverSetting(const QString& directory, const QString& file_name);

// Where the target lies, from the connection string built out of server.ini in config_dir:
// - a SQL Server provider (SQLOLEDB, SQLOLEDB.1, SQLNCLI*, MSOLEDBSQL*): ODBC through
//   odbc_driver; the login travels inside the ODBC connection string, each value escaped, so the
//   settings' user and password stay empty and the driver adds nothing unescaped;
// - Provider=SQLite: Data Source is the file, relative to config_dir;
// - Provider=PostgreSQL: Data Source is host or host:port, Initial Catalog the database.
// Any other provider throws DatabaseError. No message and no description holds the password.
ConnectionSettings TargetSettingsFromConnectionString(const QString& ado, const QString& config_dir,
                                                      const QString& odbc_driver);

// The target as "server.ini" in config_dir names it, read afresh: what every connect uses. A
// missing file, or one without a [database] section or a Provider, is reported as such rather than
// as the unusable string it reads as.
ConnectionSettings TargetSettingsFromConfig(const QString& config_dir);

// What the operator should hear about server.ini in config_dir without the connect being refused
// (its format is given): that it holds a password that other users of the machine can read, and
// how to fix that. Empty when there is nothing to say.
QString ServerIniWarning(const QString& config_dir);

}  // namespace seaimport
