#pragma once

namespace seaimport {

// What an engine's home keeps for one open connection beyond the driver's own state (statements
// it prepared through the engine's client library). The connection ends it before it closes.
class EngineSession {
 public:
  virtual ~EngineSession() = default;
  // The transaction, or a level of it, was rolled back: what the session made inside it is gone.
  virtual void RolledBack() {}
};

}  // namespace seaimport
