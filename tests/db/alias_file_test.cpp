/*
 * Resolves a source connection through SourceSettingsFromAlias from an alias file in a temporary
 * directory. Each test writes aliases.ini, and sometimes password files with chosen permissions,
 * into the fixture's directory. It then checks either the resulting ConnectionSettings or the
 * DatabaseError message. ScopedEnv sets password variables only for the length of one test. Every
 * resolved source comes back read-only, and every error must name the alias file and the alias
 * without containing a password.
 */
#include "db/alias_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "db/database_error.h"

namespace seaimport {
namespace {

// Sets an environment variable for one test and puts the old state back.
class ScopedEnv {
 public:
  // A null value unsets the variable for the test. was_set_ and old_ are read before the change,
  // so the destructor can tell an empty variable from an unset one.
  ScopedEnv(const char* name, const QByteArray* value)
      : name_(name), was_set_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    if (value) {
      qputenv(name, *value);
    } else {
      qunsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (was_set_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool was_set_;
  QByteArray old_;
};

class AliasFileTest : public testing::Test {
 protected:
  void Write(const QString& name, const QByteArray& bytes,
             QFileDevice::Permissions permissions = QFileDevice::ReadOwner |
                                                    QFileDevice::WriteOwner) {
    QFile file(dir_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    // Permissions default to owner read and write, the mode under which the tests below accept a
    // password file.
    ASSERT_TRUE(file.setPermissions(permissions));
  }

  ConnectionSettings Resolve(const QByteArray& aliases, const char* alias = "qarn85") {
    // The alias file itself is readable by group and others and is still accepted, so only
    // password files are held to owner-only permissions.
    Write(QStringLiteral("aliases.ini"), aliases,
          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
              QFileDevice::ReadOther);
    return SourceSettingsFromAlias(dir_.path(), QString::fromLatin1(alias));
  }

  // The message of the DatabaseError that resolving the alias throws.
  QString ErrorOf(const QByteArray& aliases, const char* alias = "qarn85") {
    try {
      Resolve(aliases, alias);
    } catch (const DatabaseError& error) {
      return error.message();
    }
    // Reached only when no DatabaseError was thrown; the empty result then also fails the caller's
    // contains checks.
    ADD_FAILURE() << "no error for " << aliases.toStdString();
    return {};
  }

  QString AliasesPath() const {
    return QDir::toNativeSeparators(dir_.filePath(QStringLiteral("aliases.ini")));
  }

  QTemporaryDir dir_;
};

TEST_F(AliasFileTest, PostgresAliasTakesThePasswordFromTheDefaultVariable) {
  const QByteArray password("pa;ss");
  ScopedEnv env("SEAIMPORT_SOURCE_PASSWORD", &password);
  // The section name and the Driver value match regardless of case ([QARN85] and "postgresql" for
  // alias qarn85), and the other section is skipped. Server splits into host and port at ':'. The
  // password comes from SEAIMPORT_SOURCE_PASSWORD with its ';' kept.
  const ConnectionSettings settings = Resolve(
      "[other]\nDriver=SQLite\n"
      "[QARN85]\nDriver=postgresql\nServer=127.0.0.1:5433\nDatabase=legacy\nUser Name=reader\n");
  EXPECT_EQ(settings.engine, Engine::kPostgres);
  EXPECT_EQ(settings.host, "127.0.0.1");
  EXPECT_EQ(settings.port, 5433);
  EXPECT_EQ(settings.database, "legacy");
  EXPECT_EQ(settings.user, "reader");
  EXPECT_EQ(settings.password, "pa;ss");
  EXPECT_TRUE(settings.read_only);
  EXPECT_EQ(settings.description, QStringLiteral("source database (alias qarn85 in %1: PostgreSQL "
                                                 "127.0.0.1:5433/legacy)")
                                      .arg(AliasesPath()));
}

TEST_F(AliasFileTest, PasswordComesFromANamedVariableOrAnOwnerOnlyFile) {
  const QByteArray value("from variable");
  ScopedEnv env("SEAIMPORT_TEST_ALIAS_PASSWORD", &value);
  EXPECT_EQ(Resolve("[qarn85]\nDriver=PostgreSQL\nDatabase=legacy\n"
                    "Password Variable=SEAIMPORT_TEST_ALIAS_PASSWORD\n")
                .password,
            "from variable");

  // The password file path is relative to the alias file's directory. Only the first line is used,
  // without its CRLF.
  Write(QStringLiteral("source.pw"), "from file\r\nsecond line\r\n");
  EXPECT_EQ(
      Resolve("[qarn85]\nDriver=PostgreSQL\nDatabase=legacy\nPassword File=source.pw\n").password,
      "from file");
}

TEST_F(AliasFileTest, OdbcAliasCarriesTheLoginInsideTheConnectionString) {
  const QByteArray password("x;y}");
  ScopedEnv env("SEAIMPORT_SOURCE_PASSWORD", &password);
  // For ODBC, Database holds either a DSN name, which becomes DSN=..., or a full connection
  // string. UID and PWD are appended to it, with the password in braces and each '}' doubled, so
  // "x;y}" becomes {x;y}}}. The separate user and password fields stay empty, and the description
  // must not show the password.
  const struct {
    const char* database;
    const char* odbc;
  } cases[] = {
      {"legacy", "DSN=legacy;UID=reader;PWD={x;y}}};"},
      {"DRIVER={PostgreSQL Unicode};SERVER=db;DATABASE=legacy",
       "DRIVER={PostgreSQL Unicode};SERVER=db;DATABASE=legacy;UID=reader;PWD={x;y}}};"},
  };
  for (const auto& c : cases) {
    const ConnectionSettings settings = Resolve(
        QByteArray("[qarn85]\nDriver=ODBC\nUser Name=reader\n") + "Database=" + c.database + "\n");
    EXPECT_EQ(settings.engine, Engine::kOdbc);
    EXPECT_EQ(settings.database, c.odbc);
    EXPECT_TRUE(settings.user.isEmpty());
    EXPECT_TRUE(settings.password.isEmpty());
    EXPECT_TRUE(settings.read_only);
    EXPECT_FALSE(settings.description.contains(QStringLiteral("x;y")));
  }
}

TEST_F(AliasFileTest, SqliteAliasNeedsAnExistingFile) {
  QDir(dir_.path()).mkpath(QStringLiteral("data"));
  Write(QStringLiteral("data/legacy.db"), "");
  // The SQLite path is resolved against the alias file's directory and cleaned.
  const ConnectionSettings settings = Resolve("[qarn85]\nDriver=SQLite\nDatabase=data/legacy.db\n");
  EXPECT_EQ(settings.engine, Engine::kSqlite);
  EXPECT_EQ(settings.database, QDir::cleanPath(dir_.filePath(QStringLiteral("data/legacy.db"))));
  EXPECT_TRUE(settings.read_only);

  const QString error = ErrorOf("[qarn85]\nDriver=SQLite\nDatabase=data/missing.db\n");
  EXPECT_TRUE(error.contains(QStringLiteral("missing.db does not exist"))) << error.toStdString();
  // A missing database file is an error, and resolving it must not create the file.
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("data/missing.db"))));
}

TEST_F(AliasFileTest, RefusesWhatCannotBeUsedNamingFileAndAlias) {
  // open.pw is readable by the group and world.pw by others; both are refused by the cases below.
  Write(QStringLiteral("open.pw"), "secret\n",
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  Write(QStringLiteral("world.pw"), "secret\n", QFileDevice::ReadOwner | QFileDevice::ReadOther);
  ScopedEnv env("SEAIMPORT_TEST_UNSET_PASSWORD", nullptr);
  // Each case breaks one rule: an undefined alias, an unknown or empty Driver, a password written
  // into the file, a password file that is too open or absent, an unset or doubled password
  // source, a bad port, or ODBC without a DSN.
  const struct {
    const char* aliases;
    const char* expected;
  } cases[] = {
      {"[other]\nDriver=SQLite\n", "alias qarn85 is not defined in"},
      {"[qarn85]\nDriver=Paradox\n", "unknown Driver \"Paradox\""},
      {"[qarn85]\n", "unknown Driver \"\""},
      {"[qarn85]\nDriver=PostgreSQL\nPassword=secret\n", "environment variable"},
      {"[qarn85]\nDriver=ODBC\nDatabase=DSN=legacy;PWD=secret\n", "owner only"},
      {"[qarn85]\nDriver=PostgreSQL\nPassword File=open.pw\n", "readable by its owner only"},
      {"[qarn85]\nDriver=PostgreSQL\nPassword File=world.pw\n", "readable by its owner only"},
      {"[qarn85]\nDriver=PostgreSQL\nPassword File=absent.pw\n", "absent.pw does not exist"},
      {"[qarn85]\nDriver=PostgreSQL\nPassword Variable=SEAIMPORT_TEST_UNSET_PASSWORD\n",
       "SEAIMPORT_TEST_UNSET_PASSWORD (Password Variable) is not set"},
      {"[qarn85]\nDriver=PostgreSQL\nPassword Variable=X\nPassword File=open.pw\n", "not both"},
      {"[qarn85]\nDriver=PostgreSQL\nServer=db:port\n", "\"port\" is not a port"},
      {"[qarn85]\nDriver=ODBC\n", "no DSN"},
  };
  // Every message must carry the alias file path and the alias, and none may contain the secret
  // written into the files.
  for (const auto& c : cases) {
    const QString error = ErrorOf(c.aliases);
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.expected))) << error.toStdString();
    EXPECT_TRUE(error.contains(AliasesPath())) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("qarn85"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("secret"))) << error.toStdString();
  }
}

TEST_F(AliasFileTest, MissingAliasFileIsAnError) {
  try {
    SourceSettingsFromAlias(dir_.path(), QStringLiteral("qarn85"));
    ADD_FAILURE() << "no error";
  } catch (const DatabaseError& error) {
    EXPECT_TRUE(error.message().contains(AliasesPath())) << error.what();
    EXPECT_TRUE(error.message().contains(QStringLiteral("qarn85"))) << error.what();
  }
}

}  // namespace
}  // namespace seaimport
