#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "migration/conversion_run.h"
#include "support/test_databases.h"
#include "workspace/workspace.h"

namespace seaimport::testing {

// A small demo migration on one engine: generated legacy data (irregularities included) and a
// target holding only the rows the target system itself brings.
class DemoMigrationTest : public ::testing::TestWithParam<Engine> {
 protected:
  static constexpr int kShipments = 40;
  static const QString kAllShipments;

  void SetUp() override;
  void TearDown() override { ws_.reset(); }

  // Queries every legacy shipment and runs every conversion in the order of the buttons.
  std::vector<ConversionSummary> RunAll();

  std::unique_ptr<TestDatabases> db_;
  RecordingLog log_;
  RecordingProgress progress_;
  std::unique_ptr<Workspace> ws_;
};

}  // namespace seaimport::testing
