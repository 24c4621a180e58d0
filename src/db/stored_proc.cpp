#include "db/stored_proc.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/embedded_procedures.h"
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
  if (connection_.dialect().IsSqlite()) {
    QVector<QVariant*> values;
    for (Parameter& parameter : parameters_) values << &parameter.value;
    RunEmbeddedProcedure(connection_, name_, values);
  } else if (connection_.dialect().IsPostgres()) {
    ExecPostgres();
  } else {
    ExecOdbc();
  }
}

// QPSQL cannot prepare CALL and ignores in/out binding: the call carries literals formatted by the
// driver, and PostgreSQL answers with one row holding the in/out parameters.
void StoredProc::ExecPostgres() {
  QStringList literals;
  for (const Parameter& parameter : parameters_) {
    QSqlField field(QString(), parameter.value.metaType());
    field.setValue(parameter.value);
    literals << connection_.database().driver()->formatValue(field);
  }
  const QString sql = QStringLiteral("CALL %1(%2)").arg(name_, literals.join(QStringLiteral(", ")));
  QSqlQuery query(connection_.database());
  query.setForwardOnly(true);
  const bool ran = query.exec(sql);
  ServerHeartbeat::Beat();
  if (!ran) {
    throw DatabaseError(
        connection_.Scrub(query.lastError().text()) + QStringLiteral(" [") + sql + ']', name_);
  }
  if (!query.next()) return;
  const QSqlRecord record = query.record();
  for (Parameter& parameter : parameters_) {
    if (parameter.direction != Direction::kInputOutput) continue;
    const int column = record.indexOf(Bare(parameter.name));
    if (column >= 0) parameter.value = query.value(column);
  }
}

// Under FreeTDS only the ODBC call escape returns output parameters.
void StoredProc::ExecOdbc() {
  QSqlQuery& query =
      connection_.Prepared(connection_.dialect().OdbcCall(name_, int(parameters_.size())), name_);
  for (int i = 0; i < parameters_.size(); ++i) {
    const Parameter& parameter = parameters_[i];
    query.bindValue(i, parameter.value,
                    parameter.direction == Direction::kInputOutput ? QSql::InOut : QSql::In);
  }
  const bool ran = query.exec();
  ServerHeartbeat::Beat();
  if (!ran) {
    throw DatabaseError(connection_.Scrub(query.lastError().text()), name_);
  }
  while (query.next()) {
  }
  for (int i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].direction == Direction::kInputOutput) {
      parameters_[i].value = query.boundValue(i);
    }
  }
  query.finish();
}

}  // namespace seaimport
