/*
 * Checks that the statement runner which writes through SQLite's own interface stores, returns and
 * fails exactly as Qt's SQLite driver does on the same connection. Each test opens a fresh file
 * database in a temporary directory with two tables. The first, kept, has an untyped column v that
 * holds any value. The second, strict_row, has a NOT NULL UNIQUE code column that provokes
 * constraint failures. Helpers build a BatchStatement for the kept dataset, read back each stored
 * value's SQLite type and quoted literal, and catch the DatabaseError text from either path so the
 * two compare as plain strings.
 */
#include "db/engines/sqlite_statements.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTime>
#include <QTimeZone>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/dataset.h"
#include "db/dialect.h"

namespace seaimport {
namespace {

// The embedded target's writes go through SQLite's own interface; what they store and how they
// fail must not differ from what Qt's driver does with the same statement and values.
class SqliteStatementsTest : public ::testing::Test {
 protected:
  // Column v declares no type, so SQLite keeps each value in the storage class it was bound with,
  // and Stored can tell integer, real, text, blob and null apart.
  SqliteStatementsTest() {
    target_.Open(SqliteFileSettings(dir_.path() + QStringLiteral("/target.db")));
    target_.Exec(QStringLiteral("CREATE TABLE kept (path TEXT, at INTEGER, v)"));
    // id is an INTEGER PRIMARY KEY, so in this fresh table SQLite numbers rows 1, 2, 3 and so on,
    // which the RETURNING test relies on.
    target_.Exec(
        QStringLiteral("CREATE TABLE strict_row (id INTEGER PRIMARY KEY, code TEXT NOT "
                       "NULL UNIQUE)"));
  }

  // Builds the native path's statement. dataset is kept even for statements on strict_row, so only
  // sql and values vary between calls.
  BatchStatement Statement(const QString& sql, const QVariantList& values) {
    BatchStatement statement;
    statement.sql = sql;
    statement.values = values;
    statement.dataset = QStringLiteral("kept");
    return statement;
  }

  // typeof and quote of every stored value, by path and position.
  std::vector<QStringList> Stored() {
    // Both paths are read back through Qt's driver, so a difference shows in SQLite's own typeof
    // and quote rather than in how Qt converts the cells.
    QSqlQuery query = target_.NewQuery();
    EXPECT_TRUE(query.exec(
        QStringLiteral("select path, at, typeof(v), quote(v) from kept order by path, at")));
    std::vector<QStringList> rows;
    // Each row becomes path, at, type and literal, all as text, so rows of the two paths compare
    // as string lists.
    while (query.next()) {
      rows.push_back({query.value(0).toString(), query.value(1).toString(),
                      query.value(2).toString(), query.value(3).toString()});
    }
    return rows;
  }

  // What each path reports when the statement fails.
  QString QtFailure(const QString& sql, const QVariantList& values) {
    // Prepares the statement through the connection and runs it with the given values. Returns the
    // DatabaseError text, or the marker "no failure" when nothing throws.
    try {
      target_.Run(target_.Prepared(sql, QStringLiteral("kept")), values, QStringLiteral("kept"));
    } catch (const DatabaseError& error) {
      return QString::fromUtf8(error.what());
    }
    return QStringLiteral("no failure");
  }
  // Same contract for the native path, so the two strings compare directly. A statement that fails
  // on only one path shows up as "no failure" against an error text.
  QString NativeFailure(const QString& sql, const QVariantList& values) {
    BatchStatement statement = Statement(sql, values);
    try {
      RunSqliteStatement(target_, statement);
    } catch (const DatabaseError& error) {
      return QString::fromUtf8(error.what());
    }
    return QStringLiteral("no failure");
  }

