#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "shipments/name_queries.h"

namespace seaimport {

class Workspace;

// The answers the databases gave to the name questions of the shipment being converted. The
// questions of a shipment are sent together, one request per database, instead of one round trip
// per lookup; the answers are the first row of each question, as a query of its own would give.
// By default they are forgotten when the next shipment starts, so every shipment asks afresh; a
// snapshot keeps them, misses included, for the whole run.
class NameBook {
 public:
  using Question = std::pair<NameQuery, QString>;  // the query and the code, spaces kept

  NameBook(Workspace& ws, bool keep_for_run) : ws_(ws), keep_for_run_(keep_for_run) {}

  Workspace& ws() { return ws_; }

  // Forgets the previous shipment's answers, unless they are kept for the run.
  void StartShipment();
  // Asks every question not answered yet: one request to each database that has any. The
  // target's carries what the target's connection holds with it.
  void Ask(const std::vector<Question>& questions);
  // The first row's value (the empty text for a null), or nothing when no row has the code. A
  // question not asked before is asked on its own.
  std::optional<QString> Answer(NameQuery query, const QString& code);

 private:
  // `with_held`: in the same request as what the connection holds (see
  // Connection::RunStatement), else on its own.
  void AskOn(NameSide side, const std::vector<Question>& questions, bool with_held);

  Workspace& ws_;
  bool keep_for_run_;
  std::array<QHash<QString, std::optional<QString>>, kNameQueryCount> answers_;
};

}  // namespace seaimport
