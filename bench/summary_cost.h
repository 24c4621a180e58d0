#pragma once

#include <QString>

#include "migration/conversion_summary.h"

namespace seaimport::bench {

struct SummaryCost {
  double record_seconds = 0;  // what collecting the summary's facts costs during a run
  double report_seconds = 0;  // building the summary, its text and its saved report
};

// Replays every event a conversion with `summary` reported (a write notice per row, a transaction
// per shipment, every unresolved occurrence) on a fresh record, then summarizes and saves the
// report into `dir`. Timed alone, the bookkeeping is not lost in the noise of the database.
SummaryCost MeasureSummaryCost(const ConversionSummary& summary, const QString& dir);

}  // namespace seaimport::bench
