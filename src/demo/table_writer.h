#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace seaimport {

class Connection;

// Appends rows to one table through a statement prepared once: the demo writes hundreds of
// thousands of rows, and parsing an insert per row would cost more than the writing.
class TableWriter {
 public:
  TableWriter(Connection& connection, const QString& table, const QStringList& columns);

  // values in the order of the columns; an invalid QVariant writes null.
  void Write(const QVariantList& values);

 private:
  Connection& connection_;
  QString table_;
  QSqlQuery& query_;
};

}  // namespace seaimport
