#!/usr/bin/env bash
# Installs the built VST3 and LV2 bundles with stripped binaries, as they ship:
#   install-plugins.sh ARTEFACTS VST3_DIR LV2_DIR [SYMBOLS_DIR]
# ARTEFACTS is the build's Drissel_artefacts/<config> folder. The symbol table of each binary is
# kept in SYMBOLS_DIR (default: ARTEFACTS/symbols) for reading crash reports; the installed
# binary names it by a debug link.
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage="usage: bash scripts/install-plugins.sh ARTEFACTS VST3_DIR LV2_DIR [SYMBOLS_DIR]
Copies Drissel.vst3 into VST3_DIR and Drissel.lv2 into LV2_DIR (replacing earlier copies) with
stripped binaries; their symbols go to SYMBOLS_DIR (default ARTEFACTS/symbols). ARTEFACTS is a
build's Drissel_artefacts/Release folder. scripts/build.sh runs it as
  bash scripts/install-plugins.sh build/Drissel_artefacts/Release ~/.vst3 ~/.lv2"
for argument in "$@"; do
  case "$argument" in
    --help|-h) show_usage ;;
    -*) reject_argument "unknown option \"$argument\"" ;;
  esac
done
[ $# -ge 3 ] && [ $# -le 4 ] || reject_argument "takes three or four arguments, not $#"
artefacts="$1"
vst3_dir="$2"
lv2_dir="$3"
symbols_dir="${4:-$artefacts/symbols}"
for bundle in "$artefacts/VST3/Drissel.vst3" "$artefacts/LV2/Drissel.lv2"; do
  [ -d "$bundle" ] || reject_argument "no $bundle: ARTEFACTS is the folder that holds VST3/ and LV2/"
done

mkdir -p "$vst3_dir" "$lv2_dir" "$symbols_dir"
rm -rf "$vst3_dir/Drissel.vst3" "$lv2_dir/Drissel.lv2"
cp -R "$artefacts/VST3/Drissel.vst3" "$vst3_dir/"
cp -R "$artefacts/LV2/Drissel.lv2" "$lv2_dir/"

# Shared libraries are stripped as Debian's packaging strips them: what dynamic linking needs
# stays, the rest of the symbol table and the notes go.
strip_binary() {
  local binary="$1" symbols="$2"
  objcopy --only-keep-debug "$binary" "$symbols"
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "$binary"
  objcopy --add-gnu-debuglink="$symbols" "$binary"
}

strip_binary "$vst3_dir/Drissel.vst3/Contents/x86_64-linux/Drissel.so" "$symbols_dir/Drissel.vst3.debug"
strip_binary "$lv2_dir/Drissel.lv2/libDrissel.so" "$symbols_dir/Drissel.lv2.debug"
