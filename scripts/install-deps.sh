#!/usr/bin/env bash
# Installs every Debian package that building, installing and testing Drissel needs:
#   install-deps.sh             the Linux plug-ins, tools and tests
#   install-deps.sh --windows   and the Windows cross build with its checks under Wine
#   install-deps.sh --hosts     and the hosts the plug-in is tried in: Ardour (its headless
#                               ardour7-lua too), Audacity, jalv on a JACK server, lv2info
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage="usage: bash scripts/install-deps.sh [--windows] [--hosts]
Installs the Debian packages that building and testing Drissel needs (as root, or through sudo);
  --windows  also the Windows cross build and Wine
  --hosts    also the hosts Ardour, Audacity, jalv with JACK, and lv2info"
windows=0
hosts=0
for argument in "$@"; do
  case "$argument" in
    --windows) windows=1 ;;
    --hosts) hosts=1 ;;
    --help|-h) show_usage ;;
    *) reject_argument "unknown argument \"$argument\"" ;;
  esac
done

packages=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config git
  # applies the fixes to the copy of the VST3 wrapper that the plug-in is built from
  patch
  # JUCE 7, installed rather than copied in; it pulls the X11, ALSA, freetype and GTK headers it needs
  juce-modules-source juce-tools
  # codecs that Debian's JUCE compiles against the system libraries
  libflac-dev libvorbis-dev libogg-dev
  # tests and benchmarks; csound and SuperCollider's server run the granular peers that
  # drissel-bench measures against; libsoxr only for the resampler comparison, never in the plug-in
  libgtest-dev libgmock-dev libbenchmark-dev csound supercollider-server libsoxr-dev
  # LV2: the manifest checks, and lilv, the host library the LV2 host test loads the bundle with;
  # the LV2 editor's test opens it on a virtual display and clicks in it
  lv2-dev liblilv-dev libx11-dev libxtst-dev xvfb xauth
  # the Standalone program's JACK devices; the test runs it on a JACK server's dummy driver and
  # stops what it started with pkill
  libjack-jackd2-dev jackd2 procps
)

# Windows VST3 (scripts/build-windows.sh, tests/windows/): the mingw-w64 cross compiler with
# posix threads and zlib for it, dpkg-dev to unpack Debian's libpng and libjpeg sources, Wine
# to run the test host, and a virtual display for its editor check.
if [ "$windows" = 1 ]; then
  packages+=(
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev dpkg-dev
    wine wine64 xvfb xauth
  )
fi

if [ "$hosts" = 1 ]; then
  packages+=(ardour audacity jalv jackd2 lilv-utils python3 python3-numpy xvfb xauth)
fi

# Scripts with needs of their own (the fuzzer's clang) name them here.
read -ra extra <<< "${DRISSEL_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  run() { "$@"; }
else
  run() { sudo "$@"; }
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Waits for another apt-get (an unattended upgrade, a second build) instead of failing at once.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
run apt-get "${wait_for_lock[@]}" update -qq
run apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
