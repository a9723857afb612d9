#!/usr/bin/env bash
# Installs the built VST3 and LV2 bundles with stripped binaries, as they ship, and the VST3
# factory presets:
#   install-plugins.sh ARTEFACTS VST3_DIR LV2_DIR [SYMBOLS_DIR]
# ARTEFACTS is the build's Drissel_artefacts/<config> folder. The symbol table of each binary is
# kept in SYMBOLS_DIR (default: ARTEFACTS/symbols) for reading crash reports; the installed
# binary names it by a debug link.
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage="usage: bash scripts/install-plugins.sh ARTEFACTS VST3_DIR LV2_DIR [SYMBOLS_DIR]
Copies Drissel.vst3 into VST3_DIR and Drissel.lv2 into LV2_DIR (replacing earlier copies) with
stripped binaries; their symbols go to SYMBOLS_DIR (default ARTEFACTS/symbols). The VST3 factory
presets go to the VST3 preset folder of the same scope, Pellwick/Drissel under PREFIX/share/vst3/presets
when VST3_DIR is PREFIX/lib/vst3 (for all users: /usr or /usr/local), under VST3_DIR/presets
otherwise (~/.vst3/presets for one user); presets of your own there are left alone. ARTEFACTS is
a build's Drissel_artefacts/Release folder. scripts/build.sh runs it as
  bash scripts/install-plugins.sh build/Drissel_artefacts/Release ~/.vst3 ~/.lv2"
for argument in "$@"; do
  case "$argument" in
    --help|-h) show_usage ;;
    -*) reject_argument "unknown option \"$argument\"" ;;
  esac
done
[ $# -ge 3 ] && [ $# -le 4 ] || reject_argument "takes three or four arguments, not $#"
artefacts="$1"
vst3_dir="${2%/}"
lv2_dir="$3"
symbols_dir="${4:-$artefacts/symbols}"
presets_source="$artefacts/VST3Presets/Pellwick/Drissel"
for bundle in "$artefacts/VST3/Drissel.vst3" "$artefacts/LV2/Drissel.lv2" "$presets_source"; do
  [ -d "$bundle" ] || reject_argument "no $bundle: ARTEFACTS is the folder that holds VST3/, LV2/ and VST3Presets/"
done
# The VST3 documentation's preset folders on Linux: $HOME/.vst3/presets/<vendor>/<plug-in> for
# one user, /usr/share/vst3/presets/... and /usr/local/share/vst3/presets/... (the factory
# folders) for every user, beside /usr/lib/vst3 and /usr/local/lib/vst3.
case "$vst3_dir" in
  */lib/vst3) presets_dir="${vst3_dir%/lib/vst3}/share/vst3/presets/Pellwick/Drissel" ;;
  *) presets_dir="$vst3_dir/presets/Pellwick/Drissel" ;;
esac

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

# The factory presets. The folder is also where hosts save the user's own presets of Drissel, so
# only files this step wrote are replaced or removed: it lists them, with their checksums, in
# .drissel-factory-presets there (hosts pass over files whose names start with a dot). A preset
# of the same name that it did not write, or that was changed since, stays as it is.
checksum() { sha256sum < "$1" | cut -d ' ' -f 1; }
install_factory_presets() {
  local source="$1" target="$2" list="$2/.drissel-factory-presets" file name dest listed=""
  declare -A earlier=()
  mkdir -p "$target"
  if [ -f "$list" ]; then
    while read -r sum name; do [ -n "$name" ] && earlier["$name"]="$sum"; done < "$list"
  fi
  for file in "$source"/*.vstpreset; do
    name="$(basename "$file")"
    dest="$target/$name"
    if [ -e "$dest" ] && ! cmp -s "$file" "$dest" && [ "$(checksum "$dest")" != "${earlier[$name]:-}" ]; then
      echo "VST3 preset kept:      $dest is not the factory preset of that name; left as it is"
      continue
    fi
    cp "$file" "$dest"
    listed+="$(checksum "$dest") $name"$'\n'
    unset -v 'earlier[$name]'
  done
  # Factory presets of an earlier install that the bank no longer holds, unless changed since.
  for name in "${!earlier[@]}"; do
    dest="$target/$name"
    if [ -f "$dest" ] && [ "$(checksum "$dest")" = "${earlier[$name]}" ]; then
      rm -f "$dest"
    fi
  done
  printf '%s' "$listed" > "$list"
}
install_factory_presets "$presets_source" "$presets_dir"
echo "VST3 factory presets:  $presets_dir"
