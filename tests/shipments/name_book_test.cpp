/*
 * Checks that NameBook answers a batch of client-short-name questions exactly as a separate query
 * per code would. SetUp inserts codes that are awkward to quote or match. Among them are a double
 * quote, a backslash, braces, the text NULL, a trailing blank, Chinese text, a code stored twice
 * and a null name. The test asks all codes at once, then compares each Answer with the first row
 * of that code's own query.
 */
#include "shipments/name_book.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/test_databases.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// The name book asks a shipment's questions together; each answer must still be what the
// question's own query gives first, whatever the code holds.
class NameBookTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    db_ = std::make_unique<testing::TestDatabases>(GetParam());
    // D1 has two rows with different names, and N1 has a null name.
    db_->ExecTarget(QStringLiteral(
        "insert into t_crm_client (代码, 客户简称) values ('q\"uote', 'Quote'), "
        "('back\\slash', 'Backslash'), ('{br,ace}', 'Brace'), ('NULL', 'Null text'), "
        "('C01 ', 'Blank after'), ('客户', '中文'), ('D1', 'first'), ('D1', 'second'), "
        "('N1', null)"));
    ws_ = std::make_unique<Workspace>(log_, progress_);
    ws_->Connect(db_->config_dir());
  }
  // The workspace is dropped before the databases it is connected to.
  void TearDown() override { ws_.reset(); }

  std::unique_ptr<testing::TestDatabases> db_;
  testing::RecordingLog log_;
  testing::RecordingProgress progress_;
  std::unique_ptr<Workspace> ws_;
};

TEST_P(NameBookTest, AnswersEachCodeAsItsOwnQueryWould) {
  const QStringList codes = {
      QStringLiteral("q\"uote"), QStringLiteral("back\\slash"), QStringLiteral("{br,ace}"),
      QStringLiteral("NULL"),    QStringLiteral("C01 "),        QStringLiteral("C01"),
      QStringLiteral("客户"),    QStringLiteral("D1"),          QStringLiteral("N1"),
      QStringLiteral("missing"), QStringLiteral("q\"uote")};
  // The Workspace must be connected before the book is built on it.
  NameBook names(*ws_, false);
  std::vector<NameBook::Question> questions;
  // "q\"uote" is asked twice, and "C01" and "missing" have no row of their own.
  for (const QString& code : codes) questions.emplace_back(NameQuery::kClientShortName, code);
  names.Ask(questions);
  for (const QString& code : codes) {
    const std::vector<QStringList> own =
        db_->TargetRows(QStringLiteral("select 客户简称 from t_crm_client where 代码='%1'")
                            .arg(QString(code).replace(QLatin1Char('\''), QStringLiteral("''"))));
    const std::optional<QString> answer = names.Answer(NameQuery::kClientShortName, code);
    // An answer exists exactly when the code's own query finds a row, whichever way the engine
    // treats trailing blanks.
    ASSERT_EQ(answer.has_value(), !own.empty()) << code.toStdString();
    if (!answer) continue;
    // TargetRows shows NULL as "<null>", and N1's null name is expected as an empty string.
    const QString expected =
        own.front().front() == QStringLiteral("<null>") ? QString() : own.front().front();
    EXPECT_EQ(answer->toStdString(), expected.toStdString()) << code.toStdString();
  }
}

SEAIMPORT_ON_EVERY_ENGINE(NameBookTest);

}  // namespace
}  // namespace seaimport
