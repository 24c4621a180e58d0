#pragma once

#include <QString>

#include "db/dataset.h"

namespace seaimport {

// Copies the distinct values of `name_column` of the open `rows` (read from `legacy_table`), in
// their order, into the open, empty `target`: each new name gets the next number as text ("1",
// "2", ...) in `code_column`. A name already copied is skipped and takes no number, so the codes
// have no gaps.
void CopyNumberedNames(Dataset& rows, const QString& legacy_table, const QString& name_column,
                       Dataset& target, const QString& code_column,
                       const QString& target_name_column);

}  // namespace seaimport
