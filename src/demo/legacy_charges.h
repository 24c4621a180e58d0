#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include "demo/legacy_codes.h"
#include "demo/table_writer.h"

namespace seaimport {

class Connection;
class DemoRandom;

// What the charges of one shipment take from its header.
struct ChargeShipment {
  QString bsno;
  QDate date;
  QVariant controller_id;  // the receivable charges' usual customer
  QVariant carrier_id;     // the payable charges' usual customer
  QVariant agent_id;
  bool without_charges = false;
};

// Writes the charges of shipments (carriage) and the settlement lines of the settled ones
// (stlitems). A settled charge's STLAMT_L is the sum of its lines, except for the few settled
// charges whose lines legacy data lost; a few unsettled charges have lines all the same.
class ChargeWriter {
 public:
  ChargeWriter(Connection& legacy, DemoRandom& random, const LegacyCodes& codes);

  void Write(const ChargeShipment& shipment);

 private:
  struct Charge;

  void WriteCharge(const ChargeShipment& shipment);
  void PriceCharge(const DemoAccount& account, Charge& charge);
  void WriteSettlements(const Charge& charge, qint64 settled_cents, const QDate& entered);
  QVariant ChargeCustomer(const ChargeShipment& shipment, bool receivable);
  QVariant EmployeeCode(const QStringList& usual);

  DemoRandom& random_;
  const LegacyCodes& codes_;
  TableWriter carriage_;
  TableWriter stlitems_;
  int last_order_ = 0;
};

}  // namespace seaimport
