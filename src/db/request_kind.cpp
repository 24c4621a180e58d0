/*
 * Classifies SQL by its leading keyword. Only kSelect, kInsert, kUpdate or kOther comes back from
 * here.
 */
#include "db/request_kind.h"

namespace seaimport {

RequestKind KindOfStatement(const QString& sql) {
  const QStringView text = QStringView(sql).trimmed();
  const auto starts = [text](QLatin1StringView word) {
    return text.startsWith(word, Qt::CaseInsensitive);
  };
  // The prefix test ignores case, so a query that opens with a WITH clause counts as a select.
  if (starts(QLatin1StringView("select")) || starts(QLatin1StringView("with"))) {
    return RequestKind::kSelect;
  }
  if (starts(QLatin1StringView("insert"))) return RequestKind::kInsert;
  if (starts(QLatin1StringView("update")) || starts(QLatin1StringView("delete"))) {
    return RequestKind::kUpdate;
  }
  return RequestKind::kOther;
}

}  // namespace seaimport
