#!/usr/bin/env bash
# Page benchmark (bench/web.mjs) on the page of a build tree: its size, and
# in Chromium with the CPU slowed 4x, keystroke to report and link to first
# report. Makes the page first through its test (which builds the WASI
# program and installs the npm packages into the build tree).
#
# Usage: bench/web.sh [BUILD_DIR]   (default build/default)
# Needs node, npm and chromium, and the WASI toolchain.
set -euo pipefail

build=${1:-build/default}
chromium=$(command -v chromium || command -v chromium-browser) ||
  { echo "chromium is needed" >&2; exit 2; }
ctest --test-dir "$build" -R '^web\.page$' --no-tests=error --output-on-failure >/dev/null ||
  { echo "the page did not build: ctest --test-dir $build -R '^web\\.page\$' says why" >&2; exit 2; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
exec node "$(dirname "$0")/web.mjs" "$build/web/hdstamp-$version.html" "$build/web/npm" "$chromium"
