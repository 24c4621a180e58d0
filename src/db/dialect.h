#pragma once

#include <QString>
#include <QStringList>

#include "db/connection_settings.h"

namespace seaimport {

// What differs between SQLite, PostgreSQL and SQL Server in the statements this program writes.
class Dialect {
 public:
  explicit Dialect(ConnectionSettings::Engine engine = ConnectionSettings::Engine::kSqlite)
      : engine_(engine) {}

  ConnectionSettings::Engine engine() const { return engine_; }
  bool IsSqlite() const { return engine_ == ConnectionSettings::Engine::kSqlite; }
  bool IsPostgres() const { return engine_ == ConnectionSettings::Engine::kPostgres; }
  bool IsSqlServer() const { return engine_ == ConnectionSettings::Engine::kOdbc; }

  QString Quote(const QString& identifier) const;
  // An insert that returns the stored values of `returning` (the columns the database fills:
  // defaults and identities); no result when `returning` is empty.
  QString Insert(const QString& table, const QStringList& columns,
                 const QStringList& returning) const;
  QString UpdateByKey(const QString& table, const QStringList& columns,
                      const QStringList& key_columns) const;
  // A result with the table's columns and no row, opened to append rows.
  QString SelectNone(const QString& table) const;
  // How Qt's metadata calls want a table name (PostgreSQL folds unquoted names to lower case).
  QString MetadataName(const QString& table) const;
  // A transaction inside a transaction: its start, its end kept and its end undone (each empty
  // where the engine needs no statement).
  QStringList Savepoint(const QString& name) const;
  QStringList ReleaseSavepoint(const QString& name) const;
  QStringList RollbackToSavepoint(const QString& name) const;
  // SQL Server: the ODBC call escape with one marker per parameter.
  QString OdbcCall(const QString& procedure, int parameter_count) const;

 private:
  ConnectionSettings::Engine engine_;
};

}  // namespace seaimport
