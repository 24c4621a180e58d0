/*
 * Tests the demo generator, which fills the legacy tables from a seed, writes a whole demo folder,
 * and writes the target's reference rows. GeneratedLegacy opens a new SQLite file, creates the
 * legacy schema and fills it for one seed. It then offers plain queries, single counts and a
 * SHA-256 over every cell of a table, so two databases can be compared. The tests check that a
 * seed reproduces its rows and that the data holds the irregularities the conversions meet. They
 * also check that every text encodes as CP936, that a written demo folder connects and queries
 * through a Workspace, and that reference rows can be written twice on each engine.
 */
#include "demo/demo_generator.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "db/connection.h"
#include "db/cp936.h"
#include "db/database_error.h"
#include "db/schema_scripts.h"
#include "support/test_databases.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// The legacy tables the generator fills. The determinism and CP936 checks run over each of them.
const QStringList kLegacyTables = {
    QStringLiteral("busicard"),    QStringLiteral("bscntrqty"), QStringLiteral("carriage"),
    QStringLiteral("stlitems"),    QStringLiteral("customer"),  QStringLiteral("custtype"),
    QStringLiteral("vesselvoy"),   QStringLiteral("accounts"),  QStringLiteral("department"),
    QStringLiteral("pur_op"),      QStringLiteral("LANE"),      QStringLiteral("MARKET"),
    QStringLiteral("MARKETDETAIL")};

// Shipments per generated database. The busicard count and the more-than-half check below are
// measured against it.
constexpr int kShipments = 50;

// A legacy database in a temporary file, filled by the generator.
class GeneratedLegacy {
 public:
  // Opens the file, creates the schema, then generates, in that order, since the data needs the
  // tables to exist.
  explicit GeneratedLegacy(quint32 seed) {
    connection_.Open(SqliteFileSettings(dir_.filePath(QStringLiteral("legacy.db"))));
    CreateLegacySchema(connection_);
    GenerateLegacyData(connection_, DemoOptions{kShipments, seed});
  }

  // Reads every row of a query as variants. A failing query throws DatabaseError naming the SQL,
  // so the calling test fails instead of comparing empty results.
  std::vector<QVariantList> Rows(const QString& sql) {
    QSqlQuery query = connection_.NewQuery();
    if (!query.exec(sql)) throw DatabaseError(QStringLiteral("test query failed: ") + sql);
    std::vector<QVariantList> rows;
    while (query.next()) {
      QVariantList row;
      for (int i = 0; i < query.record().count(); ++i) row << query.value(i);
      rows.push_back(row);
    }
    return rows;
  }

  // For single-value queries such as count(*). It takes the first cell of the first row, so the
  // query must return at least one row.
  qint64 Count(const QString& sql) { return Rows(sql).front().front().toLongLong(); }

  // Hashes the table in the order select * returns it. Null is written as <null>, and separator
  // bytes close each cell and each row, so a value moving between cells or rows changes the hash.
  QByteArray Checksum(const QString& table) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QVariantList& row : Rows(QStringLiteral("select * from ") + table)) {
      for (const QVariant& value : row) {
        hash.addData(value.isNull() ? QByteArray("<null>") : value.toString().toUtf8());
        hash.addData(QByteArray("\x1f"));
      }
      hash.addData(QByteArray("\x1e"));
    }
    return hash.result().toHex();
  }

  Connection& connection() { return connection_; }

 private:
  QTemporaryDir dir_;
  Connection connection_{QStringLiteral("generated-legacy")};
};

// Every cell of every listed table, read as text, must encode to CP936. The table.column context
// names the failing cell.
void ExpectCp936Text(Connection& connection, const QStringList& tables) {
  for (const QString& table : tables) {
    QSqlQuery query = connection.NewQuery();
    ASSERT_TRUE(query.exec(QStringLiteral("select * from ") + table)) << table.toStdString();
    while (query.next()) {
      for (int i = 0; i < query.record().count(); ++i) {
        const QString context = table + '.' + query.record().fieldName(i);
        EXPECT_NO_THROW(EncodeCp936(query.value(i).toString(), context)) << context.toStdString();
      }
    }
  }
}

