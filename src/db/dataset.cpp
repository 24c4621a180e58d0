/*
 * Runs a parsed statement on its Connection and loads the result into the Cursor base. It also
 * writes the rows the cursor posts back to a table, either at once or held on the connection while
 * a transaction is open. Run binds values from the master's current row or from params_, then
 * reads the columns once per statement text into a shared layout. Refresh, called before each
 * cursor access, reruns the query only when the master has moved to a row with different key
 * values. Posting caches one insert plan per set of assigned columns. Held rows are tracked by
 * bookmark until StoredByDatabase reports what the database filled in.
 */
#include "db/dataset.h"

#include <QSqlField>
#include <QSqlRecord>

#include "db/connection.h"
#include "db/database_error.h"
#include "db/server_heartbeat.h"

namespace seaimport {

Dataset::Dataset(Connection& connection, QString name, QString sql)
    : Cursor(std::move(name)), connection_(connection) {
  SetSql(sql);
}

Dataset::~Dataset() { connection_.Forget(this); }

void Dataset::SetSql(const QString& sql) {
  // Closing first means rows from the old text are never shown under the new one.
  if (Active()) Close();
  // Identical non-empty text keeps the parsed statement, so columns_sql_ still matches and the
  // cached layout is reused.
  if (sql == sql_ && !sql.isEmpty()) return;
  sql_ = sql;
  statement_ = Statement::Parse(sql);
  select_table_ = TableOfSelect(sql);
}

void Dataset::SetParam(const QString& name, const QVariant& value) {
  // Keys are lower-cased here and in every lookup, so parameter names match regardless of case.
  params_.insert(name.toLower(), value);
}

QVariant Dataset::Param(const QString& name) const { return params_.value(name.toLower()); }

QVariantList Dataset::BoundValues() {
  QVariantList values;
  values.reserve(statement_.parameter_names.size());
  // Values follow parameter_names order, which is the order of the positional markers. A master
  // column of the same name wins over a value set with SetParam.
  for (const QString& name : statement_.parameter_names) {
    if (master_ != nullptr) {
      const int column = master_->ColumnIndex(name);
      if (column >= 0) {
        values << master_->Value(column);
        continue;
      }
    }
    const auto found = params_.constFind(name.toLower());
    if (found == params_.constEnd()) {
      throw DatabaseError(QStringLiteral("Parameter '%1' has no value").arg(name), this->name());
    }
    values << *found;
  }
  return values;
}

void Dataset::Run() {
  const QVariantList values = BoundValues();
  // Active() is read before Load, so it reports whether this run replaces rows that were already
  // open.
  connection_.NoteTouched(this, Active());
  if (master_ != nullptr) {
    // The master's serial and the bound key are recorded so that Refresh can skip reruns while
    // neither has changed.
    master_serial_ = master_->move_serial();
    master_values_ = values;
  }
  // The native path needs result_layout_ to be set already, which holds only after one run of this
  // exact statement text has read its columns.
  if (columns_sql_ == statement_.positional_sql && connection_.dialect().RunsStatementsNatively()) {
    RunKnownQuery(values);
    return;
  }
  QSqlQuery& query = connection_.Prepared(statement_.positional_sql, name());
  connection_.Run(query, values, name(), statement_.parameter_names);
  if (!query.isSelect()) {
    query.finish();
    throw DatabaseError(
        QStringLiteral("The statement returns no rows to open; only a query that selects rows "
                       "can be opened [%1]")
            .arg(sql_),
        name());
  }
  // The columns of a statement do not change between runs; wide tables make reading them costly.
  if (columns_sql_ != statement_.positional_sql) {
    const QSqlRecord record = query.record();
    QVector<Column> columns;
    columns.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
      // Query results get width 0, because only memory tables cut texts.
      columns.append({record.fieldName(i), QMetaType::Type(record.field(i).metaType().id()), 0});
    }
    result_layout_ = std::make_shared<const ColumnLayout>(std::move(columns));
    columns_sql_ = statement_.positional_sql;
  }
  std::vector<CompactRow> rows;
  // A single buffer is refilled for each row, and each CompactRow is built from its contents.
  QVector<QVariant> cells(result_layout_->columns().size());
  while (query.next()) {
    for (int i = 0; i < cells.size(); ++i) cells[i] = query.value(i);
    rows.emplace_back(cells);
  }
  ServerHeartbeat::Beat();
  query.finish();
  Load(result_layout_, std::move(rows));
}

