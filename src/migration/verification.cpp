/*
 * Checks a finished conversion by counting both databases. For shipments, LegacyFacts works out
 * what each legacy shipment should produce, and TargetFacts what each target shipment key holds.
 * VerifyShipments pairs them through 委托编号, and Compare records every count or sum that differs.
 * VerifyMasterData compares the row counts each reload should leave with the target's.
 * MismatchTable formats either list as a table.
 */
#include "migration/verification.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <functional>

#include "db/dataset.h"
#include "migration/text_columns.h"
#include "shipments/container_import.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

// Sums of doubles added in another order differ in the last bits; amounts are in cents.
constexpr double kAmountTolerance = 0.005;

// What a shipment has, or should have, in the target.
struct ShipmentFacts {
  qint64 containers = 0;
  qint64 charges = 0;
  qint64 settlements = 0;
  // amount sums the charges' amounts and settled their settled amounts; both are compared within
  // kAmountTolerance.
  double amount = 0;
  double settled = 0;
};

// Runs `sql` on `connection` and calls `row` for each row with the dataset on it.
void ForEachRow(Connection& connection, const QString& sql,
                const std::function<void(Dataset&)>& row) {
  // A dataset of its own for each query, so none of the workspace's shared queries is moved or
  // reset.
  Dataset rows(connection, QStringLiteral("verify"), sql);
  rows.Open();
  for (rows.First(); !rows.Eof(); rows.Next()) row(rows);
}

QString Text(Dataset& rows, const QString& column) { return rows.FieldByName(column).AsString(); }

double Number(Dataset& rows, const QString& column) { return rows.FieldByName(column).AsFloat(); }

// What the conversion writes for the legacy shipments of the query: container lines of types the
// target knows, every charge, the settlement lines of charges with a settled amount.
QHash<QString, ShipmentFacts> LegacyFacts(Workspace& ws, const QStringList& shipments) {
  QHash<QString, ShipmentFacts> facts;
  // Each shipment of the query gets an entry first, so one without legacy rows compares as zeros;
  // rows of other shipments fall to facts.end() below and are ignored.
  for (const QString& bsno : shipments) facts.insert(bsno, {});
  QSet<QString> known_forms;
  // The container types the target knows, in display form; a legacy line of any other type is not
  // expected in t_op_ctn.
  ForEachRow(ws.target, QStringLiteral("select 表现形式 from t_code_ctn"),
             [&](Dataset& rows) { known_forms.insert(Text(rows, QStringLiteral("表现形式"))); });
  ForEachRow(ws.source, QStringLiteral("select BSNO, CNTR from bscntrqty"), [&](Dataset& rows) {
    auto shipment = facts.find(Text(rows, QStringLiteral("BSNO")));
    const QString cntr = Text(rows, QStringLiteral("CNTR"));
    // Only 4-character codes whose display form is known are counted; codes of any other length
    // are left out.
    if (shipment != facts.end() && cntr.size() == 4 &&
        known_forms.contains(ContainerDisplayForm(cntr))) {
      ++shipment->containers;
    }
  });
  // All of stlitems is counted by ORDNO first, so each charge's lines can be looked up while
  // carriage is read.
  QHash<QString, qint64> settlement_lines;  // per charge number
  ForEachRow(ws.source, QStringLiteral("select ORDNO from stlitems"),
             [&](Dataset& rows) { ++settlement_lines[Text(rows, QStringLiteral("ORDNO"))]; });
  ForEachRow(ws.source, QStringLiteral("select BSNO, ORDNO, ACCAMT_L, STLAMT_L from carriage"),
             [&](Dataset& rows) {
               auto shipment = facts.find(Text(rows, QStringLiteral("BSNO")));
               if (shipment == facts.end()) return;
               ++shipment->charges;
               shipment->amount += Number(rows, QStringLiteral("ACCAMT_L"));
               const double settled = Number(rows, QStringLiteral("STLAMT_L"));
               shipment->settled += settled;
               // A charge settled at 0 counts as a charge but brings no settlement lines.
               if (settled != 0) {
                 shipment->settlements +=
                     settlement_lines.value(Text(rows, QStringLiteral("ORDNO")));
               }
             });
  return facts;
}

