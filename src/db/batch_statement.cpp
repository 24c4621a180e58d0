/*
 * Copies into each in/out parameter of call the value of the same-named parameter of from, the
 * last match winning; other parameters stay as they are.
 */
#include "db/batch_statement.h"

namespace seaimport {

void TakeCarried(const BatchStatement& from, BatchStatement& call) {
  for (ProcedureParameter& parameter : call.parameters) {
    if (parameter.direction != ProcedureParameter::Direction::kInputOutput) continue;
    for (const ProcedureParameter& earlier : from.parameters) {
      if (earlier.name == parameter.name) parameter.value = earlier.value;
    }
  }
}

}  // namespace seaimport
