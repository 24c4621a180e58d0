#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "db/code_page.h"
#include "db/connection_settings.h"
#include "db/database_error.h"
#include "db/dialect.h"

namespace seaimport {

// One open database: its driver connection, its dialect, the statements prepared on it (lookups
// run the same few statements thousands of times, so each is prepared once) and its transaction.
class Connection {
 public:
  explicit Connection(QString role);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Open(const ConnectionSettings& settings);
  void Close();
  bool IsOpen() const { return database_.isValid() && database_.isOpen(); }

  const QString& role() const { return role_; }
  const ConnectionSettings& settings() const { return settings_; }
  const Dialect& dialect() const { return *dialect_; }
  QSqlDatabase& database() { return database_; }

  // A query of its own on this connection. Forward-only, as every query here is: a scrollable
  // one makes FreeTDS open a server cursor, in which batches with IF or DDL fail.
  QSqlQuery NewQuery();
  // A statement prepared once on this connection and reused; positional '?' markers.
  QSqlQuery& Prepared(const QString& sql, const QString& dataset);
  // Binds, runs, and turns a driver failure into a DatabaseError naming the dataset. `names`
  // are the columns or parameters the values go to, for errors about one of them.
  void Run(QSqlQuery& query, const QVariantList& values, const QString& dataset,
           const QStringList& names = {});
  // Binds one value the way this engine needs it; `name` is its column or parameter.
  void Bind(QSqlQuery& query, int position, const QVariant& value, const QString& name,
            const QString& dataset, QSql::ParamType direction = QSql::In);
  // The driver's error of a query, password blanked, with the statement.
  DatabaseError ErrorOf(const QSqlQuery& query, const QString& dataset) const;
  // A statement without parameters, not worth preparing (DDL, a delete of a whole table).
  void Exec(const QString& sql, const QString& dataset = {});
  // A schema script: several statements, split the way the engine needs.
  void ExecScript(const QString& script);

  void BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  bool InTransaction() const { return in_transaction_; }

  QStringList PrimaryKey(const QString& table);

  // The driver's message with any password of this connection blanked out.
  QString Scrub(const QString& message) const;
  // The driver's last error on the connection itself, scrubbed.
  QString DriverError() const;

  // Text reaches this database in the code page `number` (see CodePage): a value holding a
  // character outside it is refused with its column instead of being stored as '?'.
  void LimitTextToCodePage(int number) { text_code_page_.emplace(number); }

 private:
  QString role_;
  QString connection_name_;
  ConnectionSettings settings_;
  const Dialect* dialect_;
  QSqlDatabase database_;
  QHash<QString, std::shared_ptr<QSqlQuery>> prepared_;
  QHash<QString, QStringList> primary_keys_;
  bool in_transaction_ = false;
  std::optional<CodePage> text_code_page_;
};

}  // namespace seaimport