  // Declared before target_, so the directory exists when the constructor opens target.db inside
  // it, and it is removed only after target_ has been destroyed.
  QTemporaryDir dir_;
  Connection target_{QStringLiteral("target")};
};

TEST_F(SqliteStatementsTest, StoresEveryKindOfValueAsQtsDriverDoes) {
  const QDate day(2008, 1, 2);
  // Covers a null with and without a type, null versus empty strings, non-ASCII text with a quote,
  // a 64-bit integer and an unsigned one above INT_MAX. It also has bool, 0.1 and 1e300, valid and
  // invalid dates, local and UTC date-times, a time, a blob with a zero byte, an empty blob, short
  // and float.
  const QVariantList values{
      QVariant(),
      QVariant(QMetaType::fromType<QString>()),
      QString(),
      QString(""),
      QStringLiteral("武汉恒通货代 'quoted'"),
      42,
      qint64(1) << 40,
      4000000000u,
      true,
      0.1,
      1e300,
      day,
      QDate(),
      QDateTime(day, QTime(13, 5, 7, 250)),
      QDateTime(day, QTime(13, 5, 7), QTimeZone::utc()),
      QDateTime(),
      QTime(8, 30),
      QByteArray("\x00\x01 bytes", 8),
      QByteArray(),
      short(7),
      1.5f,
  };
  const QString insert = QStringLiteral("INSERT INTO kept (path, at, v) VALUES (?, ?, ?)");
  // Each value is written twice under the same position at, once per path, so after sorting by
  // path then at the rows pair up one to one.
  for (int at = 0; at < values.size(); ++at) {
    target_.Run(target_.Prepared(insert, QStringLiteral("kept")),
                {QStringLiteral("qt"), at, values[at]}, QStringLiteral("kept"));
    BatchStatement statement = Statement(insert, {QStringLiteral("native"), at, values[at]});
    RunSqliteStatement(target_, statement);
  }
  std::vector<QStringList> qt, native;
  // Stored orders by path, so native rows come before qt rows. takeFirst drops the path, leaving
  // at, type and literal to compare.
  for (QStringList row : Stored()) {
    const QString path = row.takeFirst();
    (path == QStringLiteral("qt") ? qt : native).push_back(row);
  }
  // Guards against both lists being empty and so equal. The 21 values give 21 rows per path.
  ASSERT_EQ(qt.size(), values.size());
  EXPECT_EQ(native, qt);
}

// A query reads its columns through Qt's driver the first time and its rows through SQLite's own
// interface after that: each run reads the same cells.
TEST_F(SqliteStatementsTest, AQueryReadsTheSameCellsEveryRun) {
  target_.Exec(QStringLiteral(
      "INSERT INTO kept (path, at, v) VALUES ('a', 1, NULL), ('a', 2, 7), ('a', 3, 2.5), "
      "('a', 4, '上海'), ('a', 5, x'0001'), ('a', 6, ''), ('b', 1, 'other')"));
  // :path is bound by name, so the row with path b must stay out, leaving the six rows of a.
  Dataset kept(target_, QStringLiteral("kept"),
               QStringLiteral("select * from kept where path = :path order by at"));
  kept.SetParam(QStringLiteral("path"), QStringLiteral("a"));
  // Each of the two runs closes and reopens the dataset, so the second run goes through a fresh
  // open of the same query.
  std::vector<QVector<QVariant>> runs[2];
  for (auto& run : runs) {
    kept.Close();
    kept.Open();
    for (int row = 0; row < kept.RecordCount(); ++row) run.push_back(kept.RowAt(row).Cells());
  }
  ASSERT_EQ(runs[0].size(), 6u);
  ASSERT_EQ(runs[1].size(), runs[0].size());
  for (size_t row = 0; row < runs[0].size(); ++row) {
    for (qsizetype column = 0; column < runs[0][row].size(); ++column) {
      const QVariant& first = runs[0][row][column];
      const QVariant& again = runs[1][row][column];
      // Type and nullness are checked besides equality, so a cell that comes back as another kind
      // or as null on the second run is caught even where the variants might compare equal.
      EXPECT_EQ(again.typeId(), first.typeId()) << row << ' ' << column;
      EXPECT_EQ(again.isNull(), first.isNull()) << row << ' ' << column;
      EXPECT_EQ(again, first) << row << ' ' << column;
    }
  }
}

TEST_F(SqliteStatementsTest, ReturnsTheRowsOfAReturningClauseAndRunsAgain) {
  const QString insert =
      QStringLiteral("INSERT INTO strict_row (code) VALUES (?), (?) RETURNING id, code");
  // The same statement text runs twice. The first run gets ids 1 and 2 in the fresh table and the
  // second gets 3 and 4, so the statement must be reusable after returning rows.
  for (const auto& [first, second, ids] :
       {std::tuple{"A", "B", std::pair{1, 2}}, std::tuple{"C", "D", std::pair{3, 4}}}) {
    BatchStatement statement =
        Statement(insert, {QString::fromLatin1(first), QString::fromLatin1(second)});
    // Tells the runner how many columns each returned row has. rows then holds one list per
    // inserted row, with id as qint64 and code as text.
    statement.result_columns = 2;
    RunSqliteStatement(target_, statement);
    const std::vector<QVariantList> expected{{qint64(ids.first), QString::fromLatin1(first)},
                                             {qint64(ids.second), QString::fromLatin1(second)}};
    EXPECT_EQ(statement.rows, expected);
  }
  // Nothing is left unfinished: the transaction around it can end.
  target_.BeginTrans();
  // Sets row 1's code to E, which no other row holds, so the UNIQUE constraint cannot fail and
  // only an unfinished earlier statement could stop the commit.
  BatchStatement update =
      Statement(QStringLiteral("UPDATE strict_row SET code = ? WHERE id = ?"), {"E", 1});
  RunSqliteStatement(target_, update);
  target_.CommitTrans();
}

TEST_F(SqliteStatementsTest, FailsWithTheTextsOfQtsDriver) {
  // Seeds code A, so the first case's repeated insert of A breaks the UNIQUE constraint.
  BatchStatement seed =
      Statement(QStringLiteral("INSERT INTO strict_row (code) VALUES (?)"), {"A"});
  RunSqliteStatement(target_, seed);
  // The cases are a constraint violation, a NOT NULL violation, an error for a missing table, and
  // two markers given one value.
  const struct {
    const char* what;
    QString sql;
    QVariantList values;
  } kCases[] = {
      {"a unique key", QStringLiteral("INSERT INTO strict_row (code) VALUES (?)"), {"A"}},
      {"a null in a not-null column",
       QStringLiteral("INSERT INTO strict_row (code) VALUES (?)"),
       {QVariant()}},
      {"a missing table", QStringLiteral("INSERT INTO nowhere (code) VALUES (?)"), {"A"}},
      {"too few values", QStringLiteral("INSERT INTO strict_row (id, code) VALUES (?, ?)"), {5}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const QString native = NativeFailure(c.sql, c.values);
    // The native text must be a real error as well as equal to Qt's, so both paths reporting "no
    // failure" does not pass.
    EXPECT_NE(native, QStringLiteral("no failure"));
    EXPECT_EQ(native, QtFailure(c.sql, c.values));
  }
}

// BEGIN, COMMIT and ROLLBACK go through SQLite's own interface too; a step that fails reads as
// Qt's driver reports it.
TEST_F(SqliteStatementsTest, TransactionStepsFailAsQtsDriverReportsThem) {
  const Dialect& dialect = target_.dialect();
  for (const auto step : {Dialect::TransactionStep::kCommit, Dialect::TransactionStep::kRollback}) {
    QSqlError native, qt;
    // The plain call dispatches to the SQLite dialect's override, while the qualified Dialect::
    // call forces the base implementation. COMMIT and ROLLBACK with no open transaction fail on
    // both, and the driver text, database text and error type must match.
    EXPECT_FALSE(dialect.RunTransactionStep(target_, step, native));
    EXPECT_FALSE(dialect.Dialect::RunTransactionStep(target_, step, qt));
    EXPECT_EQ(native.driverText(), qt.driverText());
    EXPECT_EQ(native.databaseText(), qt.databaseText());
    EXPECT_EQ(native.type(), qt.type());
  }
  QSqlError error;
  // A native BEGIN, an insert and a native ROLLBACK follow. The count of 0 afterwards shows the
  // rollback undid the insert.
  ASSERT_TRUE(dialect.RunTransactionStep(target_, Dialect::TransactionStep::kBegin, error));
  BatchStatement insert =
      Statement(QStringLiteral("INSERT INTO strict_row (code) VALUES (?)"), {"A"});
  RunSqliteStatement(target_, insert);
  ASSERT_TRUE(dialect.RunTransactionStep(target_, Dialect::TransactionStep::kRollback, error));
  QSqlQuery count = target_.NewQuery();
  ASSERT_TRUE(count.exec(QStringLiteral("SELECT count(*) FROM strict_row")));
  ASSERT_TRUE(count.next());
  EXPECT_EQ(count.value(0).toInt(), 0);
}

}  // namespace
}  // namespace seaimport
