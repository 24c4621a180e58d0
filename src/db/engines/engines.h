#pragma once

#include "db/dialect.h"

namespace seaimport {

// The dialect of each engine, one file each; DialectOf picks among them.
const Dialect& SqliteDialect();
const Dialect& PostgresDialect();
const Dialect& SqlServerDialect();
const Dialect& OdbcSourceDialect();

}  // namespace seaimport
