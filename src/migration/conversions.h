#pragma once

#include <QString>
#include <span>

namespace seaimport {

class Workspace;

enum class ConversionId { kStaff, kCustomers, kRoutes, kFeeNames, kBusinessSources, kShipments };

// One conversion as every front end knows it: the command-line name, the window's button caption,
// a line of help, and the function that does it.
struct Conversion {
  ConversionId id;
  QString name;
  QString caption;
  QString description;
  void (*run)(Workspace&);
};

// Every conversion, in the order of the window's buttons (the order `all` runs them in).
std::span<const Conversion> AllConversions();
const Conversion& ConversionOf(ConversionId id);
// Null when no conversion has that command-line name.
const Conversion* FindConversion(const QString& name);

}  // namespace seaimport
