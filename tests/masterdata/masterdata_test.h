#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "support/test_databases.h"
#include "workspace/workspace.h"

namespace seaimport::testing {

// A legacy database and a target on one engine, and a workspace that connects to both once the
// test has loaded its data.
class MasterDataFixture : public ::testing::Test {
 protected:
  explicit MasterDataFixture(Engine engine) : db_(engine), ws_(log_, progress_) {}

  void Connect() { ws_.Connect(db_.config_dir()); }
  // Something in every table a reload empties; see the fixture.
  void FillTarget() { db_.ExecTarget(QStringLiteral("masterdata_target.sql")); }
  std::vector<QStringList> Rows(const QString& sql) { return db_.TargetRows(sql); }
  // The rows in the binary order of their cells: where keys differ only in case, a server's
  // case-insensitive collation leaves their order open.
  std::vector<QStringList> SortedRows(const QString& sql) {
    std::vector<QStringList> rows = db_.TargetRows(sql);
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  int Count(const QString& table) {
    return db_.TargetValue(QStringLiteral("select count(*) from ") + table).toInt();
  }

  TestDatabases db_;
  RecordingLog log_;
  RecordingProgress progress_;
  Workspace ws_;
};

class MasterDataTest : public ::testing::WithParamInterface<Engine>, public MasterDataFixture {
 protected:
  MasterDataTest() : MasterDataFixture(GetParam()) {}
};

}  // namespace seaimport::testing
