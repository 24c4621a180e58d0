#include "db/held_writes.h"

#include <QSqlQuery>
#include <algorithm>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/dataset.h"
#include "db/dialect.h"
#include "db/stored_proc.h"

namespace seaimport {
namespace {

// The kind of a request by its first statement, for the tally of where the time goes.
RequestKind KindOf(const BatchStatement& first) {
  return first.IsCall() ? RequestKind::kProcedure : KindOfStatement(first.sql);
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

void HeldWrites::HoldCall(const QString& procedure, const QVector<ProcedureParameter>& parameters) {
  Write call;
  call.ticket = next_ticket_++;
  call.procedure = procedure;
  call.dataset = procedure;
  call.parameters = parameters;
  held_.push_back(std::move(call));
}

QVariant HeldWrites::HoldDraw(const QString& procedure,
                              const QVector<ProcedureParameter>& parameters, const QString& output,
                              QVariant& carried) {
  Write draw;
  draw.ticket = next_ticket_++;
  draw.procedure = procedure;
  draw.dataset = procedure;
  draw.parameters = parameters;
  // Its own copy: `carried` lies in the caller's parameters, which change below and later.
  draw.parameters.detach();
  draw.returning = QStringList{output};
  draw.carried = &carried;
  carries_.push_back({draw.ticket, &carried, carried});
  carried = Pending(draw.ticket, output);
  held_.push_back(std::move(draw));
  return carried;
}

void HeldWrites::RestoreCarries() {
  // Latest first: a draw's value before it is the stand-in of the draw before it.
  for (auto carry = carries_.rbegin(); carry != carries_.rend(); ++carry) {
    const QVariant& now = *carry->carried;
    if (IsPending(now) && now.value<PendingValue>().ticket == carry->ticket) {
      *carry->carried = carry->before;
    }
  }
  carries_.clear();
}

HeldWrites::Write* HeldWrites::FindInsert(Ticket ticket) {
  for (Write& write : held_) {
    if (write.ticket == ticket && write.IsInsert()) return &write;
  }
  return nullptr;
}

QVariant HeldWrites::Pending(Ticket ticket, const QString& column) {
  return QVariant::fromValue(PendingValue{ticket, column});
}

void HeldWrites::Drop() {
  held_.clear();
  stored_.clear();
  RestoreCarries();
}

void HeldWrites::Forget(const Dataset* owner) {
  for (Write& write : held_) {
    if (write.owner == owner) write.owner = nullptr;
  }
}

void HeldWrites::Send() {
  std::vector<BatchStatement> no_tail;
  Send(no_tail);
}

void HeldWrites::Send(std::vector<BatchStatement>& tail) {
  if (sending_) return;
  if (held_.empty()) {
    if (!tail.empty()) connection_.SendBatch(tail, KindOf(tail.front()));
    return;
  }
  sending_ = true;
  try {
    // Whatever is not sent after a failure goes with the transaction, which the failure ends.
    std::vector<Write> held = std::exchange(held_, {});
    while (!held.empty()) {
      std::vector<Outgoing> request = NextRequest(held);
      std::vector<BatchStatement> batch;
      batch.reserve(request.size() + tail.size());
      for (Outgoing& outgoing : request) batch.push_back(std::move(outgoing.statement));
      const bool last = held.empty();
      if (last) batch.insert(batch.end(), tail.begin(), tail.end());
      connection_.SendBatch(batch, KindOf(batch.front()));
      for (size_t i = 0; i < request.size(); ++i) {
        if (request[i].received) request[i].received(batch[i]);
      }
      if (last) std::copy(batch.begin() + qsizetype(request.size()), batch.end(), tail.begin());
    }
  } catch (...) {
    sending_ = false;
    throw;
  }
  sending_ = false;
}

// The next request: the counters first, since their inputs are known and rows carry their
// numbers; then, of the writes held before the first call, each table whose rows carry only known
// values, the tables in the order of their first write (no table of the target refers to another,
// so writes to different tables do not depend on one another); the call once all before it has
// gone. A table goes whole, so its rows reach the database in the order they were written.
std::vector<HeldWrites::Outgoing> HeldWrites::NextRequest(std::vector<Write>& held) {
  std::vector<Outgoing> request;
  std::vector<Write> later;
  for (Write& write : held) {
    if (write.IsDraw()) {
      request.push_back(DrawOf(write, request));
    } else {
      later.push_back(std::move(write));
    }
  }
  held = std::move(later);
  const auto barrier_of = [&held] {
    return size_t(
        std::find_if(held.begin(), held.end(), [](const Write& w) { return w.IsCall(); }) -
        held.begin());
  };
  QStringList tables;
  for (size_t i = 0; i < barrier_of(); ++i) {
    if (!tables.contains(held[i].table)) tables << held[i].table;
  }
  for (const QString& table : tables) {
    const size_t barrier = barrier_of();
    bool ready = true;
    for (size_t i = 0; i < barrier && ready; ++i) {
      ready = held[i].table != table || Known(held[i]);
    }
    if (!ready) continue;
    auto rows = std::make_shared<std::vector<Write>>();
    std::vector<Write> rest;
    for (size_t i = 0; i < held.size(); ++i) {
      if (i < barrier && held[i].table == table) {
        rows->push_back(std::move(held[i]));
      } else {
        rest.push_back(std::move(held[i]));
      }
    }
    held = std::move(rest);
    AddTable(rows, request);
  }
  // The writes held before the first call are gone once it leads.
  if (!held.empty() && held.front().IsCall()) {
    request.push_back(CallOf(held.front()));
    held.erase(held.begin());
  }
  if (request.empty()) {
    throw DatabaseError(QStringLiteral("A row carries a value that no held write gives"),
                        held.front().dataset);
  }
  return request;
}

bool HeldWrites::Known(const Write& write) const {
  return std::all_of(write.values.begin(), write.values.end(), [this](const QVariant& value) {
    if (!IsPending(value)) return true;
    const PendingValue pending = value.value<PendingValue>();
    const auto stored = stored_.constFind(pending.ticket);
    return stored != stored_.constEnd() && stored->contains(pending.column);
  });
}

// One table's writes: inserts before updates, since an edit of a held row goes into its insert
// and an update never concerns a row inserted in the same sending.
void HeldWrites::AddTable(const Rows& rows, std::vector<Outgoing>& request) {
  std::stable_partition(rows->begin(), rows->end(), [](const Write& w) { return w.IsInsert(); });
  const bool defaults = connection_.dialect().DefaultInValues();
  for (size_t first = 0; first < rows->size();) {
    const Write& write = (*rows)[first];
    if (!write.IsInsert()) {
      // A later update of the same row and columns holds the value this one led to.
      const qsizetype key_from = write.values.size() - write.key_values;
      bool superseded = false;
      for (size_t later = first + 1; later < rows->size(); ++later) {
        superseded =
            superseded || ((*rows)[later].sql == write.sql &&
                           (*rows)[later].values.mid(key_from) == write.values.mid(key_from));
      }
      AddUpdate(rows, first, superseded, request);
      ++first;
      continue;
    }
    // Rows that leave different columns to their defaults still go together where the engine
    // can say DEFAULT in a row.
    size_t end = first + 1;
    while (end < rows->size() && (*rows)[end].IsInsert() &&
           (defaults || (*rows)[end].names == write.names) &&
           (*rows)[end].returning == write.returning) {
      ++end;
    }
    AddInserts(rows, first, end, request);
    first = end;
  }
}

void HeldWrites::AddUpdate(const Rows& rows, size_t at, bool superseded,
                           std::vector<Outgoing>& request) {
  const Write& write = (*rows)[at];
  RowWriteObserver* observer = connection_.write_observer();
  auto counted = [observer, table = write.table](const BatchStatement&) {
    if (observer != nullptr) observer->RowUpdated(table);
  };
  if (superseded) {
    // Sent with nothing to send: its row is counted as updated all the same.
    if (observer != nullptr) observer->RowUpdated(write.table);
    return;
  }
  Outgoing outgoing;
  outgoing.statement.sql = write.sql;
  outgoing.statement.values = Resolved(write);
  outgoing.statement.names = write.names;
  outgoing.statement.dataset = write.dataset;
  outgoing.received = counted;
  request.push_back(std::move(outgoing));
}

// Rows [first, end) of one table, in statements of as many rows as the engines take: SQL Server
// allows 2100 parameters and 1000 rows of values per statement. The columns are those of all the
// rows; a row without one leaves it to its default. The keys come back in ascending order, which
// is the order of the rows: each is drawn as its row is inserted.
void HeldWrites::AddInserts(const Rows& rows, size_t first, size_t end,
                            std::vector<Outgoing>& request) {
  const Write& model = (*rows)[first];
  // The rows of a table mostly name the same columns, and a wide table has many: the union is
  // built by hash, and a row that names the union itself is taken as it stands.
  QStringList columns;
  QHash<QString, qsizetype> column_at;
  for (size_t row = first; row < end; ++row) {
    if (row > first && (*rows)[row].names == model.names) continue;
    for (const QString& name : (*rows)[row].names) {
      if (column_at.contains(name)) continue;
      column_at.insert(name, columns.size());
      columns << name;
    }
  }
  // Shared with the rows that name just these columns, which are then told at a glance.
  if (columns == model.names) columns = model.names;
  const size_t width = std::max<size_t>(1, size_t(columns.size()));
  const size_t per_statement = std::clamp<size_t>(2000 / width, 1, 1000);
  for (size_t start = first; start < end; start += per_statement) {
    const size_t count = std::min(per_statement, end - start);
    Outgoing outgoing;
    BatchStatement& statement = outgoing.statement;
    auto filled = std::make_shared<std::vector<QHash<QString, QVariant>>>(count);
    std::vector<QBitArray> present;
    for (size_t row = start; row < start + count; ++row) {
      const Write& write = (*rows)[row];
      const QVariantList row_values = Resolved(write, &(*filled)[row - start]);
      if (write.names == columns) {
        statement.values += row_values.mid(0, columns.size());
        statement.names += columns;
        present.emplace_back(columns.size(), true);
        continue;
      }
      // Where a row names a column twice, its first value is the one that counts.
      std::vector<qsizetype> value_at(size_t(columns.size()), -1);
      for (qsizetype at = write.names.size() - 1; at >= 0; --at) {
        value_at[size_t(column_at.value(write.names[at]))] = at;
      }
      QBitArray has(columns.size());
      for (qsizetype column = 0; column < columns.size(); ++column) {
        const qsizetype at = value_at[size_t(column)];
        if (at < 0) continue;
        has.setBit(column);
        statement.values << row_values[at];
        statement.names << columns[column];
      }
      present.push_back(has);
    }
    statement.sql = InsertSql(model, columns, present);
    statement.dataset = model.dataset;
    statement.result_columns = int(model.returning.size());
    outgoing.received = [this, rows, filled, start, count](const BatchStatement& answer) {
      Received(*rows, start, count, *filled, answer);
    };
    request.push_back(std::move(outgoing));
  }
}

// Quoting a wide table's columns again for every shipment cost more than the rest of its insert,
// and a run writes few shapes of insert.
const QString& HeldWrites::InsertSql(const Write& model, const QStringList& columns,
                                     const std::vector<QBitArray>& present) {
  QString shape = model.table;
  for (const QStringList* names : {&columns, &model.returning}) {
    shape += QChar(0x1e);
    shape += names->join(QChar(0x1f));
  }
  shape += QChar(0x1e);
  for (const QBitArray& row : present) {
    for (qsizetype i = 0; i < row.size(); ++i) shape += row.testBit(i) ? u'?' : u'D';
    shape += QChar(0x1f);
  }
  auto found = insert_sql_.constFind(shape);
  if (found == insert_sql_.constEnd()) {
    found =
        insert_sql_.insert(shape, connection_.dialect().InsertRows(
                                      model.table, columns, RowMarkers(present), model.returning));
  }
  return *found;
}

HeldWrites::Outgoing HeldWrites::CallOf(const Write& call) {
  Outgoing outgoing;
  outgoing.statement.procedure = call.procedure;
  outgoing.statement.dataset = call.dataset;
  outgoing.statement.parameters = call.parameters;
  return outgoing;
}

// A draw whose input is the output of another still to come takes it from that draw, which
// goes earlier in the same request.
HeldWrites::Outgoing HeldWrites::DrawOf(const Write& draw, const std::vector<Outgoing>& request) {
  Outgoing outgoing = CallOf(draw);
  outgoing.ticket = draw.ticket;
  for (ProcedureParameter& parameter : outgoing.statement.parameters) {
    if (!IsPending(parameter.value)) continue;
    const PendingValue pending = parameter.value.value<PendingValue>();
    const auto stored = stored_.constFind(pending.ticket);
    if (stored != stored_.constEnd() && stored->contains(pending.column)) {
      parameter.value = stored->value(pending.column);
      continue;
    }
    const auto from = std::find_if(request.begin(), request.end(), [&](const Outgoing& earlier) {
      return earlier.ticket == pending.ticket;
    });
    if (from == request.end()) {
      throw DatabaseError(
          QStringLiteral("The %1 of a call not yet made is needed before it").arg(pending.column),
          draw.dataset, parameter.name);
    }
    outgoing.statement.carried_from = int(from - request.begin());
    parameter.value = QVariant();
  }
  outgoing.received = [this, ticket = draw.ticket, carried = draw.carried,
                       output = draw.returning.front()](const BatchStatement& answer) {
    for (const ProcedureParameter& parameter : answer.parameters) {
      if (parameter.name.compare(output, Qt::CaseInsensitive) != 0) continue;
      const QVariant& now = *carried;
      if (IsPending(now) && now.value<PendingValue>().ticket == ticket) *carried = parameter.value;
      std::erase_if(carries_, [ticket](const Carry& carry) { return carry.ticket == ticket; });
      if (!parameter.value.isValid() || parameter.value.isNull()) {
        throw NullOutputError(answer.procedure, output);
      }
      stored_[ticket].insert(output, parameter.value);
    }
  };
  return outgoing;
}

QVariantList HeldWrites::Resolved(const Write& write, QHash<QString, QVariant>* filled) const {
  QVariantList resolved = write.values;
  for (qsizetype i = 0; i < resolved.size(); ++i) {
    QVariant& value = resolved[i];
    if (!IsPending(value)) continue;
    const PendingValue pending = value.value<PendingValue>();
    const auto stored = stored_.constFind(pending.ticket);
    if (stored == stored_.constEnd() || !stored->contains(pending.column)) {
      throw DatabaseError(
          QStringLiteral("The %1 of a row not yet written is needed before it").arg(pending.column),
          write.dataset, i < write.names.size() ? write.names[i] : QString());
    }
    value = stored->value(pending.column);
    if (filled != nullptr && i < write.names.size()) filled->insert(write.names[i], value);
  }
  return resolved;
}

void HeldWrites::Received(std::vector<Write>& rows, size_t start, size_t count,
                          std::vector<QHash<QString, QVariant>>& filled,
                          const BatchStatement& answer) {
  const Write& model = rows[start];
  if (!model.returning.isEmpty()) {
    if (answer.rows.size() != count) {
      throw DatabaseError(QStringLiteral("%1 rows were inserted into %2, but %3 came back")
                              .arg(count)
                              .arg(model.table)
                              .arg(answer.rows.size()),
                          model.dataset);
    }
    std::vector<QVariantList> returned = answer.rows;
    std::stable_sort(returned.begin(), returned.end(),
                     [](const QVariantList& a, const QVariantList& b) {
                       return a.first().toLongLong() < b.first().toLongLong();
                     });
    for (size_t row = 0; row < count; ++row) {
      for (int i = 0; i < model.returning.size(); ++i) {
        filled[row].insert(model.returning[i], returned[row][i]);
      }
    }
  }
  for (size_t row = 0; row < count; ++row) {
    Write& write = rows[start + row];
    if (!model.returning.isEmpty()) {
      QHash<QString, QVariant>& stored = stored_[write.ticket];
      for (const QString& column : model.returning)
        stored.insert(column, filled[row].value(column));
    }
    if (write.owner != nullptr) write.owner->StoredByDatabase(write.bookmark, filled[row]);
  }
  if (RowWriteObserver* observer = connection_.write_observer()) {
    observer->RowsInserted(model.table, int(count));
  }
}

}  // namespace seaimport
