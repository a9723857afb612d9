#!/usr/bin/env bash
# Runs a Windows program under Wine in a given prefix and waits for the Wine server to finish:
#   run-under-wine.sh PREFIX PROGRAM [ARGUMENTS...]
# The prefix must not try to install Mono or Gecko: there is no network to fetch them from.
set -uo pipefail

# Wine takes only an absolute prefix; a relative one is taken from the current folder.
export WINEPREFIX="$(realpath -m "$1")"
shift
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64

wine "$@"
status=$?
wineserver -w
exit $status