// Seed 7 built twice must match table by table in count and checksum, while seed 8 must differ at
// least in busicard and carriage.
TEST(DemoGeneratorTest, TheSameSeedGivesTheSameRowsAndAnotherSeedOthers) {
  GeneratedLegacy first(7);
  GeneratedLegacy again(7);
  GeneratedLegacy other(8);
  for (const QString& table : kLegacyTables) {
    const QString count = QStringLiteral("select count(*) from ") + table;
    EXPECT_EQ(first.Count(count), again.Count(count)) << table.toStdString();
    EXPECT_EQ(first.Checksum(table), again.Checksum(table)) << table.toStdString();
  }
  EXPECT_EQ(first.Count(QStringLiteral("select count(*) from busicard")), kShipments);
  for (const QString& table : {QStringLiteral("busicard"), QStringLiteral("carriage")}) {
    EXPECT_NE(first.Checksum(table), other.Checksum(table)) << table.toStdString();
  }
}

// Each query counts one volume or irregularity the conversions meet, and every count must be
// positive.
TEST(DemoGeneratorTest, HasTheVolumesAndIrregularitiesTheConversionsMeet) {
  GeneratedLegacy legacy(20080101);
  const struct {
    const char* what;
    const char* sql;
  } present[] = {
      {"default query", "select count(*) from busicard where tradetype='IMP' AND PERIOD='200801'"},
      {"other months", "select count(*) from busicard where PERIOD<>'200801'"},
      {"unknown shipper",
       "select count(*) from busicard where trim(SHIPPERID)<>'' and SHIPPERID not in "
       "(select CUSTID from customer)"},
      {"empty shipper", "select count(*) from busicard where SHIPPERID=''"},
      {"id with trailing blanks", "select count(*) from busicard where CONSIGNEEID like '% '"},
      {"unknown vessel",
       "select count(*) from busicard where VSLID not in (select VSLID from "
       "vesselvoy) and VSLID<>''"},
      {"ETD on the cut-off", "select count(*) from busicard where ETD='2002-01-01 00:00:00'"},
      {"container type of wrong length", "select count(*) from bscntrqty where length(CNTR)<>4"},
      {"charges without a fee account",
       "select count(*) from carriage where ACCID not in (select ACCID from accounts)"},
      {"settled charges", "select count(*) from carriage where STLAMT_L<>0"},
      {"unsettled charges", "select count(*) from carriage where STLAMT_L=0"},
      {"settlement lines", "select count(*) from stlitems"},
      {"duplicate short names",
       "select count(*) from (select SNAME from customer group by SNAME having count(*)>1)"},
      {"duplicate customer id",
       "select count(*) from (select CUSTID from customer group by CUSTID having count(*)>1)"},
      {"customer type without a row",
       "select count(*) from customer where CUSTTYPE not in (select CUSTTYPE from custtype)"},
      {"staff named twice",
       "select count(*) from (select OPNAME from pur_op group by OPNAME having count(*)>1)"},
      {"staff without department", "select count(*) from pur_op where DEPTID='-1'"},
      {"route named twice",
       "select count(*) from (select CNAME from LANE group by CNAME having count(*)>1)"},
      {"source detail without source",
       "select count(*) from MARKETDETAIL where MARKET not in (select MARKET from MARKET)"},
      {"fee name used twice",
       "select count(*) from (select CNAME from accounts group by CNAME having count(*)>1)"},
  };
  for (const auto& c : present) {
    EXPECT_GT(legacy.Count(QString::fromUtf8(c.sql)), 0) << c.what;
  }
  // The default query, imports of period 200801, must match more than half of the 50 shipments, so
  // at least 26.
  EXPECT_GT(legacy.Count(QString::fromUtf8(present[0].sql)), kShipments / 2);
  // Every settled charge with lines settles exactly its STLAMT_L.
  EXPECT_EQ(legacy.Count(QStringLiteral(
                "select count(*) from carriage c where STLAMT_L<>0 and exists (select 1 from "
                "stlitems s where s.ORDNO=c.ORDNO) and abs(STLAMT_L - (select "
                "sum(coalesce(STLRMBDEBIT,0)+coalesce(STLRMBCREDIT,0)+coalesce(STLUSDDEBIT,0)"
                "+coalesce(STLUSDCREDIT,0)) from stlitems s where s.ORDNO=c.ORDNO))>0.001")),
            0);
  // Texts are checked against CP936 on every legacy table, covering all the non-ASCII names the
  // generator writes.
  ExpectCp936Text(legacy.connection(), kLegacyTables);
}

