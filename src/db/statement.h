#pragma once

#include <QString>
#include <QStringList>

namespace seaimport {

// A statement with named parameters (":bsno"), turned into positional markers so that every
// driver binds it the same way.
struct Statement {
  QString positional_sql;
  QStringList parameter_names;  // in order of appearance, repeats included

  static Statement Parse(const QString& sql);
};

// Whether `sql` holds at most one statement: a ';' outside quotes, brackets and comments may only
// be followed by blanks, comments and further ';'.
bool IsSingleStatement(const QString& sql);

// The table an updatable query reads ("select * from t_op_seai where ..." reads t_op_seai).
QString TableOfSelect(const QString& sql);

}  // namespace seaimport
