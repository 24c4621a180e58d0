#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test against SQLite files, a throwaway
# PostgreSQL 15 server on 127.0.0.1 and, where ../shared/sqlserver-test-server is beside the
# repository, a throwaway SQL Server-compatible server reached through QODBC and FreeTDS as in
# production. Exits with the status of ctest.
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
sqlserver_kit=$root/../shared/sqlserver-test-server
sqlserver_dir=
stop_servers() {
  bash "$scripts/pg-stop.sh" "$pg_dir" >/dev/null 2>&1 || true
  if [[ -n $sqlserver_dir ]]; then
    "$sqlserver_kit/stop.sh" "$sqlserver_dir" >/dev/null 2>&1 || true
  fi
}
trap stop_servers EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

port=$(free_port)
bash "$scripts/pg-start.sh" "$pg_dir" "$port" >/dev/null
export SEAIMPORT_PG_HOST=127.0.0.1
export SEAIMPORT_PG_PORT=$port
export SEAIMPORT_PG_USER=postgres
export SEAIMPORT_REQUIRE_PG=1
echo "run-tests: PostgreSQL on $SEAIMPORT_PG_HOST:$SEAIMPORT_PG_PORT"

if [[ -x $sqlserver_kit/start.sh ]]; then
  sqlserver_dir=$(mktemp -d "${TMPDIR:-/tmp}/seaimport-sqlserver.XXXXXX")
  "$sqlserver_kit/start.sh" "$sqlserver_dir" >/dev/null
  # shellcheck disable=SC1091
  source "$sqlserver_dir/env"
  export SEAIMPORT_SQLSERVER_HOST=$SQLSERVER_HOST
  export SEAIMPORT_SQLSERVER_PORT=$SQLSERVER_PORT
  export SEAIMPORT_SQLSERVER_USER=$SQLSERVER_USER
  export SEAIMPORT_SQLSERVER_PASSWORD=$SQLSERVER_PASSWORD
  export SEAIMPORT_REQUIRE_SQLSERVER=1
  echo "run-tests: SQL Server test server on $SQLSERVER_HOST:$SQLSERVER_PORT (QODBC, FreeTDS)"
else
  echo "run-tests: SQL Server tests skipped: no $sqlserver_kit/start.sh beside the repository"
fi

# Legacy date-times are wall-clock values: the suite runs where the operators work, eight hours
# east of UTC, so that a result that leans on the machine's time zone fails here.
status=0
started=$SECONDS
TZ=Asia/Shanghai ctest --test-dir "$root/build" --output-on-failure -j2 || status=$?
echo "run-tests: ctest took $((SECONDS - started)) s"
exit "$status"
