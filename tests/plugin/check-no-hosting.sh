#!/usr/bin/env bash
# The plug-in binaries a user installs hold no plug-in hosting code: the framework's VST3 host
# (its plug-in format, instance, host context and module loader) is for the tests alone, which
# host the bundles through the raw interfaces. Reads the full symbol table, so give it the
# binaries as built, before stripping (or their kept symbol files).
#   check-no-hosting.sh NM BINARY...
set -euo pipefail
nm="$1"
shift

# The classes the framework compiles only when VST3 hosting is switched on.
hosting='juce::(VST3PluginFormat|VST3PluginInstance|VST3PluginWindow|VST3HostContext|VST3ModuleHandle|VST3ComponentHolder|PatchedVST3PluginInstance)\b'

status=0
for binary in "$@"; do
  symbols="$("$nm" --demangle "$binary")"
  if [ -z "$symbols" ]; then
    echo "FAILED  $binary has no symbol table to read"
    status=1
    continue
  fi
  found="$(grep -cE "$hosting" <<< "$symbols" || true)"
  if [ "$found" -eq 0 ]; then
    echo "ok      $(basename "$binary"): no hosting symbols among $(wc -l <<< "$symbols")"
  else
    echo "FAILED  $(basename "$binary") holds $found hosting symbols, such as:"
    grep -m 5 -E "$hosting" <<< "$symbols" | sed 's/^/          /'
    status=1
  fi
done
exit $status