TEST(DemoGeneratorTest, WritesAConfigurationThatConnectsAndQueries) {
  QTemporaryDir dir;
  const QString demo = dir.filePath(QStringLiteral("demo"));
  for (int run = 0; run < 2; ++run) {  // the second run replaces the first one's databases
    WriteDemo(demo, DemoOptions{kShipments, 1});
  }
  QFile server_ini(demo + QStringLiteral("/server.ini"));
  ASSERT_TRUE(server_ini.open(QIODevice::ReadOnly));
  // server.ini must match byte for byte. It names SQLite and target.db without a directory, so the
  // database is looked up beside the file.
  EXPECT_EQ(server_ini.readAll(),
            QByteArray("[database]\nProvider=SQLite;\nPassword=;\nPersist Security Info=False;\n"
                       "User ID=;\nInitial Catalog=;\nData Source=target.db\n"));

  testing::RecordingLog log;
  testing::RecordingProgress progress;
  Workspace workspace(log, progress);
  // Connects through the written folder and runs the default shipment query, which must match some
  // but not all 50 shipments.
  workspace.Connect(demo);
  workspace.QueryShipments(Workspace::kDefaultShipmentQuery);
  EXPECT_GT(workspace.busicard.RecordCount(), 0);
  EXPECT_LT(workspace.busicard.RecordCount(), kShipments);

  // Reference values the target must hold, read back through the workspace's target connection.
  const struct {
    const char* sql;
    const char* expected;
  } target[] = {
      {"select 表现形式 || '/' || 尺寸 from t_code_ctn where 代码='40HC'", "40'HC/40"},
      {"select 箱型1 || 箱型2 || 箱型3 || 箱型6 from t_code_ctn_de where id=1", "20GP40GP40HC40RF"},
      {"select count(*) from t_code_ctn_de", "1"},
      {"select count(distinct 属性) from t_sys_code_data where 属性<>'3006'", "3"},
  };
  for (const auto& c : target) {
    QSqlQuery query = workspace.target.NewQuery();
    ASSERT_TRUE(query.exec(QString::fromUtf8(c.sql)) && query.next()) << c.sql;
    EXPECT_EQ(query.value(0).toString(), QString::fromUtf8(c.expected)) << c.sql;
  }
  QSqlQuery catalogue = workspace.target.NewQuery();
  ASSERT_TRUE(catalogue.exec(QStringLiteral("select count(*) from t_sys_code")) &&
              catalogue.next());
  // The code catalogue must hold at least 25 entries.
  EXPECT_GE(catalogue.value(0).toInt(), 25);
  ExpectCp936Text(workspace.target,
                  {QStringLiteral("t_code_ctn"), QStringLiteral("t_code_ctn_de"),
                   QStringLiteral("t_sys_code"), QStringLiteral("t_sys_code_data")});
}

class DemoOnEngineTest : public ::testing::TestWithParam<Engine> {};

// The benchmark also fills server databases: legacy tables next to the target's, in one database.
// The legacy source is never a SQL Server database, so there only the reference rows are written.
TEST_P(DemoOnEngineTest, FillsLegacyTablesAndReplacesTheTargetReferenceRows) {
  // Sets up the databases of the engine under test. db then reads single values back from the
  // target.
  testing::TestDatabases db(GetParam());
  Connection connection(QStringLiteral("demo-engine"));
  connection.Open(db.target_settings());
  if (GetParam() != Engine::kSqlServer) {
    CreateLegacySchema(connection);
    // With 10 shipments and seed 3, busicard must hold exactly 10 rows, one of them dated
    // 2008-01-01 at midnight in the text the engine returns.
    GenerateLegacyData(connection, DemoOptions{10, 3});
    EXPECT_EQ(db.TargetValue(QStringLiteral("select count(*) from busicard")),
              QStringLiteral("10"));
    EXPECT_EQ(db.TargetValue(QStringLiteral("select count(*) from busicard where BSDATE = "
                                            "'2008-01-01 00:00:00'")),
              QStringLiteral("1"));
  }
  // Written twice: the second call replaces rather than adds, leaving 13 container codes and a
  // single container-type row.
  WriteTargetReferenceRows(connection);
  WriteTargetReferenceRows(connection);
  EXPECT_EQ(db.TargetValue(QStringLiteral("select count(*) from t_code_ctn")),
            QStringLiteral("13"));
  EXPECT_EQ(db.TargetValue(QStringLiteral("select count(*) from t_code_ctn_de")),
            QStringLiteral("1"));
  EXPECT_EQ(db.TargetValue(QStringLiteral("select 表现形式 from t_code_ctn where 代码='53HC'")),
            QStringLiteral("53'HC"));
}

// Instantiates the suite once for each engine the test support provides.
SEAIMPORT_ON_EVERY_ENGINE(DemoOnEngineTest);

}  // namespace
}  // namespace seaimport
