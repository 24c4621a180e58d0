#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace seaimport {

// A stand-in for a value the database is yet to give: the key of a held insert, or the output of
// a held counter call (see HeldWrites). A row can carry it until the value is known; the value
// replaces it when the row is sent.
struct PendingValue {
  quint64 ticket = 0;  // the held write or call that gives the value
  QString column;      // its column or output parameter
};

}  // namespace seaimport

Q_DECLARE_METATYPE(seaimport::PendingValue)

namespace seaimport {

inline bool IsPending(const QVariant& value) {
  return value.metaType() == QMetaType::fromType<PendingValue>();
}

}  // namespace seaimport
