/*
 * Turns the [database] section of server.ini into the ConnectionSettings for the target database.
 * TargetSettingsFromConfig first checks that the file, the section and a Provider exist. It then
 * joins the section's keys into one ADO-style "Key=Value;" text with BuildConnectionString.
 * TargetSettingsFromConnectionString parses that text into a map of lower-cased keys and hands it,
 * by provider, to the SQL Server, SQLite or PostgreSQL builder. Each builder writes a description
 * for messages that leaves the password out. ServerIniWarning is separate: it only looks at the
 * password and the file's read permissions.
 */
#include "db/connection_string.h"

#include <QDir>
#include <QFileInfo>

#include "db/database_error.h"
#include "db/host_port.h"
#include "db/ini_file.h"
#include "db/odbc_string.h"

namespace seaimport {
namespace {

// Every key in this file is read from this section, and error messages name it as [database].
const QString kSection = QStringLiteral("database");

// A provider value that swallowed the items behind it (its ';' was forgotten) would show the
// password in a message: only the part before the first '=' is ever shown.
QString ShownProvider(const QString& provider) {
  // When there is no '=', indexOf gives -1 and left(-1) returns the whole value. For
  // "SQLOLEDB.1Password=x", only "SQLOLEDB.1Password" is shown.
  return provider.left(provider.indexOf(QLatin1Char('=')));
}

// The match ignores case. "sqloledb" and "sqloledb.1" must match whole, while "sqlncli" and
// "msoledbsql" are prefixes, so SQLNCLI11 or MSOLEDBSQL19 also match.
bool IsSqlServerProvider(const QString& provider) {
  const QString p = provider.toLower();
  return p == QLatin1String("sqloledb") || p == QLatin1String("sqloledb.1") ||
         p.startsWith(QLatin1String("sqlncli")) || p.startsWith(QLatin1String("msoledbsql"));
}

// This decides how the port is passed and whether TDS_Version and ClientCharset are added. The
// non-Windows default driver name "FreeTDS" matches here.
bool IsFreeTds(const QString& odbc_driver) {
  return odbc_driver.contains(QLatin1String("freetds"), Qt::CaseInsensitive) ||
         odbc_driver.contains(QLatin1String("tdsodbc"), Qt::CaseInsensitive);
}

// Reads one value starting at position, which is just behind '='; leaves position on the ';'
// that ends the item (or the end of the text).
QString ReadValue(const QString& ado, qsizetype& position) {
  while (position < ado.size() && ado.at(position).isSpace()) ++position;
  // A value that opens with either quote character is read up to the matching quote, so it may
  // hold ';'.
  if (position < ado.size() &&
      (ado.at(position) == QLatin1Char('"') || ado.at(position) == QLatin1Char('\''))) {
    const QChar quote = ado.at(position++);
    QString value;
    while (position < ado.size()) {
      const QChar c = ado.at(position++);
      if (c != quote) {
        value += c;
      } else if (position < ado.size() && ado.at(position) == quote) {
        value += quote;
        ++position;
      } else {
        break;
      }
    }
    while (position < ado.size() && ado.at(position) != QLatin1Char(';')) ++position;
    return value;
  }
  // Leading spaces were skipped above and trailing ones are trimmed, so "Key = x ;" gives "x".
  const qsizetype start = position;
  while (position < ado.size() && ado.at(position) != QLatin1Char(';')) ++position;
  return ado.mid(start, position - start).trimmed();
}

ConnectionSettings SqlServerSettings(const QMap<QString, QString>& items,
                                     const QString& odbc_driver, const QString& where) {
  const QString data_source = items.value(QStringLiteral("data source"));
  // The separator is ',' here, so "db1,1433" splits into host db1 and port 1433. A port of 0 is
  // treated as no port below.
  const HostPort server = SplitHostPort(data_source, QLatin1Char(','), where);
  const bool free_tds = IsFreeTds(odbc_driver);
  QString odbc = OdbcBracedItem(QStringLiteral("DRIVER"), odbc_driver);
  // FreeTDS takes the port as an item of its own; Microsoft's drivers only as "host,port".
  if (free_tds || server.port == 0) {
    odbc += OdbcItem(QStringLiteral("SERVER"), server.host);
    if (server.port != 0) odbc += OdbcItem(QStringLiteral("PORT"), QString::number(server.port));
  } else {
    odbc += OdbcItem(QStringLiteral("SERVER"),
                     server.host + QLatin1Char(',') + QString::number(server.port));
  }
  if (free_tds) odbc += OdbcItem(QStringLiteral("TDS_Version"), QStringLiteral("7.4"));
  // A key missing from the connection string gives an empty value for its item.
  odbc += OdbcItem(QStringLiteral("DATABASE"), items.value(QStringLiteral("initial catalog")));
  odbc += OdbcItem(QStringLiteral("UID"), items.value(QStringLiteral("user id")));
  odbc += OdbcItem(QStringLiteral("PWD"), items.value(QStringLiteral("password")));
  // QODBC reads and writes text as UTF-8 through FreeTDS. It also passes the connection string
  // with its terminating NUL, which spoils the last item's value: a password or anything else
  // sent at login must not come last.
  if (free_tds) odbc += OdbcItem(QStringLiteral("ClientCharset"), QStringLiteral("UTF-8"));

  ConnectionSettings settings;
  settings.engine = Engine::kSqlServer;
  // The whole ODBC string, login included, goes into database. The user and password fields stay
  // empty.
  settings.database = odbc;
  // The description names the place, the data source, the catalog and the driver, but never the
  // password.
  settings.description =
      QStringLiteral("%1: SQL Server %2/%3 through ODBC driver %4")
          .arg(where, data_source, items.value(QStringLiteral("initial catalog")), odbc_driver);
  return settings;
}

ConnectionSettings SqliteSettings(const QMap<QString, QString>& items, const QString& config_dir,
                                  const QString& where) {
  const QString file = items.value(QStringLiteral("data source"));
  if (file.isEmpty()) {
    throw DatabaseError(
        QStringLiteral("%1: Provider=SQLite needs the database file as Data Source").arg(where));
  }
  ConnectionSettings settings;
  settings.engine = Engine::kSqlite;
  // A relative Data Source is resolved against config_dir, and an absolute one is kept. For
  // example, config_dir /etc/sea with "../data/x.db" gives /etc/data/x.db.
  settings.database = QDir::cleanPath(QDir(config_dir).absoluteFilePath(file));
  settings.description =
      QStringLiteral("%1: SQLite %2").arg(where, QDir::toNativeSeparators(settings.database));
  return settings;
}

ConnectionSettings PostgresSettings(const QMap<QString, QString>& items, const QString& where) {
  const QString data_source = items.value(QStringLiteral("data source"));
  // PostgreSQL uses ':' as the separator: "pg1:5433" gives host pg1 and port 5433.
  const HostPort server = SplitHostPort(data_source, QLatin1Char(':'), where);
  ConnectionSettings settings;
  settings.engine = Engine::kPostgres;
  settings.host = server.host;
  settings.port = server.port;
  settings.database = items.value(QStringLiteral("initial catalog"));
  settings.user = items.value(QStringLiteral("user id"));
  settings.password = items.value(QStringLiteral("password"));
  settings.description =
      QStringLiteral("%1: PostgreSQL %2/%3").arg(where, data_source, settings.database);
  return settings;
}

}  // namespace

// Each value keeps its own trailing ';'. For example, "Provider=SQLite;" then "Password=;" join
// into "Provider=SQLite;Password=;…". A value without its ';' runs into the next key.
QString BuildConnectionString(const QString& directory, const QString& file_name) {
  const IniFile ini = IniFile::Load(QDir(directory).filePath(file_name));
  QString result;
  for (const char* key : {"Provider", "Password", "Persist Security Info", "User ID",
                          "Initial Catalog", "Data Source"}) {
    const QString name = QString::fromLatin1(key);
    result += name + QLatin1Char('=') + ini.Value(kSection, name);
  }
  return result;
}

// Each pass reads one "key=value" item and leaves position just past its ';'.
QMap<QString, QString> ParseConnectionString(const QString& ado) {
  QMap<QString, QString> items;
  qsizetype position = 0;
  while (position < ado.size()) {
    const qsizetype equals = ado.indexOf(QLatin1Char('='), position);
    const qsizetype semicolon = ado.indexOf(QLatin1Char(';'), position);
    // Text with no '=' before the next ';' is skipped, so "junk;Provider=SQLite" still finds the
    // provider.
    if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {  // an item without '='
      if (semicolon < 0) break;
      position = semicolon + 1;
      continue;
    }
    const QString key = ado.mid(position, equals - position).trimmed().toLower();
    position = equals + 1;
    const QString value = ReadValue(ado, position);
    // Items with an empty key are dropped. insert replaces an earlier value for the same key.
    if (!key.isEmpty()) items.insert(key, value);
    // At the end of the text this step goes past size(), which ends the loop.
    ++position;  // past the ';'
  }
  return items;
}

QString OdbcDriverSetting(const QString& directory, const QString& file_name) {
  // The driver is a key of its own in the ini file, so BuildConnectionString never puts it into
  // the connection string.
  const QString driver = IniFile::Load(QDir(directory).filePath(file_name))
                             .Value(kSection, QStringLiteral("ODBC Driver"));
  if (!driver.isEmpty()) return driver;
#ifdef Q_OS_WIN
  return QStringLiteral("SQL Server");
#else
  return QStringLiteral("FreeTDS");
#endif
}

ConnectionSettings TargetSettingsFromConnectionString(const QString& ado, const QString& config_dir,
                                                      const QString& odbc_driver) {
  const QString where =
      QStringLiteral("server.ini in %1").arg(QDir::toNativeSeparators(config_dir));
  const QMap<QString, QString> items = ParseConnectionString(ado);
  const QString provider = items.value(QStringLiteral("provider"));

  ConnectionSettings settings;
  // SQL Server providers are tested first. The SQLite and PostgreSQL names are then compared
  // whole, ignoring case.
  if (IsSqlServerProvider(provider)) {
    settings = SqlServerSettings(items, odbc_driver, where);
  } else if (provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
    settings = SqliteSettings(items, config_dir, where);
  } else if (provider.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
    settings = PostgresSettings(items, where);
  } else {
    // The message shows the provider only up to its first '=', so a value that swallowed later
    // items cannot reveal the password.
    throw DatabaseError(QStringLiteral("%1: unknown provider \"%2\"; use SQLOLEDB.1, SQLNCLI11, "
                                       "MSOLEDBSQL, SQLite or PostgreSQL, and end every value "
                                       "but the last with ';'")
                            .arg(where, ShownProvider(provider)));
  }
  // This wraps every builder's description, for example "target database (server.ini in /etc/sea:
  // SQLite /etc/sea/x.db)".
  settings.description = QStringLiteral("target database (%1)").arg(settings.description);
  return settings;
}

QString ServerIniWarning(const QString& config_dir) {
  const QString path = QDir(config_dir).filePath(QStringLiteral("server.ini"));
  const IniFile ini = IniFile::Load(path);
  // Values carry their own ';' separators: "Password=;" holds no password.
  QString password = ini.Value(kSection, QStringLiteral("Password"));
  // "Password=;" yields ";", and chopping that leaves an empty password, so no warning is given.
  if (password.endsWith(QLatin1Char(';'))) password.chop(1);
  if (password.isEmpty()) return {};
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
  // The warning appears only when group or other users have read permission on the file.
  if ((QFileInfo(path).permissions() & others) == 0) return {};
  return QStringLiteral(
             "Warning: %1 holds the target's password and other users of this machine can read "
             "it; make it readable by its owner only (chmod 600 server.ini)")
      .arg(QDir::toNativeSeparators(path));
}

}  // namespace seaimport

