#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

#include "demo/demo_generator.h"
#include "migration/conversions.h"
#include "workspace/workspace.h"

namespace seaimport {

// A command line that cannot be run as given.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct CliCommand {
  QString name;      // one of the command names, "all" already expanded
  QString argument;  // query: its SQL (empty for the default); init-demo: the directory
  const Conversion* conversion = nullptr;  // the conversion a conversion command runs
};

// What one call of seaimport-cli asks for: the commands in the order given.
struct CliRequest {
  QString config_dir;
  std::vector<CliCommand> commands;
  DemoOptions demo;
  std::optional<QString> query;   // --query: the operator's query for query, shipments, verify
  bool dry_run = false;           // --dry-run: the target keeps nothing of the conversions
  std::optional<QString> report;  // --report: the JSON file of the run's summaries
  ExistingShipments existing = ExistingShipments::kImportAgain;  // --existing skip|again
  bool cache_lookups = false;                                    // --cache-lookups
  bool unbatched = false;                                        // --unbatched
  int silence_notice_seconds = 60;  // --silence-notice: when a silent database is reported
};

// Reads the arguments (the program name first). --help prints the usage and exits; an unknown
// option, an unknown command or a command without its argument throws UsageError.
CliRequest ParseCommandLine(const QStringList& arguments);

}  // namespace seaimport
