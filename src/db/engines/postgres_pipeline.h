#pragma once

#include <span>

#include "db/batch_statement.h"

namespace seaimport {

class Connection;

// Sends the statements and calls of `batch` to PostgreSQL as one request, in libpq's pipeline
// mode on the connection Qt's driver opened: Qt sends one statement per request. A statement that
// fails ends the batch (the server skips the rest), and the error names its dataset.
void SendPipeline(Connection& connection, std::span<BatchStatement> batch);

}  // namespace seaimport
