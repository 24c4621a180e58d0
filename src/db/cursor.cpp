/*
 * Keeps an in-memory dataset of rows and walks it with a current position through the states
 * inactive, browse, insert and edit. Each row carries an id from an increasing counter, and that
 * id serves as its bookmark. Insert and Edit copy values into pending_, and SetValue changes them
 * there. Post hands the row to StoreInserted or StoreEdited and then writes it into rows_. Nearly
 * every public method calls Refresh first. Moving methods post an open insert or edit before they
 * move. Locate builds hash indexes from key strings to row positions on first use. Post and
 * FillStored update those indexes, or drop them when positions shift, and Load and Unload drop
 * them.
 */
#include "db/cursor.h"

#include <algorithm>

#include "db/database_error.h"
#include "db/value_reading.h"

namespace seaimport {
namespace {

// All bits are set. GetBookmark returns this past the last row, and GotoBookmark turns it back
// into the end position.
constexpr Cursor::Bookmark kNoRow = ~Cursor::Bookmark(0);

// Bool counts as numeric, so true and 1 both become the key part "N1".
bool IsNumeric(QMetaType::Type type) {
  switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

// One value as a key part, after converting it to the column's type, so that equality of keys is
// whole-value equality of the converted values.
QString KeyPart(const QVariant& value, QMetaType::Type type) {
  // Each kind of key part has its own leading mark (\x01 null, \x02 unconvertible, N, T, S), so a
  // null never equals an empty string.
  if (!value.isValid() || value.isNull()) return QStringLiteral("\x01");
  if (IsNumeric(type)) {
    bool ok = false;
    // For an Int column, the string " 42 " and the double 42.0 both give "N42". Seventeen
    // significant digits keep distinct doubles distinct.
    const double number = value.metaType().id() == QMetaType::QString
                              ? value.toString().trimmed().toDouble(&ok)
                              : value.toDouble(&ok);
    if (!ok) return QStringLiteral("\x02") + value.toString();
    return QStringLiteral("N") + QString::number(number, 'g', 17);
  }
  if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
    try {
      // Dates and date-times are compared through ReadAsDateTime's text form. A value it rejects
      // falls back to its raw text under \x02.
      return QStringLiteral("T") + ReadAsDateTime(value, {}).ToString();
    } catch (const DatabaseError&) {
      return QStringLiteral("\x02") + value.toString();
    }
  }
  return QStringLiteral("S") + ReadAsString(value);
}

}  // namespace

ColumnLayout::ColumnLayout(QVector<Column> columns) : columns_(std::move(columns)) {
  for (int i = 0; i < columns_.size(); ++i) {
    // value(name, i) returns an earlier index when one exists, so with duplicate names the first
    // column wins.
    exact_.insert(columns_[i].name, exact_.value(columns_[i].name, i));
    const QString folded = columns_[i].name.toLower();
    folded_.insert(folded, folded_.value(folded, i));
  }
}

// An exact name is tried first, then the same name in any case. Unknown names give -1.
int ColumnLayout::IndexOf(const QString& name) const {
  const auto exact = exact_.constFind(name);
  if (exact != exact_.constEnd()) return *exact;
  return folded_.value(name.toLower(), -1);
}

Cursor::Cursor(QString name) : name_(std::move(name)) {}

Cursor::~Cursor() = default;

void Cursor::Load(SharedLayout layout, std::vector<CompactRow> rows) {
  layout_ = std::move(layout);
  rows_.clear();
  rows_.reserve(rows.size());
  // New ids continue from next_id_, so a bookmark from before this load names none of the new
  // rows.
  for (auto& row : rows) rows_.push_back({next_id_++, std::move(row)});
  current_ = 0;
  state_ = DatasetState::kBrowse;
  pending_.clear();
  // The indexes hold row positions from the old rows, so they must be rebuilt.
  DropIndexes();
  Moved();
}

void Cursor::FillStored(Bookmark bookmark, const std::vector<std::pair<int, QVariant>>& values) {
  if (values.empty()) return;
  // Rows are kept in the order of their bookmarks.
  const auto row = std::lower_bound(rows_.begin(), rows_.end(), bookmark,
                                    [](const Row& r, Bookmark b) { return r.id < b; });
  if (row == rows_.end() || row->id != bookmark) return;
  const CompactRow before = row->data;
  row->data = before.Replaced(values);
  // The database fills keys and defaults, which a Locate seldom looks rows up by.
  const bool indexed =
      std::any_of(indexes_.cbegin(), indexes_.cend(), [&](const IndexEntry& entry) {
        return std::any_of(values.begin(), values.end(),
                           [&](const auto& value) { return entry.columns.contains(value.first); });
      });
  // Only indexes that cover a filled column are updated. before gives the old keys to remove.
  if (indexed) ReindexRow(int(row - rows_.begin()), before);
}

void Cursor::Unload() {
  rows_.clear();
  // This frees the rows' memory. The inactive state then makes RequireActive throw until the next
  // Load.
  rows_.shrink_to_fit();
  pending_.clear();
  DropIndexes();
  current_ = 0;
  state_ = DatasetState::kInactive;
  Moved();
}

void Cursor::RequireActive(const char* operation) {
  if (state_ == DatasetState::kInactive) {
    throw DatabaseError(QStringLiteral("%1: cannot perform this operation on a closed dataset")
                            .arg(QString::fromLatin1(operation)),
                        name_);
  }
}

void Cursor::CheckBrowseMode() {
  // Moving or inserting while an insert or edit is open posts it first, rather than losing it.
  if (state_ == DatasetState::kInsert || state_ == DatasetState::kEdit) Post();
}

void Cursor::First() {
  Refresh();
  RequireActive("First");
  CheckBrowseMode();
  current_ = 0;
  Moved();
}

void Cursor::Next() {
  Refresh();
  RequireActive("Next");
  CheckBrowseMode();
  // Next stops at rows_.size(), the Eof position, and never goes past it.
  if (current_ < int(rows_.size())) ++current_;
  Moved();
}

bool Cursor::Eof() {
  Refresh();
  RequireActive("Eof");
  return current_ >= int(rows_.size());
}

bool Cursor::IsEmpty() {
  Refresh();
  RequireActive("IsEmpty");
  return rows_.empty();
}

int Cursor::RecordCount() {
  Refresh();
  RequireActive("RecordCount");
  return int(rows_.size());
}

// This does not check the state, so layout_ must already have been set by Load.
const QVector<Column>& Cursor::columns() {
  Refresh();
  return layout_->columns();
}

int Cursor::ColumnIndex(const QString& name) {
  Refresh();
  return layout_->IndexOf(name);
}

bool Cursor::HasField(const QString& name) { return ColumnIndex(name) >= 0; }

Field Cursor::FieldByName(const QString& name) {
  RequireActive("FieldByName");
  const int column = ColumnIndex(name);
  if (column < 0) {
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name), name_, name);
  }
  return Field(this, column);
}

