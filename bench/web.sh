#!/usr/bin/env bash
# Page benchmark (bench/web.mjs) on the page of a build tree: its size, the
# WebAssembly program under node against the native one, and in Chromium
# the page's times, each with its goal. The page is the one the build
# tree's wasm platform build makes (its test wasm.build builds it, with the
# npm packages, into the build tree), driven by the tests' npm packages
# (web.npm-ci).
#
# Usage: bench/web.sh [BUILD_DIR]   (default build/default)
# Needs node, npm, zopfli and chromium, and the WASI toolchain.
set -euo pipefail

build=${1:-build/default}
chromium=$(command -v chromium || command -v chromium-browser) ||
  { echo "chromium is needed" >&2; exit 2; }
ctest --test-dir "$build" -R '^(wasm\.build|web\.npm-ci)$' --no-tests=error --output-on-failure >/dev/null ||
  { echo "the page did not build: ctest --test-dir $build -R '^wasm\\.build\$' says why" >&2; exit 2; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
exec node "$(dirname "$0")/web.mjs" "$build/platforms/wasm/web/hdstamp-$version.html" \
  "$build/web/npm" "$chromium" "$build/decoder/hdstamp" "$build/platforms/wasm/decoder/hdstamp.wasm"
