/*
 * Turns each engine kind into the name that messages and test names show for it.
 */
#include "db/engine.h"

namespace seaimport {

QString EngineName(Engine engine) {
  switch (engine) {
    case Engine::kSqlite:
      return QStringLiteral("SQLite");
    case Engine::kPostgres:
      return QStringLiteral("PostgreSQL");
    case Engine::kSqlServer:
      return QStringLiteral("SQLServer");
    case Engine::kOdbc:
      return QStringLiteral("ODBC");
  }
  // Each enumerator returns above, so only a value outside the enum gets here.
  Q_UNREACHABLE();
}

}  // namespace seaimport