QVariant Cursor::FieldValues(const QString& name) { return FieldByName(name).Value(); }

void Cursor::SetFieldValues(const QString& name, const QVariant& value) {
  FieldByName(name).SetValue(value);
}

QVariant Cursor::Value(int column) {
  Refresh();
  // While editing, reads see the pending values. Past the last row, the result is an invalid
  // QVariant.
  if (state_ == DatasetState::kInsert || state_ == DatasetState::kEdit) return pending_[column];
  if (current_ >= int(rows_.size())) return {};
  return rows_[current_].data.Cell(column);
}

void Cursor::RequireEditing(int column) {
  if (state_ != DatasetState::kInsert && state_ != DatasetState::kEdit) {
    throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"), name_,
                        column >= 0 && column < layout_->columns().size()
                            ? layout_->columns()[column].name
                            : QString());
  }
}

void Cursor::SetValue(int column, const QVariant& value) {
  Refresh();
  RequireEditing(column);
  // Coerce converts the value to the column's type. The assigned_ bit tells the store step which
  // columns were set.
  pending_[column] = Coerce(column, value);
  assigned_.setBit(column);
}

CompactRow Cursor::RowAt(int index) {
  Refresh();
  if (index < 0 || index >= int(rows_.size())) return {};
  return rows_[index].data;
}

void Cursor::Insert() {
  Refresh();
  RequireActive("Insert");
  CheckBrowseMode();
  // The new row starts with invalid variants and no assigned columns.
  pending_ = QVector<QVariant>(layout_->columns().size());
  assigned_ = QBitArray(layout_->columns().size());
  state_ = DatasetState::kInsert;
  AfterInsertHook();
}

void Cursor::Edit() {
  Refresh();
  RequireActive("Edit");
  // A second Edit, or an Edit during Insert, keeps the pending values untouched.
  if (state_ == DatasetState::kEdit || state_ == DatasetState::kInsert) return;
  if (current_ >= int(rows_.size())) {
    throw DatabaseError(QStringLiteral("Edit: the dataset has no current row"), name_);
  }
  pending_ = rows_[current_].data.Cells();
  assigned_ = QBitArray(layout_->columns().size());
  state_ = DatasetState::kEdit;
}

void Cursor::Post() {
  Refresh();
  RequireActive("Post");
  if (state_ == DatasetState::kInsert) {
    // If StoreInserted throws, the dataset stays in insert mode with its pending values.
    CompactRow stored(StoreInserted(pending_, assigned_));
    // If current_ is 2 of 5 and inserts go before it, the new row takes position 2 and rows 2 to 4
    // move to 3 to 5.
    const int position =
        InsertsBeforeCurrent() ? std::min(current_, int(rows_.size())) : int(rows_.size());
    rows_.insert(rows_.begin() + position, Row{next_id_++, std::move(stored)});
    current_ = position;
    // Only an appended row leaves the other positions unchanged, so the indexes can be extended.
    // Otherwise they are rebuilt on the next Locate.
    if (position == int(rows_.size()) - 1) {
      for (auto& entry : indexes_) {
        entry.index[KeyOfRow(entry.columns, position)].push_back(position);
      }
    } else {
      DropIndexes();  // positions after the new row have shifted
    }
  } else if (state_ == DatasetState::kEdit) {
    const QVector<QVariant> original = rows_[current_].data.Cells();
    // The store step sees the original, the pending values and the assigned columns before the row
    // is replaced. If it throws, the row stays unchanged.
    StoreEdited(original, pending_, assigned_);
    const CompactRow before = rows_[current_].data;
    rows_[current_].data = CompactRow(pending_);
    ReindexRow(current_, before);
  } else {
    return;
  }
  state_ = DatasetState::kBrowse;
  pending_.clear();
  Moved();
}

