/*
 * Renders a summary as plain text lines. A status line comes first, then the time and rate. Next
 * come the shipment counts, for the shipments conversion only, and a table of rows written per
 * target table. Last are the unresolved codes by kind, with at most kCodesShown codes per kind and
 * a count of the rest.
 */
#include "migration/summary_text.h"

#include <QStringList>

#include "migration/text_columns.h"

namespace seaimport {
namespace {

// Few enough to read in a message box; the report file lists them all.
constexpr size_t kCodesShown = 10;

QString KindName(const UnresolvedKind& kind) {
  // The kind alone when it has no label; otherwise the kind and label separated by a blank.
  return kind.label.isEmpty() ? kind.kind : kind.kind + QLatin1Char(' ') + kind.label;
}

}  // namespace

QString SummaryText(const ConversionSummary& summary) {
  QStringList lines;
  lines << QStringLiteral("%1 (%2)%3: %4")
               .arg(summary.conversion, summary.caption,
                    summary.dry_run ? QStringLiteral(", dry run") : QString(),
                    summary.error.isEmpty() ? QStringLiteral("finished")
                                            : QStringLiteral("stopped on an error"));
  // A run too short to time has no rate worth showing.
  lines << QStringLiteral("  %1 records read in %2 s%3")
               .arg(summary.records_read)
               .arg(summary.duration_ms / 1000.0, 0, 'f', 1)
               .arg(summary.duration_ms > 0
                        ? QStringLiteral(", %1 records/s").arg(summary.MeanRate(), 0, 'f', 1)
                        : QString());
  if (summary.conversion == QLatin1String("shipments")) {
    lines << QStringLiteral("  shipments: %1 converted, %2 skipped, %3 failed")
                 .arg(summary.shipments.converted)
                 .arg(summary.shipments.skipped)
                 .arg(summary.shipments.failed);
  }
  // The header is sized like the rows below: the name is left-aligned in 24 characters and the
  // counts right-aligned in 9. arg pads by characters, not display columns, so a table name with
  // wide characters takes more room on screen.
  lines << QStringLiteral("  %1 %2 %3")
               .arg(QStringLiteral("rows written"), -24)
               .arg(QStringLiteral("inserted"), 9)
               .arg(QStringLiteral("updated"), 9);
  for (const auto& [table, writes] : summary.rows_written) {
    lines << QStringLiteral("  %1 %2 %3")
                 .arg(table, -24)
                 .arg(writes.inserted, 9)
                 .arg(writes.updated, 9);
  }
  if (summary.unresolved.empty()) {
    lines << QStringLiteral("  no unresolved codes");
  } else {
    lines << QStringLiteral("  unresolved codes, most frequent first (code: times, first records)");
  }
  for (const UnresolvedKind& kind : summary.unresolved) {
    // The distinct count is the number of codes; Occurrences sums their counts. E.g. codes counted
    // 3 and 2 show "2 distinct, 5 times".
    lines << QStringLiteral("  %1: %2 distinct, %3 times")
                 .arg(KindName(kind))
                 .arg(kind.codes.size())
                 .arg(Occurrences(kind));
    // The codes are sorted most frequent first, so the ones shown are the most frequent; e.g. 13
    // codes show 10, then a line saying 3 more.
    for (size_t i = 0; i < kind.codes.size() && i < kCodesShown; ++i) {
      const UnresolvedCode& code = kind.codes[i];
      lines << QStringLiteral("    %1: %2, %3")
                   .arg(QuotedCode(code.code))
                   .arg(code.count)
                   .arg(code.first_records.join(QStringLiteral(" ")));
    }
    if (kind.codes.size() > kCodesShown) {
      lines << QStringLiteral("    ... %1 more in the report").arg(kind.codes.size() - kCodesShown);
    }
  }
  // The error line is added only when the run stopped on one.
  if (!summary.error.isEmpty()) lines << QStringLiteral("  error: ") + summary.error;
  return lines.join(QLatin1Char('\n'));
}

}  // namespace seaimport
