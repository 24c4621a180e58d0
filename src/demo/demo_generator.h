#pragma once

#include <QString>
#include <QtGlobal>

#include "db/engine.h"

namespace seaimport {

class Connection;

struct DemoOptions {
  int shipments = 200;
  quint32 seed = 20080101;
  // SQLite: a target.db beside the legacy file. A server engine: the database that the
  // server.ini already in the directory names.
  Engine target = Engine::kSqlite;
};

// Fills an empty legacy database that has the legacy schema with the master data, shipments,
// containers, charges and settlements of a made-up forwarder, irregularities of real legacy data
// included. The same options give the same rows. Runs in one transaction.
void GenerateLegacyData(Connection& legacy, const DemoOptions& options);

// The rows the target system itself holds before a migration: container types and their column
// assignment, the permission catalogue and the data attributes. Replaces what those tables hold.
void WriteTargetReferenceRows(Connection& target);

// A ready configuration directory: server.ini and aliases.ini (UTF-8), legacy.db with generated
// legacy data and target.db with the target's schema and reference rows. Creates dir if needed
// and replaces existing databases there. With a server target, server.ini stays as it is and must
// name a database of that engine; its schema is created where missing and its reference rows
// replaced.
void WriteDemo(const QString& dir, const DemoOptions& options);

}  // namespace seaimport
