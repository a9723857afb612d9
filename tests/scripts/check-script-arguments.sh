#!/usr/bin/env bash
# Every script a newcomer may run answers --help with its usage on standard output and exit
# status 0, quickly and without building, installing or writing anything, and refuses an
# argument it does not know with exit status 2 and a hint to --help.
#   check-script-arguments.sh REPOSITORY
set -uo pipefail
repo="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# Whatever a script would build or install goes here, not into the checkout or the home folder.
export HOME="$scratch/home" DRISSEL_BUILD_DIR="$scratch/build"
mkdir -p "$HOME"

failures=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

tracked_state() { git -C "$repo" status --porcelain --untracked-files=all 2>/dev/null; }
before="$(tracked_state)"

for script in "$repo"/scripts/*.sh; do
  name="$(basename "$script")"
  # Files without a #! line are sourced by the others, not run.
  head -n 1 "$script" | grep -q '^#!' || continue

  for help in --help -h; do
    out="$(timeout 20 bash "$script" "$help" 2>"$scratch/err")"
    status=$?
    [ "$status" = 0 ] || fail "$name $help: exit status $status"
    case "$out" in "usage: "*) ;; *) fail "$name $help: the usage is not on standard output" ;; esac
    [ ! -s "$scratch/err" ] || fail "$name $help: wrote to standard error: $(head -c 200 "$scratch/err")"
  done

  timeout 20 bash "$script" --no-such-option >/dev/null 2>"$scratch/err"
  status=$?
  [ "$status" = 2 ] || fail "$name --no-such-option: exit status $status, not 2"
  grep -q -- "--help" "$scratch/err" || fail "$name --no-such-option: no hint to --help"
done

[ -z "$(ls -A "$DRISSEL_BUILD_DIR" 2>/dev/null)" ] || fail "a script made $DRISSEL_BUILD_DIR"
[ "$(tracked_state)" = "$before" ] || fail "the checkout changed: $(tracked_state)"

[ "$failures" = 0 ] && echo "every script answers --help and refuses unknown arguments"
exit $((failures > 0))
