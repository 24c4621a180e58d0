#pragma once

#include <QString>
#include <QVariant>

#include "db/cursor.h"

namespace seaimport {

// Assigns one column of the pending target row. Texts go in as read: a legacy null read as text
// is the empty text and is written as the empty text, not as a null, so that a later whole-value
// match on it (a balance of the empty customer name) finds the row again. A null variant copied
// from another row stays null.
inline void Put(Cursor& row, const QString& column, const QVariant& value) {
  if (!value.isNull() && value.typeId() == QMetaType::QString && value.toString().isNull()) {
    row.FieldByName(column).SetValue(QStringLiteral(""));
  } else {
    row.FieldByName(column).SetValue(value);
  }
}

// A charge is in the local currency when its legacy currency code is empty or exactly "RMB".
inline bool IsRmbCharge(const QString& currency) {
  return currency.isEmpty() || currency == QLatin1String("RMB");
}

// The 币别 written for a charge and its settlement lines.
inline QString ChargeCurrency(const QString& currency) {
  return IsRmbCharge(currency) ? QStringLiteral("RMB") : currency;
}

}  // namespace seaimport
