#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the sanitizer build of the
# counting tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
jobs=$(nproc)

bash "$root/scripts/build.sh" "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$root/build-test" && ctest --output-on-failure --parallel "$jobs" --timeout 300)

# Built with clang, which also brings libFuzzer: the counter's fuzz target runs here briefly.
echo "== AddressSanitizer + UndefinedBehaviorSanitizer, and the counter's fuzzer =="
bash "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DFOLVANE_SANITIZE=ON \
  -DFOLVANE_WITH_BENCH=OFF -DFOLVANE_WITH_GUI=OFF
(cd "$root/build-asan" && ctest --output-on-failure --parallel "$jobs" --timeout 300)
