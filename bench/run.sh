#!/usr/bin/env bash
# Runs the shipment conversion benchmark on both engines (N shipments, default 20000), the
# memory run at 100,000 shipments on the embedded target, and the staff import at a realistic size.
#
#   bench/run.sh [N]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
n=${1:-20000}
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
pg_dir=$(mktemp -d "${TMPDIR:-/tmp}/seaimport-bench-pg.XXXXXX")
trap 'bash "$root/scripts/pg-stop.sh" "$pg_dir" >/dev/null 2>&1 || true' EXIT
port=55599
bash "$root/scripts/pg-start.sh" "$pg_dir" "$port" >/dev/null
export SEAIMPORT_PG_HOST=127.0.0.1 SEAIMPORT_PG_PORT=$port SEAIMPORT_PG_USER=postgres
bench=$root/build/bench/seaimport-bench
"$bench" --engine sqlite --shipments "$n"
"$bench" --engine postgres --shipments "$n"
"$bench" --engine sqlite --shipments 100000 --skip-bulk
"$bench" --engine sqlite --shipments 10 --staff
"$bench" --engine postgres --shipments 10 --staff
