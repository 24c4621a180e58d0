#include "app/window/form1.h"
#include "masterdata/business_source_import.h"
#include "masterdata/customer_import.h"
#include "masterdata/fee_name_import.h"
#include "masterdata/route_import.h"
#include "masterdata/staff_import.h"
#include "shipments/shipment_import.h"

namespace seaimport {

void TForm1::Button1Click() {
  std::optional<ExistingShipments> existing;
  Guarded([&] { existing = AskAboutExistingShipments(); });
  if (!existing) return;
  RunConversion([&](Workspace& ws) { ImportShipments(ws, *existing); });
}

void TForm1::Button3Click() { RunConversion(&ImportCustomers); }
void TForm1::Button4Click() { RunConversion(&ImportStaff); }
void TForm1::Button5Click() { RunConversion(&ImportRoutes); }
void TForm1::Button6Click() { RunConversion(&ImportFeeNames); }
void TForm1::Button7Click() { RunConversion(&ImportBusinessSources); }

}  // namespace seaimport
