#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace seaimport {

// One parameter of a stored procedure, declared the way the procedure declares it: a server
// binds an output only into a buffer of a known type and size, so a parameter never goes out as
// an untyped null.
struct ProcedureParameter {
  enum class Direction { kInput, kInputOutput };

  QString name;  // as the target declares it ("str", "Code", "@con_no")
  Direction direction = Direction::kInput;
  QMetaType::Type type = QMetaType::QString;
  int size = 0;  // text: the declared length in characters
  QVariant value;
};

// A parameter's name as the engines compare it: without T-SQL's '@', in lower case.
inline QString BareParameterName(const QString& name) {
  return name.startsWith(QLatin1Char('@')) ? name.mid(1).toLower() : name.toLower();
}

}  // namespace seaimport
