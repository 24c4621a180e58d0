/*
 * Holds the fixed table of conversions that front ends look up by id or by command-line name. The
 * table is built once and lives to the program's end, so the references, pointers and spans handed
 * out stay valid.
 */
#include "migration/conversions.h"

#include <array>

#include "masterdata/business_source_import.h"
#include "masterdata/customer_import.h"
#include "masterdata/fee_name_import.h"
#include "masterdata/route_import.h"
#include "masterdata/staff_import.h"
#include "shipments/shipment_import.h"

namespace seaimport {
namespace {

const std::array<Conversion, 6>& Table() {
  // A function-local static: built on the first call and kept for the rest of the run.
  static const std::array<Conversion, 6> kTable = {{
      {ConversionId::kStaff, QStringLiteral("staff"), QStringLiteral("导入部门人员"),
       QStringLiteral("import departments and staff"), &ImportStaff},
      {ConversionId::kCustomers, QStringLiteral("customers"), QStringLiteral("导入客户资料"),
       QStringLiteral("import customers"), &ImportCustomers},
      {ConversionId::kRoutes, QStringLiteral("routes"), QStringLiteral("导入航线资料"),
       QStringLiteral("import routes"), &ImportRoutes},
      {ConversionId::kFeeNames, QStringLiteral("fees"), QStringLiteral("导入费用名称"),
       QStringLiteral("import fee names"), &ImportFeeNames},
      {ConversionId::kBusinessSources, QStringLiteral("sources"),
       QStringLiteral("导入业务分析资料"), QStringLiteral("import business sources"),
       &ImportBusinessSources},
      {ConversionId::kShipments, QStringLiteral("shipments"), QStringLiteral("导入业务数据"),
       QStringLiteral("import the shipments of the last query"), &ImportShipments},
  }};
  return kTable;
}

}  // namespace

// The span views the static array itself, not a copy.
std::span<const Conversion> AllConversions() { return Table(); }

const Conversion& ConversionOf(ConversionId id) {
  // The table is in the order of the ids.
  return Table().at(static_cast<size_t>(id));
}

const Conversion* FindConversion(const QString& name) {
  // A linear search over the six entries; names are compared exactly, case included.
  for (const Conversion& conversion : Table()) {
    if (conversion.name == name) return &conversion;
  }
  return nullptr;
}

}  // namespace seaimport
