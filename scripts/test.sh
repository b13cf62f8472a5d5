#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the window tests once more as one
# process in shuffled order, then the whole suite again built under the sanitizers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
jobs=$(nproc)

# Every test carries its own time limit, fitted to its tree (tests/CMakeLists.txt); a limit given
# to ctest here would not hold over it.
bash "$root/scripts/build.sh" "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$root/build-test" && ctest --output-on-failure --parallel "$jobs")

# One process per test hides state that a test leaves behind; one shuffled process shows it.
# The seed is fixed so that a failure can be replayed: FOLVANE_SHUFFLE_SEED tries another.
seed=${FOLVANE_SHUFFLE_SEED:-1216}
echo "== Window tests in one process, shuffled with seed $seed =="
echo "   replay: QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME= build-test/window_tests --gtest_shuffle --gtest_random_seed=$seed"
QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME= timeout 600 \
  "$root/build-test/window_tests" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1

# Built with clang, which also brings libFuzzer: the counter's fuzz target runs here briefly.
# LeakSanitizer leaves out only the leaks named in tests/lsan.supp; any leak of ours fails.
echo "== AddressSanitizer + UndefinedBehaviorSanitizer, and the counter's fuzzer =="
bash "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DFOLVANE_SANITIZE=ON \
  -DFOLVANE_WITH_BENCH=OFF -DFOLVANE_WITH_GUI=ON
(cd "$root/build-asan" && ctest --output-on-failure --parallel "$jobs")
