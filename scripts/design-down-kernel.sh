#!/usr/bin/env bash
# Designs the kernel the resampling groups pitch down through again (a few minutes), writes it
# to Source/engine/DRDownKernelPrototype.cpp in the project's format, and says how deep its stop
# band and how flat its pass band came out. Installs numpy and clang-format if they are missing.
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage="usage: bash scripts/design-down-kernel.sh
Runs scripts/design-down-kernel.py and writes its kernel to Source/engine/DRDownKernelPrototype.cpp."
case "${1:-}" in --help|-h) show_usage ;; esac
[ $# -eq 0 ] || reject_argument "takes no arguments"

DRISSEL_EXTRA_PACKAGES="python3-numpy clang-format-14" bash "$repo_root/scripts/install-deps.sh"
target="$repo_root/Source/engine/DRDownKernelPrototype.cpp"
/usr/bin/python3 "$repo_root/scripts/design-down-kernel.py" > "$target.new"
mv "$target.new" "$target"
clang-format-14 -i "$target"
echo "wrote $target"
