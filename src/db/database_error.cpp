/*
 * Builds the operator-facing text of a DatabaseError and keeps what() in step with it. The
 * constructor and SetRecordKey both rebuild the cached std::string after changing a field, so
 * what() returns the current Describe() text.
 */
#include "db/database_error.h"

#include <QStringList>

namespace seaimport {

DatabaseError::DatabaseError(const QString& message, const QString& dataset, const QString& column,
                             const QString& record_key)
    : std::runtime_error(message.toStdString()),
      message_(message),
      dataset_(dataset),
      column_(column),
      record_key_(record_key) {
  Refresh();
}

QString DatabaseError::Describe() const {
  QStringList where;
  // Example: message "Bad value" with record "A1" and column "qty" gives "Bad value (record A1,
  // column qty)".
  if (!record_key_.isEmpty()) where << QStringLiteral("record %1").arg(record_key_);
  if (!dataset_.isEmpty()) where << QStringLiteral("dataset %1").arg(dataset_);
  if (!column_.isEmpty()) where << QStringLiteral("column %1").arg(column_);
  if (where.isEmpty()) return message_;
  return QStringLiteral("%1 (%2)").arg(message_, where.join(QStringLiteral(", ")));
}

void DatabaseError::SetRecordKey(const QString& record_key) {
  if (!record_key_.isEmpty()) return;  // the innermost record is the most precise
  record_key_ = record_key;
  Refresh();
}

void DatabaseError::Refresh() { what_ = Describe().toStdString(); }

}  // namespace seaimport
