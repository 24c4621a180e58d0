#pragma once

#include <QString>
#include <vector>

#include "shipments/name_book.h"

namespace seaimport {

class Dataset;
class Workspace;

// The name questions of the header of the current busicard row, blank codes left out.
void AddHeaderNameQuestions(Dataset& card, std::vector<NameBook::Question>& questions);

// Fills the row just inserted into t_op_seae from the current busicard row, resolving codes into
// names and drawing the job number, and posts it. The container columns get zeros here; the
// container summary overwrites them for a shipment with container lines.
void MapShipmentHeader(Workspace& ws, NameBook& names, const QString& key);

}  // namespace seaimport
