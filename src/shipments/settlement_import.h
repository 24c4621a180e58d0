#pragma once

#include <QString>

namespace seaimport {

class Workspace;

// Copies the settlement lines of the charge just posted (the current t_ch_fee row, the current
// carriage row) into t_ch_fee_do and books each on the balance of its customer name and day in
// the in-memory t_ch_balance, creating the balance, with a new document number, when there is
// none yet.
void ImportSettlements(Workspace& ws, const QString& key, const QString& customer_name);

// The amount of one settlement line: the four legacy amounts added in this order in extended
// precision and rounded to a double once, as the legacy figures were always totalled.
double SettlementAmount(double rmb_debit, double rmb_credit, double usd_debit, double usd_credit);

}  // namespace seaimport
