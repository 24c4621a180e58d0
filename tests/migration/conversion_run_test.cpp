#include "migration/conversion_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_databases.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// Unresolved codes flattened for whole-list comparisons: kind, label, code, count, records.
using Codes = std::vector<std::vector<std::string>>;
// Table, inserted, updated.
using Writes = std::vector<std::tuple<std::string, qint64, qint64>>;

Codes Flatten(const std::vector<UnresolvedKind>& kinds) {
  Codes codes;
  for (const UnresolvedKind& kind : kinds) {
    for (const UnresolvedCode& code : kind.codes) {
      codes.push_back({kind.kind.toStdString(), kind.label.toStdString(), code.code.toStdString(),
                       std::to_string(code.count), code.first_records.join(' ').toStdString()});
    }
  }
  return codes;
}

Writes Flatten(const std::map<QString, TableWrites>& rows) {
  Writes writes;
  for (const auto& [table, counts] : rows) {
    writes.emplace_back(table.toStdString(), counts.inserted, counts.updated);
  }
  return writes;
}

// The shipment fixture converted through the one entry point the window and the CLI use.
class ConversionRunTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    db_ = std::make_unique<testing::TestDatabases>(GetParam());
    db_->LoadLegacy(QStringLiteral("shipments.sql"));
    db_->ExecTarget(QStringLiteral("shipments_target.sql"));
    ws_ = std::make_unique<Workspace>(log_, progress_);
    ws_->Connect(db_->config_dir());
    ws_->QueryShipments(
        QStringLiteral("select * from busicard where TRADETYPE='IMP' order by BSNO"));
  }
  void TearDown() override { ws_.reset(); }

  std::unique_ptr<testing::TestDatabases> db_;
  testing::RecordingLog log_;
  testing::RecordingProgress progress_;
  std::unique_ptr<Workspace> ws_;
};

// Four shipments. t_op_seai: the container summary edits the headers of S001 and S003, which
// have container lines; t_ch_balance: one balance edited by S001's second RMB line, one by
// ORD14's second line, one by S004.
const Writes kShipmentWrites = {{"t_ch_balance", 4, 3},
                                {"t_ch_fee", 7, 0},
                                {"t_ch_fee_do", 7, 0},
                                {"t_op_ctn", 6, 0},
                                {"t_op_seai", 4, 2}};

// Most frequent kind first, then in the order they first occurred.
const Codes kShipmentCodes = {
    {"container type", "", "22'ZZ", "2", "S001 S003"},
    {"employee", "", "E09", "2", "S001"},
    {"customer", "收货人", "C03", "1", "S001"},
    {"customer", "报关行", "C01 ", "1", "S001"},
    {"fee name", "", "103", "1", "S001"},
    {"customer", "费用客户名称", "C03", "1", "S001"},
    {"department", "", "王五", "1", "S004"},
};

// The codes a target leaves unresolved: SQL Server compares text with trailing blanks ignored, as
// the production target does, so there "C01 " finds the customer C01.
Codes ShipmentCodes(Engine engine) {
  Codes codes = kShipmentCodes;
  if (engine == Engine::kSqlServer) {
    std::erase_if(codes, [](const auto& code) { return code[2] == "C01 "; });
  }
  return codes;
}

TEST_P(ConversionRunTest, SummarizesWhatTheShipmentConversionReadWroteAndCouldNotResolve) {
  const ConversionOutcome outcome = RunConversion(*ws_, ConversionOf(ConversionId::kShipments));

  ASSERT_FALSE(outcome.error);
  const ConversionSummary& summary = outcome.summary;
  EXPECT_EQ(summary.conversion, "shipments");
  EXPECT_EQ(summary.caption, "导入业务数据");
  EXPECT_EQ(summary.records_read, 4);
  EXPECT_EQ(summary.shipments.converted, 4);
  EXPECT_EQ(summary.shipments.skipped, 0);
  EXPECT_EQ(summary.shipments.failed, 0);
  EXPECT_EQ(Flatten(summary.rows_written), kShipmentWrites);
  EXPECT_EQ(Flatten(summary.unresolved), ShipmentCodes(GetParam()));
  EXPECT_TRUE(summary.error.isEmpty());
  EXPECT_GE(summary.duration_ms, 0);
  for (const auto& [table, inserted, updated] : kShipmentWrites) {
    EXPECT_EQ(db_->TargetValue(
                  QStringLiteral("select count(*) from %1").arg(QString::fromStdString(table))),
              QString::number(inserted))
        << table;
  }
}

TEST_P(ConversionRunTest, AStoppedConversionIsSummarizedWithoutTheRowsItsFailedShipmentUndid) {
  // S005 fails on its second charge, whose STATUS cannot be read as a number, after writing its
  // header, a container and a charge.
  db_->LoadLegacy(QStringLiteral(
      "INSERT INTO busicard (BSNO, TRADETYPE, BSDATE, CONTROLLERID, OPID) "
      "VALUES ('S005', 'IMP', '2008-01-20 00:00:00', 'C09', 'E01');\n"
      "INSERT INTO bscntrqty (BSNO, CNTR, CNTRQTY) VALUES ('S005', '20GP', 1);\n"
      "INSERT INTO carriage (ORDNO, BSNO, DRCR, STATUS, ACCID, OBJID, ACCAMT_L, STLAMT_L, "
      "INPUTBY) VALUES ('ORD51', 'S005', 'D', 0, '101', 'C01', 9, 0, 'E01');\n"
      "INSERT INTO carriage (ORDNO, BSNO, DRCR, STATUS, ACCID, OBJID, ACCAMT_L, STLAMT_L, "
      "INPUTBY) VALUES ('ORD52', 'S005', 'D', 'abc', '101', 'C01', 1, 0, 'E01');\n"));
  ws_->QueryShipments(QStringLiteral("select * from busicard where TRADETYPE='IMP' order by BSNO"));

  const ConversionOutcome outcome = RunConversion(*ws_, ConversionOf(ConversionId::kShipments));

  ASSERT_TRUE(outcome.error);
  const ConversionSummary& summary = outcome.summary;
  EXPECT_TRUE(summary.error.contains("S005")) << summary.error.toStdString();
  EXPECT_TRUE(summary.error.contains("STATUS")) << summary.error.toStdString();
  EXPECT_EQ(summary.records_read, 5);
  EXPECT_EQ(summary.shipments.converted, 4);
  EXPECT_EQ(summary.shipments.failed, 1);
  EXPECT_EQ(Flatten(summary.rows_written), kShipmentWrites);
  Codes codes = ShipmentCodes(GetParam());
  codes.push_back({"customer", "委托单位", "C09", "1", "S005"});
  EXPECT_EQ(Flatten(summary.unresolved), codes);
}

TEST_P(ConversionRunTest, EachConversionStartsAFreshSummary) {
  RunConversion(*ws_, ConversionOf(ConversionId::kShipments));
  ws_->QueryShipments(QStringLiteral("select * from busicard where BSNO='S002'"));

  const ConversionOutcome outcome = RunConversion(*ws_, ConversionOf(ConversionId::kShipments));

  EXPECT_EQ(outcome.summary.records_read, 1);
  EXPECT_EQ(outcome.summary.shipments.converted, 1);
  EXPECT_EQ(Flatten(outcome.summary.rows_written), (Writes{{"t_op_seai", 1, 0}}));
  EXPECT_EQ(Flatten(outcome.summary.unresolved), Codes{});
}

SEAIMPORT_ON_EVERY_ENGINE(ConversionRunTest);

}  // namespace
}  // namespace seaimport
