#include <gtest/gtest.h>

#include "shipments/shipment_import.h"
#include "support/scoped_time_zone.h"
#include "support/test_databases.h"
#include "workspace/workspace.h"

namespace seaimport {
namespace {

class ShipmentDatesTest : public ::testing::TestWithParam<Engine> {};

// Import and customs dates are written only after the legacy placeholder 2002-01-01 00:00. The
// legacy values carry no zone, so the edge lies at the same instant of the wall clock whatever the
// zone of the machine.
TEST_P(ShipmentDatesTest, TheCutOffLiesOnTheWallClockInEveryTimeZone) {
  for (const char* zone : {"Asia/Shanghai", "Etc/GMT+5", "UTC"}) {
    SCOPED_TRACE(zone);
    const testing::ScopedTimeZone time_zone(zone);
    testing::TestDatabases db(GetParam());
    db.LoadLegacy(
        "INSERT INTO busicard (BSNO, TRADETYPE, BSDATE, ETD, CUSTBROKERTIME) VALUES "
        "('D1', 'IMP', '2008-01-01 00:00:00', '2001-12-31 23:59:00', '2001-12-31 23:59:00'), "
        "('D2', 'IMP', '2008-01-01 00:00:00', '2002-01-01 00:00:00', '2002-01-01 00:00:00'), "
        "('D3', 'IMP', '2008-01-01 00:00:00', '2002-01-01 00:01:00', '2002-01-01 00:01:00'), "
        "('D4', 'IMP', '2008-01-01 00:00:00', '2001-12-31 20:00:00', '2002-01-01 23:59:59');");
    testing::RecordingLog log;
    testing::RecordingProgress progress;
    Workspace ws(log, progress);
    ws.Connect(db.config_dir());
    ws.QueryShipments("select * from busicard order by BSNO");
    ImportShipments(ws);

    const std::vector<QStringList> expected = {{"D1", "<null>", "<null>"},
                                               {"D2", "<null>", "<null>"},
                                               {"D3", "2002-01-01", "2002-01-01"},
                                               {"D4", "<null>", "2002-01-01"}};
    EXPECT_EQ(db.TargetRows("select 委托编号, 进口日期, 报关日期 from t_op_seai order by 委托编号"),
              expected);
  }
}

SEAIMPORT_ON_EVERY_ENGINE(ShipmentDatesTest);

}  // namespace
}  // namespace seaimport
