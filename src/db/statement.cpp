/*
 * Hand-written scans over SQL text that track quotes themselves. Parse turns :name parameters into
 * '?', and IsSingleStatement allows only blanks, comments and ';' after a first ';'.
 */
#include "db/statement.h"

#include <QRegularExpression>

#include "db/database_error.h"

namespace seaimport {
namespace {

bool IsNameStart(QChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(QChar c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

}  // namespace

Statement Statement::Parse(const QString& sql) {
  Statement statement;
  statement.positional_sql.reserve(sql.size());
  QChar quote;
  for (int i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    // Inside quotes every character is copied and only the matching closer ends them, so a doubled
    // '' closes and at once reopens.
    if (!quote.isNull()) {
      statement.positional_sql += c;
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == '\'' || c == '"' || c == '[') {
      quote = c == '[' ? QChar(']') : c;
      statement.positional_sql += c;
      continue;
    }
    if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {  // PostgreSQL cast
      statement.positional_sql += QStringLiteral("::");
      ++i;
      continue;
    }
    // A colon before a blank or '=' is plain text, so "x := 1" stays as written.
    if (c == ':' && i + 1 < sql.size() && !sql[i + 1].isSpace() && sql[i + 1] != '=') {
      if (!IsNameStart(sql[i + 1])) {
        // Qt mis-binds non-ASCII placeholder names on every driver; refuse them outright.
        throw DatabaseError(
            QStringLiteral("Parameter names must be ASCII letters, digits and '_': %1").arg(sql));
      }
      int end = i + 1;
      while (end < sql.size() && IsNameChar(sql[end])) ++end;
      statement.parameter_names << sql.mid(i + 1, end - i - 1);
      statement.positional_sql += QLatin1Char('?');
      // i is left on the name's last character so that the loop's ++i resumes after it: ":bsno,"
      // yields the name bsno and "?,".
      i = end - 1;
      continue;
    }
    statement.positional_sql += c;
  }
  return statement;
}

bool IsSingleStatement(const QString& sql) {
  bool ended = false;  // a ';' has ended the first statement
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    // Blanks and ';' are skipped anywhere, and the first ';' marks the end of the first statement.
    if (c.isSpace() || c == ';') {
      ended = ended || c == ';';
      continue;
    }
    if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      while (i < sql.size() && sql[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
      // An unclosed block comment runs to the end, so only what came before it decides the answer.
      if (end < 0) return !ended;
      i = end + 1;
      continue;
    }
    // Any other character after a ';' starts a second statement.
    if (ended) return false;
    if (c == '\'' || c == '"' || c == '[') {
      const QChar close = c == '[' ? QChar(']') : c;
      const qsizetype end = sql.indexOf(close, i + 1);
      if (end < 0) return true;  // the driver reports the open quote
      i = end;                   // a doubled quote is two quoted parts in a row
    }
  }
  return true;
}

QString TableOfSelect(const QString& sql) {
  // The first "from" followed by a name wins, and the name stops at a blank, ',', ';' or a
  // parenthesis: "from dbo.t where" gives "dbo.t".
  static const QRegularExpression from(QStringLiteral(R"(\bfrom\s+([^\s,;()]+))"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = from.match(sql);
  return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace seaimport
