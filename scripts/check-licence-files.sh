#!/usr/bin/env bash
# Checks that an unpacked or installed Windows package holds Quovix's licence and notice
# (LICENSE.txt, NOTICE.txt) and, under licenses/, every file of the repository's licenses/ folder,
# byte for byte.
# Usage: check-licence-files.sh FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:?usage: check-licence-files.sh FOLDER}
missing=()
cmp -s "$root/LICENSE" "$folder/LICENSE.txt" || missing+=(LICENSE.txt)
cmp -s "$root/NOTICE" "$folder/NOTICE.txt" || missing+=(NOTICE.txt)
for file in "$root"/licenses/*; do
    cmp -s "$file" "$folder/licenses/${file##*/}" || missing+=("licenses/${file##*/}")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "$folder lacks (or holds other) licence files: ${missing[*]}" >&2
    exit 1
fi
