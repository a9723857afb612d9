#!/usr/bin/env bash
# Designs the kernel the resampling groups pitch down through again (a few minutes), in the
# project's format, and says how deep its stop band and how flat its pass band came out. The
# design goes into the build folder and is compared with the kernel in the source; --write
# replaces Source/engine/DRDownKernelPrototype.cpp with it. Installs numpy and clang-format if
# they are missing.
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage="usage: bash scripts/design-down-kernel.sh [--write]
Runs scripts/design-down-kernel.py, writes its kernel to build/design/DRDownKernelPrototype.cpp
and says how many lines differ from Source/engine/DRDownKernelPrototype.cpp (numpy's version
can move the last digits).
  --write   replace the tracked Source/engine/DRDownKernelPrototype.cpp with the new design"
write=0
for argument in "$@"; do
  case "$argument" in
    --write) write=1 ;;
    --help|-h) show_usage ;;
    *) reject_argument "unknown argument \"$argument\"" ;;
  esac
done

DRISSEL_EXTRA_PACKAGES="python3-numpy clang-format-14" bash "$repo_root/scripts/install-deps.sh"
tracked="$repo_root/Source/engine/DRDownKernelPrototype.cpp"
design="$build_dir/design/DRDownKernelPrototype.cpp"
mkdir -p "$(dirname "$design")"
# Formatted as if it sat in the source folder, so the project's style applies wherever the build is.
/usr/bin/python3 "$repo_root/scripts/design-down-kernel.py" \
  | clang-format-14 --assume-filename="$tracked" > "$design.new"
mv "$design.new" "$design"

differing="$(diff "$tracked" "$design" | grep -c '^>' || true)"
echo "designed $design: $differing lines differ from $tracked"
if [ "$write" = 1 ]; then
  cp "$design" "$tracked"
  echo "wrote $tracked"
elif [ "$differing" != 0 ]; then
  echo "--write puts it in the source"
fi
