#pragma once

#include "db/dataset.h"

namespace seaimport {

class Workspace;

// "导入客户资料": empties t_crm_client and the five tables that hang on it, then copies every
// legacy customer with the party roles its customer type grants. A customer whose short name or id
// was already copied in this run is skipped. One transaction: on an error the customer tables are
// as before and the error propagates.
void ImportCustomers(Workspace& ws);

// The after-insert handler of t_crm_client: the two defaults of every new customer.
void t_crm_clientAfterInsert(Dataset& data_set);

}  // namespace seaimport
