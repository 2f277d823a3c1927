#!/usr/bin/env bash
# Expand-all on the biggest array of the 100 MB documents in the real window, and the clear after
# it, under a virtual X server of its own.
# Usage: bench/json_expand_bench.sh <build dir> [runs per file, default 3]
#   (the build dir configured with -DQUOVIX_BUILD_BENCH=ON, Release; target json_expand_bench;
#   the documents come from bench/make_json_documents.py into <build dir>/json-docs)
set -euo pipefail
build="$1"
runs=${2:-3}
docs="$build/json-docs"
for form in min pretty; do
    [ -f "$docs/api-100mb-$form.json" ] || python3 "$(dirname "$0")/make_json_documents.py" "$docs" 100 >/dev/null
done

source "$(dirname "$0")/own_xvfb.sh"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
for form in min pretty; do
    for _ in $(seq "$runs"); do
        echo "api-100mb-$form.json $(env -u QT_QPA_PLATFORM DISPLAY=":$display" "$build/bench/json_expand_bench" "$docs/api-100mb-$form.json" 2>&1 | tr '\n' ' ')"
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
