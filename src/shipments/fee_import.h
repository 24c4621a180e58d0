#pragma once

#include <QString>

namespace seaimport {

class Workspace;

// Copies the charges of the current legacy shipment into t_ch_fee under the shipment key, each
// followed by its settlement lines when it has a settled amount. Returns whether the shipment
// had any charge; t_ch_fee is opened only then.
bool ImportFees(Workspace& ws, const QString& key);

}  // namespace seaimport
