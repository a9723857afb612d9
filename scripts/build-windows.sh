#!/usr/bin/env bash
# Cross-builds the 64-bit Windows VST3 plug-in with mingw-w64 into <build folder>-win/
# (DRISSEL_WINDOWS_BUILD_DIR changes that), after building the static image libraries it needs.
# Extra arguments go to CMake's configure step, e.g. -DDRISSEL_BUILD_TESTS=OFF to leave out the
# Windows test host.
set -euo pipefail
source "$(dirname "$0")/windows-common.sh"

usage="usage: bash scripts/build-windows.sh [-DNAME=VALUE...]
Cross-builds the 64-bit Windows VST3 plug-in with mingw-w64 into build-win/. Arguments of the
form -DNAME=VALUE go to CMake's configure step."
for argument in "$@"; do
  case "$argument" in
    --help|-h) show_usage ;;
    -D*) ;;
    *) reject_argument "unknown argument \"$argument\" (only -DNAME=VALUE settings for CMake)" ;;
  esac
done

bash "$repo_root/scripts/install-deps.sh" --windows
bash "$repo_root/scripts/windows-image-libs.sh"

cmake -S "$repo_root" -B "$win_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$win_toolchain" -DCMAKE_FIND_ROOT_PATH="$win_deps_dir/prefix" "$@" >/dev/null
build_targets "$win_build_dir" --parallel "$jobs"

echo "Windows VST3 built:    $win_build_dir/Drissel_artefacts/Release/VST3/Drissel.vst3"
