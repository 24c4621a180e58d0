#include "db/field.h"

#include "db/cursor.h"
#include "db/value_reading.h"

namespace seaimport {

QString Field::FieldName() const { return cursor_->columns()[column_].name; }

QVariant Field::Value() const { return cursor_->Value(column_); }

bool Field::IsNull() const {
  const QVariant value = Value();
  return !value.isValid() || value.isNull();
}

QString Field::AsString() const { return ReadAsString(Value()); }

qint64 Field::AsInteger() const { return ReadAsInteger(Value(), {cursor_->name(), FieldName()}); }

double Field::AsFloat() const { return ReadAsFloat(Value(), {cursor_->name(), FieldName()}); }

WallClock Field::AsDateTime() const {
  return ReadAsDateTime(Value(), {cursor_->name(), FieldName()});
}

void Field::SetValue(const QVariant& value) const { cursor_->SetValue(column_, value); }

}  // namespace seaimport
