#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include "db/database_error.h"
#include "db/procedure_parameter.h"

namespace seaimport {

class Connection;

// A stored procedure of the target. In/out parameters keep the value the last call returned, as
// the numbering procedures expect. How it is called is the engine's business (the embedded SQLite
// target runs the same procedures in C++).
class StoredProc {
 public:
  using Direction = ProcedureParameter::Direction;
  using Parameter = ProcedureParameter;

  StoredProc(Connection& connection, QString name, QVector<Parameter> parameters);

  const QString& name() const { return name_; }
  // A procedure that reads none of the rows the program writes (a counter) need not wait for the
  // connection's held writes; by default they are sent before it runs.
  void SetReadsWrittenRows(bool reads) { reads_written_rows_ = reads; }
  // A procedure whose in/out values nobody reads (its work is what it writes) waits, inside a
  // transaction, with the connection's held writes, and goes after those held before it.
  void SetHoldsCalls(bool holds) { holds_calls_ = holds; }
  QVariant& ParamByName(const QString& name);
  void ExecProc();
  // Runs the procedure for the value of its in/out parameter `output` (a counter's number),
  // which may not be null. Inside a transaction the call waits with the held writes, and what is
  // returned is a stand-in for the value, which the rows written may carry (see HeldWrites).
  QVariant ExecProcForOutput(const QString& output);

 private:
  Parameter& ParameterByName(const QString& name);

  Connection& connection_;
  QString name_;
  QVector<Parameter> parameters_;
  bool reads_written_rows_ = true;
  bool holds_calls_ = false;
};

// The error of a procedure that returned a null where a value must be: an empty key or number
// would be written into the target and collide later.
DatabaseError NullOutputError(const QString& procedure, const QString& parameter);

}  // namespace seaimport
