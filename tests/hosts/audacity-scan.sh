#!/usr/bin/env bash
# Starts Audacity 3.2 on a virtual display with a home of its own and the built LV2 bundle on
# LV2_PATH, as a user's first start with the plug-in installed. Requires its plug-in scan to
# take Drissel (Valid=1, Enabled=1 in pluginregistry.cfg), then applies Drissel to a selection
# with factory presets through Audacity's scripting pipe (audacity-apply.py).
#   audacity-scan.sh ARTEFACTS WORK_DIR
# Exits 77 (skipped) without Audacity (scripts/install-deps.sh --hosts installs it).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo_root="$(cd "$here/../.." && pwd)"
[ $# -eq 2 ] || { echo "usage: audacity-scan.sh ARTEFACTS WORK_DIR" >&2; exit 2; }
artefacts="$1" work="$2"
for program in audacity xvfb-run python3; do
  command -v "$program" >/dev/null || { echo "skipped: no $program (bash scripts/install-deps.sh --hosts)"; exit 77; }
done
module=/usr/lib/audacity/modules/mod-script-pipe.so
[ -f "$module" ] || { echo "skipped: no $module"; exit 77; }

rm -rf "$work"
mkdir -p "$work/home/.config/audacity" "$work/tmp" "$work/cwd" "$work/out"
export HOME="$work/home"
bash "$repo_root/scripts/install-plugins.sh" "$artefacts" "$work/vst3" "$work/lv2" "$work/symbols" >/dev/null
# The scripting module on, the welcome window off, temporary files in the work folder.
cat > "$HOME/.config/audacity/audacity.cfg" <<CONFIG
PrefsVersion=1.1.1r1
[Version]
Major=3
Minor=2
Micro=4
[GUI]
ShowSplashScreen=0
[Directories]
TempDir=$work/tmp
[Module]
mod-script-pipe=1
[ModulePath]
mod-script-pipe=$module
[ModuleDateTime]
mod-script-pipe=$(date -r "$module" +%Y-%m-%dT%H:%M:%S)
CONFIG

registry="$HOME/.config/audacity/pluginregistry.cfg"
# Audacity's scripting pipes have one name per user, in /tmp: one run at a time on the machine.
exec 9> "/tmp/drissel-audacity-test.$(id -u).lock"
flock 9
pipes=("/tmp/audacity_script_pipe.to.$(id -u)" "/tmp/audacity_script_pipe.from.$(id -u)")
runner=""
start_audacity() {
  rm -rf "$work/tmp" "${pipes[@]}"
  mkdir -p "$work/tmp"
  # Audacity also looks for bundles in ./lv2, and lilv crashes on that relative path if it exists.
  # The lock is this script's alone: an Audacity that outlived it would hold every later run.
  (cd "$work/cwd" && LV2_PATH="$work/lv2" exec xvfb-run -a -s "-screen 0 1280x1024x24" audacity) >> "$work/audacity.log" 2>&1 9>&- &
  runner=$!
}
stop_audacity() {
  [ -n "$runner" ] || return 0
  pkill -TERM -P "$(pgrep -P "$runner" -f xvfb-run || echo "$runner")" 2>/dev/null || true
  pkill -TERM -P "$runner" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  runner=""
}
trap stop_audacity EXIT

# The first start scans the new plug-in and writes the registry, then asks about the plug-ins it
# found in a window of its own; the second start, as a user's next, has nothing to ask.
start_audacity
for _ in $(seq 1 60); do
  grep -q "^Path=https://.*/plugins/drissel" "$registry" 2>/dev/null && break
  sleep 1
done
sleep 1
stop_audacity
entry="$(grep -A14 "^Path=https://.*/plugins/drissel" "$registry" 2>/dev/null || true)"
[ -n "$entry" ] || { echo "Audacity's registry has no entry for Drissel"; cat "$work/audacity.log"; exit 1; }
echo "$entry" | grep -E "^(Name|Vendor|Enabled|Valid|EffectType|EffectRealtime)="
echo "$entry" | grep -q "^Valid=1" && echo "$entry" | grep -q "^Enabled=1" \
  || { echo "Audacity's scan refused Drissel"; exit 1; }

start_audacity
for _ in $(seq 1 60); do
  [ -p "${pipes[0]}" ] && break
  sleep 1
done
sleep 3
timeout 120 python3 -B "$here/audacity-apply.py" "$work/out"
