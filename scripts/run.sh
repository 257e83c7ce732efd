#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the programs with their data files and starts voicecontrol.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
if [ ! -x ./build/release/bin/voicecontrol ]; then echo "voicecontrol is not part of this build yet" >&2; exit 1; fi
exec ./build/release/bin/voicecontrol "$@"
