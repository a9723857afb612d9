#!/usr/bin/env bash
# Static x86_64 Windows builds of libpng and libjpeg, which JUCE's image loaders call.
# Debian's JUCE has its bundled copies removed and Debian ships neither for mingw-w64, so they
# are built here from Debian's own source packages. apt runs with a private configuration
# (source list, state and cache under the build folder), so the system's sources stay as they are.
# Installs into <Windows build folder>/deps/prefix; a second run finds them there and stops.
set -euo pipefail
source "$(dirname "$0")/windows-common.sh"

usage="usage: bash scripts/windows-image-libs.sh
Builds static Windows (mingw-w64) libpng and libjpeg-turbo from Debian's source packages into
build-win/deps/prefix, for the Windows plug-in; a second run finds them there and stops.
scripts/build-windows.sh runs it."
for argument in "$@"; do
  case "$argument" in
    --help|-h) show_usage ;;
    *) reject_argument "unknown argument \"$argument\"" ;;
  esac
done

prefix="$win_deps_dir/prefix"
stamp="$prefix/.image-libs-built"
[ -f "$stamp" ] && exit 0

apt_dir="$win_deps_dir/apt"
src_dir="$win_deps_dir/src"
rm -rf "$apt_dir" "$src_dir" "$prefix"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$src_dir"

# Source entries for the Debian archives the system already installs from, whichever mirror
# and suites those are.
apt-get indextargets --format '$(ORIGIN) $(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' \
  | awk '$1 == "Debian" { print "deb-src " $2 " " $3 " " $4 }' | sort -u > "$apt_dir/sources.list"
[ -s "$apt_dir/sources.list" ] || { echo "no Debian archive among apt's sources" >&2; exit 1; }

apt_private=(
  -o Dir::Etc::sourcelist="$apt_dir/sources.list"
  -o Dir::Etc::sourceparts="$apt_dir/sources.list.d"
  -o Dir::State="$apt_dir/state"
  -o Dir::Cache="$apt_dir/cache"
  -o APT::Sandbox::User="$(id -un)"
)
apt-get "${apt_private[@]}" -qq update

# Newest version first; a mirror may list a security update whose sources it does not carry.
fetch_source() {
  local version
  for version in $(apt-cache "${apt_private[@]}" showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -rV); do
    if (cd "$src_dir" && apt-get "${apt_private[@]}" -qq source "$1=$version" >/dev/null 2>&1); then
      echo "Windows image libraries: $1 $version"
      return 0
    fi
  done
  echo "no source of $1 could be fetched" >&2
  return 1
}
fetch_source libjpeg-turbo
fetch_source libpng1.6

cross=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$win_toolchain"
       -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_COMPILER_LAUNCHER=ccache)

jpeg_src="$(find "$src_dir" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n 1)"
# The SIMD code would need nasm; JUCE decodes few and small images.
# -Wno-dev: its CMake files predate a policy of CMake's, which says so at length.
cmake -S "$jpeg_src" -B "$win_deps_dir/build-jpeg" "${cross[@]}" -Wno-dev \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JPEG8=OFF >/dev/null
cmake --build "$win_deps_dir/build-jpeg" --parallel "$jobs" --target install >/dev/null
# JUCE includes jpeglib.h with JPEG_INTERNALS defined, which wants the internal header too.
cp "$jpeg_src/jpegint.h" "$prefix/include/"

png_src="$(find "$src_dir" -maxdepth 1 -type d -name 'libpng1.6-*' | head -n 1)"
# zlib comes from Debian's libz-mingw-w64-dev; its finder would take the DLL's import library.
cmake -S "$png_src" -B "$win_deps_dir/build-png" "${cross[@]}" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_USE_STATIC_LIBS=ON -Wno-dev >/dev/null
cmake --build "$win_deps_dir/build-png" --parallel "$jobs" --target install >/dev/null

touch "$stamp"
echo "Windows image libraries: $prefix"
