#!/usr/bin/env bash
# Profiles one scenario of drissel-bench under callgrind: installs valgrind if it is missing,
# builds drissel-bench with symbols (RelWithDebInfo) in <build folder>-profile/, and prints the
# functions that take the most instructions. The whole profile stays in the build folder for
# callgrind_annotate or kcachegrind.
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage="usage: bash scripts/profile.sh [SCENARIO [SECONDS]]
Runs the drissel-bench scenario SCENARIO (default \"defaults\"; build/benchmarks/drissel-bench --list
names them) for SECONDS of measured audio (default 2) under callgrind, in build-profile/."
case "${1:-}" in --help|-h) show_usage ;; esac
[ $# -le 2 ] || reject_argument "takes at most two arguments, SCENARIO and SECONDS"
scenario="${1:-defaults}"
seconds="${2:-2}"

DRISSEL_EXTRA_PACKAGES="valgrind" bash "$repo_root/scripts/install-deps.sh"

profile_dir="$build_dir-profile"
cmake -S "$repo_root" -B "$profile_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRISSEL_BUILD_TESTS=ON >/dev/null
cmake --build "$profile_dir" --parallel "$jobs" --target drissel-bench

# Arguments are checked before valgrind starts, so a misspelt scenario fails at once.
bench="$profile_dir/benchmarks/drissel-bench"
arguments=(--scenario "$scenario" --seconds "$seconds" --no-peer)
"$bench" "${arguments[@]}" --list >/dev/null

profile="$profile_dir/bench.callgrind"
valgrind --tool=callgrind --callgrind-out-file="$profile" "$bench" "${arguments[@]}"
echo
callgrind_annotate "$profile" | head -40
echo "Whole profile: $profile"
