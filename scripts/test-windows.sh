#!/usr/bin/env bash
# The Windows part of the test suite: cross-builds the VST3 plug-in and the test host
# (tests/windows/), then runs their ctest tests: the DLL's exports and imports, and the host's
# checks under Wine. Without a display, a virtual one lets the editor check run too.
set -euo pipefail
source "$(dirname "$0")/windows-common.sh"
source "$(dirname "$0")/test-tally.sh"

usage="usage: bash scripts/test-windows.sh
Cross-builds the Windows VST3 plug-in and its test host into build-win/ (the cross compiler,
Wine and the image libraries are installed or built first) and runs their tests under Wine."
for argument in "$@"; do
  case "$argument" in
    --help|-h) show_usage ;;
    *) reject_argument "unknown argument \"$argument\"" ;;
  esac
done

# The factory preset files of the native build, if it has run, are loaded into the Windows plug-in.
presets="$build_dir/Drissel_artefacts/Release/VST3Presets/Pellwick/Drissel"
[ -d "$presets" ] || presets=""
bash "$repo_root/scripts/build-windows.sh" -DDRISSEL_BUILD_TESTS=ON "-DDRISSEL_VST3_PRESETS_DIR=$presets"

windows_ctest=(ctest --test-dir "$win_build_dir" --output-on-failure)
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  run_ctest Windows xvfb-run -a -s "-screen 0 1280x1024x24" "${windows_ctest[@]}"
else
  run_ctest Windows "${windows_ctest[@]}"
fi
