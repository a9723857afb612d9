#!/usr/bin/env bash
# The plug-in DLL as a Windows host finds it: it exports the VST3 entry points and imports
# nothing but Windows' own DLLs (no C++ runtime, libgcc, winpthread, zlib or image library).
#   check-dll.sh OBJDUMP PLUGIN_DLL
set -euo pipefail
objdump="$1"
dll="$2"

headers="$("$objdump" -p "$dll")"
status=0

exports="$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<< "$headers" | awk '/\[/ && $NF !~ /Table/ { print $NF }')"
for entry in GetPluginFactory InitDll ExitDll; do
  if grep -qx "$entry" <<< "$exports"; then
    echo "ok      exports $entry"
  else
    echo "FAILED  does not export $entry"
    status=1
  fi
done

system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|shlwapi|ole32|oleaut32|comdlg32|comctl32|imm32|winmm|wininet|version|ws2_32|wsock32|rpcrt4|dxgi|d2d1|dwrite|d3d11|opengl32|msvcrt|ucrtbase|dwmapi|uxtheme|setupapi|winspool\.drv|api-ms-win-.*)(\.dll)?$'
imports="$(awk '/DLL Name:/ { print $3 }' <<< "$headers")"
[ -n "$imports" ] || { echo "FAILED  no import table found"; exit 1; }
while read -r name; do
  if grep -qiE "$system_dlls" <<< "$name"; then
    echo "ok      imports $name"
  else
    echo "FAILED  imports $name, which is not part of Windows"
    status=1
  fi
done <<< "$imports"
exit $status
