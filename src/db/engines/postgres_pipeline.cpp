#include "db/engines/postgres_pipeline.h"

#include <libpq-fe.h>

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSet>
#include <memory>
#include <optional>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/engine_session.h"

namespace seaimport {
namespace {

// QPSQL hands out its libpq connection as a PGconn* (named after its struct, pg_conn*, by
// newer Qt); this program registers no type of its own for it.
PGconn* HandleOf(Connection& connection) {
  const QVariant handle = connection.database().driver()->handle();
  const char* type = handle.typeName();
  const bool is_pgconn =
      type != nullptr && (qstrcmp(type, "PGconn*") == 0 || qstrcmp(type, "pg_conn*") == 0);
  PGconn* pgconn = is_pgconn ? *static_cast<PGconn* const*>(handle.constData()) : nullptr;
  if (pgconn == nullptr) {
    throw DatabaseError(QStringLiteral("The PostgreSQL driver gives no connection to send on"));
  }
  return pgconn;
}

// The statements prepared on one connection under this program's own names. A text is prepared
// the second time it is sent, so that statements sent once do not fill the server's memory, and
// the names stop at a bound for the same reason. The server forgets them when the connection ends.
class PreparedStatements final : public EngineSession {
 public:
  explicit PreparedStatements(PGconn* handle) : handle_(handle) {}

  PGconn* handle() const { return handle_; }

  struct Use {
    QByteArray name;  // empty: sent unnamed
    bool prepare = false;
  };
  Use UseFor(const QByteArray& sql) {
    static constexpr qsizetype kMaxNames = 1024;
    static constexpr qsizetype kMaxSeen = 4096;
    if (const auto found = names_.constFind(sql); found != names_.constEnd()) return {*found};
    if (names_.size() >= kMaxNames) return {};
    if (!seen_.contains(sql)) {
      if (seen_.size() >= kMaxSeen) seen_.clear();
      seen_.insert(sql);
      return {};
    }
    seen_.remove(sql);
    const QByteArray name = "seaimport_" + QByteArray::number(next_++);
    names_.insert(sql, name);
    return {name, true};
  }
  // A statement whose preparation failed or never ran.
  void Forget(const QByteArray& sql) { names_.remove(sql); }

 private:
  PGconn* handle_;
  QHash<QByteArray, QByteArray> names_;
  QSet<QByteArray> seen_;
  int next_ = 0;
};

PreparedStatements& PreparedOf(Connection& connection) {
  PGconn* handle = HandleOf(connection);
  auto* session = dynamic_cast<PreparedStatements*>(connection.engine_session());
  if (session != nullptr && session->handle() == handle) return *session;
  auto fresh = std::make_unique<PreparedStatements>(handle);
  PreparedStatements& prepared = *fresh;
  connection.SetEngineSession(std::move(fresh));
  return prepared;
}

// The statement with its '?' markers numbered ($1, $2, ...), as the server takes them.
QByteArray Numbered(const QString& sql) {
  QString numbered;
  numbered.reserve(sql.size() + 16);
  QChar quote;
  int marker = 0;
  for (const QChar c : sql) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
    } else if (c == QLatin1Char('?')) {
      numbered += QLatin1Char('$') + QString::number(++marker);
      continue;
    }
    numbered += c;
  }
  return numbered.toUtf8();
}

// A value in the server's text form; none for a null. Numbers are written as the driver writes
// them, so that a value is stored the same whichever way it is sent; date-times are wall-clock
// values and go without a time zone.
std::optional<QByteArray> TextOf(Connection& connection, const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  switch (value.metaType().id()) {
    case QMetaType::QString:
      return value.toString().toUtf8();
    case QMetaType::QDateTime:
      return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    case QMetaType::QDate:
      return value.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime:
      return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
    case QMetaType::QByteArray:
      return QByteArray("\\x") + value.toByteArray().toHex();
    default: {
      QSqlField field(QString(), value.metaType());
      field.setValue(value);
      return connection.database().driver()->formatValue(field).toUtf8();
    }
  }
}

QVariant ValueOf(const PGresult* result, int row, int column) {
  if (PQgetisnull(result, row, column)) return QVariant(QMetaType::fromType<QString>());
  const QByteArray text(PQgetvalue(result, row, column), PQgetlength(result, row, column));
  switch (PQftype(result, column)) {
    case 16:  // bool
      return text == "t";
    case 20:  // int8
    case 21:  // int2
    case 23:  // int4
      return text.toLongLong();
    case 700:   // float4
    case 701:   // float8
    case 1700:  // numeric
      return text.toDouble();
    default:
      return QString::fromUtf8(text);
  }
}

// The text sent for one statement or call, and its parameter values.
struct Outgoing {
  size_t statement = 0;  // the statement of the batch it sends, or a part of it
  QByteArray sql;
  std::vector<std::optional<QByteArray>> values;
  PreparedStatements::Use use;
  // What went into the pipeline: its preparation, and the statement itself.
  bool prepare_queued = false;
  bool queued = false;
};

