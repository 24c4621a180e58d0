#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace seaimport {

class Connection;

// A stored procedure of the target. In/out parameters keep the value the last call returned, as
// the numbering procedures expect; the embedded SQLite target runs the same procedures in C++.
class StoredProc {
 public:
  enum class Direction { kInput, kInputOutput };
  struct Parameter {
    QString name;  // as the target declares it ("str", "Code", "@con_no")
    Direction direction;
    QVariant value;
  };

  StoredProc(Connection& connection, QString name, QVector<Parameter> parameters);

  const QString& name() const { return name_; }
  QVariant& ParamByName(const QString& name);
  void ExecProc();

 private:
  void ExecPostgres();
  void ExecOdbc();

  Connection& connection_;
  QString name_;
  QVector<Parameter> parameters_;
};

}  // namespace seaimport
