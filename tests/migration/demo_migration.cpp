/*
 * Prepares each demo migration test: builds the engine's databases, fills the legacy side with
 * generated data and the target with reference rows, then connects the workspace. RunAll queries
 * every shipment and runs all conversions in order.
 */
#include "migration/demo_migration.h"

#include "db/connection.h"
#include "demo/demo_generator.h"

namespace seaimport::testing {

const QString DemoMigrationTest::kAllShipments =
    QStringLiteral("select * from busicard order by BSNO");

void DemoMigrationTest::SetUp() {
  db_ = std::make_unique<TestDatabases>(GetParam());
  {
    Connection legacy(QStringLiteral("demo-legacy"));
    ConnectionSettings settings = db_->legacy_settings();
    // The generator must write to the legacy database, so this copy of its settings turns
    // read_only off.
    settings.read_only = false;
    legacy.Open(settings);
    GenerateLegacyData(legacy, DemoOptions{kShipments, 7});
    Connection target(QStringLiteral("demo-target"));
    target.Open(db_->target_settings());
    WriteTargetReferenceRows(target);
  }
  ws_ = std::make_unique<Workspace>(log_, progress_);
  ws_->Connect(db_->config_dir());
}

std::vector<ConversionSummary> DemoMigrationTest::RunAll() {
  std::vector<ConversionSummary> summaries;
  ws_->QueryShipments(kAllShipments);
  for (const Conversion& conversion : AllConversions()) {
    ConversionOutcome outcome = RunConversion(*ws_, conversion);
    // A failing conversion is recorded, but the loop goes on, so every conversion's summary is
    // still returned.
    EXPECT_FALSE(outcome.error) << outcome.summary.error.toStdString();
    summaries.push_back(std::move(outcome.summary));
  }
  return summaries;
}

}  // namespace seaimport::testing
