#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

#include "db/procedure_parameter.h"

namespace seaimport {

// One statement of a request that carries several: on a server across a network a request costs
// a round trip, however many statements it holds.
struct BatchStatement {
  QString sql;  // positional '?' markers; empty for a procedure call
  QVariantList values;
  QStringList names;  // the columns or parameters the values go to, for errors about one of them
  QString dataset;
  int result_columns = 0;          // the columns of each row it returns; 0 when it returns none
  std::vector<QVariantList> rows;  // what it returned

  // A call of the target's procedure of this name instead of a statement; its in/out parameters
  // receive what it returned.
  QString procedure;
  QVector<ProcedureParameter> parameters;

  // The earlier call of the same batch whose in/out values this call takes as its inputs: a
  // counter carries its previous output into its next call, and both may go in one batch.
  int carried_from = -1;

  bool IsCall() const { return !procedure.isEmpty(); }
};

// Gives `call` the in/out values that the earlier call `from` returned (see carried_from).
void TakeCarried(const BatchStatement& from, BatchStatement& call);

}  // namespace seaimport
