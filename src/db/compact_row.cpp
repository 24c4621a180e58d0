/*
 * Packs a row of QVariant cells into one QByteArray and reads single cells back without unpacking
 * the rest. Pack measures every cell with EncodingOf and allocates the exact size. It then writes
 * the count, each cell's end offset and the cells themselves through WriteCell. Cell finds a cell
 * from its own end offset and that of the cell before it, and decodes it by its tag. Replaced
 * reuses Pack and copies unchanged cells byte for byte.
 */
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

// Uses memcpy because offsets place values at any byte, with no alignment. Values keep the
// machine's byte order.
template <typename T>
T Read(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof(T));
  return value;
}

// How a cell is packed: its tag, the bytes after the tag, and its text where it is written as one.
struct Encoding {
  Tag tag = kNull;
  qsizetype bytes = 0;
  QString text;  // kText; the column of kPending
};

Encoding EncodingOf(const QVariant& value) {
  // Null and invalid values both become kNull and come back as an invalid QVariant.
  if (value.isNull() || !value.isValid()) return {};
  if (IsPending(value)) {
    QString column = value.value<PendingValue>().column;
    // 8 bytes of ticket, then the column in UTF-16.
    const qsizetype bytes = 8 + column.size() * 2;
    return {kPending, bytes, std::move(column)};
  }
  switch (value.metaType().id()) {
    // Every integer type is held in 8 bytes and comes back as qint64.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return {kInt, 8, {}};
    case QMetaType::Double:
    case QMetaType::Float:
      return {kDouble, 8, {}};
    case QMetaType::Bool:
      return {kBool, 1, {}};
    case QMetaType::QDate:
      return {kDate, 8, {}};
    case QMetaType::QDateTime:
      return {kDateTime, 12, {}};
    case QMetaType::QTime:
      return {kTime, 4, {}};
    case QMetaType::QByteArray:
      return {kBytes, static_cast<const QByteArray*>(value.constData())->size(), {}};
    case QMetaType::QString: {
      const QString& text = *static_cast<const QString*>(value.constData());
      return {kText, text.size() * 2, text};
    }
    // Any other type is kept as its toString text and comes back as a QString.
    default: {
      QString text = value.toString();
      const qsizetype bytes = text.size() * 2;
      return {kText, bytes, std::move(text)};
    }
  }
}

template <typename T>
char* Put(char* at, T value) {
  std::memcpy(at, &value, sizeof(T));
  return at + sizeof(T);
}

// Writes the tag and the bytes of `encoding` at `at`; returns the end.
char* WriteCell(char* at, const Encoding& encoding, const QVariant& value) {
  *at++ = encoding.tag;
  // encoding must be the one EncodingOf gave for this same value, because kBytes copies the size
  // it holds and kText copies its text. kPending writes the ticket and then falls through to the
  // text copy, which writes the column.
  switch (encoding.tag) {
    case kNull:
      return at;
    case kPending:
      at = Put<quint64>(at, value.value<PendingValue>().ticket);
      break;
    case kInt:
      return Put<qint64>(at, value.toLongLong());
    case kDouble:
      return Put<double>(at, value.toDouble());
    case kBool:
      *at = value.toBool() ? 1 : 0;
      return at + 1;
    case kDate:
      return Put<qint64>(at, value.toDate().toJulianDay());
    case kDateTime: {
      const QDateTime dt = value.toDateTime();
      // Only the date and the time of day are stored, as Julian day and milliseconds: 12 bytes.
      at = Put<qint64>(at, dt.date().toJulianDay());
      return Put<qint32>(at, dt.time().msecsSinceStartOfDay());
    }
    case kTime:
      return Put<qint32>(at, value.toTime().msecsSinceStartOfDay());
    case kBytes:
      std::memcpy(at, static_cast<const QByteArray*>(value.constData())->constData(),
                  size_t(encoding.bytes));
      return at + encoding.bytes;
    case kText:
      break;
  }
  std::memcpy(at, encoding.text.utf16(), size_t(encoding.text.size()) * 2);
  return at + encoding.text.size() * 2;
}

