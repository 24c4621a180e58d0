/*
 * Covers both ends of the target's connection configuration. BuildConnectionString joins the
 * [database] values of server.ini into one provider-style string, and ParseConnectionString splits
 * such a string into lower-case keys. TargetSettingsFromConnectionString turns the result into
 * ConnectionSettings for SQL Server through ODBC, for SQLite or for PostgreSQL. OdbcDriverSetting
 * supplies the ODBC driver name, with a fallback that depends on the platform. Errors must name
 * server.ini and its directory and must not contain the password.
 */
#include "db/connection_string.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "db/database_error.h"

namespace seaimport {
namespace {

// The QFile closes and flushes when it goes out of scope, before the caller reads the file back.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

class BuildConnectionStringTest : public testing::Test {
 protected:
  // Each call rewrites server.ini in the fixture's directory and reads it back from that
  // directory.
  QString Build(const QByteArray& ini) {
    WriteFile(dir_.filePath(QStringLiteral("server.ini")), ini);
    return BuildConnectionString(dir_.path(), QStringLiteral("server.ini"));
  }

  QTemporaryDir dir_;
};

TEST_F(BuildConnectionStringTest, JoinsTheSixValuesInTheirFixedOrder) {
  // Keys stored in another order and case, with a key that is not part of the string.
  const QString ado = Build(
      "[database]\r\n"
      "Data Source=dbserver\r\n"
      "ODBC Driver=FreeTDS\r\n"
      "initial catalog=freight;\r\n"
      "User ID=sa;\r\n"
      "Persist Security Info=False;\r\n"
      "Password=p;w;\r\n"
      "Provider=SQLOLEDB.1;\r\n");
  // Each value is copied after its fixed front text exactly as written, including its own trailing
  // ';'. That is why "p;w;" appears whole and why Data Source, written without a ';', ends the
  // string. Keys match in any case but come out as "Initial Catalog", and ODBC Driver takes no
  // part in the string.
  EXPECT_EQ(ado,
            "Provider=SQLOLEDB.1;Password=p;w;Persist Security Info=False;User ID=sa;"
            "Initial Catalog=freight;Data Source=dbserver");
}

TEST_F(BuildConnectionStringTest, EmptyAndMissingValuesKeepTheirFrontTexts) {
  // An empty Password leaves "Password=" directly against the next front text, since only the
  // stored ';' separates the items.
  EXPECT_EQ(Build("[database]\nProvider=SQLOLEDB.1;\nPassword=\nPersist Security Info=False;\n"
                  "User ID=sa;\nInitial Catalog=freight;\nData Source=dbserver\n"),
            "Provider=SQLOLEDB.1;Password=Persist Security Info=False;User ID=sa;"
            "Initial Catalog=freight;Data Source=dbserver");
  // Without a [database] section all six values are missing, so only the front texts remain, run
  // together.
  EXPECT_EQ(Build("[other]\nProvider=SQLOLEDB.1;\n"),
            "Provider=Password=Persist Security Info=User ID=Initial Catalog=Data Source=");
}

TEST_F(BuildConnectionStringTest, MissingFileGivesTheSixFrontTexts) {
  EXPECT_EQ(BuildConnectionString(dir_.path(), QStringLiteral("server.ini")),
            "Provider=Password=Persist Security Info=User ID=Initial Catalog=Data Source=");
}

TEST_F(BuildConnectionStringTest, ReadsTheGivenDirectoryNotTheWorkingDirectory) {
  QTemporaryDir elsewhere;
  WriteFile(elsewhere.filePath(QStringLiteral("server.ini")), "[database]\nProvider=wrong;\n");
  const QString saved = QDir::currentPath();
  // The working directory holds a decoy server.ini, so a wrong lookup would show "wrong;". It is
  // restored right after Build so that later tests do not run inside the temporary directory.
  QDir::setCurrent(elsewhere.path());
  const QString ado = Build("[database]\nProvider=SQLOLEDB.1;\n");
  QDir::setCurrent(saved);
  EXPECT_TRUE(ado.startsWith(QStringLiteral("Provider=SQLOLEDB.1;Password="))) << ado.toStdString();
}

TEST(ParseConnectionStringTest, SplitsItemsWithQuotesAndCaseInsensitiveKeys) {
  // Keys are trimmed and lower-cased, and values are trimmed. A double-quoted value keeps its ';'
  // and reads "" as one quote, and a single-quoted value reads '' as one quote. The empty item and
  // the key-less "junk" are dropped.
  const QMap<QString, QString> items = ParseConnectionString(
      QStringLiteral("Provider=SQLOLEDB.1; PASSWORD = \"a;\"\"b\" ;Persist Security Info=False;"
                     ";junk;User ID='o''neil';Initial Catalog=  freight  ;Data Source=host,1433"));
  const QMap<QString, QString> expected = {
      {"provider", "SQLOLEDB.1"},         {"password", "a;\"b"},
      {"persist security info", "False"}, {"user id", "o'neil"},
      {"initial catalog", "freight"},     {"data source", "host,1433"},
  };
  EXPECT_EQ(items, expected);
  // A repeated key, in any case, keeps the last value.
  EXPECT_EQ(ParseConnectionString(QStringLiteral("A=1;a=2")).value(QStringLiteral("a")), "2");
  EXPECT_TRUE(ParseConnectionString(QString()).isEmpty());
}

TEST(OdbcDriverSettingTest, ReadsTheSettingOrFallsBackToThePlatformDriver) {
  QTemporaryDir dir;
#ifdef Q_OS_WIN
  const char* fallback = "SQL Server";
#else
  const char* fallback = "FreeTDS";
#endif
  EXPECT_EQ(OdbcDriverSetting(dir.path(), QStringLiteral("server.ini")), fallback);
  // The blanks around '=' are trimmed from the setting.
  WriteFile(dir.filePath(QStringLiteral("server.ini")),
            "[database]\nODBC Driver = ODBC Driver 18 for SQL Server\n");
  EXPECT_EQ(OdbcDriverSetting(dir.path(), QStringLiteral("server.ini")),
            "ODBC Driver 18 for SQL Server");
}

// One provider string and the settings expected from it. For SQL Server the whole ODBC string is
// expected in database, while host, user and password stay empty.
struct TargetCase {
  const char* ado;
  const char* odbc_driver;
  Engine engine;
  const char* database;  // for SQLite: relative to the configuration directory
  const char* host;
  int port;
  const char* user;
  const char* password;
  const char* described;  // the description after "server.ini in DIR: "
};

class TargetSettingsTest : public testing::TestWithParam<TargetCase> {};

TEST_P(TargetSettingsTest, MapsTheProviderToAnEngine) {
  const TargetCase& c = GetParam();
  const QString dir = QStringLiteral("/etc/seaimport");
  // The directory is a plain path: SQLite database paths are resolved against it, and it appears
  // with native separators in the description.
  const ConnectionSettings settings =
      TargetSettingsFromConnectionString(QString::fromUtf8(c.ado), dir, c.odbc_driver);
  EXPECT_EQ(settings.engine, c.engine);
  const QString database = c.engine == Engine::kSqlite
                               ? QDir::cleanPath(dir + QLatin1Char('/') + c.database)
                               : QString::fromUtf8(c.database);
  EXPECT_EQ(settings.database, database);
  EXPECT_EQ(settings.host, c.host);
  EXPECT_EQ(settings.port, c.port);
  EXPECT_EQ(settings.user, c.user);
  EXPECT_EQ(settings.password, c.password);
  EXPECT_FALSE(settings.read_only);
  // Each case expects these fixed timeouts and a writable target, whatever the provider.
  EXPECT_EQ(settings.connect_timeout_seconds, 1000);
  EXPECT_EQ(settings.command_timeout_seconds, 120000);
  EXPECT_EQ(settings.description, QStringLiteral("target database (server.ini in %1: %2)")
                                      .arg(QDir::toNativeSeparators(dir), c.described));
}

// Four different SQL Server provider names map to the same engine. With FreeTDS, SERVER and PORT
// are split out of host,port, and TDS_Version and ClientCharset are added. PWD stays bare for
// secret, and a quoted value holding ';' is braced with its '}' doubled. For PostgreSQL host:port
// is split, and an unquoted "se;cret" is cut at ';' to "se". SQLite paths are cleaned after
// joining, so ../shared lands in /etc/shared.
INSTANTIATE_TEST_SUITE_P(
    Providers, TargetSettingsTest,
    testing::Values(
        TargetCase{"Provider=SQLOLEDB.1;Password=secret;Persist Security Info=False;User ID=sa;"
                   "Initial Catalog=freight;Data Source=10.0.0.5,1433",
                   "FreeTDS", Engine::kSqlServer,
                   "DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1433;TDS_Version=7.4;DATABASE=freight;"
                   "UID=sa;PWD=secret;ClientCharset=UTF-8;",
                   "", 0, "", "", "SQL Server 10.0.0.5,1433/freight through ODBC driver FreeTDS"},
        TargetCase{"Provider=sqloledb;Password=;User ID=sa;Initial Catalog=freight;"
                   "Data Source=dbserver",
                   "FreeTDS", Engine::kSqlServer,
                   "DRIVER={FreeTDS};SERVER=dbserver;TDS_Version=7.4;DATABASE=freight;UID=sa;PWD=;"
                   "ClientCharset=UTF-8;",
                   "", 0, "", "", "SQL Server dbserver/freight through ODBC driver FreeTDS"},
        // A password cannot add items of its own to the ODBC string.
        TargetCase{"Provider=SQLNCLI11;Password=\"x;DATABASE=master}\";User ID=sa;"
                   "Initial Catalog=freight;Data Source=dbserver",
                   "FreeTDS", Engine::kSqlServer,
                   "DRIVER={FreeTDS};SERVER=dbserver;TDS_Version=7.4;DATABASE=freight;UID=sa;"
                   "PWD={x;DATABASE=master}}};ClientCharset=UTF-8;",
                   "", 0, "", "", "SQL Server dbserver/freight through ODBC driver FreeTDS"},
        // Microsoft's drivers take the port only as host,port.
        TargetCase{"Provider=MSOLEDBSQL19;Password=secret;User ID=sa;Initial Catalog=freight;"
                   "Data Source=dbserver,14330",
                   "ODBC Driver 18 for SQL Server", Engine::kSqlServer,
                   "DRIVER={ODBC Driver 18 for SQL Server};SERVER=dbserver,14330;"
                   "DATABASE=freight;UID=sa;PWD=secret;",
                   "", 0, "", "",
                   "SQL Server dbserver,14330/freight through ODBC driver ODBC Driver 18 for SQL "
                   "Server"},
        TargetCase{"Provider=SQLite;Password=;Persist Security Info=False;User ID=;"
                   "Initial Catalog=;Data Source=data/target.db",
                   "FreeTDS", Engine::kSqlite, "data/target.db", "", 0, "", "",
                   "SQLite /etc/seaimport/data/target.db"},
        TargetCase{"Provider=sqlite;Data Source=../shared/target.db", "FreeTDS", Engine::kSqlite,
                   "../shared/target.db", "", 0, "", "", "SQLite /etc/shared/target.db"},
        TargetCase{"Provider=PostgreSQL;Password=se;cret;User ID=importer;Initial Catalog=freight;"
                   "Data Source=127.0.0.1:5432",
                   "FreeTDS", Engine::kPostgres, "freight", "127.0.0.1", 5432, "importer", "se",
                   "PostgreSQL 127.0.0.1:5432/freight"},
        TargetCase{"Provider=PostgreSQL;Password=\"se;cret\";User ID=importer;"
                   "Initial Catalog=freight;Data Source=dbhost",
                   "FreeTDS", Engine::kPostgres, "freight", "dbhost", 0, "importer", "se;cret",
                   "PostgreSQL dbhost/freight"}));

TEST(TargetSettingsErrorTest, NamesServerIniAndNeverThePassword) {
  // Any text before the first '=' can end up as the provider. So a missing server.ini or a dropped
  // ';' is reported as an unknown provider named by that text. A non-numeric port and 70000 are
  // both refused, as is SQLite with no file.
  const struct {
    const char* ado;
    const char* expected;
  } cases[] = {
      {"Provider=Jet;Password=secret;Data Source=x.mdb", "unknown provider \"Jet\""},
      {"Password=secret;Data Source=x", "unknown provider \"\""},
      // A missing server.ini: the front texts run together.
      {"Provider=Password=Persist Security Info=User ID=Initial Catalog=Data Source=",
       "unknown provider \"Password\""},
      // Provider's ';' forgotten: the password ran into the provider value.
      {"Provider=SQLOLEDB.1Password=secret;User ID=sa;", "unknown provider \"SQLOLEDB.1Password\""},
      {"Provider=SQLite;Password=secret;Data Source=", "needs the database file"},
      {"Provider=PostgreSQL;Password=secret;Data Source=host:none", "\"none\" is not a port"},
      {"Provider=SQLOLEDB;Password=secret;Data Source=host,70000", "\"70000\" is not a port"},
  };
  for (const auto& c : cases) {
    try {
      TargetSettingsFromConnectionString(c.ado, QStringLiteral("/etc/seaimport"),
                                         QStringLiteral("FreeTDS"));
      ADD_FAILURE() << "no error for " << c.ado;
    } catch (const DatabaseError& error) {
      const QString message = error.message();
      // Every message begins by naming server.ini and the directory it was read from.
      EXPECT_TRUE(message.startsWith(QStringLiteral("server.ini in /etc/seaimport: ")))
          << error.what();
      EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected))) << error.what();
      EXPECT_FALSE(message.contains(QStringLiteral("secret"))) << error.what();
    }
  }
}

}  // namespace
}  // namespace seaimport
