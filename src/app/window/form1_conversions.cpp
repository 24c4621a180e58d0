/*
 * Maps each conversion button to its conversion; only the shipment button first asks what to do
 * with shipments already in the target.
 */
#include "app/window/form1.h"
#include "migration/conversions.h"

namespace seaimport {

void TForm1::Button1Click() {
  std::optional<ExistingShipments> existing;
  Guarded([&] { existing = AskAboutExistingShipments(); });
  // A failure while asking is shown by Guarded and leaves existing empty, so it ends the click
  // just as Cancel does.
  if (!existing) return;
  RunConversion(ConversionOf(ConversionId::kShipments), *existing);
}
void TForm1::Button3Click() { RunConversion(ConversionOf(ConversionId::kCustomers)); }
void TForm1::Button4Click() { RunConversion(ConversionOf(ConversionId::kStaff)); }
void TForm1::Button5Click() { RunConversion(ConversionOf(ConversionId::kRoutes)); }
void TForm1::Button6Click() { RunConversion(ConversionOf(ConversionId::kFeeNames)); }
void TForm1::Button7Click() { RunConversion(ConversionOf(ConversionId::kBusinessSources)); }

}  // namespace seaimport
