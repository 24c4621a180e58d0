#!/usr/bin/env bash
# Draws the main window in the middle of the shipment conversion of fresh demo data into
# docs/window.png.
# Needs a build (scripts/build.sh); runs without a display.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
demo=$(mktemp -d "${TMPDIR:-/tmp}/seaimport-shot.XXXXXX")
trap 'rm -rf "$demo"' EXIT

"$build/seaimport-cli" init-demo "$demo" --shipments 5000
mkdir -p "$root/docs"
SEAIMPORT_SCREENSHOT_CONFIG=$demo SEAIMPORT_SCREENSHOT_PNG=$root/docs/window.png \
  QT_QPA_PLATFORM=offscreen "$build/tests/seaimport_app_tests" \
  --gtest_also_run_disabled_tests --gtest_filter='Form1Screenshot.*'
echo "screenshot: $root/docs/window.png"
