#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh"
build=${BUILD_DIR:-$top/build}
cd "$build"
# Tests that pack local times pin their own zone; everything else runs in UTC.
export TZ=UTC
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 300 "$@"
