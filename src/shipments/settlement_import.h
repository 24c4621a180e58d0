#pragma once

#include <QString>
#include <QVariant>
#include <vector>

#include "shipments/name_book.h"

namespace seaimport {

class Dataset;
class Workspace;

// What the settlement lines of a charge take from the charge as it was written.
struct WrittenCharge {
  QVariant ch_id;  // as the target stored it
  QString customer_name;
  QString currency;  // the legacy code as read
  bool receivable;
};

// Copies the settlement lines of the charge just written (the current carriage row) into
// t_ch_fee_do and books each on the balance of its customer name and day in
// the in-memory t_ch_balance, creating the balance, with a new document number, when there is
// none yet.
void ImportSettlements(Workspace& ws, NameBook& names, const QString& key,
                       const WrittenCharge& charge);

// The settlers of the shipment's settlement lines (`settlers`, following busicard), whom a new
// balance names.
void AddSettlerNameQuestions(Dataset& settlers, std::vector<NameBook::Question>& questions);

// The amount of one settlement line: the four legacy amounts added in this order in extended
// precision and rounded to a double once, as the legacy figures were always totalled.
double SettlementAmount(double rmb_debit, double rmb_credit, double usd_debit, double usd_credit);

}  // namespace seaimport
