#!/usr/bin/env bash
# Starts a throwaway PostgreSQL 15 cluster for tests and demos.
#
#   scripts/pg-start.sh DIR PORT
#
# DIR must be missing or empty; it receives the cluster (DIR/data), its log (DIR/postgresql.log)
# and its unix socket. The server listens on 127.0.0.1:PORT only, trusts every local login as
# superuser "postgres" and runs with fsync off: it is for data that may be lost. The server
# refuses to run as root, so under root it runs as the system user "postgres", which then owns
# DIR. On success the connection values are printed as NAME=value lines on standard output.
# Stop it and remove DIR with scripts/pg-stop.sh DIR.
set -euo pipefail

readonly PG_BIN=/usr/lib/postgresql/15/bin
readonly MARKER=.seaimport-pg

if [[ $# -ne 2 ]]; then
  echo "usage: $0 DIR PORT" >&2
  exit 2
fi
dir=$1
port=$2
if ! [[ $port =~ ^[0-9]+$ ]] || (( port < 1 || port > 65535 )); then
  echo "pg-start: invalid port '$port'" >&2
  exit 2
fi
if [[ ! -x $PG_BIN/initdb ]]; then
  echo "pg-start: PostgreSQL 15 is not installed (run scripts/install-deps.sh)" >&2
  exit 1
fi

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
if [[ -n $(ls -A "$dir") ]]; then
  echo "pg-start: $dir is not empty" >&2
  exit 1
fi
touch "$dir/$MARKER"

# Runs a command as the user that owns the cluster.
as_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

if [[ $(id -u) -eq 0 ]]; then
  chown -R postgres: "$dir"
  if ! runuser -u postgres -- test -w "$dir"; then
    echo "pg-start: user postgres cannot reach $dir (a parent directory is closed to it)" >&2
    exit 1
  fi
fi

as_owner "$PG_BIN/initdb" -D "$dir/data" -E UTF8 --locale=C.UTF-8 -U postgres --auth=trust \
  >"$dir/initdb.log" 2>&1 || {
  cat "$dir/initdb.log" >&2
  exit 1
}

options="-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories='$dir'"
options+=" -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
if ! as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/postgresql.log" -o "$options" \
  -w -t 60 start >/dev/null; then
  echo "pg-start: the server did not start; its log:" >&2
  tail -n 20 "$dir/postgresql.log" >&2 || true
  exit 1
fi

for _ in $(seq 1 60); do
  if "$PG_BIN/pg_isready" -q -h 127.0.0.1 -p "$port" -U postgres; then
    echo "SEAIMPORT_PG_HOST=127.0.0.1"
    echo "SEAIMPORT_PG_PORT=$port"
    echo "SEAIMPORT_PG_USER=postgres"
    exit 0
  fi
  sleep 0.5
done
echo "pg-start: the server does not accept connections on 127.0.0.1:$port" >&2
exit 1