void Dataset::RunKnownQuery(const QVariantList& values) {
  BatchStatement query;
  query.sql = statement_.positional_sql;
  query.values = values;
  query.names = statement_.parameter_names;
  query.dataset = name();
  // Tells the engine how many values to read from each result row, taken from the layout found on
  // an earlier run.
  query.result_columns = int(result_layout_->columns().size());
  connection_.RunStatement(query);
  std::vector<CompactRow> rows;
  rows.reserve(query.rows.size());
  for (const QVariantList& row : query.rows) rows.emplace_back(row);
  Load(result_layout_, std::move(rows));
}

void Dataset::Open() {
  // An open dataset is not run again. Refresh reruns it only if a master moved to a different key.
  if (Active()) {
    Refresh();
    return;
  }
  Run();
}

void Dataset::OpenForAppend() {
  if (Active()) return;
  // The first time, the columns are unknown, so the query runs once against the database. Later
  // calls load an empty result with the cached layout.
  if (columns_sql_ != statement_.positional_sql) {
    Run();
    return;
  }
  connection_.NoteTouched(this, false);
  Load(result_layout_, {});
}

void Dataset::Close() {
  // Held tickets are dropped even when the dataset is inactive, so no bookmark of the old rows
  // maps to a held insert.
  held_rows_.clear();
  if (Active()) Unload();
}

void Dataset::Requery() {
  RequireActive("Requery");
  Run();
}

void Dataset::ExecSQL() {
  QSqlQuery& query = connection_.Prepared(statement_.positional_sql, name());
  connection_.Run(query, BoundValues(), name(), statement_.parameter_names);
  query.finish();
}

void Dataset::Refresh() {
  // refreshing_ stops re-entry: Run and the master's accessors go through cursor calls that
  // trigger Refresh again.
  if (master_ == nullptr || !Active() || refreshing_) return;
  if (master_->move_serial() == master_serial_) return;
  refreshing_ = true;
  try {
    QVariantList values;
    for (const QString& name : statement_.parameter_names) {
      const int column = master_->ColumnIndex(name);
      // Unlike BoundValues, a missing parameter gives an invalid QVariant here instead of
      // throwing, because the list is only compared.
      values << (column >= 0 ? master_->Value(column) : params_.value(name.toLower()));
    }
    // The source does not change under a read, so the same key gives the same rows.
    if (values != master_values_) {
      Run();
    } else {
      // Same key, same rows: only the serial is adopted, so the next access returns at the serial
      // check.
      master_serial_ = master_->move_serial();
    }
  } catch (...) {
    // The flag is reset before rethrowing, or every later Refresh would return early.
    refreshing_ = false;
    throw;
  }
  refreshing_ = false;
}

void Dataset::AfterInsertHook() {
  if (after_insert_) after_insert_(*this);
}

QString Dataset::UpdateTable() const {
  // SetUpdateTable overrides the table parsed from the "from" clause. Example: "select * from
  // orders" writes to orders unless another table was set.
  const QString table = update_table_.isEmpty() ? select_table_ : update_table_;
  if (table.isEmpty()) {
    throw DatabaseError(QStringLiteral("The query does not name a table to write to"), name());
  }
  return table;
}