// What the target holds per shipment key (编号).
QHash<QString, ShipmentFacts> TargetFacts(Workspace& ws) {
  QHash<QString, ShipmentFacts> facts;
  // operator[] makes an entry at a key's first row, so every key found in any of the three tables
  // appears.
  ForEachRow(ws.target, QStringLiteral("select 编号 from t_op_ctn"),
             [&](Dataset& rows) { ++facts[Text(rows, QStringLiteral("编号"))].containers; });
  ForEachRow(ws.target, QStringLiteral("select 编号, 金额, 结算金额 from t_ch_fee"),
             [&](Dataset& rows) {
               ShipmentFacts& shipment = facts[Text(rows, QStringLiteral("编号"))];
               ++shipment.charges;
               shipment.amount += Number(rows, QStringLiteral("金额"));
               shipment.settled += Number(rows, QStringLiteral("结算金额"));
             });
  // Settlement lines are grouped by 业务编号 and counted under the same key as the other tables' 编号.
  ForEachRow(ws.target, QStringLiteral("select 业务编号 from t_ch_fee_do"),
             [&](Dataset& rows) { ++facts[Text(rows, QStringLiteral("业务编号"))].settlements; });
  return facts;
}

void Compare(std::vector<Mismatch>& mismatches, const QString& key, const ShipmentFacts& legacy,
             const ShipmentFacts& target) {
  const auto count = [&](const QString& check, qint64 expected, qint64 found) {
    if (expected != found) {
      mismatches.push_back({key, check, QString::number(expected), QString::number(found)});
    }
  };
  const auto sum = [&](const QString& check, double expected, double found) {
    // Sums within half a cent count as equal; e.g. 100.004 against 100.00 passes, while 100.01
    // against 100.00 is a mismatch.
    if (std::abs(expected - found) > kAmountTolerance) {
      mismatches.push_back(
          {key, check, QString::number(expected, 'f', 2), QString::number(found, 'f', 2)});
    }
  };
  // All five checks run, so one shipment can add up to five mismatches.
  count(QStringLiteral("container lines"), legacy.containers, target.containers);
  count(QStringLiteral("charges"), legacy.charges, target.charges);
  count(QStringLiteral("settlement lines"), legacy.settlements, target.settlements);
  sum(QStringLiteral("sum of 金额"), legacy.amount, target.amount);
  sum(QStringLiteral("sum of 结算金额"), legacy.settled, target.settled);
}

qint64 TargetCount(Workspace& ws, const QString& table) {
  qint64 count = 0;
  ForEachRow(ws.target, QStringLiteral("select count(*) from ") + table,
             [&](Dataset& rows) { count = Field(&rows, 0).AsInteger(); });
  return count;
}

qint64 LegacyCount(Workspace& ws, const QString& table) {
  qint64 count = 0;
  ForEachRow(ws.source, QStringLiteral("select count(*) from ") + table,
             [&](Dataset& rows) { count = Field(&rows, 0).AsInteger(); });
  return count;
}

// The number of distinct values of a legacy column: the reloads keep the first row of a name.
qint64 DistinctValues(Workspace& ws, const QString& table, const QString& column) {
  QSet<QString> values;
  // Distinct texts are counted after AsString; e.g. values A, A, B give 2.
  ForEachRow(ws.source, QStringLiteral("select %1 from %2").arg(column, table),
             [&](Dataset& rows) { values.insert(Text(rows, column)); });
  return values.size();
}

// A customer is skipped when its short name or its code came with an earlier one.
qint64 ReloadedCustomers(Workspace& ws) {
  QSet<QString> names;
  QSet<QString> codes;
  qint64 count = 0;
  // A skipped row adds neither its name nor its code. E.g. rows (CUSTID, SNAME) of (C1,X), (C2,X),
  // (C1,Y) count 1, while a later (C2,Z) would count.
  ForEachRow(ws.source, QStringLiteral("select CUSTID, SNAME from customer"), [&](Dataset& rows) {
    const QString name = Text(rows, QStringLiteral("SNAME"));
    const QString code = Text(rows, QStringLiteral("CUSTID"));
    if (names.contains(name) || codes.contains(code)) return;
    names.insert(name);
    codes.insert(code);
    ++count;
  });
  return count;
}

}  // namespace

