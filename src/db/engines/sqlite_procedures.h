#pragma once

#include <QString>
#include <QVector>

#include "db/procedure_parameter.h"

namespace seaimport {

class Connection;

// The embedded SQLite target has no stored procedures: p_id, p_no_get and p_op_gain run here, over
// the same counter tables and with the same effects as the server versions in schema/.
// `parameters` are the procedure's parameters in declaration order; in/out ones are updated.
void RunEmbeddedProcedure(Connection& connection, const QString& name,
                          QVector<ProcedureParameter>& parameters);

}  // namespace seaimport
