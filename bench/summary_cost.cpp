/*
 * Rebuilds a run record from a finished summary by replaying its events one at a time. It times
 * that replay separately from summarizing the record, rendering the text and saving the report.
 */
#include "summary_cost.h"

#include <QElapsedTimer>
#include <algorithm>

#include "migration/summary_report.h"
#include "migration/summary_text.h"
#include "workspace/run_record.h"

namespace seaimport::bench {

SummaryCost MeasureSummaryCost(const ConversionSummary& summary, const QString& dir) {
  SummaryCost cost;
  QElapsedTimer timer;
  timer.start();
  RunRecord record;
  record.Start();
  record.RecordsRead(summary.records_read);
  // Clamped to at least one shipment, so a summary with nothing converted still replays its rows
  // in one transaction. This also keeps the divisions below from dividing by zero.
  const qint64 shipments = std::max<qint64>(1, summary.shipments.converted);
  for (qint64 i = 0; i < shipments; ++i) {
    record.SetCurrentRecord(QString::number(i));
    record.BeginTransaction();
    // Each shipment's share of the rows, table by table.
    for (const auto& [table, writes] : summary.rows_written) {
      // Rows are split evenly, with the remainder going to the first shipments: 10 inserts over 4
      // shipments give 3, 3, 2, 2.
      const qint64 inserted = writes.inserted / shipments + (i < writes.inserted % shipments);
      const qint64 updated = writes.updated / shipments + (i < writes.updated % shipments);
      for (qint64 n = 0; n < inserted; ++n) record.RowsInserted(table, 1);
      for (qint64 n = 0; n < updated; ++n) record.RowUpdated(table);
    }
    record.CommitTransaction();
    ++record.shipments().converted;
  }
  for (const UnresolvedKind& kind : summary.unresolved) {
    for (const UnresolvedCode& code : kind.codes) {
      for (qint64 n = 0; n < code.count; ++n) record.Unresolved(kind.kind, kind.label, code.code);
    }
  }
  cost.record_seconds = timer.nsecsElapsed() / 1e9;

  timer.restart();
  const ConversionSummary replayed = SummarizeRun(record, summary.conversion, summary.caption,
                                                  summary.started, summary.duration_ms);
  // The text is built only so that its cost falls inside the report timing.
  [[maybe_unused]] const QString text = SummaryText(replayed);
  SaveReport(replayed, dir);
  cost.report_seconds = timer.nsecsElapsed() / 1e9;
  return cost;
}

}  // namespace seaimport::bench
