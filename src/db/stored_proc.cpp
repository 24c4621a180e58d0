#include "db/stored_proc.h"

#include "db/connection.h"
#include "db/database_error.h"
#include "db/server_heartbeat.h"

namespace seaimport {
namespace {

QString Bare(const QString& name) {
  return name.startsWith(QLatin1Char('@')) ? name.mid(1).toLower() : name.toLower();
}

}  // namespace

StoredProc::StoredProc(Connection& connection, QString name, QVector<Parameter> parameters)
    : connection_(connection), name_(std::move(name)), parameters_(std::move(parameters)) {}

QVariant& StoredProc::ParamByName(const QString& name) {
  for (Parameter& parameter : parameters_) {
    if (Bare(parameter.name) == Bare(name)) return parameter.value;
  }
  throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name), name_, name);
}

void StoredProc::ExecProc() {
  if (reads_written_rows_) connection_.held().Send();
  {
    const Connection::Request request(connection_, RequestKind::kProcedure);
    connection_.dialect().CallProcedure(connection_, name_, parameters_);
  }
  ServerHeartbeat::Beat();
}

}  // namespace seaimport
