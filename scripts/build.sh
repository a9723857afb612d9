#!/usr/bin/env bash
# The main job: installs what is missing, builds Drissel (VST3, LV2, Standalone) and the
# drissel-render tool in Release, installs the plug-ins where Linux hosts look for them, and
# renders the demo phrase through the processor as a first audible check.
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage="usage: bash scripts/build.sh
Installs the Debian packages that are missing, builds the VST3, LV2 and Standalone plug-ins and
drissel-render in Release into build/, installs the plug-ins into ~/.vst3 and ~/.lv2 and renders
the demo phrase into build/demo/. DRISSEL_WINDOWS=1 also cross-builds the Windows VST3 plug-in.
It builds with as many parallel jobs as there are processors it may use, fewer when memory is
short (about 1.5 GB a job); DRISSEL_JOBS=N sets the number."
for argument in "$@"; do
  case "$argument" in
    --help|-h) show_usage ;;
    *) reject_argument "unknown argument \"$argument\"" ;;
  esac
done

bash "$repo_root/scripts/install-deps.sh"
configure_release -DDRISSEL_BUILD_TESTS=OFF
say_jobs
build_targets "$build_dir" --parallel "$jobs" --target Drissel_VST3 Drissel_VST3Presets Drissel_LV2 Drissel_Standalone drissel-render

artefacts="$build_dir/Drissel_artefacts/Release"
bash "$repo_root/scripts/install-plugins.sh" "$artefacts" "$HOME/.vst3" "$HOME/.lv2"

echo
echo "VST3 installed:        $HOME/.vst3/Drissel.vst3"
echo "LV2 installed:         $HOME/.lv2/Drissel.lv2"
echo "Their symbols:         $artefacts/symbols"
echo "Standalone program:    $artefacts/Standalone/Drissel"

demo_wav="$build_dir/demo/drissel-demo.wav"
"$build_dir/tools/drissel-render" --demo --out "$demo_wav"
echo "Demo render:           $demo_wav"
echo "Renderer:              $build_dir/tools/drissel-render (--help for its options)"

# DRISSEL_WINDOWS=1 also cross-builds the Windows VST3 plug-in (scripts/build-windows.sh).
if [ "${DRISSEL_WINDOWS:-0}" = 1 ]; then
  bash "$repo_root/scripts/build-windows.sh" -DDRISSEL_BUILD_TESTS=OFF
fi
