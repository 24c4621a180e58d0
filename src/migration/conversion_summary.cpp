/*
 * Builds a conversion's summary from the run record, ordering the unresolved codes so the most
 * frequent come first.
 */
#include "migration/conversion_summary.h"

#include <algorithm>

namespace seaimport {

double ConversionSummary::MeanRate() const {
  // A run under one millisecond gives 0 instead of dividing by zero; e.g. 1500 records in 3000 ms
  // gives 500 per second.
  return duration_ms > 0 ? records_read * 1000.0 / duration_ms : 0.0;
}

qint64 Occurrences(const UnresolvedKind& kind) {
  qint64 total = 0;
  for (const UnresolvedCode& code : kind.codes) total += code.count;
  return total;
}

ConversionSummary SummarizeRun(const RunRecord& record, const QString& conversion,
                               const QString& caption, const QDateTime& started,
                               qint64 duration_ms) {
  ConversionSummary summary;
  summary.conversion = conversion;
  summary.caption = caption;
  summary.started = started;
  summary.duration_ms = duration_ms;
  summary.records_read = record.records_read();
  summary.rows_written = record.rows_written();
  summary.shipments = record.shipments();
  summary.unresolved = record.unresolved();
  for (UnresolvedKind& kind : summary.unresolved) {
    // Codes are ordered within each kind first; the stable sort keeps tied codes in the record's
    // order.
    std::stable_sort(
        kind.codes.begin(), kind.codes.end(),
        [](const UnresolvedCode& a, const UnresolvedCode& b) { return a.count > b.count; });
  }
  // Kinds are then ordered by their totals. Occurrences is summed again on each comparison, and
  // ties keep the record's order.
  std::stable_sort(summary.unresolved.begin(), summary.unresolved.end(),
                   [](const UnresolvedKind& a, const UnresolvedKind& b) {
                     return Occurrences(a) > Occurrences(b);
                   });
  return summary;
}

}  // namespace seaimport
