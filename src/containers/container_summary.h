#pragma once

namespace seaimport {

class Cursor;
class Workspace;

// Derives the container columns of the shipment row on which t_op_seae stands from its container
// rows: the counts per numbered type column (assigned by the first t_code_ctn_de row) and of the
// other types, the TEU, the container line, the billing basis and the count in words. Types are
// listed most recently first met first, the order the operators' documents have always shown.
// The container dataset is left on the row it stood on.
void SummarizeContainers(Workspace& ws, Cursor& containers);

}  // namespace seaimport
