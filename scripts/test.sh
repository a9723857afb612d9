#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds everything, runs every test with ctest.
set -euo pipefail
source "$(dirname "$0")/common.sh"

bash "$repo_root/scripts/install-deps.sh"
configure_release -DDRISSEL_BUILD_TESTS=ON
cmake --build "$build_dir" --parallel "$jobs"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs"
