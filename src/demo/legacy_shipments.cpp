/*
 * Generates count shipments for the legacy busicard table, each with its container lines in
 * bscntrqty and its charges written through ChargeWriter. Each shipment is built as one row
 * indexed by the Column enum. The route is filled first, then parties, cargo and dates, and
 * finally the showcase overrides; the parties and cargo steps read ports that the route step has
 * already set. Values are drawn from the codes written by the master data step, mixed with unknown
 * ids, ids with trailing blanks, empty text and nulls. The first three indexes always get fixed
 * awkward values.
 */
#include "demo/legacy_shipments.h"

#include <QVariantList>

#include "containers/number_words.h"
#include "demo/demo_random.h"
#include "demo/demo_values.h"
#include "demo/legacy_charges.h"
#include "demo/shipment_words.h"
#include "demo/table_writer.h"

namespace seaimport {
namespace {

// clang-format off
enum Column {
  // The enum order must match kColumns position for position, because the row is indexed by these
  // enumerators while TableWriter gets the column names. kColumnCount sizes each row.
  kBsno, kTradetype, kPeriod, kBsdate, kMblno, kHblno, kGoodsstatus, kStatus, kPosted, kBstype,
  kControllerid, kShipperid, kConsigneeid, kNotifypartyid, kDagentid, kYardid, kCarrierid,
  kFcarrierid, kCustbrokerid, kMotorid, kShipper, kConsignee, kNotifyparty, kVslid, kVoyno, kEtd,
  kPortload, kPortdischarge, kNoobl, kMblfrt, kService, kMarks, kGoodsdescrip, kPkgs, kKindpkgs,
  kGrossweight, kMeasurement, kTotalno, kOpid, kSaleid, kLaneid, kRemarks, kCustbrokertime,
  kMarket, kMarketname, kColumnCount
};
// clang-format on

const QStringList kColumns = {
    "BSNO",         "TRADETYPE",   "PERIOD",         "BSDATE",        "MBLNO",
    "HBLNO",        "GOODSSTATUS", "STATUS",         "POSTED",        "BSTYPE",
    "CONTROLLERID", "SHIPPERID",   "CONSIGNEEID",    "NOTIFYPARTYID", "DAGENTID",
    "YARDID",       "CARRIERID",   "FCARRIERID",     "CUSTBROKERID",  "MOTORID",
    "SHIPPER",      "CONSIGNEE",   "NOTIFYPARTY",    "VSLID",         "VOYNO",
    "ETD",          "PORTLOAD",    "PORTDISCHARGE",  "NOOBL",         "MBLFRT",
    "SERVICE",      "MARKS",       "GOODSDESCRIP",   "PKGS",          "KINDPKGS",
    "GROSSWEIGHT",  "MEASUREMENT", "TOTALNO",        "OPID",          "SALEID",
    "LANEID",       "REMARKS",     "CUSTBROKERTIME", "MARKET",        "MARKETNAME"};

// Container codes with the share of lines (per mille) that carry them: the target knows most of
// them, not 22ZZ and 45GP; 20G, 40HCX and the empty code have the wrong length.
struct ContainerShare {
  const char* code;
  int per_mille;
};

// The shares add up to exactly 1000. A draw from 0 to 999 therefore always lands on one code. For
// example, 460 skips 20GP (left 160), skips 40GP (left 10) and lands on 40HC.
constexpr ContainerShare kContainerShares[] = {
    {"20GP", 300}, {"40GP", 150}, {"40HC", 300}, {"45HC", 50}, {"20RF", 40}, {"40RF", 40},
    {"20OT", 20},  {"40OT", 15},  {"20FR", 15},  {"40FR", 10}, {"20TK", 10}, {"53HC", 5},
    {"20HC", 10},  {"22ZZ", 8},   {"45GP", 7},   {"20G", 10},  {"40HCX", 5}, {"", 5},
};

// Adds a random offset bounded by the month's length to the first day, so the result stays within
// that month; February 2008 has 29 days.
QDate DayIn(int year, int month, DemoRandom& random) {
  const QDate first(year, month, 1);
  return first.addDays(random.Below(first.daysInMonth()));
}

QString Padded(int value, int width) {
  return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Writes one shipment per call and holds open writers for the shipment table, the container lines
// and the charges. The shared random source and codes are held by reference and must outlive the
// writer.
class ShipmentWriter {
 public:
  // The charge writer gets the same random source, so its draws interleave with the shipment draws
  // in call order.
  ShipmentWriter(Connection& legacy, DemoRandom& random, const LegacyCodes& codes)
      : random_(random),
        codes_(codes),
        busicard_(legacy, QStringLiteral("busicard"), kColumns),
        bscntrqty_(legacy, QStringLiteral("bscntrqty"),
                   {QStringLiteral("BSNO"), QStringLiteral("CNTR"), QStringLiteral("CNTRQTY")}),
        charges_(legacy, random, codes) {}

  void Write(int index);

 private:
  QDate ShipmentDate(bool showcase);
  void FillRoute(QVariantList& row);
  void FillParties(QVariantList& row);
  void FillCargo(QVariantList& row);
  void FillDates(const QDate& date, QVariantList& row);
  void ApplyShowcase(int index, QVariantList& row);
  void WriteContainers(int index, const QString& bsno);
  QVariant Party(const QStringList& ids);
  QVariant Date(const QDate& date, bool with_time);

  DemoRandom& random_;
  const LegacyCodes& codes_;
  TableWriter busicard_;
  TableWriter bscntrqty_;
  ChargeWriter charges_;
};

// The first three shipments are January imports that always carry the awkward values: a shipper
// id and other codes that resolve nowhere, an empty shipper, an id with trailing blanks, dates
// on and before the 2002 cut-off, lower-case codes, nulls, no containers and no charges.
constexpr int kShowcaseShipments = 3;

// Builds the row in a fixed order of draws. Moving any step changes every later random value and
// so every later shipment.
void ShipmentWriter::Write(int index) {
  const bool showcase = index < kShowcaseShipments;
  QVariantList row(kColumnCount);
  // Because of short-circuit evaluation, showcase rows skip the Percent draw and are always IMP.
  // For non-showcase rows the draw decides between EXP and IMP.
  const QString tradetype =
      !showcase && random_.Percent(5) ? QStringLiteral("EXP") : QStringLiteral("IMP");
  // The number is the trade type plus the 1-based index padded to six digits, so index 0 becomes
  // IMP000001. Numbers stay unique across trade types because each index is used once.
  const QString bsno = tradetype + Padded(index + 1, 6);
  // Index 0 is fixed to 2008-01-01, and its BSDATE is written without a time because with_time is
  // index != 0.
  const QDate date = index == 0 ? QDate(2008, 1, 1) : ShipmentDate(showcase);
  row[kBsno] = bsno;
  row[kTradetype] = tradetype;
  // Period is year and two-digit month, e.g. 2007-12-05 gives 200712.
  row[kPeriod] = QString::number(date.year()) + Padded(date.month(), 2);
  row[kBsdate] = Date(date, index != 0);
  row[kMblno] = random_.Percent(95)
                    ? random_.Pick(ShipmentWords::kBillPrefixes) +
                          Padded(random_.Below(100000), 5) + Padded(random_.Below(100000), 5)
                    : kEmptyText;
  row[kHblno] =
      random_.Percent(70) ? QStringLiteral("SHA") + Padded(random_.Below(10000000), 7) : kEmptyText;
  row[kGoodsstatus] = random_.Percent(3) ? QVariant() : QVariant(random_.Between(0, 5));
  row[kStatus] = random_.Percent(3) ? QVariant() : QVariant(random_.Between(0, 2));
  row[kPosted] =
      random_.Choice(100, {{10, QStringLiteral("V")}, {11, QStringLiteral("v")}, {50, kEmptyText}});
  row[kBstype] = random_.Choice(100, {{50, QStringLiteral("GENERAL")},
                                      {65, QStringLiteral("MASTER")},
                                      {83, QStringLiteral("LCL")},
                                      {86, QStringLiteral("general")},
                                      {90, QStringLiteral("FCL")},
                                      {95, kEmptyText}});
  FillRoute(row);
  FillParties(row);
  FillCargo(row);
  FillDates(date, row);
  row[kOpid] = random_.Choice(100, {{88, random_.Pick(codes_.operator_codes)},
                                    {92, random_.Pick(codes_.employee_codes)},
                                    {95, kUnknownEmployeeCode},
                                    {98, kEmptyText}});
  row[kSaleid] = random_.Choice(
      100, {{85, random_.Pick(codes_.sales_names)}, {90, kUnknownSalesName}, {98, kEmptyText}});
  row[kRemarks] = random_.Percent(15) ? random_.Pick(ShipmentWords::kRemarks) : kEmptyText;
  // A draw of 90 or more leaves both market cells as the list's default null QVariant. A draw of
  // 75 to 89 picks a detail but writes empty text. Only a draw below 75 writes the detail's source
  // and name.
  const int market = random_.Below(100);
  if (market < 90) {
    const DemoMarketDetail& detail =
        codes_.market_details[random_.Below(codes_.market_details.size())];
    row[kMarket] = market < 75 ? detail.market : kEmptyText;
    row[kMarketname] = market < 75 ? detail.name : kEmptyText;
  }
  // Showcase overrides run after all random filling, so they replace drawn values while the draw
  // sequence stays the same.
  if (showcase) ApplyShowcase(index, row);
  busicard_.Write(row);

  WriteContainers(index, bsno);
  // Charges receive the party and carrier values after any showcase override, so they see the same
  // ids as the written row.
  charges_.Write({bsno, date, row[kControllerid], row[kCarrierid], row[kDagentid], index == 1});
}

// Showcase rows use a fixed 50, which always falls in January 2008. Other rows fall in December
// 2007 for draws 0 to 9, January 2008 for 10 to 79, February for 80 to 91 and March for 92 to 99.
QDate ShipmentWriter::ShipmentDate(bool showcase) {
  const int month = showcase ? 50 : random_.Below(100);
  if (month < 10) return DayIn(2007, 12, random_);
  if (month < 80) return DayIn(2008, 1, random_);
  if (month < 92) return DayIn(2008, 2, random_);
  return DayIn(2008, 3, random_);
}

void ShipmentWriter::FillParties(QVariantList& row) {
  // One consignee index serves both the id and the consignee text, so consignee_texts must line up
  // with consignee_ids and be at least as long.
  const int consignee = random_.Below(codes_.consignee_ids.size());
  row[kControllerid] = Party(random_.Percent(70) ? codes_.consignee_ids : codes_.agent_ids);
  row[kShipperid] = Party(codes_.customer_ids);
  row[kConsigneeid] = Party({codes_.consignee_ids[consignee]});
  // Copying the consignee cell repeats its exact variant, blanks or unknown id included.
  row[kNotifypartyid] = random_.Percent(50) ? row[kConsigneeid] : Party(codes_.consignee_ids);
  row[kDagentid] = Party(codes_.agent_ids);
  row[kYardid] = Party(codes_.yard_ids);
  row[kCarrierid] = Party(codes_.carrier_ids);
  row[kFcarrierid] = random_.Percent(50) ? Party(codes_.agent_ids) : QVariant(kEmptyText);
  row[kCustbrokerid] = Party(codes_.broker_ids);
  row[kMotorid] = Party(codes_.motor_ids);

  // Reads the loading port set by FillRoute, so FillRoute must run first or the shipper address
  // would end with an empty port.
  const QString loading = row[kPortload].toString();
  row[kShipper] = random_.Pick(ShipmentWords::kShipperNames) + ' ' +
                  random_.Pick(ShipmentWords::kShipperKinds) + QStringLiteral("\r\n") +
                  QString::number(random_.Between(1, 999)) + ' ' +
                  random_.Pick(ShipmentWords::kStreets) + QStringLiteral(", ") + loading;
  // TO ORDER replaces the consignee text only; the consignee id cell keeps its drawn value.
  row[kConsignee] =
      random_.Percent(95) ? codes_.consignee_texts[consignee] : QStringLiteral("TO ORDER");
  row[kNotifyparty] = random_.Choice(100, {{60, QStringLiteral("SAME AS CONSIGNEE")},
                                           {90, codes_.consignee_texts[consignee]},
                                           {97, kEmptyText}});
}

void ShipmentWriter::FillRoute(QVariantList& row) {
  // Lanes are only those with ports, so Pick on lane.ports always has entries to choose from.
  const DemoLane& lane = codes_.lanes[random_.Below(codes_.lanes.size())];
  row[kLaneid] = random_.Choice(100, {{92, lane.name}, {97, kEmptyText}});
  row[kPortload] = random_.Pick(lane.ports);
  // The first discharge port is forced when Percent(60) holds and can also come from the uniform
  // Pick.
  row[kPortdischarge] = random_.Percent(60) ? ShipmentWords::kDischargePorts.front()
                                            : random_.Pick(ShipmentWords::kDischargePorts);
  row[kVslid] = random_.Choice(
      100, {{88, random_.Pick(codes_.vessel_ids)}, {93, kUnknownVesselId}, {98, kEmptyText}});
  static const QStringList kDirections = {QStringLiteral("E"), QStringLiteral("W"),
                                          QStringLiteral("S"), QStringLiteral("N")};
  row[kVoyno] = random_.Percent(95) ? Padded(random_.Between(1, 999), 3) + random_.Pick(kDirections)
                                    : kEmptyText;
  row[kNoobl] = random_.Choice(100, {{50, QStringLiteral("THREE")},
                                     {70, QStringLiteral("3")},
                                     {80, QStringLiteral("ONE")},
                                     {100, kEmptyText}});
  row[kMblfrt] = random_.Choice(100, {{45, QStringLiteral("PP")},
                                      {90, QStringLiteral("CC")},
                                      {95, kEmptyText},
                                      {97, QStringLiteral("pp")}});
  row[kService] = random_.Choice(100, {{70, QStringLiteral("CY-CY")},
                                       {85, QStringLiteral("CFS-CFS")},
                                       {95, QStringLiteral("CY-DOOR")},
                                       {100, kEmptyText}});
}

void ShipmentWriter::FillCargo(QVariantList& row) {
  // The package count is drawn even when it ends up unknown, so the draw sequence stays the same
  // either way.
  const int packages = random_.Between(1, 2000);
  const QString& kind = random_.Pick(ShipmentWords::kKindsOfPackages);
  const bool packages_known = !random_.Percent(5);
  row[kPkgs] = packages_known ? QVariant(packages) : QVariant();
  row[kKindpkgs] = kind;
  // When the count is unknown, TOTALNO is empty text while PKGS is null, two different missing
  // forms.
  row[kTotalno] = packages_known ? QStringLiteral("SAY ") + AmountInWords(packages) + kind +
                                       QStringLiteral(" ONLY")
                                 : kEmptyText;
  // Hundredths and thousandths give gross weight 0.5 to 28000.0 and measurement 0.5 to 76.0.
  row[kGrossweight] =
      random_.Percent(4) ? QVariant() : QVariant(random_.Between(50, 2800000) / 100.0);
  row[kMeasurement] =
      random_.Percent(6) ? QVariant() : QVariant(random_.Between(500, 76000) / 1000.0);
  QString goods = random_.Pick(ShipmentWords::kGoods);
  if (random_.Percent(30)) {
    goods += QStringLiteral("\r\nHS CODE: ") + QString::number(random_.Between(1000, 9999)) + '.' +
             Padded(random_.Below(100), 2);
  }
  row[kGoodsdescrip] = goods;
  if (random_.Percent(40)) {
    row[kMarks] = QStringLiteral("N/M");
  } else {
    QString letters;
    // Builds three random capital letters; the discharge port line relies on FillRoute having run.
    for (int i = 0; i < 3; ++i) letters += QChar(u'A' + random_.Below(26));
    row[kMarks] = letters + QStringLiteral("\r\n") + row[kPortdischarge].toString() +
                  QStringLiteral("\r\nC/NO.1-") +
                  (packages_known ? QString::number(packages) : QStringLiteral("UP"));
  }
}

void ShipmentWriter::FillDates(const QDate& date, QVariantList& row) {
  // ETD is 2 to 30 days before the shipment date for draws under 800, null for 800 to 899, a day
  // in 1998 to 2001 for 900 to 979, and exactly 2002-01-01 above that.
  const int etd = random_.Below(1000);
  if (etd < 800) {
    row[kEtd] = Date(date.addDays(-random_.Between(2, 30)), random_.Percent(30));
  } else if (etd < 900) {
    row[kEtd] = QVariant();
  } else if (etd < 980) {
    row[kEtd] = Date(DayIn(random_.Between(1998, 2001), random_.Between(1, 12), random_), false);
  } else {
    row[kEtd] = Date(QDate(2002, 1, 1), false);
  }
  // Customs time is 0 to 10 days after the shipment date for draws under 60, null for 60 to 84, a
  // day in 2001 for 85 to 94, and the shipment date without a time for 95 and above.
  const int declared = random_.Below(100);
  if (declared < 60) {
    row[kCustbrokertime] = Date(date.addDays(random_.Between(0, 10)), random_.Percent(50));
  } else if (declared < 85) {
    row[kCustbrokertime] = QVariant();
  } else if (declared < 95) {
    row[kCustbrokertime] = Date(DayIn(2001, random_.Between(1, 12), random_), false);
  } else {
    row[kCustbrokertime] = Date(date, false);
  }
}

void ShipmentWriter::ApplyShowcase(int index, QVariantList& row) {
  switch (index) {
    case 0:
      row[kShipperid] = kUnknownCustomerId;
      row[kEtd] = Date(QDate(2002, 1, 1), false);
      row[kMblfrt] = QStringLiteral("pp");
      row[kGoodsstatus] = 5;
      break;
    case 1:
      row[kShipperid] = kEmptyText;
      row[kVslid] = kUnknownVesselId;
      row[kOpid] = kUnknownEmployeeCode;
      row[kSaleid] = kUnknownSalesName;
      row[kBstype] = QStringLiteral("general");
      row[kPosted] = QStringLiteral("v");
      break;
    case 2:
      // Two trailing blanks on a real consignee id. front() requires at least one consignee.
      row[kConsigneeid] = codes_.consignee_ids.front() + QStringLiteral("  ");
      row[kEtd] = QVariant();
      row[kCustbrokertime] = Date(QDate(1999, 6, 30), false);
      row[kGoodsstatus] = QVariant();
      row[kPkgs] = QVariant();
      row[kGrossweight] = QVariant();
      row[kMeasurement] = QVariant();
      break;
  }
}

// Index 0 gets a fixed list with a repeated 20GP, codes of wrong length and codes the target
// lacks. Index 1 gets no lines. Other shipments get none when Percent(10) holds, and 1 to 6 drawn
// lines otherwise.
void ShipmentWriter::WriteContainers(int index, const QString& bsno) {
  QStringList codes;
  if (index == 0) {
    codes = {QStringLiteral("20GP"), QStringLiteral("40HC"),  QStringLiteral("22ZZ"),
             QStringLiteral("20G"),  QStringLiteral("40HCX"), QStringLiteral("53HC"),
             QStringLiteral("20GP")};
  } else if (index > 1 && !random_.Percent(10)) {
    const int lines = random_.Between(1, 6);
    for (int line = 0; line < lines; ++line) {
      // Walks the shares, subtracting each one until the draw falls inside a share.
      int draw = random_.Below(1000);
      for (const ContainerShare& share : kContainerShares) {
        if (draw < share.per_mille) {
          codes << QString::fromLatin1(share.code);
          break;
        }
        draw -= share.per_mille;
      }
    }
  }
  for (const QString& code : codes) {
    // The quantity is null, or otherwise 1 to 2 or 1 to 5 depending on a further Percent(60) draw.
    const QVariant quantity =
        random_.Percent(4) ? QVariant() : QVariant(random_.Between(1, random_.Percent(60) ? 2 : 5));
    bscntrqty_.Write({bsno, code, quantity});
  }
}

// Picks one id and then, on a draw out of 1000, returns it as is, with two trailing blanks, as the
// unknown customer id or as empty text.
QVariant ShipmentWriter::Party(const QStringList& ids) {
  const QString& id = random_.Pick(ids);
  return random_.Choice(
      1000,
      {{850, id}, {880, id + QStringLiteral("  ")}, {920, kUnknownCustomerId}, {970, kEmptyText}});
}

// With a time, the seconds fall between 08:00 and 19:00; without one, midnight is passed.
QVariant ShipmentWriter::Date(const QDate& date, bool with_time) {
  return LegacyDateTime(date, with_time ? random_.Between(8 * 3600, 19 * 3600) : 0);
}

}  // namespace

void WriteLegacyShipments(Connection& legacy, DemoRandom& random, const LegacyCodes& codes,
                          int count) {
  ShipmentWriter writer(legacy, random, codes);
  // Indexes start at 0, so the showcase rows come first whenever count is at least 3.
  for (int index = 0; index < count; ++index) writer.Write(index);
}

}  // namespace seaimport
