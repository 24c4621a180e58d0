#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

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
  QVariant& ParamByName(const QString& name);
  void ExecProc();

 private:
  Connection& connection_;
  QString name_;
  QVector<Parameter> parameters_;
  bool reads_written_rows_ = true;
};

}  // namespace seaimport
