#pragma once

#include <QString>

#include "db/connection.h"
#include "migration/conversion_summary.h"

namespace seaimport::bench {

// Told when the timed conversion starts and when it ends, with the target connection it writes
// through.
class ConversionWatch {
 public:
  virtual ~ConversionWatch() = default;
  virtual void Started(Connection& target) = 0;
  virtual void Ended(Connection& target) = 0;
};

struct TimedConversion {
  double seconds = 0;
  int log_lines = 0;
  ConversionSummary summary;
};

// The shipment conversion of every legacy shipment, in a workspace connected through config_dir
// after the master data it resolves against, timed alone through the entry point of the window and
// the command line, summary included.
TimedConversion ConvertShipments(const QString& config_dir, ConversionWatch* watch = nullptr,
                                 bool cache_lookups = false);

}  // namespace seaimport::bench
