/*
 * Tests the SQL text helpers: named-parameter rewriting, table extraction from a select, the
 * per-engine statement builders, and the packed row type. Statement::Parse turns :name
 * placeholders into ? markers and keeps one name per occurrence, in order. It leaves quoted text
 * and :: casts alone and throws DatabaseError for non-ASCII names. Each Dialect, looked up by
 * engine, quotes identifiers its own way when building insert, keyed update and empty-select
 * texts. CompactRow must give back the nulls and texts it packed, and Replaced must equal a row
 * rebuilt from the changed cells while leaving its source unchanged.
 */
#include "db/statement.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "db/compact_row.h"
#include "db/database_error.h"
#include "db/dialect.h"
#include "db/value_reading.h"

namespace seaimport {
namespace {

TEST(StatementTest, NamedParametersBecomePositionalMarkers) {
  // Each case pairs an input with its expected positional text and names. A name used twice is
  // listed twice, ':30' inside a quoted literal and the '::' cast are not placeholders, and a
  // query with none passes through unchanged.
  const struct {
    const char* sql;
    const char* positional;
    QStringList names;
  } cases[] = {
      {"select * from bscntrqty where bsno=:bsno",
       "select * from bscntrqty where bsno=?",
       {"bsno"}},
      {"select * from t where a=:a and b = :b_2 or c=:a",
       "select * from t where a=? and b = ? or c=?",
       {"a", "b_2", "a"}},
      {"select '10:30' as t, x::text from y where z=:z",
       "select '10:30' as t, x::text from y where z=?",
       {"z"}},
      {"select * from busicard where tradetype='IMP' AND PERIOD='200801'",
       "select * from busicard where tradetype='IMP' AND PERIOD='200801'",
       {}},
  };
  for (const auto& c : cases) {
    const Statement statement = Statement::Parse(QString::fromUtf8(c.sql));
    EXPECT_EQ(statement.positional_sql, QString::fromUtf8(c.positional)) << c.sql;
    EXPECT_EQ(statement.parameter_names, c.names) << c.sql;
  }
  // Qt mis-binds non-ASCII placeholder names; they are refused rather than silently dropped.
  EXPECT_THROW(Statement::Parse(QStringLiteral("select * from t_op_ctn where 编号=:编号")),
               DatabaseError);
}

// The name after from must come out whether a where clause follows, two spaces precede it after
// top 0, or a newline follows it.
TEST(StatementTest, TableOfSelect) {
  EXPECT_EQ(TableOfSelect(QStringLiteral("select * from t_op_seai where 编号=:key")),
            QStringLiteral("t_op_seai"));
  EXPECT_EQ(TableOfSelect(QStringLiteral("select top 0 *  from t_ch_fee_do")),
            QStringLiteral("t_ch_fee_do"));
  EXPECT_EQ(TableOfSelect(QStringLiteral("select * from t_code_ctn\norder by 代码")),
            QStringLiteral("t_code_ctn"));
}

// The statement texts; the engine-parameterised tests run them.
TEST(DialectTest, StatementTextsPerEngine) {
  const Dialect& server = DialectOf(Engine::kSqlServer);
  const Dialect& postgres = DialectOf(Engine::kPostgres);
  const Dialect& sqlite = DialectOf(Engine::kSqlite);
  // SQL Server brackets identifiers and returns generated columns through OUTPUT INSERTED before
  // VALUES, while PostgreSQL double-quotes them and appends RETURNING. The table name stays
  // unquoted in every builder shown.
  EXPECT_EQ(
      server.Insert(QStringLiteral("t_ch_fee"), {QStringLiteral("编号"), QStringLiteral("金额")},
                    {QStringLiteral("CH_ID"), QStringLiteral("汇率")}),
      QStringLiteral("INSERT INTO t_ch_fee ([编号], [金额]) OUTPUT INSERTED.[CH_ID], "
                     "INSERTED.[汇率] VALUES (?, ?)"));
  EXPECT_EQ(postgres.Insert(QStringLiteral("t_ch_fee"), {QStringLiteral("编号")},
                            {QStringLiteral("ch_id")}),
            QStringLiteral("INSERT INTO t_ch_fee (\"编号\") VALUES (?) RETURNING \"ch_id\""));
  // With no returned columns, SQLite's insert has no returning clause at all.
  EXPECT_EQ(sqlite.Insert(QStringLiteral("t"), {QStringLiteral("a")}, {}),
            QStringLiteral("INSERT INTO t (\"a\") VALUES (?)"));
  EXPECT_EQ(server.UpdateByKey(QStringLiteral("t_op_seai"), {QStringLiteral("箱TEU")},
                               {QStringLiteral("编号")}),
            QStringLiteral("UPDATE t_op_seai SET [箱TEU] = ? WHERE [编号] = ?"));
  // Keys are joined with AND after the SET list, so the values bind the set columns first and the
  // keys after them.
  EXPECT_EQ(sqlite.UpdateByKey(QStringLiteral("t"), {QStringLiteral("a"), QStringLiteral("b")},
                               {QStringLiteral("k1"), QStringLiteral("k2")}),
            QStringLiteral("UPDATE t SET \"a\" = ?, \"b\" = ? WHERE \"k1\" = ? AND \"k2\" = ?"));
  // An empty select that still describes the columns: top 0 on SQL Server, an always-false where
  // on PostgreSQL.
  EXPECT_EQ(server.SelectNone(QStringLiteral("t_ch_fee_do")),
            QStringLiteral("select top 0 * from t_ch_fee_do"));
  EXPECT_EQ(postgres.SelectNone(QStringLiteral("t_ch_fee_do")),
            QStringLiteral("select * from t_ch_fee_do where 1=0"));
  // A closing bracket inside the name is doubled, so a]b becomes [a]]b].
  EXPECT_EQ(server.Quote(QStringLiteral("a]b")), QStringLiteral("[a]]b]"));
  // PostgreSQL folds unquoted names to lower case, so metadata lookups use the lowered name.
  EXPECT_EQ(postgres.MetadataName(QStringLiteral("T_CH_FEE")), QStringLiteral("t_ch_fee"));
}

TEST(CompactRowTest, KeepsEveryKindOfValue) {
  // One cell of each kind: null, a negative integer, a real, text with spaces, a null QString, a
  // date, a wall-clock date-time, a bool and a blob with a zero byte.
  const QVector<QVariant> cells{QVariant(),
                                QVariant(qint64(-42)),
                                QVariant(1.25),
                                QVariant(QStringLiteral("上海 远洋 ")),
                                QVariant(QString()),
                                QVariant(QDate(2008, 1, 1)),
                                WallClock(QDate(2008, 1, 1), QTime(8, 0, 1, 5)).ToVariant(),
                                QVariant(true),
                                QVariant(QByteArray("\x00\x01", 2))};
  const CompactRow row(cells);
  ASSERT_EQ(row.size(), cells.size());
  for (int i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(row.Cell(i).isNull(), cells[i].isNull()) << i;
    // Cells are compared by nullness and text rather than by variant type, so a packed value may
    // come back in another type as long as it reads the same.
    EXPECT_EQ(row.Cell(i).toString(), cells[i].toString()) << i;
  }
  EXPECT_EQ(row.Cell(4).toString(), QString());
}

// Replacing cells in place packs the same row as unpacking, changing and packing it again.
TEST(CompactRowTest, ReplacedCellsPackAsAFreshRow) {
  const QVector<QVariant> cells{QVariant(),        QStringLiteral("SI2008010001"),
                                qint64(7),         2.5,
                                QDate(2008, 1, 2), QStringLiteral("")};
  const CompactRow row(cells);
  // Each entry is one call's list of column and value pairs. The empty list must give back the
  // same row.
  const std::vector<std::vector<std::pair<int, QVariant>>> kReplacements{
      {},
      {{0, qint64(41)}},                                        // null to a key
      {{1, QStringLiteral("a much longer text than before")}},  // grows in the middle
      {{5, QVariant()}},                                        // the last, to null
      {{2, QStringLiteral("seven")}, {0, true}},                // two, of other kinds
      {{3, 1.0}, {3, 9.0}},                                     // the later value of a column wins
      {{-1, 1}, {6, 1}},  // columns out of range change nothing
  };
  for (const auto& replacement : kReplacements) {
    // The expected row is the original with each in-range pair applied in order, so a later pair
    // for the same column overwrites an earlier one.
    QVector<QVariant> expected = cells;
    for (const auto& [column, value] : replacement) {
      if (column >= 0 && column < expected.size()) expected[column] = value;
    }
    const CompactRow replaced = row.Replaced(replacement);
    // Comparing with a freshly packed row of the expected cells catches any difference in how the
    // in-place path packs.
    EXPECT_EQ(replaced.Cells(), CompactRow(expected).Cells());
    // The source row must still hold its original cells after every Replaced call.
    EXPECT_EQ(row.Cells(), cells);
  }
}

}  // namespace
}  // namespace seaimport
