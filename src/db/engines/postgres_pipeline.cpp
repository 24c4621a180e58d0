#include "db/engines/postgres_pipeline.h"

#include <libpq-fe.h>

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <cmath>
#include <memory>
#include <optional>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/engine_session.h"
#include "db/value_reading.h"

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

// What the pipelines of one connection keep between requests: the statements prepared under this
// program's own names, the functions that carry in/out values between calls, and the statement
// texts with their markers numbered. A text is prepared the second time it is sent, so that
// statements sent once do not fill the server's memory, and the names stop at a bound for the
// same reason. The server forgets them all when the connection ends.
class PipelineSession final : public EngineSession {
 public:
  explicit PipelineSession(PGconn* handle) : handle_(handle) {}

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
  // The text of `sql` as the server takes it (see Numbered), worked out once per text.
  const QByteArray& NumberedOf(const QString& sql) {
    static constexpr qsizetype kMaxTexts = 4096;
    auto found = numbered_.constFind(sql);
    if (found != numbered_.constEnd()) return *found;
    if (numbered_.size() >= kMaxTexts) numbered_.clear();
    return *numbered_.insert(sql, Numbered(sql));
  }

  // A statement whose preparation failed or never ran.
  void Forget(const QByteArray& sql) { names_.remove(sql); }

  // The name of the carrying function for calls of a signature (see CarryingFunction), and
  // whether it can be called without being created first. A function is created inside the
  // caller's transaction: it lasts once that commits, and is gone if it is rolled back.
  std::pair<QByteArray, bool> FunctionFor(const QString& signature) {
    auto found = functions_.find(signature);
    if (found == functions_.end()) {
      const QByteArray name = "seaimport_call_" + QByteArray::number(functions_.size());
      found = functions_.insert(signature, {name, State::kAbsent});
    }
    return {found->name, found->state != State::kAbsent};
  }
  void Created(const QString& signature) { functions_[signature].state = State::kUncommitted; }
  // Where the connection stands between transactions, or in one that failed, after a request.
  void Settle(PGTransactionStatusType status) {
    if (status != PQTRANS_IDLE && status != PQTRANS_INERROR) return;
    for (Function& function : functions_) {
      if (function.state == State::kUncommitted) {
        function.state = status == PQTRANS_IDLE ? State::kCommitted : State::kAbsent;
      }
    }
  }
  void RolledBack() override { Settle(PQTRANS_INERROR); }

 private:
  enum class State { kAbsent, kUncommitted, kCommitted };
  struct Function {
    QByteArray name;
    State state = State::kAbsent;
  };

  PGconn* handle_;
  QHash<QString, Function> functions_;
  QHash<QByteArray, QByteArray> names_;
  QSet<QByteArray> seen_;
  QHash<QString, QByteArray> numbered_;
  int next_ = 0;
};

PipelineSession& SessionOf(Connection& connection) {
  PGconn* handle = HandleOf(connection);
  auto* session = dynamic_cast<PipelineSession*>(connection.engine_session());
  if (session != nullptr && session->handle() == handle) return *session;
  auto fresh = std::make_unique<PipelineSession>(handle);
  PipelineSession& made = *fresh;
  connection.SetEngineSession(std::move(fresh));
  return made;
}

// "$1, $2, ..."; a call's few markers are written once.
QByteArray NumberedMarkers(size_t count) {
  thread_local std::vector<QByteArray> written{QByteArray()};
  while (written.size() <= count) {
    const size_t next = written.size();
    written.push_back(written.back() + (next > 1 ? ", $" : "$") +
                      QByteArray::number(qulonglong(next)));
  }
  return written[count];
}

