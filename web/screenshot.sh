#!/usr/bin/env bash
# Refreshes the README's pictures of the page, docs/page.png and
# docs/page-list.png: the browser test's screenshots in Chromium at 1024 px
# wide (code 05062 and a list of three; a list of 2,400 codes).
#
# Usage: web/screenshot.sh [BUILD_DIR]   (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
ctest --test-dir "$build" -R '^web\.chromium$' --no-tests=error --output-on-failure >/dev/null ||
  { echo "the browser test failed: ctest --test-dir $build -R '^web\\.chromium\$' says why" >&2; exit 1; }
cp "$build/web/screenshots/chrome-1024.png" docs/page.png
cp "$build/web/screenshots/chrome-1024-list.png" docs/page-list.png
echo "docs/page.png docs/page-list.png"
