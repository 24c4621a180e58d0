#pragma once

#include <QSqlError>

#include "db/batch_statement.h"

namespace seaimport {

class Connection;

// Runs one statement of a batch on the embedded target through SQLite's own interface, with the
// statement prepared once per connection. Values are bound and rows read exactly as Qt's SQLite
// driver binds and reads them, and failures carry the driver's texts, so nothing tells the two
// paths apart but the time: Qt's binding formats a placeholder name and hashes it for every value,
// which cost more than SQLite's own work on the rows.
void RunSqliteStatement(Connection& connection, BatchStatement& statement);

// BEGIN, COMMIT or ROLLBACK, prepared once like the rest; false with the error as Qt's driver
// reports it (`qt_text`: "Unable to commit transaction").
bool RunSqliteTransactionStep(Connection& connection, const char* sql, const char* qt_text,
                              QSqlError& error);

}  // namespace seaimport
