#!/usr/bin/env bash
# Configures and builds one preset: debug (with AddressSanitizer) or release.
# Further arguments name the targets to build (all when none are given).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
shift || true
cmake --preset "$preset"
if [ $# -gt 0 ]; then
  cmake --build --preset "$preset" -j "$(nproc)" --target "$@"
else
  cmake --build --preset "$preset" -j "$(nproc)"
fi
