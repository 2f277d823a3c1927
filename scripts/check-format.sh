#!/usr/bin/env bash
# Fails, naming each file, when a C++ source under version control differs from what
# .clang-format makes of it. Fix a file with: clang-format-14 -i <file>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
status=0
while IFS= read -r -d '' file; do
    clang-format-14 --dry-run -Werror "$file" 2>/dev/null || { echo "Not formatted: $file" >&2; status=1; }
done < <(git ls-files -z '*.cpp' '*.h')
exit $status
