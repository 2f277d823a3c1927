#!/usr/bin/env bash
# Runs the JSON benchmarks side by side and prints a Markdown table:
#   bench/run-json-bench.sh [SIZE_MB ...]      (default: 1 10 100)
# Needs Debian's rapidjson-dev and nlohmann-json3-dev (benchmarks only). Builds Release into
# build-bench/, writes the documents there once, and runs every parser in a process of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1 10 100)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOVIX_BUILD_BENCH=ON \
    -DQUOVIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target json_parse_bench json_tree_bench >/dev/null
docs="$build/json-docs"
for size in "${sizes[@]}"; do
    [ -f "$docs/api-${size}mb-pretty.json" ] || python3 "$root/bench/make_json_documents.py" "$docs" "$size" >/dev/null
done
export QT_QPA_PLATFORM=offscreen

echo "| file | MB | quovix cold / best ms | RapidJSON cold / best ms | quovix ÷ RapidJSON (best) | RapidJSON full-precision best ms | nlohmann best ms | quovix peak ÷ body | RapidJSON peak ÷ body | tree path ms (parse + show + paint) | tree path ÷ RapidJSON best |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for size in "${sizes[@]}"; do
    for form in min pretty; do
        file="$docs/api-${size}mb-${form}.json"
        runs=5
        [ "$size" -ge 100 ] && runs=3
        read -r _ bytes qc qb qpeak < <("$build/bench/json_parse_bench" quovix "$file" "$runs")
        read -r _ _ rc rb rpeak < <("$build/bench/json_parse_bench" rapidjson "$file" "$runs")
        read -r _ _ _ fb _ < <("$build/bench/json_parse_bench" rapidjson-fullprec "$file" "$runs")
        read -r _ _ _ nb _ < <("$build/bench/json_parse_bench" nlohmann "$file" "$runs")
        read -r _ tparse tshow tpaint _ _ _ < <("$build/bench/json_tree_bench" "$file")
        awk -v f="$(basename "$file")" -v b="$bytes" -v qc="$qc" -v qb="$qb" -v rc="$rc" -v rb="$rb" \
            -v fb="$fb" -v nb="$nb" -v qp="$qpeak" -v rp="$rpeak" -v tp="$tparse" -v ts="$tshow" -v tq="$tpaint" \
            'BEGIN { t = tp + ts + tq;
                     printf "| %s | %.1f | %s / %s | %s / %s | %.2f | %s | %s | %.2f | %.2f | %.1f | %.2f |\n",
                            f, b / 1e6, qc, qb, rc, rb, qb / rb, fb, nb, qp / b, rp / b, t, t / rb }'
    done
done
