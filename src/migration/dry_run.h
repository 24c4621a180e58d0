#pragma once

#include "db/key_counters.h"

namespace seaimport {

class Workspace;

// While it lives, conversions run exactly as they would, and the target keeps none of it: all of
// their work happens inside one transaction on the target, each conversion's own transactions
// become savepoints within it, and it is rolled back at the end. The numbers the target's
// procedures draw are rolled back with it, and the balance set carries over from shipment to
// shipment as in a real run, since nothing is undone before the end. The counters of generated
// keys, which PostgreSQL does not roll back, are set back to where they were.
class DryRun {
 public:
  explicit DryRun(Workspace& ws);
  ~DryRun();
  DryRun(const DryRun&) = delete;
  DryRun& operator=(const DryRun&) = delete;

 private:
  Workspace& ws_;
  KeyCounters counters_;
};

}  // namespace seaimport
