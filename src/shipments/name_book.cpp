#include "shipments/name_book.h"

#include <QStringList>
#include <algorithm>
#include <bit>

#include "db/value_reading.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// Questions per request. Padding at most doubles them, which keeps a request well inside the
// engines' limits on the terms of a union (SQLite: 500) and on parameters (SQL Server: 2100).
constexpr qsizetype kQuestionsPerRequest = 64;

}  // namespace

void NameBook::StartShipment() {
  if (keep_for_run_) return;
  for (auto& answers : answers_) answers.clear();
}

void NameBook::Ask(const std::vector<Question>& questions) {
  std::vector<Question> target, legacy;
  for (const Question& question : questions) {
    if (answers_[int(question.first)].contains(question.second)) continue;
    (SideOf(question.first) == NameSide::kTarget ? target : legacy).push_back(question);
  }
  AskOn(NameSide::kTarget, target, true);
  // The legacy names that stand in where the target has none: asked after the target answered.
  for (const Question& question : questions) {
    const std::optional<NameQuery> fallback = FallbackOf(question.first);
    if (!fallback || answers_[int(question.first)].value(question.second)) continue;
    if (!answers_[int(*fallback)].contains(question.second)) {
      legacy.emplace_back(*fallback, question.second);
    }
  }
  AskOn(NameSide::kLegacy, legacy, false);
}

std::optional<QString> NameBook::Answer(NameQuery query, const QString& code) {
  auto& answers = answers_[int(query)];
  auto found = answers.constFind(code);
  if (found == answers.constEnd()) {
    AskOn(SideOf(query), {{query, code}}, false);
    found = answers.constFind(code);
  }
  return *found;
}

// One union per request, a branch per question, each branch tagged with its position. A branch
// runs as the question's own query would, so the first row of a tag is the row that query would
// have given first. Each query's codes are padded with its last code to a power of two, so that
// the statement texts, each prepared once per connection, stay few. Where the engine takes a list
// of codes as one value, a query has one branch for all its codes instead.
void NameBook::AskOn(NameSide side, const std::vector<Question>& questions, bool with_held) {
  const bool on_target = side == NameSide::kTarget;
  Connection& connection = on_target ? ws_.target : ws_.source;
  const Dialect& dialect = connection.dialect();
  std::array<QStringList, kNameQueryCount> codes;
  qsizetype distinct = 0;
  auto send = [&] {
    if (distinct == 0) return;
    QStringList branches;
    QVariantList values;
    std::vector<Question> tags;
    for (int kind = 0; kind < kNameQueryCount; ++kind) {
      const QStringList& list = codes[kind];
      if (list.isEmpty()) continue;
      const QString by_list = ListSelectOf(NameQuery(kind), dialect);
      if (!by_list.isEmpty()) {
        branches << by_list;
        values << int(tags.size()) << dialect.KeyList(list);
        for (const QString& code : list) tags.emplace_back(NameQuery(kind), code);
        continue;
      }
      const qsizetype padded = qsizetype(std::bit_ceil(size_t(list.size())));
      for (qsizetype i = 0; i < padded; ++i) {
        const QString& code = list[std::min(i, list.size() - 1)];
        branches << SelectOf(NameQuery(kind), int(tags.size()));
        values << code;
        tags.emplace_back(NameQuery(kind), code);
      }
    }
    BatchStatement query;
    query.sql = branches.join(QStringLiteral(" union all "));
    query.values = std::move(values);
    query.dataset = on_target ? QStringLiteral("temp") : QStringLiteral("qrytemp");
    query.result_columns = 2;
    // The conversion never writes the tables it looks names up in, so the questions need not
    // wait for what the connection holds; they go with it where that saves a request.
    if (with_held) {
      connection.RunStatement(query);
    } else {
      connection.RunStatementAlone(query);
    }
    for (const QVariantList& row : query.rows) {
      const Question& question = tags.at(row.at(0).toInt());
      auto& answers = answers_[int(question.first)];
      if (!answers.contains(question.second)) {
        answers.insert(question.second, ReadAsString(row.at(1)));
      }
    }
    for (const Question& question : tags) {
      auto& answers = answers_[int(question.first)];
      if (!answers.contains(question.second)) answers.insert(question.second, std::nullopt);
    }
    for (QStringList& list : codes) list.clear();
    distinct = 0;
  };
  for (const Question& question : questions) {
    QStringList& list = codes[int(question.first)];
    if (list.contains(question.second)) continue;
    list << question.second;
    if (++distinct == kQuestionsPerRequest) send();
  }
  send();
}

}  // namespace seaimport
