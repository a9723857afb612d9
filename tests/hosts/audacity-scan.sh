#!/usr/bin/env bash
# Starts Audacity 3.2 on a virtual display with a home of its own and the built LV2 bundle on
# LV2_PATH, as a user's first start with the plug-in installed. Requires its plug-in scan to
# take Drissel (Valid=1, Enabled=1 in pluginregistry.cfg), then applies Drissel to a selection
# with factory presets through Audacity's scripting pipe (audacity-apply.py), and exports a
# project that has Drissel as a track's realtime effect (audacity-realtime.py).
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

source "$here/audacity-session.sh"
echo "$entry" | grep -E "^(Name|Vendor|Enabled|Valid|EffectType|EffectRealtime)="
echo "$entry" | grep -q "^Valid=1" && echo "$entry" | grep -q "^Enabled=1" \
  || { echo "Audacity's scan refused Drissel"; exit 1; }

start_audacity
wait_for_pipe
timeout 120 python3 -B "$here/audacity-apply.py" "$work/out"

# Drissel as a realtime effect on a track: saved with the project, applied by the export. A
# project is saved in a fresh start (in the one above, which has applied effects, saving hung),
# Drissel put on its track as the realtime effects panel does, and the project opened in
# another fresh start and exported.
stop_audacity
start_audacity
wait_for_pipe
timeout 60 python3 -B "$here/audacity-realtime.py" save "$work/out"
stop_audacity
python3 -B "$here/audacity-realtime.py" add "$work/out"
start_audacity
wait_for_pipe
timeout 120 python3 -B "$here/audacity-realtime.py" export "$work/out"
