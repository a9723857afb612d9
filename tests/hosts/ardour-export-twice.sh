#!/usr/bin/env bash
# Exports one Ardour session twice, each time in a process of its own, as ardour7-export does
# for a user, and requires the same samples both times: Drissel keeps its random seed in the
# session, so its grains are the same in every bounce. Once with the VST3, once with the LV2.
# Then Ardour lists the LV2's presets as the plug-in's own (factory presets), and the VST3's
# preset files next to its program list, and loads each file to the program's values.
#   ardour-export-twice.sh ARTEFACTS LV2_URI WORK_DIR
# ARTEFACTS is a build's Drissel_artefacts/Release folder. Exits 77 (skipped) without Ardour
# (scripts/install-deps.sh --hosts installs it).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo_root="$(cd "$here/../.." && pwd)"
[ $# -eq 3 ] || { echo "usage: ardour-export-twice.sh ARTEFACTS LV2_URI WORK_DIR" >&2; exit 2; }
artefacts="$1" lv2_uri="$2" work="$3"

for program in ardour7-lua ardour7-export python3; do
  command -v "$program" >/dev/null || { echo "skipped: no $program (bash scripts/install-deps.sh --hosts)"; exit 77; }
done
scanner=/usr/lib/ardour7/ardour-vst3-scanner
[ -x "$scanner" ] || { echo "skipped: no $scanner"; exit 77; }

rm -rf "$work"
mkdir -p "$work"
# A home of its own: Ardour's settings, its plug-in cache and the plug-ins themselves.
export HOME="$work/home"
bash "$repo_root/scripts/install-plugins.sh" "$artefacts" "$HOME/.vst3" "$HOME/.lv2" "$work/symbols" >/dev/null
mkdir -p "$HOME/.config/ardour7/scripts"
cp "$here/drissel_test_tone.lua" "$HOME/.config/ardour7/scripts/"
# Headless Ardour loads a VST3 plug-in only from the cache its scanner writes, and takes the cache
# only when it is newer than the plug-in by the clock's second.
find "$HOME/.vst3/Drissel.vst3" -exec touch -d '1 minute ago' {} +
LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -q -f "$HOME/.vst3/Drissel.vst3"

status=0
for format in VST3 LV2; do
  if [ "$format" = VST3 ]; then id=ABCDEF019182FAEB5077636B4472736C; else id="$lv2_uri"; fi
  session="$work/$format"
  sed -e "s|@SESSION_DIR@|$session|" -e "s|@FORMAT@|$format|" -e "s|@PLUGIN_ID@|$id|" \
    "$here/ardour-make-session.lua" > "$work/make-$format.lua"
  ardour7-lua "$work/make-$format.lua" > "$work/make-$format.log" 2>&1 \
    || { cat "$work/make-$format.log"; exit 1; }
  # Ardour 7.3's scripting cannot set the session range without a region; four seconds of it,
  # in Ardour's superclock units (282240000 a second).
  sed -i 's|<Locations/>|<Locations><Location id="1000000" name="session" start="a0" end="a1128960000" flags="IsSessionRange" locked="0" timestamp="0" cue="0"/></Locations>|' \
    "$session/session.ardour"
  for run in 1 2; do
    ardour7-export -b float -o "$work/$format-$run.wav" "$session" session > "$work/export-$format-$run.log" 2>&1 \
      || { cat "$work/export-$format-$run.log"; exit 1; }
  done
  if result="$(python3 -B "$here/wav-samples-equal.py" "$work/$format-1.wav" "$work/$format-2.wav")"; then
    echo "$format: two exports, $result"
  else
    echo "$format: two exports, $result"
    status=1
  fi
done
# The LV2's presets, as Ardour files them: the plug-in's own (factory), not the user's.
names="$(grep -o 'rdfs:label "[^"]*"' "$HOME/.lv2/Drissel.lv2/manifest.ttl" | sed 's/rdfs:label "\(.*\)"/\1/' | paste -sd '|')"
sed -e "s|@SESSION_DIR@|$work/presets|" -e "s|@PLUGIN_ID@|$lv2_uri|" -e "s/@PRESETS@/$names/" \
  "$here/ardour-presets.lua" > "$work/presets.lua"
ardour7-lua "$work/presets.lua" > "$work/presets.log" 2>&1 || { cat "$work/presets.log"; exit 1; }
listed="$(grep -c '^preset .*: factory$' "$work/presets.log" || true)"
named="$(echo "$names" | tr '|' '\n' | grep -c . || true)"
echo "LV2: $listed of $named presets listed as the plug-in's own"
grep '^preset ' "$work/presets.log" | grep -v ': factory$' && status=1
# A manifest whose labels this did not find would otherwise check nothing.
[ "$named" -gt 0 ] && [ "$listed" = "$named" ] || { echo "FAILED: the LV2's presets as Ardour lists them"; status=1; }

# The VST3's factory presets: its program list, and the preset files that install-plugins.sh put
# into this home's ~/.vst3/presets/Pellwick/Drissel, which Ardour 7.3 lists beside the program
# list (as user presets: it takes the first folder of its search path for the user's own), both
# before an instance exists (its plug-in browser) and after. Each file must load the program's
# values (the bank's order is the LV2 manifest's, read above); before the wrapper took a
# component's state without calling back into the host, loading one hung Ardour for good.
sed -e "s|@SESSION_DIR@|$work/vst3-presets|" -e "s|@PLUGIN_ID@|ABCDEF019182FAEB5077636B4472736C|" -e "s/@PRESETS@/$names/" \
  "$here/ardour-vst3-presets.lua" > "$work/vst3-presets.lua"
timeout 120 ardour7-lua "$work/vst3-presets.lua" > "$work/vst3-presets.log" 2>&1 \
  || { tail -n 20 "$work/vst3-presets.log"; echo "FAILED: Ardour did not come back from the VST3's presets"; exit 1; }
browser="$(sed -n 's/^browser //p' "$work/vst3-presets.log")"
programs="$(grep -c '^program .*: factory$' "$work/vst3-presets.log" || true)"
files="$(grep -c '^file .*: user$' "$work/vst3-presets.log" || true)"
loaded="$(grep -c '^loaded .*: same$' "$work/vst3-presets.log" || true)"
echo "VST3: the browser lists ${browser:-no} presets; inserted, $programs of $named programs as the plug-in's own, $files of $named preset files (as the user's), $loaded loading the program's values"
grep -E '^(program|file|loaded) ' "$work/vst3-presets.log" | grep -v -E ': (factory|user|same)$' && status=1
[ "${browser:-0}" = "$named" ] && [ "$programs" = "$named" ] && [ "$files" = "$named" ] && [ "$loaded" = "$named" ] \
  || { echo "FAILED: the VST3's presets as Ardour lists and loads them"; status=1; }
exit $status
