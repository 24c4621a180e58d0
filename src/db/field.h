#pragma once

#include <QString>
#include <QVariant>

#include "db/wall_clock.h"

namespace seaimport {

class Cursor;

// One column of a dataset's current row, read and written by the legacy rules (a null reads as the
// empty text, 0 or 1899-12-30).
class Field {
 public:
  Field(Cursor* cursor, int column) : cursor_(cursor), column_(column) {}

  QString FieldName() const;
  QVariant Value() const;
  bool IsNull() const;
  QString AsString() const;
  qint64 AsInteger() const;
  double AsFloat() const;
  WallClock AsDateTime() const;
  // The value as text, or the stand-in it holds for a value the database is yet to give (see
  // PendingValue), which none of the readings above can take.
  QVariant AsStringOrPending() const;

  void SetValue(const QVariant& value) const;
  void SetAsString(const QString& value) const { SetValue(value); }

 private:
  // The value, refused while it is a stand-in: reading it as text or a number would give a value
  // the database never had.
  QVariant Known() const;

  Cursor* cursor_;
  int column_;
};

}  // namespace seaimport
