# Shared by the build and test scripts: where the build lives and how it is configured.
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${DRISSEL_BUILD_DIR:-$repo_root/build}"
jobs="${DRISSEL_JOBS:-2}"

# Lets ccache share JUCE's objects between build folders of this checkout.
export CCACHE_BASEDIR="$repo_root"

configure_release() {
  cmake -S "$repo_root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

# The scripts' own arguments: --help prints the script's $usage and exits 0; anything the
# script does not know is refused with exit status 2.
show_usage() {
  printf '%s\n' "$usage"
  exit 0
}

reject_argument() {
  local name
  name="$(basename "$0")"
  echo "$name: $1" >&2
  echo "$name: --help shows the usage" >&2
  exit 2
}
