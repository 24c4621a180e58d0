#!/usr/bin/env bash
# Stops a cluster started by scripts/pg-start.sh and removes its directory.
#
#   scripts/pg-stop.sh DIR
#
# Only a directory that pg-start.sh created is removed; anything else is left alone.
set -euo pipefail

readonly PG_BIN=/usr/lib/postgresql/15/bin
readonly MARKER=.seaimport-pg

if [[ $# -ne 1 ]]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir=$1
if [[ ! -d $dir ]]; then
  echo "pg-stop: $dir does not exist" >&2
  exit 0
fi
if [[ ! -e $dir/$MARKER ]]; then
  echo "pg-stop: $dir was not made by pg-start.sh; leaving it alone" >&2
  exit 1
fi

if [[ -f $dir/data/postmaster.pid ]]; then
  owner=$(stat -c %U "$dir/data")
  if [[ $(id -u) -eq 0 && $owner != root ]]; then
    runuser -u "$owner" -- "$PG_BIN/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null
  else
    "$PG_BIN/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null
  fi
fi
rm -rf -- "$dir"
