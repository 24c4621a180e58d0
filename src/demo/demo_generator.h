#pragma once

#include <QString>
#include <QtGlobal>

namespace seaimport {

class Connection;

struct DemoOptions {
  int shipments = 200;
  quint32 seed = 20080101;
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
// and replaces existing databases there.
void WriteDemo(const QString& dir, const DemoOptions& options);

}  // namespace seaimport
