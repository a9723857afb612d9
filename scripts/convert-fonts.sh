#!/usr/bin/env bash
# Rebuilds the two Metropolis font files of the editor and their licence text:
#   Resources/Metropolis-Regular.otf   (weight 400)
#   Resources/Metropolis-Light.otf     (weight 300)
#   Resources/Metropolis-LICENSE.txt
# Source: the npm package @fontsource/metropolis (public domain, Unlicense), whose
# latin WOFF2 files carry CFF outlines. Each is unwrapped to a plain OpenType (.otf)
# file with fontTools, outlines and tables unchanged.
#
# Usage: scripts/convert-fonts.sh            (from anywhere)
#        METROPOLIS_VERSION=5.3.0 scripts/convert-fonts.sh
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage="usage: bash scripts/convert-fonts.sh
Rewrites the tracked Resources/Metropolis-Regular.otf, Metropolis-Light.otf and
Metropolis-LICENSE.txt from the npm package @fontsource/metropolis (METROPOLIS_VERSION picks
its version, default 5.3.0); git diff shows what changed. Installs fontTools and brotli if
they are missing; needs npm."
for argument in "$@"; do
  case "$argument" in
    --help|-h) show_usage ;;
    *) reject_argument "unknown argument \"$argument\"" ;;
  esac
done

version="${METROPOLIS_VERSION:-5.3.0}"
repo="$repo_root"
out="$repo/Resources"

# fontTools and brotli (for WOFF2) from Debian's packages.
missing=()
for p in python3-fonttools python3-brotli; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then run() { "$@"; }; else run() { sudo "$@"; }; fi
  export DEBIAN_FRONTEND=noninteractive
  run apt-get update -qq
  run apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's modules live with the system interpreter, not with any other python3 on PATH.
py=/usr/bin/python3
[ -x "$py" ] || py=python3

command -v npm >/dev/null || { echo "npm is needed to fetch @fontsource/metropolis" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "@fontsource/metropolis@$version" >/dev/null && tar xzf ./*.tgz)
pkg="$work/package"

mkdir -p "$out"
"$py" - "$pkg/files" "$out" <<'PY'
import sys
from fontTools.ttLib import TTFont

src, out = sys.argv[1], sys.argv[2]
needed = [chr(c) for c in range(ord('A'), ord('Z') + 1)] \
       + [chr(c) for c in range(ord('a'), ord('z') + 1)] \
       + [chr(c) for c in range(ord('0'), ord('9') + 1)] \
       + list('%+-. ')

for weight, style in ((400, 'Regular'), (300, 'Light')):
    woff2 = f'{src}/metropolis-latin-{weight}-normal.woff2'
    otf = f'{out}/Metropolis-{style}.otf'
    # Keep the timestamp of the source so that a rerun gives the same bytes.
    font = TTFont(woff2, recalcTimestamp=False)
    font.flavor = None
    font.save(otf)

    check = TTFont(otf)
    if 'CFF ' not in check:
        sys.exit(f'{otf}: no CFF table')
    if check.flavor is not None:
        sys.exit(f'{otf}: still wrapped as {check.flavor}')
    cmap = check.getBestCmap()
    lacking = [ch for ch in needed if ord(ch) not in cmap]
    if lacking:
        sys.exit(f'{otf}: no glyph for {"".join(lacking)!r}')
    name = check['name'].getDebugName(4)
    print(f'{otf}: "{name}", {len(check.getGlyphOrder())} glyphs, {len(cmap)} code points, tables {" ".join(sorted(check.reader.keys()))}')
PY

cp "$pkg/LICENSE" "$out/Metropolis-LICENSE.txt"
echo "Metropolis $version converted into $out"
