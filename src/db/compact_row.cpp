#include "db/compact_row.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>

#include "db/pending_value.h"
#include "db/value_reading.h"

namespace seaimport {
namespace {

// Layout: uint16 cell count, then uint32 end offsets of every cell (relative to the payload),
// then the payload: per cell one tag byte followed by its value.
enum Tag : char { kNull, kInt, kDouble, kText, kDate, kDateTime, kTime, kBool, kBytes, kPending };

template <typename T>
void Append(QByteArray& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <typename T>
T Read(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof(T));
  return value;
}

void AppendCell(QByteArray& out, const QVariant& value) {
  if (value.isNull() || !value.isValid()) {
    out.append(kNull);
    return;
  }
  if (IsPending(value)) {
    const PendingValue pending = value.value<PendingValue>();
    out.append(kPending);
    Append<quint64>(out, pending.ticket);
    out.append(reinterpret_cast<const char*>(pending.column.utf16()), pending.column.size() * 2);
    return;
  }
  switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      out.append(kInt);
      Append<qint64>(out, value.toLongLong());
      return;
    case QMetaType::Double:
    case QMetaType::Float:
      out.append(kDouble);
      Append<double>(out, value.toDouble());
      return;
    case QMetaType::Bool:
      out.append(kBool);
      out.append(value.toBool() ? 1 : 0);
      return;
    case QMetaType::QDate:
      out.append(kDate);
      Append<qint64>(out, value.toDate().toJulianDay());
      return;
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      out.append(kDateTime);
      Append<qint64>(out, dt.date().toJulianDay());
      Append<qint32>(out, dt.time().msecsSinceStartOfDay());
      return;
    }
    case QMetaType::QTime:
      out.append(kTime);
      Append<qint32>(out, value.toTime().msecsSinceStartOfDay());
      return;
    case QMetaType::QByteArray:
      out.append(kBytes);
      out.append(value.toByteArray());
      return;
    default: {
      const QString text = value.toString();
      out.append(kText);
      out.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
      return;
    }
  }
}

}  // namespace

CompactRow::CompactRow(const QVector<QVariant>& cells) {
  const int n = int(cells.size());
  QByteArray payload;
  payload.reserve(n * 12);
  data_.reserve(2 + 4 * n + n * 12);
  Append<quint16>(data_, quint16(n));
  data_.resize(2 + 4 * n);
  for (int i = 0; i < n; ++i) {
    AppendCell(payload, cells[i]);
    const quint32 end = quint32(payload.size());
    std::memcpy(data_.data() + 2 + 4 * i, &end, 4);
  }
  data_.append(payload);
  data_.squeeze();
}

CompactRow CompactRow::Replaced(const std::vector<std::pair<int, QVariant>>& cells) const {
  const int n = size();
  std::vector<const QVariant*> replacement(size_t(n), nullptr);
  for (const auto& [column, value] : cells) {
    if (column >= 0 && column < n) replacement[size_t(column)] = &value;
  }
  const char* base = data_.constData();
  const char* old_payload = base + 2 + 4 * n;
  CompactRow row;
  QByteArray payload;
  payload.reserve(data_.size());
  Append<quint16>(row.data_, quint16(n));
  row.data_.resize(2 + 4 * n);
  quint32 begin = 0;
  for (int i = 0; i < n; ++i) {
    const quint32 end = Read<quint32>(base + 2 + 4 * i);
    if (replacement[size_t(i)] != nullptr) {
      AppendCell(payload, *replacement[size_t(i)]);
    } else {
      payload.append(old_payload + begin, qsizetype(end - begin));
    }
    begin = end;
    const quint32 new_end = quint32(payload.size());
    std::memcpy(row.data_.data() + 2 + 4 * i, &new_end, 4);
  }
  row.data_.append(payload);
  row.data_.squeeze();
  return row;
}

int CompactRow::size() const { return data_.isEmpty() ? 0 : Read<quint16>(data_.constData()); }

QVariant CompactRow::Cell(int column) const {
  const int n = size();
  if (column < 0 || column >= n) return {};
  const char* base = data_.constData();
  const char* payload = base + 2 + 4 * n;
  const quint32 begin = column == 0 ? 0 : Read<quint32>(base + 2 + 4 * (column - 1));
  const quint32 end = Read<quint32>(base + 2 + 4 * column);
  const char* at = payload + begin;
  const char* value = at + 1;
  switch (Tag(*at)) {
    case kNull:
      return {};
    case kInt:
      return QVariant(Read<qint64>(value));
    case kDouble:
      return QVariant(Read<double>(value));
    case kBool:
      return QVariant(*value != 0);
    case kDate:
      return QVariant(QDate::fromJulianDay(Read<qint64>(value)));
    case kDateTime:
      return WallClock(QDate::fromJulianDay(Read<qint64>(value)),
                       QTime::fromMSecsSinceStartOfDay(Read<qint32>(value + 8)))
          .ToVariant();
    case kTime:
      return QVariant(QTime::fromMSecsSinceStartOfDay(Read<qint32>(value)));
    case kBytes:
      return QVariant(QByteArray(value, int(end - begin - 1)));
    case kText:
      return QVariant(QString(reinterpret_cast<const QChar*>(value), int(end - begin - 1) / 2));
    case kPending:
      return QVariant::fromValue(PendingValue{
          Read<quint64>(value),
          QString(reinterpret_cast<const QChar*>(value + 8), int(end - begin - 9) / 2)});
  }
  return {};
}

QVector<QVariant> CompactRow::Cells() const {
  const int n = size();
  QVector<QVariant> cells;
  cells.reserve(n);
  for (int i = 0; i < n; ++i) cells.append(Cell(i));
  return cells;
}

}  // namespace seaimport
