#pragma once

#include <exception>

#include "migration/conversion_summary.h"
#include "migration/conversions.h"

namespace seaimport {

class Workspace;

struct ConversionOutcome {
  ConversionSummary summary;
  std::exception_ptr error;  // the error that stopped the conversion, to be passed on
};

// Runs one conversion and summarizes it, whether it ends or stops on an error. The caller shows
// or saves the summary first and then passes the error on.
ConversionOutcome RunConversion(Workspace& ws, const Conversion& conversion);

// The error's text as the operator is shown it.
QString DescribeError(std::exception_ptr error);

}  // namespace seaimport
