#!/usr/bin/env bash
# Runs the shipment conversion benchmark on every engine (N shipments, default 20000; the SQL
# Server-compatible test server where ../shared/sqlserver-test-server lies beside the repository),
# the same conversion on the servers as if they stood across a network (L shipments, default 500,
# at round trips of 0, 0.5 and 2 ms), the memory run at 100,000 shipments on the embedded target,
# and the staff import at a realistic size.
#
#   bench/run.sh [N] [L]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
n=${1:-20000}
latency_n=${2:-500}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
pg_dir=$(mktemp -d "${TMPDIR:-/tmp}/seaimport-bench-pg.XXXXXX")
sqlserver_kit=$root/../shared/sqlserver-test-server
sqlserver_dir=
stop_servers() {
  bash "$root/scripts/pg-stop.sh" "$pg_dir" >/dev/null 2>&1 || true
  if [[ -n $sqlserver_dir ]]; then "$sqlserver_kit/stop.sh" "$sqlserver_dir" >/dev/null 2>&1 || true; fi
}
trap stop_servers EXIT
port=55599
bash "$root/scripts/pg-start.sh" "$pg_dir" "$port" >/dev/null
export SEAIMPORT_PG_HOST=127.0.0.1 SEAIMPORT_PG_PORT=$port SEAIMPORT_PG_USER=postgres
bench=$root/build/bench/seaimport-bench
"$bench" --engine sqlite --shipments "$n"
"$bench" --engine postgres --shipments "$n"
"$bench" --engine postgres --shipments "$latency_n" --latency 0,0.5,2 --repeat 3
if [[ -x $sqlserver_kit/start.sh ]]; then
  sqlserver_dir=$(mktemp -d "${TMPDIR:-/tmp}/seaimport-bench-sqlserver.XXXXXX")
  "$sqlserver_kit/start.sh" "$sqlserver_dir" >/dev/null
  # shellcheck disable=SC1091
  source "$sqlserver_dir/env"
  export SEAIMPORT_SQLSERVER_HOST=$SQLSERVER_HOST SEAIMPORT_SQLSERVER_PORT=$SQLSERVER_PORT
  export SEAIMPORT_SQLSERVER_USER=$SQLSERVER_USER SEAIMPORT_SQLSERVER_PASSWORD=$SQLSERVER_PASSWORD
  "$bench" --engine sqlserver --shipments "$n"
  # One run per round trip: at 2 ms a run of 500 shipments takes minutes here.
  "$bench" --engine sqlserver --shipments "$latency_n" --latency 0,0.5,2 --repeat 1
else
  echo "bench: SQL Server left out: no $sqlserver_kit/start.sh beside the repository"
fi
"$bench" --engine sqlite --shipments 100000 --skip-bulk
"$bench" --engine sqlite --shipments 10 --staff
"$bench" --engine postgres --shipments 10 --staff
