#!/usr/bin/env bash
# The Standalone program from outside: without a display it says so and exits 1; with one,
# --help prints what it does; on a JACK server (the dummy driver) it registers its two inputs
# and two outputs and passes a tone from a client through (drissel-jack-probe); before a state
# was ever saved, its save dialog proposes Drissel.state.
#   standalone-jack.sh STANDALONE PROBE WORK_DIR
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: standalone-jack.sh STANDALONE PROBE WORK_DIR" >&2; exit 2; }
program="$1" probe="$2" work="$3"
for tool in jackd jack_lsp xvfb-run; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (bash scripts/install-deps.sh)"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work/home/.config"
export HOME="$work/home"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

set +e
message="$(env -u DISPLAY "$program" --help 2>&1)"; status=$?
set -e
echo "without a display: exit $status, \"$message\""
[ "$status" = 1 ] && [[ "$message" == *"no display"* ]] || fail "without a display"

help="$(timeout 20 xvfb-run -a "$program" --help 2>&1 || true)"
echo "--help: $(echo "$help" | head -1)"
[[ "$help" == usage:* ]] || fail "--help on a display"

# A server of its own, so that a JACK server a user runs is left alone. One name for this user's
# runs, one run at a time: the machine's list of servers has eight entries, and a server that
# dies without taking its entry back leaves it to the next server of the same name. A new name
# for every run filled the list within a day of runs, after which no server started.
exec 9> "/tmp/drissel-jack-test.$(id -u).lock"
flock 9
export JACK_DEFAULT_SERVER="drissel-test-$(id -u)"
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 9>&- &
server=$!
runner=""
stop() {
  if [ -n "$runner" ]; then
    pkill -TERM -P "$runner" 2>/dev/null || true
    kill "$runner" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
  fi
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
trap stop EXIT
for _ in $(seq 1 200); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
if ! jack_lsp >/dev/null 2>&1; then
  # A machine where no JACK server can run (no shared memory for it): the checks above stand.
  cat "$work/jackd.log"
  [ "$failed" = 0 ] && { echo "skipped: the JACK server did not start"; exit 77; }
  exit 1
fi

# Its settings as a user leaves them: JACK chosen in the audio settings, the input unmuted.
cat > "$HOME/.config/Drissel.settings" <<SETTINGS
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceBufferSize="256"/>
  </VALUE>
  <VALUE name="shouldMuteInput" val="0"/>
</PROPERTIES>
SETTINGS
xvfb-run -a "$program" > "$work/drissel.log" 2>&1 9>&- &
runner=$!
# Waits that end as soon as what they wait for is there, long enough for a loaded CI machine.
for _ in $(seq 1 300); do
  [ "$(jack_lsp 2>/dev/null | grep -c '^Drissel:')" -ge 4 ] && break
  sleep 0.1
done
ports="$(jack_lsp 2>/dev/null | grep '^Drissel:' | tr '\n' ' ')"
echo "ports: $ports"
[ "$ports" = "Drissel:in_1 Drissel:in_2 Drissel:out_1 Drissel:out_2 " ] || fail "the Standalone's JACK ports"
"$probe" Drissel 2 || fail "audio through the Standalone"

# The settings are written a few seconds after a change.
for _ in $(seq 1 200); do grep -q lastStateFile "$HOME/.config/Drissel.settings" && break; sleep 0.1; done
proposed="$(grep -o 'name="lastStateFile" val="[^"]*"' "$HOME/.config/Drissel.settings" || true)"
echo "save dialog proposes: ${proposed#*val=}"
[[ "$proposed" == *"/Drissel.state\"" ]] || fail "the save dialog's file name"
exit $failed
