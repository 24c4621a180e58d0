#pragma once

#include <QStringList>

namespace seaimport {

// Free texts of the demo shipments.
struct ShipmentWords {
  static const QStringList kGoods;
  static const QStringList kKindsOfPackages;
  static const QStringList kDischargePorts;  // the first is the usual one
  static const QStringList kBillPrefixes;
  static const QStringList kRemarks;
  static const QStringList kShipperNames;
  static const QStringList kShipperKinds;
  static const QStringList kStreets;
};

}  // namespace seaimport
