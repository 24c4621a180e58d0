/*
 * Emulates the target's stored procedures on SQLite. RunEmbeddedProcedure picks a body by
 * lowercased name and checks the parameter count. It runs the body's statements one by one through
 * RunSqliteStatement on the caller's connection and writes results back into the in/out
 * parameters. Every counter follows one pattern: an UPDATE that advances the row and returns its
 * new value, and an INSERT that starts a missing row at 1.
 */
#include "db/engines/sqlite_procedures.h"

#include "db/connection.h"
#include "db/database_error.h"
#include "db/engines/sqlite_statements.h"

namespace seaimport {
namespace {

// The rows of one statement of a procedure's body.
std::vector<QVariantList> RunBodyStatement(Connection& connection, const QString& sql,
                                           const QVariant& key, const QString& dataset,
                                           int result_columns = 0) {
  // Each body statement binds exactly one value, the key; its rows are moved out, and with
  // result_columns 0 none are read.
  BatchStatement statement;
  statement.sql = sql;
  statement.values = {key};
  statement.dataset = dataset;
  statement.result_columns = result_columns;
  RunSqliteStatement(connection, statement);
  return std::move(statement.rows);
}

// The statements that advance and start a counter of the target, written once.
struct Counter {
  QString advance;
  QString start;
};

Counter CounterOf(const QString& table, const QString& key_column) {
  return {
      QStringLiteral("UPDATE %1 SET 当前值 = COALESCE(当前值, 0) + 1 WHERE %2 = ? RETURNING 当前值")
          .arg(table, key_column),
      QStringLiteral("INSERT INTO %1 (%2, 当前值) VALUES (?, 1)").arg(table, key_column)};
}

// Advances a counter row and returns its new value; a missing row starts at 1.
qint64 NextCounterValue(Connection& connection, const Counter& counter, const QString& key,
                        const QString& dataset) {
  const std::vector<QVariantList> advanced =
      RunBodyStatement(connection, counter.advance, key, dataset, 1);
  // An UPDATE that matched no row returns nothing, and the row is then inserted at 1; with a
  // stored 41 this returns 42.
  if (!advanced.empty()) return advanced.front().front().toLongLong();
  RunBodyStatement(connection, counter.start, key, dataset);
  return 1;
}

void RequireParameters(const QString& name, const QVector<ProcedureParameter>& parameters,
                       int count) {
  // A wrong count throws before any statement runs, so no counter moves.
  if (parameters.size() != count) {
    throw DatabaseError(QStringLiteral("Procedure %1 takes %2 parameters").arg(name).arg(count),
                        name);
  }
}

}  // namespace

void RunEmbeddedProcedure(Connection& connection, const QString& name,
                          QVector<ProcedureParameter>& parameters) {
  // Names match without regard to case: P_ID runs the same body as p_id.
  const QString procedure = name.toLower();
  if (procedure == QStringLiteral("p_id")) {
    RequireParameters(name, parameters, 1);
    // Built once on first use and kept for every later call.
    static const Counter kKeys = CounterOf(QStringLiteral("t_sys_id"), QStringLiteral("名称"));
    const qint64 value = NextCounterValue(connection, kKeys, QStringLiteral("p_id"), name);
    // Zero-padded to 12 digits: 42 becomes "000000000042".
    parameters[0].value = QStringLiteral("%1").arg(value, 12, 10, QLatin1Char('0'));
  } else if (procedure == QStringLiteral("p_no_get")) {
    RequireParameters(name, parameters, 2);
    // The first parameter is both the counter's key and the prefix of the number.
    const QString code = parameters[0].value.toString();
    static const Counter kNumbers = CounterOf(QStringLiteral("t_sys_no"), QStringLiteral("代码"));
    const qint64 value = NextCounterValue(connection, kNumbers, code, name);
    // A prefix "SE" and value 7 give "SE0007"; a value above 9999 is not cut, so 12345 gives
    // "SE12345".
    parameters[1].value = code + QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
  } else if (procedure == QStringLiteral("p_op_gain")) {
    RequireParameters(name, parameters, 1);
    // Recomputes both totals of the row from t_ch_fee, each a sum of products over one type's
    // rows, and 0 where there are none.
    RunBodyStatement(
        connection,
        QStringLiteral("UPDATE t_op_seai SET "
                       "应收合计 = (SELECT COALESCE(SUM(金额 * 汇率), 0) FROM t_ch_fee "
                       "WHERE t_ch_fee.编号 = t_op_seai.编号 AND 类型 = '收'), "
                       "应付合计 = (SELECT COALESCE(SUM(金额 * 汇率), 0) FROM t_ch_fee "
                       "WHERE t_ch_fee.编号 = t_op_seai.编号 AND 类型 = '付') "
                       "WHERE 编号 = ?"),
        parameters[0].value, name);
    // Runs second because it reads the two totals the statement above has just written.
    RunBodyStatement(
        connection,
        QStringLiteral("UPDATE t_op_seai SET 毛利 = 应收合计 - 应付合计 WHERE 编号 = ?"),
        parameters[0].value, name);
  } else {
    throw DatabaseError(QStringLiteral("The embedded target has no procedure %1").arg(name), name);
  }
}

}  // namespace seaimport
