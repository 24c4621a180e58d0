/*
 * Times the shipment conversion alone. Master data import and the shipment query run first,
 * untimed, in a workspace whose log only counts lines and whose progress is ignored. The optional
 * watch brackets the timed span with the target connection.
 */
#include "shipment_conversion.h"

#include <QElapsedTimer>

#include "masterdata/customer_import.h"
#include "masterdata/fee_name_import.h"
#include "masterdata/staff_import.h"
#include "migration/conversion_run.h"
#include "workspace/workspace.h"

namespace seaimport::bench {
namespace {

class CountingLog : public OperatorLog {
 public:
  void Add(const QString&) override { ++lines; }
  int lines = 0;
};

class NoProgress : public Progress {
 public:
  void SetMaximum(int) override {}
  void SetPosition(int) override {}
  void Step() override {}
};

}  // namespace

TimedConversion ConvertShipments(const QString& config_dir, ConversionWatch* watch,
                                 bool cache_lookups) {
  CountingLog log;
  NoProgress progress;
  Workspace ws(log, progress);
  ws.Connect(config_dir);
  ws.cache_lookups = cache_lookups;
  ImportStaff(ws);
  ImportCustomers(ws);
  ImportFeeNames(ws);
  ws.QueryShipments(QStringLiteral("select * from busicard"));
  // Started comes before the timer starts and Ended after it stops, so the watch's own work stays
  // out of the measured seconds.
  if (watch != nullptr) watch->Started(ws.target);
  QElapsedTimer timer;
  timer.start();
  ConversionOutcome outcome = RunConversion(ws, ConversionOf(ConversionId::kShipments));
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (watch != nullptr) watch->Ended(ws.target);
  // The error is rethrown only after Ended, so a failed conversion still reaches the watch's Ended
  // call.
  if (outcome.error) std::rethrow_exception(outcome.error);
  return {seconds, log.lines, std::move(outcome.summary)};
}

}  // namespace seaimport::bench
