#!/usr/bin/env bash
# Fresh machine to test results: installs the dependencies, builds the debug
# preset (AddressSanitizer) and runs every test; ctest starts and stops the
# throwaway PostgreSQL server the database tests need.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh debug
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
ctest --preset debug -j "$(nproc)"
