#pragma once

#include <QDateTime>
#include <QString>
#include <map>
#include <vector>

#include "workspace/run_record.h"

namespace seaimport {

// What one conversion did, for the operator's next step: built at its end, and also when it stops
// on an error.
struct ConversionSummary {
  QString conversion;  // the command-line name
  QString caption;     // the window's button
  bool dry_run = false;
  QDateTime started;  // UTC
  qint64 duration_ms = 0;
  qint64 records_read = 0;
  std::map<QString, TableWrites> rows_written;  // per target table
  ShipmentCounts shipments;
  // Most frequent first: kinds by their occurrences, codes by their count; ties keep the order
  // they first occurred in.
  std::vector<UnresolvedKind> unresolved;
  QString error;  // why it stopped; empty when it ran to its end

  // Legacy records per second over the whole conversion.
  double MeanRate() const;
};

ConversionSummary SummarizeRun(const RunRecord& record, const QString& conversion,
                               const QString& caption, const QDateTime& started,
                               qint64 duration_ms);

// The number of times the codes of one kind occurred.
qint64 Occurrences(const UnresolvedKind& kind);

}  // namespace seaimport
