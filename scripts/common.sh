# Shared by the build and test scripts: where the build lives and how it is configured.
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${DRISSEL_BUILD_DIR:-$repo_root/build}"

# Parallel jobs: the processors this process may run on (nproc honours taskset and cpusets),
# but no more than the memory available holds, at about 1.5 GB for each compiler on JUCE's
# largest files. DRISSEL_JOBS=N sets it.
default_jobs() {
  local count by_memory available_kb
  count="$(nproc 2>/dev/null || echo 2)"
  available_kb="$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)"
  if [ -n "$available_kb" ]; then
    by_memory=$((available_kb / 1500000))
    [ "$by_memory" -lt "$count" ] && count="$by_memory"
  fi
  [ "$count" -ge 1 ] || count=1
  echo "$count"
}
jobs="${DRISSEL_JOBS:-$(default_jobs)}"
case "$jobs" in
  ''|*[!0-9]*|0) echo "$(basename "$0"): DRISSEL_JOBS takes a whole number from 1 up, not \"$jobs\"" >&2; exit 2 ;;
esac

# cmake --build with its arguments. On a terminal Ninja shows one status line; into a log it
# writes every step, and the steps that name dozens of generated files run to thousands of
# characters: there they are cut to a line. Compiler messages are left whole.
build_targets() {
  if [ -t 1 ]; then
    cmake --build "$@"
  else
    cmake --build "$@" | awk '/^\[[0-9]+\/[0-9]+\] / && length($0) > 160 { $0 = substr($0, 1, 157) "..." } { print; fflush() }'
  fi
}

# One line before a build, so that its speed can be understood and changed.
say_jobs() {
  if [ -n "${DRISSEL_JOBS:-}" ]; then
    echo "Building with $jobs parallel jobs (DRISSEL_JOBS)."
  else
    echo "Building with $jobs parallel jobs: the processors this may use, within memory. DRISSEL_JOBS=N changes it."
  fi
}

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
