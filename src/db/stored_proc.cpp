/*
 * Runs a target procedure through its connection. Inside a transaction, a holding call or a
 * counter draw is queued with the connection's held writes. Otherwise the connection makes the
 * call, and the results land in parameters_.
 */
#include "db/stored_proc.h"

#include "db/connection.h"
#include "db/database_error.h"

namespace seaimport {
StoredProc::StoredProc(Connection& connection, QString name, QVector<Parameter> parameters)
    : connection_(connection), name_(std::move(name)), parameters_(std::move(parameters)) {}

StoredProc::Parameter& StoredProc::ParameterByName(const QString& name) {
  for (Parameter& parameter : parameters_) {
    // Names are compared without '@' and without regard to case, so "@Con_No" finds "con_no".
    if (BareParameterName(parameter.name) == BareParameterName(name)) return parameter;
  }
  throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name), name_, name);
}

QVariant& StoredProc::ParamByName(const QString& name) { return ParameterByName(name).value; }

void StoredProc::ExecProc() {
  if (holds_calls_ && connection_.InTransaction()) {
    connection_.held().HoldCall(name_, parameters_);
    return;
  }
  connection_.Call(name_, parameters_, reads_written_rows_);
}

QVariant StoredProc::ExecProcForOutput(const QString& output) {
  Parameter& parameter = ParameterByName(output);
  if (connection_.InTransaction()) {
    // What HoldDraw returns goes back unchecked, because the null check below applies only to a
    // direct call.
    return connection_.held().HoldDraw(name_, parameters_, parameter.name, parameter.value);
  }
  ExecProc();
  // Looked up again: the call replaces the parameters.
  const QVariant& value = ParameterByName(output).value;
  // Both an invalid and a null QVariant count as no value.
  if (!value.isValid() || value.isNull()) throw NullOutputError(name_, output);
  return value;
}

DatabaseError NullOutputError(const QString& procedure, const QString& parameter) {
  return DatabaseError(
      QStringLiteral("Could not convert the null output of %1 into text").arg(procedure), procedure,
      parameter);
}

}  // namespace seaimport
