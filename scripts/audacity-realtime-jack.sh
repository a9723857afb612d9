#!/usr/bin/env bash
# Drissel as a realtime effect in Audacity 3.2 while the transport rolls, which needs a sound
# device: here a JACK server on its dummy driver. A project with Drissel on its track is played
# while Audacity records its own output, and the recording is measured against the input.
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage="usage: bash scripts/audacity-realtime-jack.sh [ARTEFACTS]
Runs Audacity (under a virtual display, with a home of its own in <build>/audacity-realtime-jack/)
on a JACK server of its own (the dummy driver, 44.1 kHz), with Drissel as a realtime effect on a
track of a three-second chirp: Audacity plays it and records its own output, and the recording
is held to the chirp (the dry share 1 - Mix at the best-matching lag, the grains in the rest).
ARTEFACTS is a build's Drissel_artefacts/Release folder (default: build/'s). Needs
bash scripts/install-deps.sh --hosts. Prints one line of figures; exit status 1 if wrong, 77
(skipped) where Audacity or JACK is missing or no JACK server starts. ctest runs it as
Audacity.PlaysTheLv2AsARealtimeEffectOnJack."
for argument in "$@"; do
  case "$argument" in
    --help|-h) show_usage ;;
    -*) reject_argument "unknown option \"$argument\"" ;;
  esac
done
[ $# -le 1 ] || reject_argument "takes at most one argument, not $#"
artefacts="${1:-$build_dir/Drissel_artefacts/Release}"
[ -d "$artefacts/LV2/Drissel.lv2" ] || reject_argument "no $artefacts/LV2/Drissel.lv2: build first (bash scripts/build.sh)"
/usr/bin/python3 -c "import numpy" 2>/dev/null || { echo "skipped: no python3-numpy (bash scripts/install-deps.sh --hosts)"; exit 77; }
for program in audacity xvfb-run jackd jack_lsp jack_connect; do
  command -v "$program" >/dev/null || { echo "skipped: no $program (bash scripts/install-deps.sh --hosts)"; exit 77; }
done
here="$repo_root/tests/hosts"
# Beside the artefacts' build tree: ARTEFACTS is <build>/Drissel_artefacts/Release.
work="$(cd "$artefacts/../.." && pwd)/audacity-realtime-jack"
module=/usr/lib/audacity/modules/mod-script-pipe.so
[ -f "$module" ] || { echo "skipped: no $module"; exit 77; }
# PortAudio's JACK host, Audacity playing the other tracks while it records (its default).
audacity_settings="[AudioIO]
Host=JACK Audio Connection Kit
RecordChannels=2
Duplex=1
SWPlaythrough=0"
source "$here/audacity-session.sh"
echo "$entry" | grep -q "^Valid=1" || { echo "Audacity's scan refused Drissel" >&2; exit 1; }

start_audacity
wait_for_pipe
timeout 60 /usr/bin/python3 -B "$here/audacity-realtime.py" save "$work/out"
stop_audacity
/usr/bin/python3 -B "$here/audacity-realtime.py" add "$work/out"

# A server of its own, one at a time, under the name the Standalone's test uses (the machine's
# list of JACK servers is short).
exec 8> "/tmp/drissel-jack-test.$(id -u).lock"
flock 8
export JACK_DEFAULT_SERVER="drissel-test-$(id -u)"
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 44100 -p 512 > "$work/jackd.log" 2>&1 8>&- 9>&- &
server=$!
trap 'stop_audacity; kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 200); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
jack_lsp >/dev/null 2>&1 || { cat "$work/jackd.log"; echo "skipped: the JACK server did not start"; exit 77; }

start_audacity
wait_for_pipe
timeout 120 /usr/bin/python3 -B "$here/audacity-realtime.py" record "$work/out"
