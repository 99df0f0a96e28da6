#!/usr/bin/env bash
# Fresh machine to a running shop: installs the dependencies, builds the release
# preset and opens the shop's embedded database in the build tree, which works
# as a portable install (build/release/bin is the program folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
bin=build/release/bin
[ -f "$bin/data/mudb.db" ] || "$bin/smposctl" init
"$bin/smposctl" upgrade
"$bin/smposctl" info
