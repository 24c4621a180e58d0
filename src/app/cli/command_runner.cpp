#include "app/cli/command_runner.h"

#include <memory>

#include "app/cli/silence_watch.h"
#include "db/connection.h"
#include "db/connection_string.h"
#include "db/schema_scripts.h"
#include "migration/conversion_run.h"
#include "migration/dry_run.h"
#include "migration/summary_report.h"
#include "migration/summary_text.h"
#include "migration/verification.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// The target alone, as server.ini names it: the schema can be created before any legacy data
// is there.
void InitTarget(const QString& config_dir) {
  Connection target(QStringLiteral("target"));
  target.Open(TargetSettingsFromConfig(config_dir));
  CreateTargetSchema(target);
}

// The summary on standard error, saved beside the configuration, and in --report's file.
void Report(const CliRequest& request, Console& console, std::vector<ConversionSummary>& summaries,
            const ConversionSummary& summary) {
  console.Note(SummaryText(summary));
  console.Note(SaveReportLine(summary, request.config_dir));
  summaries.push_back(summary);
  // Written again after each conversion, so that it holds what ran when a later one fails.
  if (request.report) WriteSummariesJson(summaries, *request.report);
}

}  // namespace

int RunCommands(const CliRequest& request, Console& console) {
  const SilenceWatch silence_watch(console, request.silence_notice_seconds);
  std::unique_ptr<Workspace> workspace;
  // Ends before the workspace: its rollback needs the connection.
  std::unique_ptr<DryRun> dry_run;
  const auto connected = [&]() -> Workspace& {
    if (workspace == nullptr) {
      workspace = std::make_unique<Workspace>(console, console);
      workspace->Connect(request.config_dir);
      workspace->existing_shipments = request.existing;
      workspace->cache_lookups = request.cache_lookups;
      workspace->target.SetBatchesRequests(!request.unbatched);
      if (request.dry_run) dry_run = std::make_unique<DryRun>(*workspace);
    }
    return *workspace;
  };
  std::vector<ConversionSummary> summaries;
  const QString default_query = request.query.value_or(Workspace::kDefaultShipmentQuery);
  bool queried = false;
  QString last_query = default_query;  // the shipments that shipments converts and verify checks
  int status = 0;

  for (const CliCommand& command : request.commands) {
    if (command.conversion != nullptr) {
      Workspace& ws = connected();
      // The shipment import takes the legacy shipments of the last query, as the window's button
      // takes those of the last 查 询; without one, the start query (or --query) is run first.
      if (command.conversion->id == ConversionId::kShipments && !queried) {
        ws.QueryShipments(default_query);
        queried = true;
      }
      ConversionOutcome outcome = RunConversion(ws, *command.conversion);
      outcome.summary.dry_run = request.dry_run;
      Report(request, console, summaries, outcome.summary);
      if (outcome.error) std::rethrow_exception(outcome.error);
      console.Completed();
    } else if (command.name == QLatin1String("query")) {
      last_query = command.argument.isEmpty() ? default_query : command.argument;
      connected().QueryShipments(last_query);
      queried = true;
    } else if (command.name == QLatin1String("verify")) {
      Workspace& ws = connected();
      std::vector<Mismatch> mismatches = VerifyShipments(ws, last_query);
      for (Mismatch& mismatch : VerifyMasterData(ws)) mismatches.push_back(std::move(mismatch));
      console.Add(MismatchTable(mismatches));
      if (!mismatches.empty()) status = 1;
    } else if (command.name == QLatin1String("init-demo")) {
      WriteDemo(command.argument, request.demo);
    } else {
      InitTarget(request.config_dir);
    }
  }
  return status;
}

}  // namespace seaimport
