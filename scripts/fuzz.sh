#!/usr/bin/env bash
# Fuzzes the saved-state loader: bash scripts/fuzz.sh [SECONDS] [state|vst3] (default 60, state).
#   state: the plug-in's own loader, setStateInformation of a running processor;
#   vst3:  the built VST3 bundle through IComponent::setState, the framework's wrapper included.
# Builds with clang, libFuzzer and the address and undefined-behaviour sanitizers in build-fuzz/,
# starts from the committed seed corpus and keeps what it finds in build-fuzz/corpus[-vst3].
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage="usage: bash scripts/fuzz.sh [SECONDS] [state|vst3]
Fuzzes the saved-state loader for SECONDS (a whole number, default 60): state (the default) the
plug-in's own loader, vst3 the built VST3 bundle through its wrapper. Installs clang and
libFuzzer if missing, builds in build-fuzz/, keeps findings in build-fuzz/findings/."
case "${1:-}" in --help|-h) show_usage ;; esac
[ $# -le 2 ] || reject_argument "takes at most two arguments, SECONDS and state or vst3"
seconds="${1:-60}"
target="${2:-state}"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || reject_argument "SECONDS is a whole number above 0, not \"$seconds\""
case "$target" in
  state) fuzzer=drissel-state-fuzzer; corpus=corpus ;;
  vst3) fuzzer=drissel-vst3-state-fuzzer; corpus=corpus-vst3 ;;
  *) reject_argument "the target is state or vst3, not \"$target\"" ;;
esac
DRISSEL_EXTRA_PACKAGES="clang-14 libclang-rt-14-dev libfuzzer-14-dev" bash "$repo_root/scripts/install-deps.sh"

fuzz_dir="$repo_root/build-fuzz"
cmake -S "$repo_root" -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DDRISSEL_FUZZ=ON -DDRISSEL_BUILD_TESTS=ON >/dev/null
cmake --build "$fuzz_dir" --parallel "$jobs" --target "$fuzzer"

mkdir -p "$fuzz_dir/$corpus" "$fuzz_dir/findings"
"$fuzz_dir/tests/fuzz/$fuzzer" "$fuzz_dir/$corpus" "$repo_root/tests/fuzz/corpus" \
  -max_total_time="$seconds" -max_len=1048576 -rss_limit_mb=4096 -timeout=10 \
  -artifact_prefix="$fuzz_dir/findings/" -print_final_stats=1