namespace seaimport {

ConnectionSettings TargetSettingsFromConfig(const QString& config_dir) {
  const QString server_ini = QStringLiteral("server.ini");
  const QString path = QDir(config_dir).filePath(server_ini);
  if (!QFileInfo::exists(path)) {
    throw DatabaseError(QStringLiteral("Cannot connect to the target database: %1 does not exist")
                            .arg(QDir::toNativeSeparators(path)));
  }
  // The file is loaded here only for these checks. BuildConnectionString and OdbcDriverSetting
  // each load it again.
  const IniFile ini = IniFile::Load(path);
  if (!ini.HasSection(kSection)) {
    throw DatabaseError(QStringLiteral("Cannot connect to the target database: %1 has no [%2] "
                                       "section")
                            .arg(QDir::toNativeSeparators(path), kSection));
  }
  // Without this check, a missing Provider would reach the "unknown provider" message with an
  // empty name.
  if (ini.Value(kSection, QStringLiteral("Provider")).isEmpty()) {
    throw DatabaseError(
        QStringLiteral("Cannot connect to the target database: %1 has no Provider in [%2]")
            .arg(QDir::toNativeSeparators(path), kSection));
  }
  return TargetSettingsFromConnectionString(BuildConnectionString(config_dir, server_ini),
                                            config_dir, OdbcDriverSetting(config_dir, server_ini));
}

}  // namespace seaimport
