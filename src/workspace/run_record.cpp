/*
 * Gathers the run's summary facts. Unresolved codes are grouped by kind and label, and code_index_
 * finds a code's slot without scanning its group. Row counts go to pending_ between
 * BeginTransaction and the commit or rollback, and only CommitTransaction adds them to written_.
 */
#include "workspace/run_record.h"

#include <algorithm>

namespace seaimport {

// Also clears in_transaction_ and pending_, so a Start inside a transaction discards its uncounted
// rows.
void RunRecord::Start() { *this = RunRecord(); }

void RunRecord::Unresolved(const QString& kind, const QString& label, const QString& code) {
  auto group = std::find_if(unresolved_.begin(), unresolved_.end(), [&](const UnresolvedKind& k) {
    return k.kind == kind && k.label == label;
  });
  if (group == unresolved_.end()) {
    unresolved_.push_back({kind, label, {}});
    group = unresolved_.end() - 1;
  }
  // The 0x1f separator keeps kind "ab" with label "c" apart from kind "a" with label "bc".
  const QString key = kind + QChar(0x1f) + label + QChar(0x1f) + code;
  auto found = code_index_.constFind(key);
  if (found == code_index_.constEnd()) {
    // The stored value is an index into the group's codes vector, which stays valid when that
    // vector grows.
    found = code_index_.insert(key, qsizetype(group->codes.size()));
    group->codes.push_back({code, 0, {}});
  }
  UnresolvedCode& entry = group->codes[size_t(*found)];
  ++entry.count;
  // At most kFirstRecords (3) distinct records are kept per code; a repeat in the same record only
  // raises the count.
  if (entry.first_records.size() < kFirstRecords &&
      !entry.first_records.contains(current_record_)) {
    entry.first_records << current_record_;
  }
}

void RunRecord::BeginTransaction() {
  pending_.clear();
  in_transaction_ = true;
}

void RunRecord::CommitTransaction() {
  for (const auto& [table, writes] : pending_) {
    TableWrites& total = written_[table];
    total.inserted += writes.inserted;
    total.updated += writes.updated;
  }
  // After merging, this clears pending_ and leaves transaction mode the same way a rollback does.
  RollbackTransaction();
}

void RunRecord::RollbackTransaction() {
  pending_.clear();
  in_transaction_ = false;
}

// Writes() sends the count to pending_ inside a transaction and straight to written_ outside one.
void RunRecord::RowsInserted(const QString& table, int rows) { Writes()[table].inserted += rows; }

void RunRecord::RowUpdated(const QString& table) { ++Writes()[table].updated; }

}  // namespace seaimport
