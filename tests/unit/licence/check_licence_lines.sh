#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source, build and script file names its licence, and the licence text is at the root.
set -euo pipefail
root="$1"
[ -s "$root/LICENSE" ] || { echo "LICENSE is missing"; exit 1; }
missing=$(find "$root" \( -path "$root/build" -o -path "$root/.git" -o -path "$root/.cache" \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name 'CMakeLists.txt' -o -name '*.cmake' -o -name '*.sh' \) \
    -print | while read -r file; do
        head -n 3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || echo "$file"
    done)
if [ -n "$missing" ]; then
    echo "files without an SPDX line:"
    echo "$missing"
    exit 1
fi
