/*
 * Runs the built seaimport-cli binary (path from SEAIMPORT_CLI_PATH) as a child process and judges
 * it by its exit code, its standard output, its standard error and the rows left in the target.
 * Standard output carries the operator log lines; standard error carries summaries, warnings and
 * errors. Each fixture prepends "--config" and its TestDatabases configuration directory, so every
 * run reads the server.ini, aliases.ini and legacy file those databases wrote. CliEngineTest
 * repeats its tests on every engine through SEAIMPORT_ON_EVERY_ENGINE, while CliTest and the plain
 * TESTs use TestDatabases built without an engine. Several cases spoil that configuration first,
 * to check the message each fault gives.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "db/connection.h"
#include "support/test_databases.h"

namespace seaimport::testing {
namespace {

// The result of one finished run; exit_code stays -1 unless the process exited normally, so a
// crash never passes for exit code 0 or 1.
struct CliRun {
  int exit_code = -1;
  QString out;
  QString err;
};

// Blocks until the child ends or 60 s pass, then reads everything it wrote to both streams.
CliRun RunCli(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(SEAIMPORT_CLI_PATH), arguments);
  // Generous: a refused connection must fail at once, but a loaded test machine is slow.
  EXPECT_TRUE(process.waitForFinished(60000)) << "seaimport-cli did not finish";
  // A child that crashed or was killed reports -1 here rather than whatever exitCode() holds.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

// ASSERT_TRUE returns from this void helper on failure, so nothing is written to a file that did
// not open. The text goes out as UTF-8, replacing any earlier content.
void WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(text.toUtf8());
}

// A server.ini naming the SQLite provider with empty credentials. A bare file name such as
// "fresh.db" is expected to land in the configuration directory, which is where the init-target
// test below opens it.
QString SqliteServerIni(const QString& file) {
  return QStringLiteral(
             "[database]\nProvider=SQLite;\nPassword=;\nPersist Security Info=False;\n"
             "User ID=;\nInitial Catalog=;\nData Source=%1\n")
      .arg(file);
}

// Three IMP shipments and one EXP, all in period 200801. The default query (IMP in 200801)
// therefore finds 3 rows, "select * from busicard" finds 4, and BSNO='EXP001' finds 1.
const char kShipments[] =
    "INSERT INTO busicard (BSNO, TRADETYPE, PERIOD) VALUES "
    "('IMP001', 'IMP', '200801'), ('IMP002', 'IMP', '200801'), ('IMP003', 'IMP', '200801'), "
    "('EXP001', 'EXP', '200801');";

class CliTest : public ::testing::Test {
 protected:
  // The two prepends run in reverse, so the command line begins "--config <dir>" followed by the
  // test's own arguments.
  CliRun Run(QStringList arguments) {
    arguments.prepend(db_.config_dir());
    arguments.prepend(QStringLiteral("--config"));
    return RunCli(arguments);
  }

  TestDatabases db_;
};

// The toolkit's commands on every engine the tests run on.
class CliEngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  CliRun Run(QStringList arguments) {
    arguments.prepend(db_.config_dir());
    arguments.prepend(QStringLiteral("--config"));
    return RunCli(arguments);
  }

  // Built from the test parameter, so each instance writes its legacy and target databases on that
  // engine.
  TestDatabases db_{GetParam()};
};

// The target's catalogue: what a second init-target must leave as it is.
QString CatalogueQuery(Engine engine) {
  // Each query returns columns that change when an object is dropped and created again, not only
  // when its name changes. SQLite gives the stored SQL text; PostgreSQL gives relation and
  // function oids plus an md5 of each function's source; SQL Server gives object_id, modify_date
  // and the module definition.
  switch (engine) {
    case Engine::kSqlite:
      return QStringLiteral("select type, name, sql from sqlite_master order by name");
    case Engine::kPostgres:
      return QStringLiteral(
          "select c.relname, c.relkind, c.oid::text from pg_class c "
          "where c.relnamespace = 'public'::regnamespace union all "
          "select p.proname, p.prokind, p.oid::text || md5(p.prosrc) from pg_proc p "
          "where p.pronamespace = 'public'::regnamespace order by 1, 2");
    case Engine::kSqlServer:
      return QStringLiteral(
          "select o.name, o.type, o.object_id, o.modify_date, m.definition from sys.objects o "
          "left join sys.sql_modules m on m.object_id = o.object_id "
          "where o.is_ms_shipped = 0 order by o.name");
    case Engine::kOdbc:
      break;
  }
  return {};
}

// init-target is given twice on one command line. More than 20 catalogue rows before the run shows
// the schema already exists, so an unchanged catalogue means neither call dropped or rebuilt
// anything.
TEST_P(CliEngineTest, InitTargetOnATargetWithTheSchemaChangesNothing) {
  const QString catalogue = CatalogueQuery(GetParam());
  const std::vector<QStringList> before = db_.TargetRows(catalogue);
  ASSERT_GT(before.size(), 20u);

  const CliRun run = Run({"init-target", "init-target"});

  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(db_.TargetRows(catalogue), before);
}

// The directory holds only server.ini, with no aliases.ini and no legacy file, so init-target must
// succeed without ever opening the source. Each count query succeeding proves that table was
// created.
TEST(CliInitTargetTest, CreatesTheSchemaInAFreshTargetWithoutASource) {
  QTemporaryDir dir;
  WriteFile(dir.filePath("server.ini"), SqliteServerIni("fresh.db"));

  const CliRun run = RunCli({"--config", dir.path(), "init-target", "init-target"});

  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "");
  Connection target("check");
  ConnectionSettings settings;
  settings.database = dir.filePath("fresh.db");
  settings.description = settings.database;
  target.Open(settings);
  QSqlQuery query = target.NewQuery();
  for (const char* table : {"t_op_seai", "t_ch_fee", "t_crm_client", "t_sys_employee"}) {
    EXPECT_TRUE(query.exec(QStringLiteral("select count(*) from %1").arg(table))) << table;
  }
}

// A bare "query" uses the default query; SQL after it, given either positionally or with --query,
// replaces that default. Two query commands each print their own count line, in command-line
// order.
TEST_P(CliEngineTest, QueryPrintsTheRowCount) {
  db_.LoadLegacy(kShipments);
  struct Case {
    QStringList arguments;
    QString out;
  };
  const Case cases[] = {
      {{"query"}, "共计3条数据\n"},
      {{"query", "select * from busicard"}, "共计4条数据\n"},
      {{"query", "--query", "select * from busicard where BSNO='EXP001'"}, "共计1条数据\n"},
      {{"query", "select * from busicard where 1=0", "query"}, "共计0条数据\n共计3条数据\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Run(c.arguments);
    EXPECT_EQ(run.exit_code, 0) << c.arguments.join(' ').toStdString() << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), c.out.toStdString()) << c.arguments.join(' ').toStdString();
  }
}

TEST_P(CliEngineTest, RunsEveryConversionInOrderWithItsClosingMessage) {
  db_.LoadLegacy(kShipments);

  const CliRun run = Run({"all"});

  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const QStringList lines = run.out.split('\n');
  EXPECT_EQ(lines.mid(0, 6), QStringList(5, "导入完成！") << "共计3条数据");
  EXPECT_TRUE(lines.value(6).startsWith("开始导入数据,共计3条数据,开始时间"))
      << run.out.toStdString();
  EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"导入完成！", ""}));
  EXPECT_EQ(db_.TargetValue("select count(*) from t_op_seai"), "3");
  // Beside the log: each conversion's summary and the report saved with the configuration.
  const QStringList reports = QDir(db_.config_dir() + "/reports").entryList(QDir::Files);
  ASSERT_EQ(reports.size(), 6) << run.err.toStdString();
  for (const char* name : {"staff", "customers", "routes", "fees", "sources", "shipments"}) {
    EXPECT_EQ(reports.filter(QRegularExpression(QStringLiteral("-%1\\.json$").arg(name))).size(), 1)
        << name;
    // A summary begins a line of standard error; the first one has no newline before it.
    EXPECT_TRUE(run.err.contains(QStringLiteral("\n%1 (").arg(name)) ||
                run.err.startsWith(QStringLiteral("%1 (").arg(name)))
        << name << run.err.toStdString();
  }
  EXPECT_EQ(run.err.count("report: " + db_.config_dir() + "/reports/"), 6) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("shipments: 3 converted, 0 skipped, 0 failed"))
      << run.err.toStdString();
}

// The dry run must leave both counts at 0. Its log must then match the real run's line for line
// once times are cut: the regex keeps the label 开始时间 or 完成, and drops the rest of the line. In the
// JSON reports only the timing keys and the dry_run flag may differ.
TEST_P(CliEngineTest, ADryRunPrintsWhatTheRealRunDoesAndLeavesTheTargetAsItWas) {
  db_.LoadLegacy(kShipments);
  QTemporaryDir dir;
  const QString dry_report = dir.filePath("dry.json");
  const QString real_report = dir.filePath("real.json");

  const CliRun dry = Run({"--dry-run", "--report", dry_report, "all"});
  ASSERT_EQ(dry.exit_code, 0) << dry.err.toStdString();
  EXPECT_EQ(db_.TargetValue("select count(*) from t_op_seai"), "0");
  EXPECT_EQ(db_.TargetValue("select count(*) from t_sys_department"), "0");
  const CliRun real = Run({"--report", real_report, "all"});
  ASSERT_EQ(real.exit_code, 0) << real.err.toStdString();

  const auto without_times = [](const QString& out) {
    return out.split('\n').replaceInStrings(QRegularExpression("(开始时间|完成,).*"), "\\1");
  };
  EXPECT_EQ(without_times(dry.out), without_times(real.out));
  EXPECT_EQ(db_.TargetValue("select count(*) from t_op_seai"), "3");
  const auto conversions = [](const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QJsonArray array = QJsonDocument::fromJson(file.readAll()).array();
    QJsonArray facts;
    for (const QJsonValue& value : array) {
      QJsonObject summary = value.toObject();
      for (const char* key : {"started", "duration_ms", "records_per_second"}) {
        summary.remove(QLatin1String(key));
      }
      facts.append(summary);
    }
    return facts;
  };
  const QJsonArray dry_facts = conversions(dry_report);
  const QJsonArray real_facts = conversions(real_report);
  ASSERT_EQ(dry_facts.size(), 6);
  ASSERT_EQ(real_facts.size(), 6);
  for (qsizetype i = 0; i < 6; ++i) {
    QJsonObject dry_summary = dry_facts[i].toObject();
    EXPECT_TRUE(dry_summary.take("dry_run").toBool());
    QJsonObject real_summary = real_facts[i].toObject();
    EXPECT_FALSE(real_summary.take("dry_run").toBool());
    EXPECT_EQ(dry_summary, real_summary) << i;
  }
  // Index 5 is the shipment conversion, the last of the six.
  EXPECT_EQ(real_facts[5].toObject()["shipments"].toObject()["converted"].toInt(), 3);
}

// Inside a dry run, verify checks the rows the run's transaction holds and reports none missing,
// yet the target count is still 0 afterwards. After IMP002 is deleted, verify lists a header line
// starting "key ", one row (key, kind, column, expected 1, found 0) and the total, plus the empty
// piece after the final newline: 4 items, with exit 1.
TEST_P(CliEngineTest, VerifyPrintsTheMismatchesOfTheQueriedShipmentsAndFailsOnAny) {
  db_.LoadLegacy(kShipments);
  // Within a dry run, verify sees what the run would keep.
  const CliRun dry = Run({"--dry-run", "all", "verify"});
  EXPECT_EQ(dry.exit_code, 0) << dry.err.toStdString();
  EXPECT_TRUE(dry.out.endsWith("导入完成！\nmismatches: 0\n")) << dry.out.toStdString();
  EXPECT_EQ(db_.TargetValue("select count(*) from t_op_seai"), "0");
  ASSERT_EQ(Run({"all"}).exit_code, 0);

  const CliRun clean = Run({"verify"});
  EXPECT_EQ(clean.exit_code, 0) << clean.err.toStdString();
  EXPECT_EQ(clean.out, "mismatches: 0\n");

  db_.ExecTarget("delete from t_op_seai where 委托编号 = 'IMP002'");
  const CliRun missing =
      Run({"verify", "--query", "select * from busicard where BSNO in ('IMP002', 'IMP003')"});
  EXPECT_EQ(missing.exit_code, 1) << missing.err.toStdString();
  const QStringList lines = missing.out.split('\n');
  ASSERT_EQ(lines.size(), 4) << missing.out.toStdString();
  EXPECT_TRUE(lines[0].startsWith("key ")) << lines[0].toStdString();
  // simplified() collapses the padding between columns, so the row compares with single spaces.
  EXPECT_EQ(lines[1].simplified(), "IMP002 shipments by 委托编号 1 0");
  EXPECT_EQ(lines[2], "mismatches: 1");
  // Still 2 after the failing verify: verify writes nothing.
  EXPECT_EQ(db_.TargetValue("select count(*) from t_op_seai"), "2");
}

// The option replaces the default filter entirely, so even the EXP shipment is converted.
TEST_P(CliEngineTest, ShipmentsTakeTheQueryOption) {
  db_.LoadLegacy(kShipments);

  const CliRun run = Run({"shipments", "--query", "select * from busicard where BSNO='EXP001'"});

  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.startsWith("共计1条数据\n")) << run.out.toStdString();
  EXPECT_EQ(db_.TargetValue("select count(*) from t_op_seai"), "1");
}

// The target is emptied before each case. A bare "query" after --query runs that option's SQL.
// "shipments" runs the default query only when no query has run yet. Running "shipments" twice
// converts every shipment twice, since the default is to import a shipment again.
TEST_F(CliTest, ShipmentsConvertTheLastQueryOfTheCommandLine) {
  db_.LoadLegacy(kShipments);
  struct Case {
    QStringList arguments;
    int queries;  // queries run, each with its count line
    QStringList converted;
  };
  const Case cases[] = {
      {{"query", "select * from busicard where BSNO='EXP001'", "shipments"}, 1, {"EXP001"}},
      {{"query", "select * from busicard", "query", "select * from busicard where BSNO='IMP002'",
        "shipments"},
       2,
       {"IMP002"}},
      {{"--query", "select * from busicard where BSNO='IMP003'", "query", "shipments"},
       1,
       {"IMP003"}},
      {{"shipments"}, 1, {"IMP001", "IMP002", "IMP003"}},
      {{"shipments", "shipments"}, 1, {"IMP001", "IMP001", "IMP002", "IMP002", "IMP003", "IMP003"}},
  };
  for (const Case& c : cases) {
    db_.ExecTarget("delete from t_op_seai");
    const CliRun run = Run(c.arguments);
    ASSERT_EQ(run.exit_code, 0) << c.arguments.join(' ').toStdString() << run.err.toStdString();
    EXPECT_EQ(run.out.split('\n').filter(QRegularExpression("^共计")).size(), c.queries)
        << run.out.toStdString();
    QStringList converted;
    for (const QStringList& row :
         db_.TargetRows("select 委托编号 from t_op_seai order by 委托编号")) {
      converted << row.first();
    }
    EXPECT_EQ(converted, c.converted) << c.arguments.join(' ').toStdString();
  }
}

// SQL given both through --query and after a query command is refused, and nothing runs, not even
// the count line.
TEST_F(CliTest, AQueryGivenTwiceIsRefused) {
  const CliRun run = Run({"--query", "select * from busicard", "query", "select 1", "shipments"});

  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.contains("--query")) << run.err.toStdString();
}

// init-target and init-demo write outside the dry run's transaction, so the whole command line is
// refused. The routes command beside them does not run either, and the demo directory is never
// created.
TEST_F(CliTest, ADryRunRefusesTheCommandsThatWriteOutsideItsTransaction) {
  for (const QStringList& arguments :
       {QStringList{"--dry-run", "init-target", "routes"},
        QStringList{"--dry-run", "routes", "init-demo", db_.config_dir() + "/demo"}}) {
    const CliRun run = Run(arguments);

    EXPECT_EQ(run.exit_code, 1) << arguments.join(' ').toStdString();
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.contains("--dry-run")) << run.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(db_.config_dir() + "/demo"));
}

// The whole command line is checked before anything runs, so "routes", which comes before the
// unknown word, prints nothing.
TEST_F(CliTest, AnUnknownCommandRunsNothing) {
  const CliRun run = Run({"routes", "frobnicate"});

  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.contains("frobnicate")) << run.err.toStdString();
}

// The failing query stops the line before its count line and before the routes command, and its
// error names the missing table.
TEST_P(CliEngineTest, InvalidSqlStopsWithoutACountLine) {
  const CliRun run = Run({"query", "select * from no_such_table", "routes"});

  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.contains("no_such_table")) << run.err.toStdString();
}

// Each case spoils a fresh configuration. The query command opens both connections, so faults in
// either server.ini or the source's alias and file must each exit 1 with a message naming the
// culprit.
TEST_F(CliTest, ConfigurationErrorsNameWhatIsWrong) {
  struct Case {
    const char* name;
    std::function<void(const QString& dir)> spoil;
    QString expected;
  };
  const Case cases[] = {
      {"missing server.ini", [](const QString& dir) { QFile::remove(dir + "/server.ini"); },
       "server.ini"},
      {"empty server.ini", [](const QString& dir) { WriteFile(dir + "/server.ini", ""); },
       "server.ini has no [database] section"},
      {"binary server.ini",
       [](const QString& dir) {
         QFile file(dir + "/server.ini");
         ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
         // Bytes that are not text at all; the reader must still answer that the [database]
         // section is missing.
         file.write(QByteArray::fromHex("7f454c4602010100000000ff00fe0d0a5b00"));
       },
       "server.ini has no [database] section"},
      {"server.ini without a provider",
       [](const QString& dir) {
         WriteFile(dir + "/server.ini", "[database]\nPassword=x;\nData Source=target.db\n");
       },
       "server.ini has no Provider in [database]"},
      {"unknown alias",
       [](const QString& dir) {
         WriteFile(dir + "/aliases.ini", "[other]\nDriver=SQLite\nDatabase=legacy.db\n");
       },
       "qarn85"},
      {"missing legacy file", [](const QString& dir) { QFile::remove(dir + "/legacy.db"); },
       "legacy.db"},
  };
  for (const Case& c : cases) {
    TestDatabases db;
    c.spoil(db.config_dir());
    const CliRun run = RunCli({"--config", db.config_dir(), "query"});
    EXPECT_EQ(run.exit_code, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_TRUE(run.err.contains(c.expected)) << c.name << ": " << run.err.toStdString();
  }
}

// The warning appears only when the file holds a password and its group or others may read it.
// Neither the warning nor any other output may contain the password itself. The log on standard
// output is unchanged in every case.
TEST_F(CliTest, AServerIniThatOthersCanReadIsWarnedAboutOnStandardError) {
  db_.LoadLegacy(kShipments);
  const QString path = db_.config_dir() + "/server.ini";
  WriteFile(path,
            "[database]\nProvider=SQLite;\nPassword=Sekrit-7731;\nPersist Security Info=False;\n"
            "User ID=;\nInitial Catalog=;\nData Source=target.db\n");
  struct Case {
    QFileDevice::Permissions permissions;
    bool warned;
  };
  const Case cases[] = {
      {QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
           QFileDevice::ReadOther,
       true},
      {QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup, true},
      {QFileDevice::ReadOwner | QFileDevice::WriteOwner, false},
  };

  for (const Case& c : cases) {
    ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
    const CliRun run = Run({"query"});
    EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "共计3条数据\n");  // the operator log as always
    EXPECT_EQ(run.err.contains("can read it; make it readable by its owner only"), c.warned)
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("Sekrit")) << run.err.toStdString();
  }
  // Readable by all, but with no password in it.
  WriteFile(path,
            "[database]\nProvider=SQLite;\nPassword=;\nPersist Security Info=False;\n"
            "User ID=;\nInitial Catalog=;\nData Source=target.db\n");
  // Readable by others but with an empty password: standard error must stay entirely empty.
  ASSERT_TRUE(QFile::setPermissions(
      path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
  EXPECT_EQ(Run({"query"}).err, "");
}

// Nothing listens on port 1: the connect fails at once, whichever way the target is reached.
TEST_F(CliTest, AnUnreachableServerFailsWithoutShowingThePassword) {
  // One target reached directly over PostgreSQL, one through ODBC with FreeTDS; each writes port 1
  // in its own syntax, colon versus comma. Both must fail with exit 1, a message and no trace of
  // the password.
  const char* const server_inis[] = {
      "[database]\nProvider=PostgreSQL;\nPassword=Sekrit-7731;\n"
      "Persist Security Info=False;\nUser ID=importer;\nInitial Catalog=target;\n"
      "Data Source=127.0.0.1:1\n",
      "[database]\nProvider=SQLOLEDB.1;\nPassword=Sekrit-7731;\n"
      "Persist Security Info=False;\nUser ID=importer;\nInitial Catalog=target;\n"
      "Data Source=127.0.0.1,1\nODBC Driver=FreeTDS\n",
  };
  for (const char* server_ini : server_inis) {
    WriteFile(db_.config_dir() + "/server.ini", server_ini);

    const CliRun run = Run({"query"});

    EXPECT_EQ(run.exit_code, 1) << server_ini;
    EXPECT_FALSE(run.err.isEmpty()) << server_ini;
    EXPECT_FALSE(run.err.contains("Sekrit-7731")) << run.err.toStdString();
    EXPECT_EQ(run.out, "") << server_ini;
  }
}

// The demo on the target engine: a server target is the database server.ini names.
TEST_P(CliEngineTest, InitDemoWritesADemoThatEveryConversionTakes) {
  // The demo is written into the fixture's own configuration directory, on the engine under test,
  // with 12 shipments. The "all" that follows must then end six conversions with 导入完成！.
  const CliRun demo = Run({"init-demo", db_.config_dir(), "--target",
                           EngineName(GetParam()).toLower(), "--shipments", "12"});
  ASSERT_EQ(demo.exit_code, 0) << demo.err.toStdString();
  EXPECT_EQ(demo.out, "");

  const CliRun run = Run({"all"});

  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(run.out.split('\n').count("导入完成！"), 6) << run.out.toStdString();
}

SEAIMPORT_ON_EVERY_ENGINE(CliEngineTest);

}  // namespace
}  // namespace seaimport::testing
