#pragma once

#include <QString>

namespace seaimport {

// A charge is in the local currency when its legacy currency code is empty or exactly "RMB".
inline bool IsRmbCharge(const QString& currency) {
  return currency.isEmpty() || currency == QLatin1String("RMB");
}

// The 币别 written for a charge and for its settlement lines.
inline QString ChargeCurrency(const QString& currency) {
  return IsRmbCharge(currency) ? QStringLiteral("RMB") : currency;
}

}  // namespace seaimport
