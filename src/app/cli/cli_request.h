#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

#include "demo/demo_generator.h"
#include "shipments/shipments_in_target.h"

namespace seaimport {

// A command line that cannot be run as given.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct CliCommand {
  QString name;      // one of the command names, "all" already expanded
  QString argument;  // query: its SQL (empty for the default); init-demo: the directory
};

// What one call of seaimport-cli asks for: the commands in the order given.
struct CliRequest {
  QString config_dir;
  std::vector<CliCommand> commands;
  DemoOptions demo;
  std::optional<QString> query;  // --query: the operator's query for query and shipments
  ExistingShipments existing = ExistingShipments::kImportAgain;  // --existing skip|again
  bool existing_given = false;
};

// Reads the arguments (the program name first). --help prints the usage and exits; an unknown
// option, an unknown command or a command without its argument throws UsageError.
CliRequest ParseCommandLine(const QStringList& arguments);

}  // namespace seaimport