// A value in the server's text form; none for a null. Numbers are written as the driver writes
// them, so that a value is stored the same whichever way it is sent; date-times are wall-clock
// values and go without a time zone. The common types are written here directly, the same way:
// through the driver they cost more than the rest of a row's sending.
std::optional<QByteArray> TextOf(Connection& connection, const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  switch (value.metaType().id()) {
    case QMetaType::QString:
      return value.toString().toUtf8();
    case QMetaType::Int:
    case QMetaType::LongLong:
      return QByteArray::number(value.toLongLong());
    case QMetaType::Double: {
      const double number = value.toDouble();
      if (std::isfinite(number)) {
        return QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
      }
      break;  // the driver's own words for infinities and NaN
    }
    case QMetaType::QDateTime: {
      const QDateTime date_time = value.toDateTime();
      if (auto text = IsoDateText(date_time.date(), date_time.time())) return text;
      return date_time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    }
    case QMetaType::QDate:
      if (auto text = IsoDateText(value.toDate())) return text;
      return value.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime:
      return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
    case QMetaType::QByteArray:
      return QByteArray("\\x") + value.toByteArray().toHex();
    default:
      break;
  }
  QSqlField field(QString(), value.metaType());
  field.setValue(value);
  return connection.database().driver()->formatValue(field).toUtf8();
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
  PipelineSession::Use use;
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
// statements of a pipeline: 'n' for a null, 'v' and the text.
QByteArray CarrierOf(size_t statement, qsizetype parameter) {
  return "seaimport.out_" + QByteArray::number(qulonglong(statement)) + '_' +
         QByteArray::number(parameter);
}

// The parameters' values of a call, each as the type the procedure declares.
std::vector<std::optional<QByteArray>> CallValues(Connection& connection,
                                                  const BatchStatement& statement) {
  std::vector<std::optional<QByteArray>> values;
  for (const ProcedureParameter& parameter : statement.parameters) {
    QVariant value = parameter.value;
    if (value.isValid() && !value.isNull()) value.convert(QMetaType(parameter.type));
    values.push_back(TextOf(connection, value));
  }
  return values;
}

// The procedure and how its parameters are declared: calls alike share one carrying function.
QString SignatureOf(const BatchStatement& statement) {
  QString signature = statement.procedure;
  for (const ProcedureParameter& parameter : statement.parameters) {
    signature += QStringLiteral("|%1 %2 %3")
                     .arg(int(parameter.direction))
                     .arg(PgTypeOf(parameter), BareParameterName(parameter.name));
  }
  return signature;
}

// A function of the session that runs a call whose in/out values a later call of the same
// pipeline takes, or which takes those of an earlier one: a pipeline's statements cannot read one
// another's results, so the values go through settings of the transaction. It takes the call's
// parameters, then for each in/out parameter the setting to start from (null: its own value) and
// the setting to leave its value in, and answers the in/out values by name. Being a function, it
// is compiled once per session, where a block would be compiled at every call.
QByteArray CarryingFunction(const BatchStatement& statement, const QByteArray& name) {
  const qsizetype count = statement.parameters.size();
  QStringList arguments, outputs, starts, ends, call;
  qsizetype carrier = count;
  for (qsizetype i = 0; i < count; ++i) {
    const ProcedureParameter& parameter = statement.parameters[i];
    const QString type = PgTypeOf(parameter);
    arguments << type;
    if (parameter.direction == ProcedureParameter::Direction::kInput) {
      call << QStringLiteral("$%1").arg(i + 1);
      continue;
    }
    const QString variable =
        QLatin1Char('"') + BareParameterName(parameter.name) + QLatin1Char('"');
    const QString from = QStringLiteral("$%1").arg(++carrier);
    const QString to = QStringLiteral("$%1").arg(++carrier);
    outputs << QStringLiteral("OUT %1 %2").arg(variable, type);
    starts << QStringLiteral(
                  "%1 := CASE WHEN %2 IS NULL THEN $%3 WHEN left(current_setting(%2), 1) = 'v' "
                  "THEN substr(current_setting(%2), 2)::%4 END;")
                  .arg(variable, from)
                  .arg(i + 1)
                  .arg(type);
    ends << QStringLiteral(
                "PERFORM set_config(%1, CASE WHEN %2 IS NULL THEN 'n' ELSE 'v' || %2::text END, "
                "true);")
                .arg(to, variable);
    call << variable;
  }
  for (qsizetype i = count; i < carrier; ++i) arguments << QStringLiteral("text");
  return QStringLiteral(
             "CREATE OR REPLACE FUNCTION pg_temp.%1(%2) LANGUAGE plpgsql AS $seaimport$ BEGIN "
             "%3 CALL %4(%5); %6 END $seaimport$")
      .arg(QString::fromLatin1(name), (arguments + outputs).join(QStringLiteral(", ")),
           starts.join(QLatin1Char(' ')), statement.procedure, call.join(QStringLiteral(", ")),
           ends.join(QLatin1Char(' ')))
      .toUtf8();
}

// The call of carrying function `name` for call `at` of the batch.
Outgoing CarryingCall(Connection& connection, std::span<const BatchStatement> batch, size_t at,
                      const QByteArray& name) {
  const BatchStatement& statement = batch[at];
  Outgoing outgoing;
  outgoing.statement = at;
  outgoing.values = CallValues(connection, statement);
  for (qsizetype i = 0; i < statement.parameters.size(); ++i) {
    const ProcedureParameter& parameter = statement.parameters[i];
    if (parameter.direction == ProcedureParameter::Direction::kInput) continue;
    std::optional<QByteArray> from;
    if (statement.carried_from >= 0) {
      const BatchStatement& earlier = batch[size_t(statement.carried_from)];
      for (qsizetype e = 0; e < earlier.parameters.size(); ++e) {
        if (earlier.parameters[e].name == parameter.name) {
          from = CarrierOf(size_t(statement.carried_from), e);
        }
      }
    }
    outgoing.values.push_back(from);
    outgoing.values.push_back(CarrierOf(at, i));
  }
  outgoing.sql =
      "SELECT * FROM pg_temp." + name + '(' + NumberedMarkers(outgoing.values.size()) + ')';
  return outgoing;
}

Outgoing OutgoingOf(Connection& connection, PipelineSession& session,
                    const BatchStatement& statement) {
  Outgoing outgoing;
  if (statement.IsCall()) {
    outgoing.values = CallValues(connection, statement);
    outgoing.sql = "CALL " + statement.procedure.toUtf8() + '(' +
                   NumberedMarkers(outgoing.values.size()) + ')';
    return outgoing;
  }
  outgoing.sql = session.NumberedOf(statement.sql);
  for (const QVariant& value : statement.values)
    outgoing.values.push_back(TextOf(connection, value));
  return outgoing;
}

// libpq's complaint when a request cannot go out, a lost connection told as such.
DatabaseError SendFailure(Connection& connection, PGconn* handle) {
  return connection.DriverFailure(
      QStringLiteral("Cannot send a batch to the %1 database"),
      QSqlError(QString(), QString::fromUtf8(PQerrorMessage(handle)).trimmed(),
                QSqlError::ConnectionError));
}

void Send(Connection& connection, PGconn* handle, Outgoing& outgoing) {
  std::vector<const char*> values;
  for (const std::optional<QByteArray>& value : outgoing.values) {
    values.push_back(value ? value->constData() : nullptr);
  }
  const QByteArray& name = outgoing.use.name;
  const int count = int(values.size());
  if (outgoing.use.prepare) {
    outgoing.prepare_queued =
        PQsendPrepare(handle, name.constData(), outgoing.sql.constData(), count, nullptr) == 1;
    if (!outgoing.prepare_queued) {
      throw SendFailure(connection, handle);
    }
  }
  outgoing.queued = name.isEmpty()
                        ? PQsendQueryParams(handle, outgoing.sql.constData(), count, nullptr,
                                            values.data(), nullptr, nullptr, 0) == 1
                        : PQsendQueryPrepared(handle, name.constData(), count, values.data(),
                                              nullptr, nullptr, 0) == 1;
  if (!outgoing.queued) throw SendFailure(connection, handle);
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

void SendPipeline(Connection& connection, std::span<BatchStatement> batch) {
  PipelineSession& session = SessionOf(connection);
  PGconn* handle = session.handle();
  std::vector<bool> carries(batch.size());
  for (const BatchStatement& statement : batch) {
    if (statement.carried_from < 0) continue;
    carries[size_t(statement.carried_from)] = true;
    carries[size_t(&statement - batch.data())] = true;
  }
  std::vector<Outgoing> outgoing;
  outgoing.reserve(batch.size());
  // A transaction the driver ended, or one that failed, settles what it created.
  session.Settle(PQtransactionStatus(handle));
  for (size_t i = 0; i < batch.size(); ++i) {
    if (carries[i]) {
      const QString signature = SignatureOf(batch[i]);
      const auto [name, exists] = session.FunctionFor(signature);
      if (!exists) {
        Outgoing create;
        create.statement = i;
        create.sql = CarryingFunction(batch[i], name);
        outgoing.push_back(std::move(create));
        session.Created(signature);
      }
      outgoing.push_back(CarryingCall(connection, batch, i, name));
    } else {
      outgoing.push_back(OutgoingOf(connection, session, batch[i]));
      outgoing.back().statement = i;
    }
  }
  for (Outgoing& part : outgoing) part.use = session.UseFor(part.sql);
  // A forward-only query of the driver may have rows left unread; running another statement
  // discards them in the driver too, and pipeline mode begins only on an idle connection.
  while (PGresult* pending = PQgetResult(handle)) PQclear(pending);
  if (PQenterPipelineMode(handle) != 1) {
    for (const Outgoing& part : outgoing) {
      if (part.use.prepare) session.Forget(part.sql);
    }
    session.Settle(PQTRANS_INERROR);
    throw SendFailure(connection, handle);
  }
  std::optional<DatabaseError> failure;
  try {
    for (Outgoing& part : outgoing) Send(connection, handle, part);
  } catch (const DatabaseError& error) {
    failure = error;
  }
  if (PQpipelineSync(handle) != 1 && !failure) failure = SendFailure(connection, handle);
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
      session.Forget(part.sql);
    }
    if (part.queued) read(part, statement, true);
  }
  while (PGresult* result = PQgetResult(handle)) {
    const bool synced = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
    PQclear(result);
    if (synced) break;
  }
  PQexitPipelineMode(handle);
  // After a failure the transaction is rolled back, whether or not it has ended yet.
  session.Settle(failure ? PQTRANS_INERROR : PQtransactionStatus(handle));
  if (failure) throw *failure;
}

}  // namespace seaimport
