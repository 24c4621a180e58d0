/*
 * Reads and writes one column of the cursor's current row by handing each call to the cursor.
 * Every typed reading goes through Known, which throws on a pending value and passes the cursor
 * and column names along for error messages.
 */
#include "db/field.h"

#include "db/cursor.h"
#include "db/database_error.h"
#include "db/pending_value.h"
#include "db/value_reading.h"

namespace seaimport {

QString Field::FieldName() const { return cursor_->columns()[column_].name; }

QVariant Field::Value() const { return cursor_->Value(column_); }

bool Field::IsNull() const {
  const QVariant value = Value();
  // An invalid QVariant and a valid one holding null both count as null.
  return !value.isValid() || value.isNull();
}

QVariant Field::Known() const {
  QVariant value = Value();
  if (IsPending(value)) {
    throw DatabaseError(QStringLiteral("The value is not known before its row is written"),
                        cursor_->name(), FieldName());
  }
  return value;
}

QString Field::AsString() const { return ReadAsString(Known()); }

qint64 Field::AsInteger() const { return ReadAsInteger(Known(), {cursor_->name(), FieldName()}); }

double Field::AsFloat() const { return ReadAsFloat(Known(), {cursor_->name(), FieldName()}); }

WallClock Field::AsDateTime() const {
  return ReadAsDateTime(Known(), {cursor_->name(), FieldName()});
}

QVariant Field::AsStringOrPending() const {
  const QVariant value = Value();
  // A pending value passes through unread, so it cannot throw.
  return IsPending(value) ? value : QVariant(ReadAsString(value));
}

void Field::SetValue(const QVariant& value) const { cursor_->SetValue(column_, value); }

}  // namespace seaimport
