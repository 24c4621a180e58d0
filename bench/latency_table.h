#pragma once

#include <QList>
#include <QString>

#include "db/engine.h"

namespace seaimport::bench {

struct LatencyOptions {
  QList<double> round_trips_ms;  // 0: the server reached directly, without the proxy
  int repeat = 3;                // runs per round trip, of which the median is reported
  int proxy_limit_seconds = 3600;
};

// Converts the legacy shipments of dir (legacy.db, named by aliases.ini there) into a fresh target
// on the server of `engine`, `repeat` times at each round trip added by a LatencyProxy, and prints
// one line per round trip: shipments per second, the target's requests per shipment (as the
// program counted them, and as the proxy saw them on the wire), and where a shipment's time goes.
void PrintLatencyTable(Engine engine, const QString& dir, int shipments,
                       const LatencyOptions& options);

}  // namespace seaimport::bench
