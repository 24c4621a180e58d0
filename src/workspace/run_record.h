#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "db/row_write_observer.h"

namespace seaimport {

// A legacy code that resolved nowhere, and where.
struct UnresolvedCode {
  QString code;
  qint64 count = 0;
  QStringList first_records;  // the legacy records it first occurred in, oldest first
};

// The unresolved codes of one kind (customer, employee, department, branch, fee name, container
// type) and, for customers, of one label: the column being filled.
struct UnresolvedKind {
  QString kind;
  QString label;
  std::vector<UnresolvedCode> codes;  // in the order they first occurred
};

struct TableWrites {
  qint64 inserted = 0;
  qint64 updated = 0;
};

struct ShipmentCounts {
  qint64 converted = 0;
  // Shipments the target already holds and a rerun leaves alone (ExistingShipments::kSkip).
  qint64 skipped = 0;
  qint64 failed = 0;
};

// What a conversion records about itself as it runs, beside the operator log: the facts its
// summary is made of. The lookups report what they cannot resolve, the target connection reports
// the rows it writes, the drivers report records and shipments.
class RunRecord : public RowWriteObserver {
 public:
  static constexpr int kFirstRecords = 3;

  // Forgets everything: a new conversion begins.
  void Start();

  // The legacy record being converted; unresolved codes name it.
  void SetCurrentRecord(const QString& key) { current_record_ = key; }
  void RecordsRead(qint64 count) { records_read_ += count; }
  ShipmentCounts& shipments() { return shipments_; }
  void Unresolved(const QString& kind, const QString& label, const QString& code);

  // Rows written inside a target transaction count once it commits: a rolled-back shipment wrote
  // nothing.
  void BeginTransaction();
  void CommitTransaction();
  void RollbackTransaction();
  void RowsInserted(const QString& table, int rows) override;
  void RowUpdated(const QString& table) override;

  qint64 records_read() const { return records_read_; }
  const ShipmentCounts& shipments() const { return shipments_; }
  const std::vector<UnresolvedKind>& unresolved() const { return unresolved_; }
  const std::map<QString, TableWrites>& rows_written() const { return written_; }

 private:
  std::map<QString, TableWrites>& Writes() { return in_transaction_ ? pending_ : written_; }

  QString current_record_;
  qint64 records_read_ = 0;
  ShipmentCounts shipments_;
  std::vector<UnresolvedKind> unresolved_;
  // Kind, label and code, joined -> the code's position in its kind.
  QHash<QString, qsizetype> code_index_;
  std::map<QString, TableWrites> written_;
  std::map<QString, TableWrites> pending_;
  bool in_transaction_ = false;
};

}  // namespace seaimport
