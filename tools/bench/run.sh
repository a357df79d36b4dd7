#!/usr/bin/env bash
# make bench: a Release build, a generated application of 200 modules of 5,000
# lines (made once and kept in bench/), and the median of several timed runs
# of tarvo in its main configurations, against cat of the same sources.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
runs=${BENCH_RUNS:-5}
cmake -S "$top" -B "$top/build-release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build-release" -j "$(nproc)" --target tarvo >/dev/null
tools="$top/build-release/bench-tools"
mkdir -p "$tools"
for t in gen_program measure; do
  [ "$tools/$t" -nt "$top/tools/bench/$t.cpp" ] ||
    g++ -O2 -std=c++20 -o "$tools/$t" "$top/tools/bench/$t.cpp"
done
data="$top/bench/program"
if [ ! -f "$data/MOD200.PRG" ]; then
  rm -rf "$data" && mkdir -p "$data"
  "$tools/gen_program" "$data" 200 5000
fi
work="$top/bench/work"
rm -rf "$work" && mkdir -p "$work" && cp "$data"/*.PRG "$work"/
cd "$work"
tarvo="$top/build-release/tarvo"
lines=$(cat ./*.PRG | wc -l)
main_lines=$(wc -l < MAIN.PRG)

row() {  # label, lines processed, command
  read -r secs kib < <("$tools/measure" "$runs" "$3")
  printf '| %-44s | %8.3f | %12.0f | %6.1f | %7.1f |\n' "$1" "$secs" "$(echo "$2 / $secs" | bc -l)" \
    "$(echo "$secs / $cat_secs" | bc -l)" "$(echo "$kib / 1024" | bc -l)"
}

read -r cat_secs cat_kib < <("$tools/measure" "$runs" "cat ./*.PRG > /dev/null")
echo "Sources: $(ls ./*.PRG | wc -l) files, $lines lines; $runs runs each; $(nproc) cores"
echo
echo "| run | median s | lines/s | x cat | peak MB |"
echo "|---|---:|---:|---:|---:|"
printf '| %-44s | %8.3f | %12.0f | %6.1f | %7.1f |\n' "cat of all sources" "$cat_secs" \
  "$(echo "$lines / $cat_secs" | bc -l)" 1 "$(echo "$cat_kib / 1024" | bc -l)"
row "(a) tarvo MAIN.PRG XM > /dev/null" "$lines" "'$tarvo' MAIN.PRG XM > /dev/null"
row "(b) tarvo MAIN.PRG XMF" "$lines" "'$tarvo' MAIN.PRG XMF > /dev/null"
row "(c) tarvo MAIN.PRG XMO" "$lines" "'$tarvo' MAIN.PRG XMO > /dev/null"
row "(d) tarvo MAIN.PRG S (main module only)" "$main_lines" "'$tarvo' MAIN.PRG S > /dev/null"
# MAIN.PRG alone is a few hundred lines, so the engine's floor is also taken
# on all the modules joined into one module of a million lines.
cat MOD*.PRG > ALL.PRG
row "(e) tarvo ALL.PRG S (one 1,000,000-line module)" "$(wc -l < ALL.PRG)" "'$tarvo' ALL.PRG S > /dev/null"
