#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the sanitizer build of the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
jobs=$(nproc)

bash "$root/scripts/build.sh" "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$root/build-test" && ctest --output-on-failure --parallel "$jobs" --timeout 300)

echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
bash "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DFOLVANE_SANITIZE=ON \
  -DFOLVANE_WITH_BENCH=OFF -DFOLVANE_WITH_GUI=OFF
(cd "$root/build-asan" && ctest --output-on-failure --parallel "$jobs" --timeout 300)