Dataset::InsertPlan& Dataset::PlanInsert(const QBitArray& assigned) {
  const QString table = UpdateTable();
  // current_plans_ holds the plan set for the latest layout and table pair. A lookup in
  // insert_plans_ happens only when either one changes.
  if (!current_plans_ || plans_columns_sql_ != columns_sql_ || plans_table_ != table) {
    std::shared_ptr<InsertPlans>& plans = insert_plans_[columns_sql_ + QLatin1Char('\n') + table];
    if (!plans) plans = std::make_shared<InsertPlans>();
    current_plans_ = plans;
    plans_columns_sql_ = columns_sql_;
    plans_table_ = table;
  }
  // Plans are keyed by the assigned-column bits, so rows that assign the same columns share one
  // SQL text.
  auto found = current_plans_->find(assigned);
  if (found != current_plans_->end()) return *found;
  const QVector<Column>& cols = columns();
  InsertPlan plan;
  QStringList returning;
  // Example: columns id, name, qty with bits 0,1,1 give bound [1,2] and names [name, qty];
  // returned [0] adds RETURNING "id".
  for (int i = 0; i < cols.size(); ++i) {
    if (assigned.testBit(i)) {
      plan.bound << i;
      plan.names << cols[i].name;
    } else {
      plan.returned << i;
      returning << cols[i].name;
    }
  }
  plan.table = table;
  plan.sql = connection_.dialect().Insert(plan.table, plan.names, returning);
  return *current_plans_->insert(assigned, plan);
}

QVector<QVariant> Dataset::StoreInserted(const QVector<QVariant>& values,
                                         const QBitArray& assigned) {
  // Only what the database fills is read back: the assigned values are stored as bound.
  InsertPlan& plan = PlanInsert(assigned);
  connection_.NoteTouched(this, true);
  QVariantList bound;
  bound.reserve(plan.bound.size());
  for (qsizetype i = 0; i < plan.bound.size(); ++i) {
    const QVariant& value = values[plan.bound[i]];
    connection_.CheckTextLength(plan.table, plan.names[i], value, name());
    bound << value;
  }
  // A held insert returns the values unchanged: columns the database fills stay as the cursor had
  // them until StoredByDatabase.
  if (holds_writes_ && connection_.InTransaction()) {
    // Keyed by NextBookmark, which is the bookmark the row receives once Post stores it.
    held_rows_.insert(NextBookmark(), HoldInsert(plan, bound));
    return values;
  }
  QSqlQuery& query = connection_.Prepared(plan.sql, name());
  connection_.Run(query, bound, name(), plan.names);
  QVector<QVariant> stored = values;
  // RETURNING lists plan.returned in order, so value i belongs to column plan.returned[i].
  if (!plan.returned.isEmpty() && query.next()) {
    for (int i = 0; i < plan.returned.size(); ++i) stored[plan.returned[i]] = query.value(i);
  }
  query.finish();  // SQLite refuses to commit while a RETURNING statement is unfinished
  if (RowWriteObserver* observer = connection_.write_observer()) {
    observer->RowsInserted(plan.table, 1);
  }
  return stored;
}

// Of what the database fills in, only the key is read back: by it the row is edited later.
HeldWrites::Ticket Dataset::HoldInsert(InsertPlan& plan, const QVariantList& values) {
  // Computed on the first held insert of this plan: primary-key columns the insert does not bind,
  // compared case-insensitively.
  if (!plan.held_returning) {
    QStringList returning;
    for (const QString& key_column : connection_.PrimaryKey(plan.table)) {
      if (!plan.names.contains(key_column, Qt::CaseInsensitive)) returning << key_column;
    }
    plan.held_returning = returning;
  }
  HeldWrites::Write write;
  write.table = plan.table;
  write.dataset = name();
  write.names = plan.names;
  write.values = values;
  write.returning = *plan.held_returning;
  write.owner = this;
  write.bookmark = NextBookmark();
  return connection_.held().HoldInsert(std::move(write));
}

void Dataset::StoredByDatabase(Bookmark bookmark, const QHash<QString, QVariant>& values) {
  // Column names missing from this result are skipped. Only columns that exist are written into
  // the stored row.
  held_rows_.remove(bookmark);
  std::vector<std::pair<int, QVariant>> by_column;
  by_column.reserve(size_t(values.size()));
  for (auto value = values.constBegin(); value != values.constEnd(); ++value) {
    const int column = ColumnIndex(value.key());
    if (column >= 0) by_column.emplace_back(column, value.value());
  }
  FillStored(bookmark, by_column);
}

