/*
 * Tests how a conversion run is reported, as text, as JSON and as saved report files.
 * StoppedShipmentRun builds one RunRecord with table writes, two transactions, one converted and
 * one failed shipment and unresolved codes of two kinds. It passes the record through SummarizeRun
 * and sets an error afterwards. Each test feeds that summary to one output: SummaryText,
 * SummaryJson with SaveReport, or SaveReportLine when saving fails. PadToWidth, which the text
 * uses to line up columns, is checked on its own.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "migration/summary_report.h"
#include "migration/summary_text.h"
#include "migration/text_columns.h"

namespace seaimport {
namespace {

// A shipment run that stopped on its third shipment, with unresolved codes of two kinds.
ConversionSummary StoppedShipmentRun() {
  // Three records read, then the writes of a committed transaction and of a rolled-back one, so
  // the summary can show that only committed rows count.
  RunRecord record;
  record.RecordsRead(3);
  record.BeginTransaction();
  record.RowsInserted(QStringLiteral("t_op_seai"), 1);
  record.RowUpdated(QStringLiteral("t_op_seai"));
  record.RowsInserted(QStringLiteral("t_ch_fee"), 2);
  record.CommitTransaction();
  record.BeginTransaction();
  record.RowsInserted(QStringLiteral("t_op_seai"), 1);
  // The insert undone here is not counted: the expected text shows t_op_seai with 1 inserted, not
  // 2.
  record.RollbackTransaction();
  ++record.shipments().converted;
  ++record.shipments().failed;
  // Four records report the same fee code, so 'F9' counts 4 while its first records stop at three
  // keys, A1 A2 A3.
  for (const char* bsno : {"A1", "A2", "A3", "A4"}) {
    record.SetCurrentRecord(QString::fromLatin1(bsno));
    // An empty label leaves the kind alone in the heading, "fee name" with nothing after it.
    record.Unresolved(QStringLiteral("fee name"), {}, QStringLiteral("F9"));
  }
  record.SetCurrentRecord(QStringLiteral("A1"));
  // The trailing blank is kept, so "C1 " stays a code of its own and is quoted in the text to show
  // it.
  record.Unresolved(QStringLiteral("customer"), QStringLiteral("收货人"), QStringLiteral("C1 "));
  // C2 comes twice from the same record: it counts 2, but A1 is listed once.
  record.Unresolved(QStringLiteral("customer"), QStringLiteral("收货人"), QStringLiteral("C2"));
  record.Unresolved(QStringLiteral("customer"), QStringLiteral("收货人"), QStringLiteral("C2"));
  // 3 records in 1500 ms give the "1.5 s, 2.0 records/s" line of the text.
  ConversionSummary summary =
      SummarizeRun(record, QStringLiteral("shipments"), QStringLiteral("导入业务数据"),
                   QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC), 1500);
  // Set after summarizing, the error becomes the last text line and the "error" field of the JSON.
  summary.error = QStringLiteral("Could not convert STATUS (record A3)");
  return summary;
}

// Kinds go by occurrences (fee name 4 before customer 3) and codes within a kind by count (C2 2
// before 'C1 ' 1), while tables appear by name, t_ch_fee before t_op_seai, though t_op_seai was
// written first.
TEST(SummaryOutputTest, TheTextListsCountsTablesAndCodesMostFrequentFirst) {
  EXPECT_EQ(SummaryText(StoppedShipmentRun()).toStdString(),
            "shipments (导入业务数据): stopped on an error\n"
            "  3 records read in 1.5 s, 2.0 records/s\n"
            "  shipments: 1 converted, 0 skipped, 1 failed\n"
            "  rows written              inserted   updated\n"
            "  t_ch_fee                         2         0\n"
            "  t_op_seai                        1         1\n"
            "  unresolved codes, most frequent first (code: times, first records)\n"
            "  fee name: 1 distinct, 4 times\n"
            "    'F9': 4, A1 A2 A3\n"
            "  customer 收货人: 2 distinct, 3 times\n"
            "    'C2': 2, A1\n"
            "    'C1 ': 1, A1\n"
            "  error: Could not convert STATUS (record A3)");
}

TEST(SummaryOutputTest, TheReportHoldsEveryFactAndEachRunGetsAFileOfItsOwn) {
  const ConversionSummary summary = StoppedShipmentRun();
  const QJsonObject json = QJsonDocument::fromJson(SummaryJson(summary)).object();
  EXPECT_EQ(json["conversion"], "shipments");
  // The UTC start time is written with milliseconds and a Z suffix.
  EXPECT_EQ(json["started"], "2024-05-06T07:08:09.000Z");
  EXPECT_EQ(json["duration_ms"], 1500);
  EXPECT_EQ(json["records_read"], 3);
  EXPECT_EQ(json["rows_written"].toObject()["t_op_seai"].toObject(),
            (QJsonObject{{"inserted", 1}, {"updated", 1}}));
  EXPECT_EQ(json["shipments"].toObject(),
            (QJsonObject{{"converted", 1}, {"skipped", 0}, {"failed", 1}}));
  const QJsonArray unresolved = json["unresolved"].toArray();
  // Index 1 is the customer kind, because the array follows the same most-frequent-first order as
  // the text.
  ASSERT_EQ(unresolved.size(), 2);
  EXPECT_EQ(
      unresolved[1].toObject(),
      (QJsonObject{
          {"kind", "customer"},
          {"label", "收货人"},
          {"occurrences", 3},
          {"codes",
           QJsonArray{
               QJsonObject{{"code", "C2"}, {"count", 2}, {"first_records", QJsonArray{"A1"}}},
               QJsonObject{{"code", "C1 "}, {"count", 1}, {"first_records", QJsonArray{"A1"}}}}}}));
  EXPECT_EQ(json["error"], "Could not convert STATUS (record A3)");

  // Two saves of one summary must land in two files under a "reports" folder, and the second file
  // must hold exactly the JSON bytes.
  QTemporaryDir dir;
  const QString first = SaveReport(summary, dir.path());
  const QString second = SaveReport(summary, dir.path());
  EXPECT_NE(first, second);
  EXPECT_EQ(QDir(dir.filePath("reports")).entryList(QDir::Files).size(), 2);
  QFile file(second);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), SummaryJson(summary));
}

TEST(SummaryOutputTest, AReportThatCannotBeSavedSaysWhy) {
  QTemporaryDir dir;
  // A plain file named "reports" stands where the report folder would be created.
  QFile blocker(dir.filePath("reports"));  // a file where the folder should go
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  // SaveReportLine returns a line that starts with the reason instead of throwing.
  const QString line = SaveReportLine(StoppedShipmentRun(), dir.path());

  EXPECT_TRUE(line.startsWith("report not saved: ")) << line.toStdString();
}

// A positive width pads on the right and a negative one on the left. Each CJK character counts two
// columns: "委托编号" fills 8 of 10 columns and gets 2 blanks, and "a委b" fills 4 of 6. Text wider than
// the width comes back unchanged.
TEST(TextColumnsTest, WideCharactersTakeTwoColumns) {
  struct Case {
    QString text;
    int width;
    QString padded;
  };
  const Case cases[] = {
      {"abc", 6, "abc   "},   {"abc", -6, "   abc"},     {"委托编号", 10, "委托编号  "},
      {"a委b", -6, "  a委b"}, {"toolong", 3, "toolong"}, {"", 2, "  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PadToWidth(c.text, c.width), c.padded) << c.text.toStdString();
  }
}

}  // namespace
}  // namespace seaimport
