/*
 * Generates the carriage and stlitems rows of a shipment from one DemoRandom, so the order of
 * draws fixes every value. WriteCharge builds a Charge and lets PriceCharge fill in its money. It
 * then writes the carriage row and hands the charge and its settled cents to WriteSettlements.
 * ChargeCustomer and EmployeeCode mix in codes that resolve, unknown codes, empty text and null in
 * fixed shares.
 */
#include "demo/legacy_charges.h"

#include <cmath>

#include "demo/demo_random.h"
#include "demo/demo_values.h"

namespace seaimport {
namespace {

const QStringList kComments = {QStringLiteral("月结"), QStringLiteral("客户已付"),
                               QStringLiteral("代垫费用"), QStringLiteral("按协议价"),
                               QStringLiteral("含税")};
const QStringList kContainerUnits = {QStringLiteral("20GP"), QStringLiteral("40GP"),
                                     QStringLiteral("40HC"), QStringLiteral("CNTR")};

// The four amount columns of a settlement line.
enum AmountColumn { kRmbDebit, kRmbCredit, kUsdDebit, kUsdCredit };

}  // namespace

struct ChargeWriter::Charge {
  QString ordno;
  QVariant drcr;
  QVariant currency;
  QVariant rate;
  QVariant unit;
  QVariant price;
  QVariant quantity;
  qint64 amount_cents = 0;
};

ChargeWriter::ChargeWriter(Connection& legacy, DemoRandom& random, const LegacyCodes& codes)
    : random_(random),
      codes_(codes),
      carriage_(legacy, QStringLiteral("carriage"),
                {QStringLiteral("ORDNO"), QStringLiteral("BSNO"), QStringLiteral("DRCR"),
                 QStringLiteral("STATUS"), QStringLiteral("ACCID"), QStringLiteral("OBJID"),
                 QStringLiteral("RTUNIT"), QStringLiteral("RTPRICE"), QStringLiteral("RT"),
                 QStringLiteral("ACCAMT_L"), QStringLiteral("FCURRID"), QStringLiteral("USDEXRATE"),
                 QStringLiteral("COMMENT"), QStringLiteral("STLAMT_L"), QStringLiteral("INPUTBY"),
                 QStringLiteral("INPUTDATE")}),
      stlitems_(
          legacy, QStringLiteral("stlitems"),
          {QStringLiteral("ORDNO"), QStringLiteral("STLRMBDEBIT"), QStringLiteral("STLRMBCREDIT"),
           QStringLiteral("STLUSDDEBIT"), QStringLiteral("STLUSDCREDIT"), QStringLiteral("STLDATE"),
           QStringLiteral("STLMODE"), QStringLiteral("OPNAME")}) {}

void ChargeWriter::Write(const ChargeShipment& shipment) {
  // Shipments marked without charges get none, 8 in 100 of the others get none by chance, and the
  // rest get 1 to 12 charges.
  if (shipment.without_charges || random_.Percent(8)) return;
  const int count = random_.Between(1, 12);
  for (int i = 0; i < count; ++i) WriteCharge(shipment);
}

void ChargeWriter::WriteCharge(const ChargeShipment& shipment) {
  Charge charge;
  // Order numbers run OR00000001, OR00000002, ... across every shipment this writer handles.
  charge.ordno = QStringLiteral("OR%1").arg(++last_order_, 8, 10, QLatin1Char('0'));

  // Out of 1000: 520 D, 440 C, 15 empty, 10 lower-case d and 15 null; only the upper-case D counts
  // as receivable below.
  charge.drcr = random_.Choice(1000, {{520, QStringLiteral("D")},
                                      {960, QStringLiteral("C")},
                                      {975, kEmptyText},
                                      {985, QStringLiteral("d")}});
  const bool receivable = charge.drcr.toString() == QLatin1String("D");

  const QVariant status = random_.Choice(100, {{35, 0}, {60, 1}, {75, 2}, {92, 3}, {95, 4}});

  // Ocean freight is on most shipments; the rest are spread over the other accounts.
  const DemoAccount& account = random_.Percent(25)
                                   ? codes_.accounts.front()
                                   : codes_.accounts[random_.Below(codes_.accounts.size())];
  // 2% an account id that no master row holds, 1% empty text, and the rest the account's own id.
  const QVariant account_id =
      random_.Choice(100, {{2, kUnknownAccountId}, {3, kEmptyText}, {100, account.id}});
  PriceCharge(account, charge);

  // Pick is evaluated before Choice draws, so each charge spends that draw even when the comment
  // stays empty (88%) or null (6%).
  const QVariant comment = random_.Choice(100, {{88, kEmptyText}, {94, random_.Pick(kComments)}});

  // About half the charges are settled, most in full.
  qint64 settled_cents = 0;
  QVariant settled_amount = 0.0;
  // Percent(53) is drawn first; a charge of at most one cent falls to the else branch even when
  // that draw came up, and 7% of unsettled charges hold null instead of 0.0.
  if (random_.Percent(53) && charge.amount_cents > 1) {
    settled_cents = random_.Percent(85) ? charge.amount_cents
                                        : random_.Between(1, int(charge.amount_cents - 1));
    settled_amount = Money(settled_cents);
  } else if (random_.Percent(7)) {
    settled_amount = QVariant();
  }

  const QVariant customer = ChargeCustomer(shipment, receivable);
  const QVariant entered_by = EmployeeCode(codes_.operator_codes);
  // 5% of charges have no entry date; the time draw is taken only when there is a date.
  const QDate entered = random_.Percent(5) ? QDate() : shipment.date.addDays(random_.Between(0, 6));
  const QVariant entered_on =
      entered.isValid() ? QVariant(LegacyDateTime(entered, random_.Between(8 * 3600, 18 * 3600)))
                        : QVariant();
  carriage_.Write({charge.ordno, shipment.bsno, charge.drcr, status, account_id, customer,
                   charge.unit, charge.price, charge.quantity, Money(charge.amount_cents),
                   charge.currency, charge.rate, comment, settled_amount, entered_by, entered_on});

  if (settled_cents > 0) {
    // A few settled charges lost their lines in the legacy data.
    if (!random_.Percent(3)) {
      WriteSettlements(charge, settled_cents, entered.isValid() ? entered : shipment.date);
    }
  } else if (random_.Percent(2)) {
    // Lines under a charge whose settled amount is 0 or null, which a migration leaves behind.
    WriteSettlements(charge, random_.Between(100, 100000), shipment.date);
  }
}

void ChargeWriter::PriceCharge(const DemoAccount& account, Charge& charge) {
  // USD accounts price in USD at 6.8 or 7.2, or in 6% of cases in HKD at 0.9; the 70% draw is
  // skipped for HKD.
  const bool usd = account.currency == QLatin1String("USD");
  if (usd) {
    const bool hkd = random_.Percent(6);
    charge.currency = hkd ? QStringLiteral("HKD") : QStringLiteral("USD");
    charge.rate = hkd ? 0.9 : random_.Percent(70) ? 6.8 : 7.2;
  } else {
    // Local charges have the currency RMB 70% of the time, empty text 23% and null 7%.
    charge.currency = random_.Choice(100, {{70, QStringLiteral("RMB")}, {93, kEmptyText}});
    // Local-currency charges hold 1, nothing or a dollar rate as their rate.
    charge.rate = random_.Choice(100, {{50, 1.0}, {80, QVariant()}, {100, 7.2}});
  }

  double quantity = 1;
  const int unit = random_.Below(100);
  // Units: 40% BL with quantity 1, 40% a container unit with 1 to 4, and 20% CBM or TON with 1.00
  // to 30.00.
  if (unit < 40) {
    charge.unit = QStringLiteral("BL");
  } else if (unit < 80) {
    charge.unit = random_.Pick(kContainerUnits);
    quantity = random_.Between(1, 4);
  } else {
    charge.unit = random_.Percent(50) ? QStringLiteral("CBM") : QStringLiteral("TON");
    quantity = random_.Between(100, 3000) / 100.0;
  }
  // USD prices are whole dollars from 50 to 2500, and local ones run from 20.00 to 1500.00.
  const qint64 price_cents =
      usd ? qint64(random_.Between(50, 2500)) * 100 : qint64(random_.Between(2000, 150000));
  // The amount comes from the cents before price or quantity may be nulled: 12345 cents at 2.5
  // gives 30863 after rounding.
  charge.amount_cents = std::llround(double(price_cents) * quantity);
  charge.price = random_.Percent(2) ? QVariant() : QVariant(Money(price_cents));
  charge.quantity = random_.Percent(2) ? QVariant() : QVariant(quantity);
}

void ChargeWriter::WriteSettlements(const Charge& charge, qint64 settled_cents,
                                    const QDate& entered) {
  const QString currency = charge.currency.toString();
  // A null or empty currency counts as RMB; USD and HKD do not.
  const bool rmb = currency.isEmpty() || currency == QLatin1String("RMB");
  const bool debit = charge.drcr.toString() == QLatin1String("D");
  // Two lines are written only when the cents can be split. The first line takes 1 to left-1 cents
  // and the last takes the remainder, so the lines add up to settled_cents exactly.
  const int lines = settled_cents > 1 && random_.Percent(40) ? 2 : 1;
  qint64 left = settled_cents;
  for (int line = 0; line < lines; ++line) {
    const qint64 cents = line + 1 < lines ? random_.Between(1, int(left - 1)) : left;
    left -= cents;
    QVariantList amounts;
    // Each of the four columns starts as 0.0 (80%) or null before the booked column is set.
    for (int i = 0; i < 4; ++i) amounts << (random_.Percent(80) ? QVariant(0.0) : QVariant());
    // Now and then legacy clerks booked a charge in the other currency's column, or split one
    // payment between debit and credit.
    const bool in_rmb = random_.Percent(3) ? !rmb : rmb;
    // The column follows the enum order: a credit in USD is kUsdDebit plus 1, which is kUsdCredit.
    const int column = (in_rmb ? kRmbDebit : kUsdDebit) + (debit ? 0 : 1);
    if (cents > 1 && random_.Percent(2)) {
      // A split gives half, rounded down, to debit and the rest to credit: 7 cents become 3 and 4.
      const qint64 part = cents / 2;
      amounts[in_rmb ? kRmbDebit : kUsdDebit] = Money(part);
      amounts[in_rmb ? kRmbCredit : kUsdCredit] = Money(cents - part);
    } else {
      amounts[column] = Money(cents);
    }
    QVariant settled_on;
    // 4% of lines have no date; the rest fall 1 to 45 days after entered, 80% of them at midnight.
    if (!random_.Percent(4)) {
      const int seconds = random_.Percent(80) ? 0 : random_.Between(8 * 3600, 18 * 3600);
      settled_on = LegacyDateTime(entered.addDays(random_.Between(1, 45)), seconds);
    }
    const QVariant settlement_mode = random_.Choice(100, {{20, QStringLiteral("现金")},
                                                          {50, QStringLiteral("支票")},
                                                          {95, QStringLiteral("电汇")},
                                                          {100, kEmptyText}});
    stlitems_.Write({charge.ordno, amounts[kRmbDebit], amounts[kRmbCredit], amounts[kUsdDebit],
                     amounts[kUsdCredit], settled_on, settlement_mode,
                     EmployeeCode(codes_.finance_codes)});
  }
}

QVariant ChargeWriter::ChargeCustomer(const ChargeShipment& shipment, bool receivable) {
  const int quirk = random_.Below(100);
  // 3% get the unknown id and 3% empty text before the role draw.
  if (quirk < 3) return kUnknownCustomerId;
  if (quirk < 6) return kEmptyText;
  const int draw = random_.Below(100);
  // Receivable: 70% the shipment's controller, otherwise any consignee. Payable: 60% carrier, 30%
  // agent, and 10% split between motor and broker.
  if (receivable) {
    return draw < 70 ? shipment.controller_id : QVariant(random_.Pick(codes_.consignee_ids));
  }
  if (draw < 60) return shipment.carrier_id;
  if (draw < 90) return shipment.agent_id;
  return random_.Percent(50) ? random_.Pick(codes_.motor_ids) : random_.Pick(codes_.broker_ids);
}

QVariant ChargeWriter::EmployeeCode(const QStringList& usual) {
  // Both Picks run before the draw, so every call spends two draws. The result is the usual list
  // 88% of the time, any staff 5%, unknown 3%, empty 2% and null 2%.
  return random_.Choice(100, {{88, random_.Pick(usual)},
                              {93, random_.Pick(codes_.employee_codes)},
                              {96, kUnknownEmployeeCode},
                              {98, kEmptyText}});
}

}  // namespace seaimport
