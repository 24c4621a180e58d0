#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "db/connection.h"
#include "db/cursor.h"
#include "db/statement.h"

namespace seaimport {

// A query on one connection with a client-side cursor over its result. It can append and edit
// rows of the table it reads, follow a master dataset, and run statements that return no rows.
class Dataset : public Cursor {
 public:
  Dataset(Connection& connection, QString name, QString sql = {});
  ~Dataset() override;

  Connection& connection() { return connection_; }
  const QString& sql() const { return sql_; }
  // Replaces the statement; an open dataset is closed first, as the new text takes effect at the
  // next Open or ExecSQL.
  void SetSql(const QString& sql);

  void SetParam(const QString& name, const QVariant& value);
  QVariant Param(const QString& name) const;

  // Parameters of the same name as a column of the master take that column's value, and an open
  // detail runs again when the master has moved to another row.
  void SetMaster(Cursor* master) { master_ = master; }
  void SetAfterInsert(std::function<void(Dataset&)> handler) { after_insert_ = std::move(handler); }
  // The table that Post writes to, when it is not the one after "from".
  void SetUpdateTable(const QString& table) { update_table_ = table; }
  // Whether Post, inside a transaction, holds its write back on the connection (see HeldWrites)
  // instead of sending it at once. For rows of which nobody reads what the database fills in but
  // the key: the rest stays empty in memory. An edit of a row whose insert is not sent yet changes
  // that insert.
  void SetHoldsWrites(bool holds) { holds_writes_ = holds; }
  // The current row's value of a column the database fills in; for a row whose insert is still
  // held, a stand-in that becomes the stored value when a write that carries it is sent.
  QVariant ValueOrPending(const QString& column);
  // The database filled in `values` (by column) of the held row `bookmark`, now sent.
  void StoredByDatabase(Bookmark bookmark, const QHash<QString, QVariant>& values);

  void Open();  // no-op when open
  // Opens to append rows to a result the caller knows is empty (a key just drawn, a select of no
  // rows), without asking the database once the statement's columns are known.
  void OpenForAppend();
  void Close();
  void Requery();
  void ExecSQL();

 protected:
  QVector<QVariant> StoreInserted(const QVector<QVariant>& values,
                                  const QBitArray& assigned) override;
  void StoreEdited(const QVector<QVariant>& original, const QVector<QVariant>& values,
                   const QBitArray& assigned) override;
  void Refresh() override;
  void AfterInsertHook() override;

 private:
  QVariantList BoundValues();
  void Run();
  QString UpdateTable() const;
  bool ChangeHeldRow(const QStringList& names, const QVariantList& values);

  Connection& connection_;
  QString sql_;
  Statement statement_;
  QHash<QString, QVariant> params_;  // lower-cased name -> value
  Cursor* master_ = nullptr;
  quint64 master_serial_ = 0;
  QVariantList master_values_;
  std::function<void(Dataset&)> after_insert_;
  QString update_table_;
  bool refreshing_ = false;
  bool holds_writes_ = false;
  QHash<Bookmark, HeldWrites::Ticket> held_rows_;  // rows whose insert is held
  // Read once per statement text: the result's columns.
  QString columns_sql_;
  SharedLayout result_layout_;
  // Reads the rows of the statement, whose columns are known, through the engine's own interface.
  void RunKnownQuery(const QVariantList& values);
  struct InsertPlan {
    QString table;
    QString sql;
    QVector<int> bound;                         // assigned columns, in statement order
    QStringList names;                          // their names
    QVector<int> returned;                      // columns the database fills, in result order
    std::optional<QStringList> held_returning;  // what a held insert reads back, once asked
  };
  using InsertPlans = QHash<QBitArray, InsertPlan>;
  InsertPlan& PlanInsert(const QBitArray& assigned);
  HeldWrites::Ticket HoldInsert(InsertPlan& plan, const QVariantList& values);
  // Per result layout and table, per set of assigned columns; those of the latest pair at hand,
  // since a conversion posts thousands of rows through the same dataset.
  QHash<QString, std::shared_ptr<InsertPlans>> insert_plans_;
  QString plans_columns_sql_;
  QString plans_table_;
  std::shared_ptr<InsertPlans> current_plans_;
  QString select_table_;  // the table after "from" in sql_
};

}  // namespace seaimport
