#pragma once

#include <QString>

namespace seaimport {

// What a request to a database asks for, as far as the time spent waiting on it is concerned.
enum class RequestKind {
  kSelect,  // a lookup, a dataset read, a catalogue query
  kInsert,
  kUpdate,       // an update or a delete
  kProcedure,    // a number counter or another stored procedure
  kTransaction,  // begin, commit, rollback, savepoint
  kOther,        // DDL, session settings, preparing a statement
};

// The kind of a statement by its first word.
RequestKind KindOfStatement(const QString& sql);

}  // namespace seaimport
