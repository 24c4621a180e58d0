#include "app/cli/command_runner.h"

#include <memory>

#include "db/connection.h"
#include "db/connection_string.h"
#include "db/schema_scripts.h"
#include "masterdata/business_source_import.h"
#include "masterdata/customer_import.h"
#include "masterdata/fee_name_import.h"
#include "masterdata/route_import.h"
#include "masterdata/staff_import.h"
#include "shipments/shipment_import.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

using Conversion = void (*)(Workspace&);

Conversion ConversionNamed(const QString& name) {
  static const QHash<QString, Conversion> kConversions = {
      {QStringLiteral("staff"), &ImportStaff},
      {QStringLiteral("customers"), &ImportCustomers},
      {QStringLiteral("routes"), &ImportRoutes},
      {QStringLiteral("fees"), &ImportFeeNames},
      {QStringLiteral("sources"), &ImportBusinessSources}};
  return kConversions.value(name);
}

QString SkippedLine(const ShipmentRun& run) {
  return QStringLiteral("%1 of %2 shipments were already in the target and were skipped")
      .arg(run.skipped)
      .arg(run.skipped + run.converted);
}

// The target alone, as server.ini names it: the schema can be created before any legacy data
// is there.
void InitTarget(const QString& config_dir) {
  Connection target(QStringLiteral("target"));
  target.Open(TargetSettingsFromConfig(config_dir));
  CreateTargetSchema(target);
}

}  // namespace

void RunCommands(const CliRequest& request, Console& console) {
  std::unique_ptr<Workspace> workspace;
  const auto connected = [&]() -> Workspace& {
    if (workspace == nullptr) {
      workspace = std::make_unique<Workspace>(console, console);
      workspace->Connect(request.config_dir);
    }
    return *workspace;
  };
  const QString default_query = request.query.value_or(Workspace::kDefaultShipmentQuery);
  bool queried = false;

  for (const CliCommand& command : request.commands) {
    if (command.name == QLatin1String("query")) {
      connected().QueryShipments(command.argument.isEmpty() ? default_query : command.argument);
      queried = true;
    } else if (command.name == QLatin1String("init-demo")) {
      WriteDemo(command.argument, request.demo);
    } else if (command.name == QLatin1String("init-target")) {
      InitTarget(request.config_dir);
    } else {
      Workspace& ws = connected();
      // The shipment import takes the legacy shipments of the last query, as the window's button
      // takes those of the last 查 询; without one, the start query (or --query) is run first.
      if (command.name == QLatin1String("shipments") && !queried) {
        ws.QueryShipments(default_query);
        queried = true;
      }
      if (command.name == QLatin1String("shipments")) {
        const ShipmentRun run = ImportShipments(ws, request.existing);
        if (request.existing_given) console.Summary(SkippedLine(run));
      } else {
        ConversionNamed(command.name)(ws);
      }
      console.Completed();
    }
  }
}

}  // namespace seaimport
