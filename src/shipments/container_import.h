#pragma once

#include <QString>

namespace seaimport {

class Workspace;

// Copies the container lines of the current legacy shipment into t_op_ctn under the shipment
// key, translating each legacy code (20GP) through the target's type table by its display form
// (20'GP), and then has the shipment's container summary derived.
void ImportContainers(Workspace& ws, const QString& key);

// The target's display form of a legacy four-character code: size, apostrophe, type.
QString ContainerDisplayForm(const QString& cntr);

}  // namespace seaimport
