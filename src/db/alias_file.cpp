/*
 * Turns one alias section of aliases.ini into ConnectionSettings for the read-only source.
 * SourceSettingsFromAlias loads the file, checks that the section exists, and builds an Alias. The
 * Alias carries the ini, the directory that relative paths resolve against, and the text that
 * every error begins with. The settings then go to the builder for the named Driver, which fills
 * host, database, login and description. The PostgreSQL and ODBC builders get the password through
 * Password, which refuses plain passwords and reads an owner-only file or an environment variable.
 * Every failure throws DatabaseError.
 */
#include "db/alias_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "db/database_error.h"
#include "db/host_port.h"
#include "db/ini_file.h"
#include "db/odbc_string.h"

#ifdef Q_OS_WIN
// Without it Qt reports every NTFS file as readable by everyone.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#endif

namespace seaimport {
namespace {

const QString kDefaultPasswordVariable = QStringLiteral("SEAIMPORT_SOURCE_PASSWORD");
const QString kUsePasswordSetting = QStringLiteral(
    "put the password in an environment variable (Password Variable) or in a file "
    "readable by its owner only (Password File)");

// The settings of one alias, with the text that starts every message about it.
struct Alias {
  // Refers to the loaded file, so an Alias must not outlive the IniFile it was built from.
  const IniFile& ini;
  QString name;
  QString config_dir;
  QString where;

