#!/usr/bin/env bash
# Fuzzes the saved-state loader: bash scripts/fuzz.sh [SECONDS] [state|vst3|lv2] (default 60, state).
#   state: the plug-in's own loader, setStateInformation of a running processor;
#   vst3:  the built VST3 bundle through IComponent::setState, the framework's wrapper included;
#   lv2:   the built LV2 bundle through lilv's state restore, the framework's LV2 client included:
#          the inputs are state strings, seeded with the committed states as the client encodes them.
# Builds with clang, libFuzzer and the address and undefined-behaviour sanitizers in build-fuzz/,
# starts from the committed seed corpus and keeps what it finds in build-fuzz/corpus[-vst3].
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage="usage: bash scripts/fuzz.sh [SECONDS] [state|vst3|lv2]
Fuzzes the saved-state loader for SECONDS (a whole number, default 60): state (the default) the
plug-in's own loader, vst3 the built VST3 bundle through its wrapper, lv2 the built LV2 bundle
through lilv's state restore. Installs clang and libFuzzer if missing, builds in build-fuzz/,
keeps findings in build-fuzz/findings/."
case "${1:-}" in --help|-h) show_usage ;; esac
[ $# -le 2 ] || reject_argument "takes at most two arguments, SECONDS and state, vst3 or lv2"
seconds="${1:-60}"
target="${2:-state}"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || reject_argument "SECONDS is a whole number above 0, not \"$seconds\""
case "$target" in
  state) fuzzer=drissel-state-fuzzer; corpus=corpus ;;
  vst3) fuzzer=drissel-vst3-state-fuzzer; corpus=corpus-vst3 ;;
  lv2) fuzzer=drissel-lv2-state-fuzzer; corpus=corpus-lv2 ;;
  *) reject_argument "the target is state, vst3 or lv2, not \"$target\"" ;;
esac
DRISSEL_EXTRA_PACKAGES="clang-14 libclang-rt-14-dev libfuzzer-14-dev" bash "$repo_root/scripts/install-deps.sh"

fuzz_dir="$repo_root/build-fuzz"
cmake -S "$repo_root" -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DDRISSEL_FUZZ=ON -DDRISSEL_BUILD_TESTS=ON >/dev/null
# The LV2 bundle's description is written by a helper that loads the instrumented bundle, at
# whose exit the framework's singletons are still there.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$fuzz_dir" --parallel "$jobs" --target "$fuzzer"

seeds="$repo_root/tests/fuzz/corpus"
max_len=1048576
if [ "$target" = lv2 ]; then
  # The client's base-64: the size, a dot, six bits a character, least significant first.
  seeds="$fuzz_dir/seeds-lv2"
  max_len=4194304
  mkdir -p "$seeds"
  /usr/bin/python3 - "$repo_root/tests/fuzz/corpus" "$seeds" <<'PYTHON'
import pathlib, sys
alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
for state in pathlib.Path(sys.argv[1]).iterdir():
    data = state.read_bytes()
    text, accumulator, bits = [], 0, 0
    for byte in data:
        accumulator |= byte << bits
        bits += 8
        while bits >= 6:
            text.append(alphabet[accumulator & 63])
            accumulator >>= 6
            bits -= 6
    if bits:
        text.append(alphabet[accumulator & 63])
    (pathlib.Path(sys.argv[2]) / state.name).write_text(f"{len(data)}." + "".join(text))
PYTHON
fi

mkdir -p "$fuzz_dir/$corpus" "$fuzz_dir/findings"
"$fuzz_dir/tests/fuzz/$fuzzer" "$fuzz_dir/$corpus" "$seeds" \
  -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=4096 -timeout=10 \
  -artifact_prefix="$fuzz_dir/findings/" -print_final_stats=1
