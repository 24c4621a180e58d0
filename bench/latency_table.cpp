/*
 * Measures how round-trip time changes the conversion and where its time goes. For each requested
 * round trip it runs the conversion `repeat` times, each on a fresh target with reference rows.
 * Any nonzero round trip sends traffic through a LatencyProxy. It then prints one line for the
 * median run. RequestWatch hooks into the conversion to count and time the program's own requests,
 * and to take the proxy's turn count across the same span. Requests are grouped by kind, and the
 * time outside all requests is reported as client time.
 */
#include "latency_table.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "bench_targets.h"
#include "db/connection.h"
#include "demo/demo_generator.h"
#include "latency_proxy.h"
#include "request_tally.h"
#include "shipment_conversion.h"
#include "text_file.h"

namespace seaimport::bench {
namespace {

// The target's requests, and the proxy's turns, while the conversion runs.
class RequestWatch : public ConversionWatch {
 public:
  explicit RequestWatch(const LatencyProxy* proxy) : proxy_(proxy) {}

  // Storing the negated count at start and adding the count at end leaves only the turns between
  // Started and Ended: 120 turns at start and 50120 at end give 50000.
  void Started(Connection& target) override {
    target.SetRequestObserver(&tally);
    if (proxy_ != nullptr) turns = -proxy_->turns();
  }
  void Ended(Connection& target) override {
    target.SetRequestObserver(nullptr);
    if (proxy_ != nullptr) turns += proxy_->turns();
  }

  RequestTally tally;
  qint64 turns = 0;

 private:
  const LatencyProxy* proxy_;
};

struct Measured {
  double seconds = 0;
  RequestTally tally;
  qint64 turns = 0;
};

Measured MeasureOnce(Engine engine, const QString& dir, double round_trip_ms,
                     int proxy_limit_seconds) {
  const BenchTarget target = FreshTarget(engine, dir, QStringLiteral("latency"));
  {
    Connection reference(QStringLiteral("reference"));
    reference.Open(target.settings);
    WriteTargetReferenceRows(reference);
  }
  // Without a proxy, server.ini points straight at the server. With one, it points at the proxy's
  // loopback port, which forwards to the same database.
  std::optional<LatencyProxy> proxy;
  if (round_trip_ms > 0) {
    const HostPort server = ServerAddress(engine);
    proxy.emplace(server.host, server.port, round_trip_ms, proxy_limit_seconds);
  }
  WriteTextFile(dir + QStringLiteral("/server.ini"),
                proxy ? ServerIniVia(target, proxy->port()) : target.server_ini);
  RequestWatch watch(proxy ? &*proxy : nullptr);
  const TimedConversion conversion = ConvertShipments(dir, &watch);
  // The proxy is destroyed, closing its links, before the target database is dropped.
  proxy.reset();
  DropTarget(target);
  return {conversion.seconds, watch.tally, watch.turns};
}

// Milliseconds per shipment.
double PerShipment(qint64 nanoseconds, int shipments) { return nanoseconds / 1e6 / shipments; }

// Runs are ranked by total seconds. Index (n-1)/2 picks the middle run, or the lower middle for
// even counts: 4 runs give index 1. Every printed figure comes from that one run.
void PrintMedian(Engine engine, double round_trip_ms, int shipments, std::vector<Measured> runs) {
  std::sort(runs.begin(), runs.end(),
            [](const Measured& a, const Measured& b) { return a.seconds < b.seconds; });
  const Measured& median = runs[(runs.size() - 1) / 2];
  const RequestTally& tally = median.tally;
  // Without a proxy there is no wire count, so "-" is printed.
  const QByteArray wire = round_trip_ms > 0
                              ? QByteArray::number(double(median.turns) / shipments, 'f', 1)
                              : QByteArrayLiteral("-");
  // Client time is whatever was not spent inside timed requests: 40 s total with 30 s in requests
  // leaves 10 s, which over 20000 shipments is 0.50 ms.
  const qint64 client_nanoseconds = qint64(median.seconds * 1e9) - tally.nanoseconds();
  std::printf(
      "engine=%s rtt_ms=%g shipments=%d runs=%d rate=%.1f/s round_trips_per_shipment=%.1f "
      "wire_round_trips_per_shipment=%s lookup_ms=%.2f insert_ms=%.2f update_ms=%.2f "
      "counter_ms=%.2f commit_ms=%.2f other_ms=%.2f client_ms=%.2f\n",
      EngineName(engine).toUtf8().constData(), round_trip_ms, shipments, int(runs.size()),
      shipments / median.seconds, double(tally.count()) / shipments, wire.constData(),
      PerShipment(tally.nanoseconds(RequestKind::kSelect), shipments),
      PerShipment(tally.nanoseconds(RequestKind::kInsert), shipments),
      PerShipment(tally.nanoseconds(RequestKind::kUpdate), shipments),
      PerShipment(tally.nanoseconds(RequestKind::kProcedure), shipments),
      PerShipment(tally.nanoseconds(RequestKind::kTransaction), shipments),
      PerShipment(tally.nanoseconds(RequestKind::kOther), shipments),
      PerShipment(client_nanoseconds, shipments));
  std::fflush(stdout);
}

}  // namespace

// Every run creates, and afterwards drops, its own target, so no run sees another's rows.
void PrintLatencyTable(Engine engine, const QString& dir, int shipments,
                       const LatencyOptions& options) {
  for (const double round_trip_ms : options.round_trips_ms) {
    std::vector<Measured> runs;
    for (int run = 0; run < options.repeat; ++run) {
      runs.push_back(MeasureOnce(engine, dir, round_trip_ms, options.proxy_limit_seconds));
    }
    PrintMedian(engine, round_trip_ms, shipments, std::move(runs));
  }
}

}  // namespace seaimport::bench
