/*
 * Reads the dialect's schema script file for the target or the legacy source and runs it on the
 * connection as one script.
 */
#include "db/schema_scripts.h"

#include <QFile>

#include "db/connection.h"
#include "db/database_error.h"

namespace seaimport {
namespace {

void RunSchemaScript(Connection& connection, const QString& kind) {
  const QString path = connection.dialect().SchemaScript(kind);
  QFile file(path);
  // A missing or unreadable file throws, and the message names both the kind and the path.
  if (!file.open(QIODevice::ReadOnly)) {
    throw DatabaseError(
        QStringLiteral("No %1 schema script for this database (%2)").arg(kind, path));
  }
  connection.ExecScript(QString::fromUtf8(file.readAll()));
}

}  // namespace

void CreateTargetSchema(Connection& connection) {
  RunSchemaScript(connection, QStringLiteral("target"));
}

void CreateLegacySchema(Connection& connection) {
  RunSchemaScript(connection, QStringLiteral("legacy"));
}

}  // namespace seaimport