void Cursor::Cancel() {
  if (state_ == DatasetState::kInsert || state_ == DatasetState::kEdit) {
    state_ = DatasetState::kBrowse;
    pending_.clear();
  }
}

// This must build keys exactly as KeyOfRow does. The 0x1f after each part keeps ("ab","c") apart
// from ("a","bc").
QString Cursor::KeyOf(const QVector<int>& columns, const QVariantList& values) const {
  QString key;
  for (int i = 0; i < columns.size(); ++i) {
    key += KeyPart(values[i], layout_->columns()[columns[i]].type);
    key += QChar(0x1f);
  }
  return key;
}

QString Cursor::KeyOfRow(const QVector<int>& columns, int row) const {
  QString key;
  const CompactRow& data = rows_[row].data;
  for (int column : columns) {
    key += KeyPart(data.Cell(column), layout_->columns()[column].type);
    key += QChar(0x1f);
  }
  return key;
}

// Indexes are cached under the lower-cased fields text. Rows are scanned in order, so each
// position list is ascending.
Cursor::Index& Cursor::IndexFor(const QString& fields, const QVector<int>& columns) {
  auto found = indexes_.find(fields);
  if (found != indexes_.end()) return found->index;
  IndexEntry entry{columns, {}};
  for (int row = 0; row < int(rows_.size()); ++row) {
    entry.index[KeyOfRow(columns, row)].push_back(row);
  }
  return indexes_.insert(fields, std::move(entry))->index;
}

void Cursor::ReindexRow(int row, const CompactRow& before) {
  for (auto& entry : indexes_) {
    QString old_key;
    for (int column : entry.columns) {
      old_key += KeyPart(before.Cell(column), layout_->columns()[column].type);
      old_key += QChar(0x1f);
    }
    const QString new_key = KeyOfRow(entry.columns, row);
    if (old_key == new_key) continue;
    auto& old_rows = entry.index[old_key];
    old_rows.erase(std::remove(old_rows.begin(), old_rows.end(), row), old_rows.end());
    if (old_rows.empty()) entry.index.remove(old_key);
    auto& new_rows = entry.index[new_key];
    // The new position is inserted in sorted order, so front() stays the first matching row.
    new_rows.insert(std::lower_bound(new_rows.begin(), new_rows.end(), row), row);
  }
}

bool Cursor::Locate(const QString& fields, const QVariantList& values) {
  Refresh();
  RequireActive("Locate");
  CheckBrowseMode();
  // Field names are split on ';' and trimmed one by one. The index cache key is the whole
  // lower-cased text.
  const QStringList names = fields.split(QLatin1Char(';'));
  if (names.size() != values.size()) {
    throw DatabaseError(
        QStringLiteral("Locate: %1 fields but %2 values").arg(names.size()).arg(values.size()),
        name_);
  }
  QVector<int> columns;
  for (const QString& field_name : names) {
    const int column = ColumnIndex(field_name.trimmed());
    if (column < 0) {
      throw DatabaseError(QStringLiteral("Field '%1' not found").arg(field_name), name_,
                          field_name);
    }
    columns.append(column);
  }
  const Index& index = IndexFor(fields.toLower(), columns);
  const auto found = index.constFind(KeyOf(columns, values));
  if (found == index.constEnd() || found->empty()) return false;
  // The lowest position holding the key becomes current, which is the first match in row order.
  current_ = found->front();
  Moved();
  return true;
}

Cursor::Bookmark Cursor::GetBookmark() {
  Refresh();
  RequireActive("GetBookmark");
  if (current_ >= int(rows_.size())) return kNoRow;
  // The id stays with its row when inserts shift positions, unlike current_.
  return rows_[current_].id;
}

void Cursor::GotoBookmark(Bookmark bookmark) {
  Refresh();
  RequireActive("GotoBookmark");
  CheckBrowseMode();
  if (bookmark == kNoRow) {
    current_ = int(rows_.size());
  } else {
    // This is a linear scan of every row. A bookmark from before a Load or Unload is not found and
    // throws.
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [bookmark](const Row& row) { return row.id == bookmark; });
    if (found == rows_.end()) {
      throw DatabaseError(QStringLiteral("Bookmark not found"), name_);
    }
    current_ = int(found - rows_.begin());
  }
  Moved();
}

}  // namespace seaimport
