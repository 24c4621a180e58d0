#include "db/held_writes.h"

#include <QSqlQuery>
#include <algorithm>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/dataset.h"
#include "db/dialect.h"

namespace seaimport {
namespace {

bool IsPending(const QVariant& value) {
  return value.metaType() == QMetaType::fromType<PendingValue>();
}

}  // namespace

HeldWrites::Ticket HeldWrites::HoldInsert(Write write) {
  write.ticket = next_ticket_++;
  held_.push_back(std::move(write));
  return held_.back().ticket;
}

void HeldWrites::HoldUpdate(Write write) {
  write.ticket = next_ticket_++;
  held_.push_back(std::move(write));
}

HeldWrites::Write* HeldWrites::FindInsert(Ticket ticket) {
  for (Write& write : held_) {
    if (write.ticket == ticket && write.sql.isEmpty()) return &write;
  }
  return nullptr;
}

QVariant HeldWrites::Pending(Ticket ticket, const QString& column) {
  return QVariant::fromValue(PendingValue{ticket, column});
}

void HeldWrites::Drop() {
  held_.clear();
  stored_.clear();
}

void HeldWrites::Forget(const Dataset* owner) {
  for (Write& write : held_) {
    if (write.owner == owner) write.owner = nullptr;
  }
}

// Writes to different tables do not depend on one another here (no table of the target refers to
// another), so each table's writes go together, in the order they were made, and the tables in
// the order of their first write, except that a table goes before the writes that carry a key it
// is yet to give.
std::vector<HeldWrites::Write> HeldWrites::InSendingOrder() {
  std::vector<Write> held = std::exchange(held_, {});
  QStringList tables;
  QHash<Ticket, QString> table_of;
  for (const Write& write : held) {
    if (!tables.contains(write.table)) tables << write.table;
    table_of.insert(write.ticket, write.table);
  }
  for (bool moved = true; moved;) {
    moved = false;
    for (const Write& write : held) {
      for (const QVariant& value : write.values) {
        if (!IsPending(value)) continue;
        const QString giver = table_of.value(value.value<PendingValue>().ticket);
        const qsizetype giver_at = tables.indexOf(giver);
        const qsizetype taker_at = tables.indexOf(write.table);
        if (giver_at > taker_at && taker_at >= 0) {
          tables.move(giver_at, taker_at);
          moved = true;
        }
      }
    }
  }
  // Within a table, inserts go before updates: an update never concerns a row inserted in the
  // same sending, since an edit of a held row goes into its insert.
  std::stable_sort(held.begin(), held.end(), [&tables](const Write& a, const Write& b) {
    const qsizetype table_a = tables.indexOf(a.table), table_b = tables.indexOf(b.table);
    if (table_a != table_b) return table_a < table_b;
    return a.sql.isEmpty() && !b.sql.isEmpty();
  });
  return held;
}

void HeldWrites::Send() {
  if (held_.empty() || sending_) return;
  sending_ = true;
  try {
    // Whatever is not sent after a failure goes with the transaction, which the failure ends.
    std::vector<Write> held = InSendingOrder();
    for (size_t first = 0; first < held.size();) {
      if (!held[first].sql.isEmpty()) {
        // A later update of the same row and columns holds the value this one led to.
        const Write& write = held[first];
        const qsizetype key_from = write.values.size() - write.key_values;
        bool superseded = false;
        for (size_t later = first + 1; later < held.size() && held[later].table == write.table;
             ++later) {
          superseded =
              superseded || (held[later].sql == write.sql &&
                             held[later].values.mid(key_from) == write.values.mid(key_from));
        }
        if (!superseded) SendUpdate(held[first]);
        if (RowWriteObserver* observer = connection_.write_observer()) {
          observer->RowUpdated(write.table);
        }
        ++first;
        continue;
      }
      // Rows that leave different columns to their defaults still go together where the engine
      // can say DEFAULT in a row.
      const bool defaults = connection_.dialect().DefaultInValues();
      size_t end = first + 1;
      while (end < held.size() && held[end].sql.isEmpty() && held[end].table == held[first].table &&
             (defaults || held[end].names == held[first].names) &&
             held[end].returning == held[first].returning) {
        ++end;
      }
      SendInserts(held, first, end);
      first = end;
    }
  } catch (...) {
    sending_ = false;
    throw;
  }
  sending_ = false;
}

QVariantList HeldWrites::Resolved(const QVariantList& values) const {
  QVariantList resolved = values;
  for (QVariant& value : resolved) {
    if (!IsPending(value)) continue;
    const PendingValue pending = value.value<PendingValue>();
    const auto stored = stored_.constFind(pending.ticket);
    if (stored == stored_.constEnd() || !stored->contains(pending.column)) {
      throw DatabaseError(QStringLiteral("The %1 of a row not yet written is needed before it")
                              .arg(pending.column));
    }
    value = stored->value(pending.column);
  }
  return resolved;
}

void HeldWrites::SendUpdate(Write& write) {
  QSqlQuery& query = connection_.Prepared(write.sql, write.dataset);
  connection_.Run(query, Resolved(write.values), write.dataset, write.names);
  query.finish();
}

// Rows [first, end) of one table, in statements of as many rows as the engines take: SQL Server
// allows 2100 parameters and 1000 rows of values per statement. The columns are those of all the
// rows; a row without one leaves it to its default. The keys come back in ascending order, which
// is the order of the rows: each is drawn as its row is inserted.
void HeldWrites::SendInserts(std::vector<Write>& held, size_t first, size_t end) {
  const Write& model = held[first];
  QStringList columns;
  for (size_t row = first; row < end; ++row) {
    for (const QString& name : held[row].names) {
      if (!columns.contains(name)) columns << name;
    }
  }
  const size_t width = std::max<size_t>(1, size_t(columns.size()));
  const size_t per_statement = std::clamp<size_t>(2000 / width, 1, 1000);
  for (size_t start = first; start < end; start += per_statement) {
    const size_t rows = std::min(per_statement, end - start);
    QVariantList values;
    QStringList names;
    std::vector<QBitArray> present;
    for (size_t row = start; row < start + rows; ++row) {
      const QVariantList row_values = Resolved(held[row].values);
      QBitArray has(columns.size());
      for (qsizetype column = 0; column < columns.size(); ++column) {
        const qsizetype at = held[row].names.indexOf(columns[column]);
        if (at < 0) continue;
        has.setBit(column);
        values << row_values[at];
        names << columns[column];
      }
      present.push_back(has);
    }
    QSqlQuery& query =
        connection_.Prepared(connection_.dialect().InsertRows(model.table, columns,
                                                              RowMarkers(present), model.returning),
                             model.dataset);
    connection_.Run(query, values, model.dataset, names);
    if (!model.returning.isEmpty()) {
      std::vector<QVariantList> returned;
      while (query.next()) {
        QVariantList row;
        for (int i = 0; i < model.returning.size(); ++i) row << query.value(i);
        returned.push_back(row);
      }
      if (returned.size() != rows) {
        query.finish();
        throw DatabaseError(QStringLiteral("%1 rows were inserted into %2, but %3 came back")
                                .arg(rows)
                                .arg(model.table)
                                .arg(returned.size()),
                            model.dataset);
      }
      std::stable_sort(returned.begin(), returned.end(),
                       [](const QVariantList& a, const QVariantList& b) {
                         return a.first().toLongLong() < b.first().toLongLong();
                       });
      for (size_t row = 0; row < rows; ++row) {
        Write& write = held[start + row];
        QHash<QString, QVariant>& stored = stored_[write.ticket];
        for (int i = 0; i < write.returning.size(); ++i) {
          stored.insert(write.returning[i], returned[row][i]);
        }
        if (write.owner != nullptr) write.owner->StoredByDatabase(write.bookmark, stored);
      }
    }
    query.finish();  // SQLite refuses to commit while a RETURNING statement is unfinished
    if (RowWriteObserver* observer = connection_.write_observer()) {
      observer->RowsInserted(model.table, int(rows));
    }
  }
}

}  // namespace seaimport
