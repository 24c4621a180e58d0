#!/usr/bin/env bash
# The main job on the embedded default: installs what is missing, builds, writes the demo (a legacy
# SQLite database with realistic data and an empty SQLite target), then runs every conversion in
# the order of the window's buttons and prints the operator log.
#
#   scripts/demo.sh [DIR] [SHIPMENTS]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$root/demo}
shipments=${2:-200}

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
cli=$root/build/seaimport-cli
"$cli" init-demo "$dir" --shipments "$shipments"
echo "seaimport: demo written to $dir"
"$cli" --config "$dir" all
