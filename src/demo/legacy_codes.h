#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace seaimport {

// Codes that the demo's shipments use on purpose because no legacy master row holds them, so
// that the conversions meet codes that resolve nowhere.
inline const QString kUnknownCustomerId = QStringLiteral("C9999");
inline const QString kUnknownEmployeeCode = QStringLiteral("E999");
inline const QString kUnknownSalesName = QStringLiteral("欧阳明");
inline const QString kUnknownVesselId = QStringLiteral("V999");
inline const QString kUnknownAccountId = QStringLiteral("F999");

struct DemoAccount {
  QString id;
  QString currency;  // the account's usual currency: "RMB" or "USD"
};

struct DemoLane {
  QString name;
  QStringList ports;  // ports of loading served by the lane
};

struct DemoMarketDetail {
  QString market;
  QString name;
};

// The legacy master codes, by the part they play, that the shipments, charges and settlements of
// the demo refer to. Filled while the master tables are written.
struct LegacyCodes {
  QStringList customer_ids;     // every customer id, once
  QStringList consignee_ids;    // traders: consignees, notify parties and clients
  QStringList consignee_texts;  // name and address block of each consignee, same order
  QStringList agent_ids;
  QStringList carrier_ids;
  QStringList broker_ids;
  QStringList yard_ids;
  QStringList motor_ids;
  QStringList operator_codes;  // staff of the import department
  QStringList finance_codes;   // staff who settle charges
  QStringList employee_codes;  // every staff code
  QStringList sales_names;     // staff names that appear as salesperson
  QStringList vessel_ids;
  QList<DemoAccount> accounts;
  QList<DemoLane> lanes;
  QList<DemoMarketDetail> market_details;
};

}  // namespace seaimport
