#!/usr/bin/env bash
# Installs what is missing, builds, and starts what the system can run today.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
"$top/scripts/build.sh"
bin=${BUILD_DIR:-$top/build}/bin
# The node programs are not there yet: show the module information the framework derives
# for an application node and a display node.
for module in 0 10; do
  "$bin/modinfo" "$module"
done
