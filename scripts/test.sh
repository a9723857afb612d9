#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds everything, runs every test with ctest,
# then runs the engine, shell, real-time and editor tests once more under ThreadSanitizer, runs
# each state fuzzer for DRISSEL_FUZZ_SECONDS (default 20), and ends with the Windows plug-in,
# cross-built and checked under Wine.
#   test.sh           everything (docs/developing.md has measured times)
#   test.sh --quick   the native build and its tests only, for use between changes
# Either ends with one line, "N passed, N failed", for all the trees it tested: each ctest run
# goes through run_ctest, and a check outside ctest adds its count with tally_add
# (scripts/test-tally.sh).
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/test-tally.sh"

usage="usage: bash scripts/test.sh [--quick]
Builds and runs the whole test suite: the native tree build/ with every test program, the
ThreadSanitizer tree build-tsan/, the state fuzzers in build-fuzz/ (DRISSEL_FUZZ_SECONDS each,
default 20) and the Windows plug-in in build-win/, checked under Wine.
  --quick   the native tree and its tests only, for use between changes"
quick=0
for argument in "$@"; do
  case "$argument" in
    --quick) quick=1 ;;
    --help|-h) show_usage ;;
    *) reject_argument "unknown argument \"$argument\"" ;;
  esac
done

if [ "$quick" = 1 ]; then
  bash "$repo_root/scripts/install-deps.sh"
else
  # The hosts too, so that the whole run drives Drissel in Ardour and Audacity as well: without
  # them those tests are skipped, as they are in --quick where the hosts may be missing.
  bash "$repo_root/scripts/install-deps.sh" --windows --hosts
fi
configure_release -DDRISSEL_BUILD_TESTS=ON
say_jobs
build_targets "$build_dir" --parallel "$jobs"
run_ctest native ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs"

[ "$quick" = 1 ] && exit 0

# A second build, JUCE included, instrumented for data races between the audio thread and the
# threads that change parameters or read the grain levels. Only the programs that exercise
# those threads are built; the plug-in formats are not needed here.
tsan_dir="$build_dir-tsan"
cmake -S "$repo_root" -B "$tsan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDRISSEL_SANITIZER=thread -DDRISSEL_BUILD_TESTS=ON >/dev/null
build_targets "$tsan_dir" --parallel "$jobs" --target EngineTests ShellTests RealtimeTests EditorTests EditorWindowTests
# The programs left unbuilt show up as *_NOT_BUILT placeholders, which are not tests; the checks
# of the built plug-in binaries (label "whole-build") need the formats this tree leaves out. The
# soaks (label "soak") run one thread for many seconds of audio: nothing for the sanitizer to watch.
run_ctest ThreadSanitizer env TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir "$tsan_dir" --output-on-failure --parallel "$jobs" --exclude-regex '_NOT_BUILT$' \
    --label-exclude 'soak|whole-build'

# The three state fuzzers (the plug-in's loader, the VST3 and the LV2 bundles), built with clang
# and the sanitizers in build-fuzz/ and run briefly from the seed corpus, so that they keep
# building and a loader that breaks on the first structured states fails the run.
# libFuzzer reports every input that finds something new: its lines go to a log of each run,
# and only the fuzzer's own last line (inputs run, how many held a capture) is shown, or the end
# of the log when it fails.
mkdir -p "$repo_root/build-fuzz"
for fuzz_target in state vst3 lv2; do
  fuzz_log="$repo_root/build-fuzz/fuzz-$fuzz_target.log"
  if bash "$repo_root/scripts/fuzz.sh" "${DRISSEL_FUZZ_SECONDS:-20}" "$fuzz_target" >"$fuzz_log" 2>&1; then
    echo "$(tail -n 1 "$fuzz_log") (log: build-fuzz/fuzz-$fuzz_target.log)"
    tally_add "fuzzing $fuzz_target" 1 0
  else
    tail -n 60 "$fuzz_log"
    tally_add "fuzzing $fuzz_target" 0 1
    exit 1
  fi
done

# The Windows VST3 plug-in, cross-built with mingw-w64 and checked under Wine.
bash "$repo_root/scripts/test-windows.sh"