QVariant Dataset::ValueOrPending(const QString& column) {
  const QVariant value = FieldByName(column).Value();
  // Only the current row is checked: a row with no held ticket, or whose insert is no longer
  // found, yields its stored value.
  const auto ticket = held_rows_.constFind(GetBookmark());
  if (ticket == held_rows_.constEnd()) return value;
  const HeldWrites::Write* insert = connection_.held().FindInsert(*ticket);
  if (insert == nullptr) return value;
  for (const QString& returned : insert->returning) {
    if (returned.compare(column, Qt::CaseInsensitive) == 0) {
      // Only columns the held insert reads back get the HeldWrites::Pending value, matched
      // case-insensitively.
      return HeldWrites::Pending(*ticket, returned);
    }
  }
  return value;
}

// An edit of a row whose insert is still held goes into that insert.
bool Dataset::ChangeHeldRow(const QStringList& names, const QVariantList& values) {
  const auto ticket = held_rows_.constFind(GetBookmark());
  if (ticket == held_rows_.constEnd()) return false;
  HeldWrites::Write* row = connection_.held().FindInsert(*ticket);
  if (row == nullptr) return false;
  for (int i = 0; i < names.size(); ++i) {
    // An assigned column the held insert already binds gets the new value. Any other column is
    // appended to it.
    const qsizetype column = row->names.indexOf(names[i]);
    if (column >= 0) {
      row->values[column] = values[i];
    } else {
      row->names << names[i];
      row->values << values[i];
    }
  }
  return true;
}

void Dataset::StoreEdited(const QVector<QVariant>& original, const QVector<QVariant>& values,
                          const QBitArray& assigned) {
  const QVector<Column>& cols = columns();
  QStringList names;
  QVariantList bound;
  for (int i = 0; i < cols.size(); ++i) {
    if (!assigned.testBit(i)) continue;
    connection_.CheckTextLength(UpdateTable(), cols[i].name, values[i], name());
    names << cols[i].name;
    bound << values[i];
  }
  // An edit that assigned nothing writes nothing and does not mark the connection as touched.
  if (names.isEmpty()) return;
  connection_.NoteTouched(this, true);
  const QString table = UpdateTable();
  // A row whose insert is still held is changed inside that insert, and no UPDATE is built.
  if (ChangeHeldRow(names, bound)) {
    // Still an update of the row, for what the run says it wrote, merely sent with its insert.
    if (RowWriteObserver* observer = connection_.write_observer()) observer->RowUpdated(table);
    return;
  }
  // Key values come from original, so an edit that changes a key column still finds the stored
  // row.
  const QStringList key = connection_.PrimaryKey(table);
  for (const QString& key_column : key) {
    const int column = ColumnIndex(key_column);
    if (column < 0) {
      throw DatabaseError(QStringLiteral("The key column of %1 is not in the query").arg(table),
                          name(), key_column);
    }
    // A held insert's row lacks what the database filled in, its key among them.
    if (!original[column].isValid() || original[column].isNull()) {
      throw DatabaseError(
          QStringLiteral("The row of %1 to update has no %2 yet").arg(table, key_column), name(),
          key_column);
    }
    // Key values follow the SET values, in the same order as the markers UpdateByKey emits.
    bound << original[column];
  }
  const QString sql = connection_.dialect().UpdateByKey(table, names, key);
  if (holds_writes_ && connection_.InTransaction()) {
    HeldWrites::Write write;
    write.table = table;
    write.dataset = name();
    // key_values records how many trailing values are key values, so the held write can tell them
    // apart.
    write.names = names + key;
    write.values = bound;
    write.sql = sql;
    write.key_values = int(key.size());
    connection_.held().HoldUpdate(std::move(write));
    return;
  }
  QSqlQuery& query = connection_.Prepared(sql, name());
  connection_.Run(query, bound, name(), names + key);
  query.finish();
  // The observer is told after the statement finishes, which keeps its counts to writes that were
  // run.
  if (RowWriteObserver* observer = connection_.write_observer()) observer->RowUpdated(table);
}

}  // namespace seaimport
