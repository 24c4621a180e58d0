#pragma once

#include <QString>

#include "migration/conversion_summary.h"

namespace seaimport {

// The summary as a short table for a terminal or a message box's details, one line per fact.
QString SummaryText(const ConversionSummary& summary);

}  // namespace seaimport
