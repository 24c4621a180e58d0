#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "db/connection_settings.h"

namespace seaimport::bench {

// All rows of one target table, read once so that only the writing is timed.
struct TableRows {
  QString table;
  QStringList columns;
  std::vector<QVariantList> rows;
};

// The fastest plain way each engine takes rows: SQLite one transaction of prepared inserts,
// PostgreSQL COPY, SQL Server multi-row inserts in one transaction. Returns the seconds spent
// writing.
double BulkLoad(const ConnectionSettings& target, const std::vector<TableRows>& tables);

}  // namespace seaimport::bench
