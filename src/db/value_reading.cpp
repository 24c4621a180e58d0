#include "db/value_reading.h"

#include "db/database_error.h"

namespace seaimport {
namespace {

[[noreturn]] void Unreadable(const QVariant& value, const char* as, const ValueSource& source) {
  throw DatabaseError(QStringLiteral("'%1' is not a valid %2 value").arg(value.toString(), as),
                      source.dataset, source.column);
}

bool IsNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

}  // namespace

QDateTime DateZero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

QString ReadAsString(const QVariant& value) {
  // The empty text, not a null QString: the drivers write a null QString as NULL, and a null read
  // as text is written back as the empty text (and is found again by Locate as such).
  if (IsNull(value)) return QStringLiteral("");
  switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
      return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      if (dt.time() == QTime(0, 0)) return dt.date().toString(Qt::ISODate);
      return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
      return value.toString();
  }
}

qint64 ReadAsInteger(const QVariant& value, const ValueSource& source) {
  if (IsNull(value)) return 0;
  switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return qRound64(value.toDouble());
    case QMetaType::Bool:
      return value.toBool() ? 1 : 0;
    case QMetaType::QString: {
      const QString text = value.toString().trimmed();
      if (text.isEmpty()) return 0;
      bool ok = false;
      const qint64 number = text.toLongLong(&ok);
      if (!ok) Unreadable(value, "integer", source);
      return number;
    }
    default: {
      bool ok = false;
      const qint64 number = value.toLongLong(&ok);
      if (!ok) Unreadable(value, "integer", source);
      return number;
    }
  }
}

double ReadAsFloat(const QVariant& value, const ValueSource& source) {
  if (IsNull(value)) return 0.0;
  if (value.metaType().id() == QMetaType::QString) {
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return 0.0;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok) Unreadable(value, "floating point", source);
    return number;
  }
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok) Unreadable(value, "floating point", source);
  return number;
}

QDateTime ReadAsDateTime(const QVariant& value, const ValueSource& source) {
  if (IsNull(value)) return DateZero();
  switch (value.metaType().id()) {
    case QMetaType::QDate:
      return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
      return value.toDateTime();
    case QMetaType::QString: {
      const QString text = value.toString().trimmed();
      if (text.isEmpty()) return DateZero();
      for (const char* format : {"yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                                 "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                                 "yyyy-MM-dd HH:mm"}) {
        const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(format));
        if (parsed.isValid()) return parsed;
      }
      Unreadable(value, "date and time", source);
    }
    default:
      Unreadable(value, "date and time", source);
  }
}

QString DateText(const QDateTime& value) {
  return value.date().toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace seaimport
