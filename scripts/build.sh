#!/usr/bin/env bash
# Configures and builds seaimport (release with debug info) in build/ at the repository root.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build

# A build directory configured earlier keeps its generator; CMake refuses to switch it.
generator=()
if [[ ! -f $build/CMakeCache.txt ]]; then
  generator=(-G Ninja)
fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"
