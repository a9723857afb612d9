# Shared by the Windows scripts: where the cross build, its libraries and its Wine prefix live.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

win_build_dir="${DRISSEL_WINDOWS_BUILD_DIR:-$build_dir-win}"
win_deps_dir="$win_build_dir/deps"
win_toolchain="$repo_root/cmake/toolchains/mingw-w64-x86_64.cmake"
