/*
 * Snapshots the position of every PostgreSQL sequence and later sets each one back with setval. On
 * other engines Read returns an empty set, so Restore does nothing.
 */
#include "db/key_counters.h"

#include "db/connection.h"

namespace seaimport {
namespace {

const QString kDataset = QStringLiteral("key counters");

}  // namespace

KeyCounters KeyCounters::Read(Connection& connection) {
  KeyCounters counters;
  if (connection.dialect().engine() != Engine::kPostgres) return counters;
  QSqlQuery& query = connection.Prepared(
      QStringLiteral("select quote_ident(schemaname) || '.' || quote_ident(sequencename), "
                     "last_value, start_value from pg_sequences"),
      kDataset);
  connection.Run(query, {}, kDataset);
  while (query.next()) {
    // last_value stays a QVariant so that a null, meaning never drawn, is still there when Restore
    // runs.
    counters.counters_.push_back(
        {query.value(0).toString(), query.value(1), query.value(2).toLongLong()});
  }
  query.finish();
  return counters;
}

void KeyCounters::Restore(Connection& connection) const {
  if (counters_.empty()) return;
  QSqlQuery& query =
      connection.Prepared(QStringLiteral("select setval(cast(? as regclass), ?, ?)"), kDataset);
  for (const Counter& counter : counters_) {
    // A counter never drawn from hands out its start value next.
    const bool drawn = !counter.last_value.isNull();
    // With setval's third argument false, the next draw returns the given value itself, so a
    // counter that was never drawn from hands out its start value again.
    connection.Run(
        query,
        {counter.sequence, drawn ? counter.last_value.toLongLong() : counter.start_value, drawn},
        kDataset);
    query.finish();
  }
}

}  // namespace seaimport
