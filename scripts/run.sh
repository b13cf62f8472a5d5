#!/usr/bin/env bash
# Builds Folvane and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DFOLVANE_WITH_BENCH=OFF
exec "$root/build/folvane" "$@"