std::vector<Mismatch> VerifyShipments(Workspace& ws, const QString& shipment_query) {
  QStringList shipments;
  // The query must return a BSNO column. Numbers are kept in first-seen order without duplicates,
  // so a BSNO listed twice is checked once.
  ForEachRow(ws.source, shipment_query, [&](Dataset& rows) {
    const QString bsno = Text(rows, QStringLiteral("BSNO"));
    if (!shipments.contains(bsno)) shipments << bsno;
  });
  const QHash<QString, ShipmentFacts> legacy = LegacyFacts(ws, shipments);
  QHash<QString, QStringList> keys;  // 委托编号 -> 编号
  // Ordering by 编号 makes the keys under one 委托编号 come out sorted for the mismatch text.
  ForEachRow(ws.target, QStringLiteral("select 编号, 委托编号 from t_op_seai order by 编号"),
             [&](Dataset& rows) {
               keys[Text(rows, QStringLiteral("委托编号"))] << Text(rows, QStringLiteral("编号"));
             });
  const QHash<QString, ShipmentFacts> target = TargetFacts(ws);

  std::vector<Mismatch> mismatches;
  for (const QString& bsno : shipments) {
    const QStringList found = keys.value(bsno);
    // None or several target shipments for one BSNO make a single mismatch and skip the detail
    // checks, as there is no one key to compare; e.g. two found read "2 (编号 a, b)".
    if (found.size() != 1) {
      mismatches.push_back(
          {bsno, QStringLiteral("shipments by 委托编号"), QStringLiteral("1"),
           QString::number(found.size()) +
               (found.isEmpty()
                    ? QString()
                    : QStringLiteral(" (编号 %1)").arg(found.join(QStringLiteral(", "))))});
      continue;
    }
    // value() of a missing key gives all-zero facts, so a target shipment with no lines compares
    // as zeros.
    Compare(mismatches, bsno, legacy.value(bsno), target.value(found.first()));
  }
  return mismatches;
}

std::vector<Mismatch> VerifyMasterData(Workspace& ws) {
  // The staff reload adds one department for staff without one.
  const std::pair<QString, qint64> expected[] = {
      {QStringLiteral("t_sys_department"), LegacyCount(ws, QStringLiteral("department")) + 1},
      {QStringLiteral("t_sys_employee"),
       DistinctValues(ws, QStringLiteral("pur_op"), QStringLiteral("OPNAME"))},
      {QStringLiteral("t_crm_client"), ReloadedCustomers(ws)},
      {QStringLiteral("t_code_trade"),
       DistinctValues(ws, QStringLiteral("LANE"), QStringLiteral("CNAME"))},
      {QStringLiteral("t_code_fee"),
       DistinctValues(ws, QStringLiteral("accounts"), QStringLiteral("CNAME"))},
      {QStringLiteral("t_code_source"),
       DistinctValues(ws, QStringLiteral("MARKET"), QStringLiteral("MARKET"))},
      {QStringLiteral("t_code_source_dl"), LegacyCount(ws, QStringLiteral("MARKETDETAIL"))},
  };
  std::vector<Mismatch> mismatches;
  for (const auto& [table, count] : expected) {
    const qint64 found = TargetCount(ws, table);
    // Only tables whose counts differ are reported, keyed by table name.
    if (found != count) {
      mismatches.push_back(
          {table, QStringLiteral("rows"), QString::number(count), QString::number(found)});
    }
  }
  return mismatches;
}

QString MismatchTable(const std::vector<Mismatch>& mismatches) {
  // An empty list still gives one line, so the caller can print the result either way.
  if (mismatches.empty()) return QStringLiteral("mismatches: 0");
  QStringList lines;
  const auto line = [](const QString& key, const QString& check, const QString& legacy,
                       const QString& target) {
    // Key and check are left-aligned and the legacy value right-aligned in 14 columns. Padding
    // goes by display width so Chinese check names line up, and the target value ends the line
    // unpadded.
    return PadToWidth(key, 16) + QLatin1Char(' ') + PadToWidth(check, 24) + QLatin1Char(' ') +
           PadToWidth(legacy, -14) + QLatin1Char(' ') + target;
  };
  lines << line(QStringLiteral("key"), QStringLiteral("check"), QStringLiteral("legacy"),
                QStringLiteral("target"));
  for (const Mismatch& mismatch : mismatches) {
    lines << line(mismatch.key, mismatch.check, mismatch.legacy, mismatch.target);
  }
  // The total closes the table, as in the empty case.
  lines << QStringLiteral("mismatches: %1").arg(mismatches.size());
  return lines.join(QLatin1Char('\n'));
}

}  // namespace seaimport
