#pragma once

#include <QString>
#include <vector>

#include "shipments/name_book.h"

namespace seaimport {

class Dataset;
class Workspace;

// The name questions of every charge of the current legacy shipment, blank codes left out.
void AddChargeNameQuestions(Dataset& charges, std::vector<NameBook::Question>& questions);

// Copies the charges of the current legacy shipment into t_ch_fee under the shipment key, each
// followed by its settlement lines when it has a settled amount. Returns whether the shipment
// had any charge; t_ch_fee is opened only then.
bool ImportFees(Workspace& ws, NameBook& names, const QString& key);

}  // namespace seaimport
