#pragma once

#include <QString>
#include <QVariant>

#include "db/cursor.h"

namespace seaimport {

// Assigns one column of the pending target row; the mappings read as a list of assignments.
inline void Put(Cursor& row, const QString& column, const QVariant& value) {
  row.FieldByName(column).SetValue(value);
}

}  // namespace seaimport