QString PgTypeOf(const ProcedureParameter& parameter) {
  switch (parameter.type) {
    case QMetaType::Int:
      return QStringLiteral("integer");
    case QMetaType::LongLong:
      return QStringLiteral("bigint");
    case QMetaType::Double:
      return QStringLiteral("double precision");
    default:
      return QStringLiteral("varchar");
  }
}

// The setting of the transaction that holds an in/out value of call `statement` between the
// statements of a pipeline, and the value read back from it: 'n' for a null, 'v' and the text.
QString CarrierOf(size_t statement, qsizetype parameter) {
  return QStringLiteral("seaimport.out_%1_%2").arg(statement).arg(parameter);
}
QString CarriedValue(const QString& carrier, const ProcedureParameter& parameter) {
  return QStringLiteral(
             "(CASE WHEN left(current_setting('%1'), 1) = 'v' "
             "THEN substr(current_setting('%1'), 2) END)::%2")
      .arg(carrier, PgTypeOf(parameter));
}

// A call whose in/out values a later call of the same pipeline takes, or which takes those of an
// earlier one: a pipeline's statements cannot read one another's results, so the values go
// through settings of the transaction. The block runs the call, and a query returns its values.
// The inputs are literals formatted by the driver, since a block takes no parameters.
std::vector<Outgoing> CarryingCall(Connection& connection, const std::vector<BatchStatement>& batch,
                                   size_t at) {
  static const QString kTag = QStringLiteral("$seaimport$");
  const BatchStatement& statement = batch[at];
  QStringList declarations, arguments, settings, reads;
  for (qsizetype i = 0; i < statement.parameters.size(); ++i) {
    const ProcedureParameter& parameter = statement.parameters[i];
    QSqlField field(QString(), QMetaType(parameter.type));
    field.setValue(parameter.value);
    const QString literal = connection.database().driver()->formatValue(field);
    if (literal.contains(kTag)) {
      throw DatabaseError(QStringLiteral("A value of %1 holds %2").arg(statement.procedure, kTag),
                          statement.dataset, parameter.name);
    }
    if (parameter.direction == ProcedureParameter::Direction::kInput) {
      arguments << literal;
      continue;
    }
    QString initial = literal;
    if (statement.carried_from >= 0) {
      const BatchStatement& from = batch[size_t(statement.carried_from)];
      for (qsizetype e = 0; e < from.parameters.size(); ++e) {
        if (from.parameters[e].name == parameter.name) {
          initial = CarriedValue(CarrierOf(size_t(statement.carried_from), e), parameter);
        }
      }
    }
    const QString variable = QStringLiteral("v%1").arg(i);
    const QString carrier = CarrierOf(at, i);
    declarations << QStringLiteral("%1 %2 := %3;").arg(variable, PgTypeOf(parameter), initial);
    arguments << variable;
    settings << QStringLiteral(
                    "PERFORM set_config('%1', CASE WHEN %2 IS NULL THEN 'n' ELSE 'v' || %2::text "
                    "END, true);")
                    .arg(carrier, variable);
    reads << CarriedValue(carrier, parameter) +
                 QStringLiteral(" AS \"%1\"").arg(BareParameterName(parameter.name));
  }
  Outgoing block;
  block.statement = at;
  block.sql = QStringLiteral("DO %1 DECLARE %2 BEGIN CALL %3(%4); %5 END %1")
                  .arg(kTag, declarations.join(QLatin1Char(' ')), statement.procedure,
                       arguments.join(QStringLiteral(", ")), settings.join(QLatin1Char(' ')))
                  .toUtf8();
  Outgoing read;
  read.statement = at;
  read.sql = (QStringLiteral("SELECT ") + reads.join(QStringLiteral(", "))).toUtf8();
  return {block, read};
}

Outgoing OutgoingOf(Connection& connection, const BatchStatement& statement) {
  Outgoing outgoing;
  if (statement.IsCall()) {
    QStringList markers;
    for (const ProcedureParameter& parameter : statement.parameters) {
      QVariant value = parameter.value;
      if (value.isValid() && !value.isNull()) value.convert(QMetaType(parameter.type));
      outgoing.values.push_back(TextOf(connection, value));
      markers << QStringLiteral("$%1").arg(markers.size() + 1);
    }
    outgoing.sql = QStringLiteral("CALL %1(%2)")
                       .arg(statement.procedure, markers.join(QStringLiteral(", ")))
                       .toUtf8();
    return outgoing;
  }
  outgoing.sql = Numbered(statement.sql);
  for (const QVariant& value : statement.values)
    outgoing.values.push_back(TextOf(connection, value));
  return outgoing;
}

