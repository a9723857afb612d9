#!/usr/bin/env bash
# Profiles one scenario of drissel-bench under callgrind: installs valgrind if it is missing,
# builds drissel-bench in the Release tree build/ (configured with the tests, as test.sh does),
# and prints the functions that take the most instructions. Release binaries keep their symbol
# table, so the profile names functions; the whole of it stays in the build folder for
# callgrind_annotate or kcachegrind.
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage="usage: bash scripts/profile.sh [SCENARIO [SECONDS]]
Runs the drissel-bench scenario SCENARIO (default \"defaults\"; build/benchmarks/drissel-bench --list
names them) for SECONDS of measured audio (default 2) under callgrind and prints where the
instructions go. The profile is written to build/bench.callgrind."
case "${1:-}" in --help|-h) show_usage ;; esac
[ $# -le 2 ] || reject_argument "takes at most two arguments, SCENARIO and SECONDS"
case "${1:-}" in -*) reject_argument "unknown option \"$1\"" ;; esac
scenario="${1:-defaults}"
seconds="${2:-2}"

DRISSEL_EXTRA_PACKAGES="valgrind" bash "$repo_root/scripts/install-deps.sh"
configure_release -DDRISSEL_BUILD_TESTS=ON
cmake --build "$build_dir" --parallel "$jobs" --target drissel-bench

# The arguments are checked before valgrind starts, so a misspelt scenario fails at once.
bench="$build_dir/benchmarks/drissel-bench"
arguments=(--scenario "$scenario" --seconds "$seconds" --no-peer)
"$bench" "${arguments[@]}" --list >/dev/null

profile="$build_dir/bench.callgrind"
valgrind --tool=callgrind --callgrind-out-file="$profile" "$bench" "${arguments[@]}"
# Through a file rather than a pipe into head, which would end the annotation early with SIGPIPE.
callgrind_annotate "$profile" > "$profile.txt"
echo
head -40 "$profile.txt"
echo "Whole profile: $profile (annotated: $profile.txt)"