// Packs n cells into one buffer of the exact size. `source(i, copy)` gives the value of cell i,
// or null after setting `copy` to the packed bytes (tag included) of a cell to keep as it is.
template <typename Source>
QByteArray Pack(int n, Source source) {
  const auto count = static_cast<size_t>(n);
  std::vector<Encoding> encodings(count);
  std::vector<const QVariant*> values(count);
  std::vector<std::pair<const char*, qsizetype>> copies(count);
  // The header: 2 bytes of count, then 4 bytes of end offset per cell.
  qsizetype size = 2 + 4 * qsizetype(n);
  for (int i = 0; i < n; ++i) {
    values[size_t(i)] = source(i, copies[size_t(i)]);
    if (values[size_t(i)] != nullptr) {
      encodings[size_t(i)] = EncodingOf(*values[size_t(i)]);
      size += 1 + encodings[size_t(i)].bytes;
    } else {
      size += copies[size_t(i)].second;
    }
  }
  QByteArray data(size, Qt::Uninitialized);
  char* const base = data.data();
  Put<quint16>(base, quint16(n));
  // Example cells {null, 5, "ab"}: the header is 2 + 12 = 14 bytes. The null takes 1 byte (end 1),
  // the integer 1 + 8 (end 10) and the text 1 + 4 (end 15), so the buffer is 29 bytes.
  char* const payload = base + 2 + 4 * n;
  char* at = payload;
  for (int i = 0; i < n; ++i) {
    if (values[size_t(i)] != nullptr) {
      at = WriteCell(at, encodings[size_t(i)], *values[size_t(i)]);
    } else {
      std::memcpy(at, copies[size_t(i)].first, size_t(copies[size_t(i)].second));
      at += copies[size_t(i)].second;
    }
    Put<quint32>(base + 2 + 4 * i, quint32(at - payload));
  }
  return data;
}

}  // namespace

CompactRow::CompactRow(const QVector<QVariant>& cells)
    : data_(Pack(int(cells.size()),
                 [&cells](int i, std::pair<const char*, qsizetype>&) { return &cells[i]; })) {}

CompactRow CompactRow::Replaced(const std::vector<std::pair<int, QVariant>>& cells) const {
  const int n = size();
  // Columns outside 0..n-1 are ignored, and a column listed twice takes its last value.
  std::vector<const QVariant*> replacement(size_t(n), nullptr);
  for (const auto& [column, value] : cells) {
    if (column >= 0 && column < n) replacement[size_t(column)] = &value;
  }
  const char* base = data_.constData();
  const char* old_payload = base + 2 + 4 * n;
  CompactRow row;
  row.data_ = Pack(n, [&](int i, std::pair<const char*, qsizetype>& copy) {
    if (replacement[size_t(i)] != nullptr) return replacement[size_t(i)];
    // A kept cell is copied with its tag, from begin to end, so its bytes never pass through a
    // QVariant.
    const quint32 begin = i == 0 ? 0 : Read<quint32>(base + 2 + 4 * (i - 1));
    copy = {old_payload + begin, qsizetype(Read<quint32>(base + 2 + 4 * i) - begin)};
    return static_cast<const QVariant*>(nullptr);
  });
  return row;
}

// A default-constructed row has no data and so no cells.
int CompactRow::size() const { return data_.isEmpty() ? 0 : Read<quint16>(data_.constData()); }

QVariant CompactRow::Cell(int column) const {
  const int n = size();
  if (column < 0 || column >= n) return {};
  const char* base = data_.constData();
  const char* payload = base + 2 + 4 * n;
  // A cell begins where the previous one ends; the first cell begins at 0.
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
    // A cell's byte length is end - begin, less 1 for the tag. Text halves that length to get
    // UTF-16 units, and a pending cell also subtracts its 8-byte ticket first, so a pending cell
    // of 21 bytes holds a 6-unit column.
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
  // Decodes cell by cell, and each Cell call reads the offsets again.
  for (int i = 0; i < n; ++i) cells.append(Cell(i));
  return cells;
}

}  // namespace seaimport