void Send(PGconn* handle, Outgoing& outgoing) {
  std::vector<const char*> values;
  for (const std::optional<QByteArray>& value : outgoing.values) {
    values.push_back(value ? value->constData() : nullptr);
  }
  const QByteArray& name = outgoing.use.name;
  const int count = int(values.size());
  if (outgoing.use.prepare) {
    outgoing.prepare_queued = PQsendPrepare(handle, name.constData(), outgoing.sql.constData(),
                                            count, nullptr) == 1;
    if (!outgoing.prepare_queued) {
      throw DatabaseError(QString::fromUtf8(PQerrorMessage(handle)).trimmed());
    }
  }
  outgoing.queued = name.isEmpty()
                        ? PQsendQueryParams(handle, outgoing.sql.constData(), count, nullptr,
                                            values.data(), nullptr, nullptr, 0) == 1
                        : PQsendQueryPrepared(handle, name.constData(), count, values.data(),
                                              nullptr, nullptr, 0) == 1;
  if (!outgoing.queued) throw DatabaseError(QString::fromUtf8(PQerrorMessage(handle)).trimmed());
}

// What a statement returned: rows, or for a call its in/out parameters by name.
void Take(const PGresult* result, BatchStatement& statement) {
  for (int row = 0; row < PQntuples(result); ++row) {
    QVariantList values;
    for (int column = 0; column < PQnfields(result); ++column) {
      values << ValueOf(result, row, column);
    }
    statement.rows.push_back(std::move(values));
  }
  if (!statement.IsCall() || PQntuples(result) == 0) return;
  for (ProcedureParameter& parameter : statement.parameters) {
    if (parameter.direction != ProcedureParameter::Direction::kInputOutput) continue;
    const int column = PQfnumber(result, BareParameterName(parameter.name).toUtf8().constData());
    if (column >= 0) parameter.value = ValueOf(result, 0, column);
  }
}

DatabaseError ErrorOf(Connection& connection, const PGresult* result, const Outgoing& outgoing,
                      const BatchStatement& statement) {
  const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  const QSqlError error(QStringLiteral("Unable to create query"),
                        QString::fromUtf8(PQresultErrorMessage(result)).trimmed(),
                        QSqlError::StatementError,
                        state == nullptr ? QString() : QString::fromLatin1(state));
  return connection.ErrorOf(error, QString::fromUtf8(outgoing.sql), statement.dataset);
}

}  // namespace

void SendPipeline(Connection& connection, std::vector<BatchStatement>& batch) {
  PreparedStatements& prepared = PreparedOf(connection);
  PGconn* handle = prepared.handle();
  std::vector<bool> carries(batch.size());
  for (const BatchStatement& statement : batch) {
    if (statement.carried_from < 0) continue;
    carries[size_t(statement.carried_from)] = true;
    carries[size_t(&statement - batch.data())] = true;
  }
  std::vector<Outgoing> outgoing;
  outgoing.reserve(batch.size());
  for (size_t i = 0; i < batch.size(); ++i) {
    if (carries[i]) {
      for (Outgoing& part : CarryingCall(connection, batch, i)) outgoing.push_back(std::move(part));
    } else {
      outgoing.push_back(OutgoingOf(connection, batch[i]));
      outgoing.back().statement = i;
    }
  }
  for (Outgoing& part : outgoing) part.use = prepared.UseFor(part.sql);
  // A forward-only query of the driver may have rows left unread; running another statement
  // discards them in the driver too, and pipeline mode begins only on an idle connection.
  while (PGresult* pending = PQgetResult(handle)) PQclear(pending);
  if (PQenterPipelineMode(handle) != 1) {
    for (const Outgoing& part : outgoing) {
      if (part.use.prepare) prepared.Forget(part.sql);
    }
    throw connection.DriverFailure(QStringLiteral("Cannot send a batch to the %1 database"));
  }
  std::optional<DatabaseError> failure;
  try {
    for (Outgoing& part : outgoing) Send(handle, part);
  } catch (const DatabaseError& error) {
    failure = error;
  }
  if (PQpipelineSync(handle) != 1 && !failure) {
    failure = DatabaseError(QString::fromUtf8(PQerrorMessage(handle)).trimmed());
  }
  // Every result is read, up to the sync, before the connection leaves pipeline mode; after the
  // first failure the server skips the rest, and the first failure is the one to report. A
  // statement prepared on the way answers for its preparation first.
  auto read = [&](const Outgoing& part, BatchStatement& statement, bool take_rows) {
    bool ok = false;
    while (PGresult* result = PQgetResult(handle)) {
      const std::unique_ptr<PGresult, decltype(&PQclear)> owned(result, &PQclear);
      const ExecStatusType status = PQresultStatus(result);
      // Rows may come one result each where single-row mode is on.
      if (status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE) {
        if (take_rows) Take(result, statement);
      } else if (status == PGRES_FATAL_ERROR && !failure) {
        failure = ErrorOf(connection, result, part, statement);
      }
      ok = status == PGRES_COMMAND_OK;
    }
    return ok;
  };
  for (const Outgoing& part : outgoing) {
    BatchStatement& statement = batch[part.statement];
    if (part.use.prepare && !(part.prepare_queued && read(part, statement, false))) {
      prepared.Forget(part.sql);
    }
    if (part.queued) read(part, statement, true);
  }
  while (PGresult* result = PQgetResult(handle)) {
    const bool synced = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
    PQclear(result);
    if (synced) break;
  }
  PQexitPipelineMode(handle);
  if (failure) throw *failure;
}

}  // namespace seaimport