  QString Value(const char* key) const { return ini.Value(name, QString::fromLatin1(key)); }
  QString Path(const QString& relative) const {
    return QDir::cleanPath(QDir(config_dir).absoluteFilePath(relative));
  }
  [[noreturn]] void Fail(const QString& problem) const {
    throw DatabaseError(QStringLiteral("%1: %2").arg(where, problem));
  }
};

bool IsOwnerOnly(const QString& path) {
#ifdef Q_OS_WIN
  // Raised and lowered rather than set, so a lookup already switched on elsewhere stays on.
  ++qt_ntfs_permission_lookup;
#endif
  const QFileDevice::Permissions permissions = QFile::permissions(path);
#ifdef Q_OS_WIN
  --qt_ntfs_permission_lookup;
#endif
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther | QFileDevice::ExeOther;
  // Owner bits are not looked at, and any group or other bit fails: mode 0600 passes and 0640 does
  // not.
  return !(permissions & others);
}

QString PasswordFromFile(const Alias& alias, const QString& relative) {
  const QString path = alias.Path(relative);
  const QString shown = QDir::toNativeSeparators(path);
  // Checked before the permissions, which Qt reports as none for a missing file, and none would
  // pass the owner-only test.
  if (!QFileInfo(path).isFile())
    alias.Fail(QStringLiteral("password file %1 does not exist").arg(shown));
  if (!IsOwnerOnly(path)) {
    alias.Fail(QStringLiteral("password file %1 can be read by others than its owner; make it "
                              "readable by its owner only")
                   .arg(shown));
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    alias.Fail(
        QStringLiteral("password file %1 cannot be read: %2").arg(shown, file.errorString()));
  }
  // Only the first line is the password. A trailing LF or CR LF is cut, so "abc\r\n" gives "abc",
  // and an empty file gives the empty password.
  QString password = QString::fromUtf8(file.readLine());
  while (password.endsWith(QLatin1Char('\n')) || password.endsWith(QLatin1Char('\r'))) {
    password.chop(1);
  }
  return password;
}

// The checks run in a fixed order. A plain Password is refused even when a file or variable is
// also given. Then giving both a file and a variable is refused. Then the file wins over the
// variable.
QString Password(const Alias& alias) {
  if (!alias.Value("Password").isEmpty()) {
    alias.Fail(QStringLiteral("a plain Password is not accepted in a shared file; ") +
               kUsePasswordSetting);
  }
  const QString file = alias.Value("Password File");
  const QString variable = alias.Value("Password Variable");
  if (!file.isEmpty() && !variable.isEmpty()) {
    alias.Fail(QStringLiteral("give either Password File or Password Variable, not both"));
  }
  if (!file.isEmpty()) return PasswordFromFile(alias, file);
  // Without a named variable the default one is read, and if that is unset the password is empty
  // rather than an error.
  if (variable.isEmpty()) return qEnvironmentVariable(qPrintable(kDefaultPasswordVariable));
  // A variable that is set but empty passes this check and gives the empty password.
  if (!qEnvironmentVariableIsSet(qPrintable(variable))) {
    alias.Fail(
        QStringLiteral("environment variable %1 (Password Variable) is not set").arg(variable));
  }
  return qEnvironmentVariable(qPrintable(variable));
}

void SqliteSource(const Alias& alias, ConnectionSettings& settings) {
  const QString database = alias.Value("Database");
  if (database.isEmpty()) alias.Fail(QStringLiteral("Database names no SQLite file"));
  settings.database = alias.Path(database);
  // Opening a missing file would create an empty legacy database and convert nothing.
  if (!QFileInfo(settings.database).isFile()) {
    alias.Fail(QStringLiteral("SQLite file %1 does not exist")
                   .arg(QDir::toNativeSeparators(settings.database)));
  }
  settings.description =
      QStringLiteral("SQLite %1").arg(QDir::toNativeSeparators(settings.database));
}

void PostgresSource(const Alias& alias, ConnectionSettings& settings) {
  const QString server = alias.Value("Server");
  const HostPort host_port = SplitHostPort(server, QLatin1Char(':'), alias.where);
  settings.host = host_port.host;
  settings.port = host_port.port;
  // Database and User Name are taken as they stand; an empty one is not refused here.
  settings.database = alias.Value("Database");
  settings.user = alias.Value("User Name");
  settings.password = Password(alias);
  settings.description = QStringLiteral("PostgreSQL %1/%2").arg(server, settings.database);
}

// The login goes into the ODBC string escaped, as for the target, so that the driver adds
// nothing unescaped of its own.
void OdbcSource(const Alias& alias, ConnectionSettings& settings) {
  const QString database = alias.Value("Database");
  if (database.isEmpty()) alias.Fail(QStringLiteral("Database names no DSN or connection string"));
  QString odbc;
  // A '=' marks a whole connection string; anything else is taken as a DSN name.
  if (database.contains(QLatin1Char('='))) {
    // Matches PWD or PASSWORD in any case, at the start or after a ';', with blanks allowed before
    // the '=', so "Driver=x; pwd =y" is refused.
    static const QRegularExpression kPasswordItem(QStringLiteral("(^|;)\\s*(PWD|PASSWORD)\\s*="),
                                                  QRegularExpression::CaseInsensitiveOption);
    if (database.contains(kPasswordItem)) {
      alias.Fail(QStringLiteral("a password in the connection string of Database is not "
                                "accepted in a shared file; ") +
                 kUsePasswordSetting);
    }
    // Ended with ';' so that the UID and PWD items appended below stay separate items.
    odbc = database.endsWith(QLatin1Char(';')) ? database : database + QLatin1Char(';');
  } else {
    odbc = OdbcItem(QStringLiteral("DSN"), database);
  }
  const QString user = alias.Value("User Name");
  const QString password = Password(alias);
  if (!user.isEmpty()) odbc += OdbcItem(QStringLiteral("UID"), user);
  if (!password.isEmpty()) odbc += OdbcItem(QStringLiteral("PWD"), password);
  settings.database = odbc;
  settings.description = QStringLiteral("ODBC %1").arg(database);
}

}  // namespace

ConnectionSettings SourceSettingsFromAlias(const QString& config_dir, const QString& alias_name) {
  const QString path = QDir(config_dir).filePath(QStringLiteral("aliases.ini"));
  const QString shown = QDir::toNativeSeparators(path);
  const IniFile ini = IniFile::Load(path);
  if (!ini.exists()) {
    throw DatabaseError(QStringLiteral("%1 does not exist or cannot be read; it should define the "
                                       "source alias %2")
                            .arg(shown, alias_name));
  }
  if (!ini.HasSection(alias_name)) {
    throw DatabaseError(QStringLiteral("alias %1 is not defined in %2").arg(alias_name, shown));
  }
  const Alias alias{ini, alias_name, config_dir,
                    QStringLiteral("alias %1 in %2").arg(alias_name, shown)};

  ConnectionSettings settings;
  settings.read_only = true;
  const QString driver = alias.Value("Driver");
  if (driver.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
    settings.engine = Engine::kSqlite;
    SqliteSource(alias, settings);
  } else if (driver.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
    settings.engine = Engine::kPostgres;
    PostgresSource(alias, settings);
  } else if (driver.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0) {
    settings.engine = Engine::kOdbc;
    OdbcSource(alias, settings);
  } else {
    // An empty or missing Driver also lands here and is reported as unknown Driver "".
    alias.Fail(QStringLiteral("unknown Driver \"%1\"; use SQLite, PostgreSQL or ODBC").arg(driver));
  }
  // Wraps the builder's description. For a SQLite alias old in /cfg/aliases.ini it reads "source
  // database (alias old in /cfg/aliases.ini: SQLite /cfg/old.db)".
  settings.description =
      QStringLiteral("source database (%1: %2)").arg(alias.where, settings.description);
  return settings;
}

}  // namespace seaimport
