/*
 * Tests MemoryTable through the pattern the container summary uses: Locate a code, then Edit its
 * count or Insert a new row, Post, and read the rows back from First to Eof. The cases show three
 * things. Insert places the new row before the current one. Text is cut to its width in code page
 * 936 bytes when stored. Close discards rows, while CopyFrom fills a table from another with a
 * different set of columns.
 */
#include "db/memory_table.h"

#include <gtest/gtest.h>

#include "db/database_error.h"

namespace seaimport {
namespace {

// 代码 holds at most 4 code page 936 bytes, which the cutting test relies on.
MemoryTable SummaryTable() {
  return MemoryTable(QStringLiteral("t_sum_ctn"), {{QStringLiteral("代码"), QMetaType::QString, 4},
                                                   {QStringLiteral("数量"), QMetaType::Int, 0}});
}

// Adds a count per code the way the container summary does: Locate, then Edit or Insert.
QStringList Summarize(MemoryTable& table, const QStringList& codes) {
  // Close then Open empties the table, so one table can be reused across cases.
  table.Close();
  table.Open();
  for (const QString& code : codes) {
    if (table.Locate(QStringLiteral("代码"), code)) {
      table.Edit();
      table.FieldByName(QStringLiteral("数量"))
          .SetValue(table.FieldByName(QStringLiteral("数量")).AsInteger() + 1);
    } else {
      table.Insert();
      table.FieldByName(QStringLiteral("代码")).SetValue(code);
      table.FieldByName(QStringLiteral("数量")).SetValue(1);
    }
    // One Post completes either branch, storing the edited count or the new row.
    table.Post();
  }
  QStringList order;
  for (table.First(); !table.Eof(); table.Next()) {
    order << table.FieldByName(QStringLiteral("代码")).AsString() + '*' +
                 table.FieldByName(QStringLiteral("数量")).AsString();
  }
  return order;
}

// For A, B, C the result is C, B, A, because each Insert lands above the row just posted. For A,
// B, A, C the table holds B, A. The second A is located at the bottom and edited to 2, and C is
// inserted just above it, giving B, C, A*2. No codes give no rows.
TEST(MemoryTableTest, InsertsBeforeTheCurrentRow) {
  MemoryTable table = SummaryTable();
  const struct {
    QStringList codes;
    QStringList order;
  } cases[] = {
      {{"A", "B", "C"}, {"C*1", "B*1", "A*1"}},
      {{"A", "B", "A", "C"}, {"B*1", "C*1", "A*2"}},
      {{}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Summarize(table, c.codes), c.order) << c.codes.join(',').toStdString();
}

TEST(MemoryTableTest, CutsTextsToTheirWidthInCodePage936Bytes) {
  MemoryTable table = SummaryTable();
  // "40HCX" cut to "40HC" is then found by Locate("40HC") and no longer by its full value.
  EXPECT_EQ(Summarize(table, {"40HCX", "40HCX"}), (QStringList{"40HC*1", "40HC*1"}));
  table.Close();
  table.Open();
  table.Insert();
  table.FieldByName(QStringLiteral("代码")).SetValue(QStringLiteral("箱型A"));  // 2+2+1 bytes
  table.Post();
  // 箱型A needs 5 bytes against a width of 4, so the cut falls after 箱型 at exactly 4 bytes.
  EXPECT_EQ(table.FieldByName(QStringLiteral("代码")).AsString(), QStringLiteral("箱型"));
}

TEST(MemoryTableTest, CloseDiscardsRowsAndCopyFromReplacesThem) {
  MemoryTable source(QStringLiteral("source"), {{QStringLiteral("属性"), QMetaType::QString, 0},
                                                {QStringLiteral("其他"), QMetaType::QString, 0}});
  source.Open();
  for (const char* value : {"3001", "3002"}) {
    source.Insert();
    source.FieldByName(QStringLiteral("属性")).SetValue(QString::fromLatin1(value));
    source.Post();
  }
  MemoryTable detail(QStringLiteral("memtblDetail"),
                     {{QStringLiteral("属性"), QMetaType::QString, 10}});
  detail.Open();
  detail.CopyFrom(source);
  EXPECT_EQ(detail.RecordCount(), 2);
  detail.Close();
  // A closed table throws instead of counting zero, and reopening it shows that the copied rows
  // did not survive Close.
  EXPECT_THROW(detail.RecordCount(), DatabaseError);
  detail.Open();
  EXPECT_TRUE(detail.IsEmpty());
}

}  // namespace
}  // namespace seaimport
