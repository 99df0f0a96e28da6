#!/usr/bin/env bash
# Fresh machine to a running shop: installs the dependencies, builds the release
# preset and starts the program on its embedded database. The build tree works
# as a portable install: build/release/bin is the program folder, and the
# database data/mudb.db is created there on first start. Without a display the
# program runs on a virtual one (Xvfb). Arguments go to the program (POS starts
# the cashier station).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release smpos smposctl
bin=build/release/bin
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting smpos on a virtual display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$bin/smpos" "$@"
fi
exec "$bin/smpos" "$@"
