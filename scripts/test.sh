#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds everything, runs every test with ctest,
# then runs the engine, shell, real-time and editor tests once more under ThreadSanitizer.
set -euo pipefail
source "$(dirname "$0")/common.sh"

bash "$repo_root/scripts/install-deps.sh"
configure_release -DDRISSEL_BUILD_TESTS=ON
cmake --build "$build_dir" --parallel "$jobs"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs"

# A second build, JUCE included, instrumented for data races between the audio thread and the
# threads that change parameters or read the grain levels. Only the programs that exercise
# those threads are built; the plug-in formats are not needed here.
tsan_dir="$build_dir-tsan"
cmake -S "$repo_root" -B "$tsan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDRISSEL_SANITIZER=thread -DDRISSEL_BUILD_TESTS=ON >/dev/null
cmake --build "$tsan_dir" --parallel "$jobs" --target EngineTests ShellTests RealtimeTests EditorTests
# The programs left unbuilt show up as *_NOT_BUILT placeholders, which are not tests. The long
# single-threaded soaks have no threads for the sanitizer to watch and would take most of the run.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir "$tsan_dir" --output-on-failure --parallel "$jobs" --exclude-regex '_NOT_BUILT$|FullFeedback|StableAcrossSampleRates'

# The Windows VST3 plug-in, cross-built with mingw-w64 and checked under Wine.
bash "$repo_root/scripts/test-windows.sh"
