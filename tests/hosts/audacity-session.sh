# Shared by the scripts that run Audacity 3.2 with Drissel (sourced, after $work, $artefacts and
# $repo_root are set): a work folder with a home of its own, the stripped bundles installed
# into it, Audacity's settings (the scripting module on, the welcome window off, temporary files
# in the work folder, and $audacity_settings added at the end), the lock on its scripting pipes,
# starting and stopping it, and the first start, whose plug-in scan leaves Drissel's entry of
# the registry in $entry.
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
${audacity_settings:-}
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
wait_for_pipe() {
  for _ in $(seq 1 60); do
    [ -p "${pipes[0]}" ] && break
    sleep 1
  done
  sleep 3
}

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
