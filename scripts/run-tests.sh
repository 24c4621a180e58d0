#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test against SQLite files and a throwaway
# PostgreSQL 15 server on 127.0.0.1. Exits with the status of ctest.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
scripts=$root/scripts

bash "$scripts/install-deps.sh"
bash "$scripts/build.sh"

# The first port from 55432 on that nothing on this machine listens to.
free_port() {
  local port
  for port in $(seq 55432 55531); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  echo "run-tests: no free port in 55432-55531" >&2
  return 1
}

pg_dir=$(mktemp -d "${TMPDIR:-/tmp}/seaimport-pg.XXXXXX")
stop_pg() {
  bash "$scripts/pg-stop.sh" "$pg_dir" >/dev/null 2>&1 || true
}
trap stop_pg EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

port=$(free_port)
bash "$scripts/pg-start.sh" "$pg_dir" "$port" >/dev/null
export SEAIMPORT_PG_HOST=127.0.0.1
export SEAIMPORT_PG_PORT=$port
export SEAIMPORT_PG_USER=postgres
export SEAIMPORT_REQUIRE_PG=1
echo "run-tests: PostgreSQL on $SEAIMPORT_PG_HOST:$SEAIMPORT_PG_PORT"

# Legacy date-times are wall-clock values: the suite runs where the operators work, eight hours
# east of UTC, so that a result that leans on the machine's time zone fails here.
status=0
TZ=Asia/Shanghai ctest --test-dir "$root/build" --output-on-failure -j2 || status=$?
exit "$status"
