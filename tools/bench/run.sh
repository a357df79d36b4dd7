#!/usr/bin/env bash
# make bench: a Release build, a generated application of 200 modules of 5,000
# lines (made once and kept in bench/, made again when the generator changes),
# and the median of several timed runs of tarvo in its main configurations,
# against cat of the same sources. BENCH_RUNS sets the number of runs (5);
# BENCH_TARVO times another tarvo binary instead of the Release build's.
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

# generate DIR MODULES: the application, unless the same generator made it.
generate() {
  if [ ! -f "$1/.complete" ] || [ "$tools/gen_program" -nt "$1/.complete" ]; then
    rm -rf "$1" && mkdir -p "$1"
    "$tools/gen_program" "$1" "$2" 5000
    touch "$1/.complete"
  fi
}
generate "$top/bench/program" 200
# The same kind of application with a quarter of the modules, to show how
# peak memory grows with the number of modules.
generate "$top/bench/program-50" 50

work="$top/bench/work"
rm -rf "$work" && mkdir -p "$work/small" && cp "$top/bench/program"/*.PRG "$work"/
cp "$top/bench/program-50"/*.PRG "$work/small"/
cd "$work"
tarvo=$(realpath "${BENCH_TARVO:-$top/build-release/tarvo}")
lines=$(cat ./*.PRG | wc -l)
main_lines=$(wc -l < MAIN.PRG)

print_row() {  # label, lines processed, median seconds, peak KiB, median processor seconds
  awk -v label="$1" -v lines="$2" -v secs="$3" -v kib="$4" -v cpu="$5" -v cat="$cat_secs" 'BEGIN {
    printf "| %-48s | %8.3f | %12.0f | %6.1f | %7.1f | %7.3f |\n", label, secs, lines / secs, secs / cat, kib / 1024, cpu }'
}
row() {  # label, lines processed, command [, untimed command before each run]
  local secs kib cpu
  read -r secs kib cpu < <("$tools/measure" "$runs" "$3" ${4:+"$4"})
  print_row "$1" "$2" "$secs" "$kib" "$cpu"
}
# The runs that write files start without the files of the run before: the
# kernel may still be writing those to the disk, and replacing them would
# wait for the disk rather than for tarvo.
fresh="rm -rf ./*.FLO ./*.XRF ./*.GBL ./*.TOC ./*.PRN small/*.FLO small/*.XRF small/*.GBL site && sync"

read -r cat_secs cat_kib cat_cpu < <("$tools/measure" "$runs" "cat ./*.PRG > /dev/null")
echo "Machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)," \
  "$(awk '/^MemTotal/ { printf "%.0f GB", $2 / 1048576 }' /proc/meminfo) memory"
echo "Sources: $(ls ./*.PRG | wc -l) files, $lines lines; median of $runs runs each"
echo
echo "| run | median s | lines/s | x cat | peak MB | cpu s |"
echo "|---|---:|---:|---:|---:|---:|"
print_row "cat of all sources > /dev/null" "$lines" "$cat_secs" "$cat_kib" "$cat_cpu"
row "(a) tarvo MAIN.PRG XM > /dev/null" "$lines" "'$tarvo' MAIN.PRG XM > /dev/null"
row "(b) tarvo MAIN.PRG XMF" "$lines" "'$tarvo' MAIN.PRG XMF > /dev/null" "$fresh"
row "(b) the same with 50 modules (memory growth)" "$(cat small/*.PRG | wc -l)" \
  "cd small && '$tarvo' MAIN.PRG XMF > /dev/null" "$fresh"
row "(b) the same and the HTML site (--html=site)" "$lines" "'$tarvo' --html=site MAIN.PRG XMF > /dev/null" "$fresh"
row "(c) tarvo MAIN.PRG XMO" "$lines" "'$tarvo' MAIN.PRG XMO > /dev/null" "$fresh"
row "(d) tarvo MAIN.PRG S (main module only)" "$main_lines" "'$tarvo' MAIN.PRG S > /dev/null"
# The stream listing to a pipe, as a user pipes it into a pager or a file:
# standard output is then no terminal, so the listing streams as it is made.
# bash's pipefail makes a failing tarvo fail the row; cat's share is small.
row "(f) tarvo MAIN.PRG M, piped into cat" "$lines" \
  "bash -o pipefail -c \"'$tarvo' MAIN.PRG M | cat > /dev/null\""
row "(f) the same with X (MAIN.PRG XM, piped)" "$lines" \
  "bash -o pipefail -c \"'$tarvo' MAIN.PRG XM | cat > /dev/null\""
# MAIN.PRG alone is a few hundred lines, so the engine's floor is also taken
# on all the modules joined into one module of a million lines.
cat MOD*.PRG > ALL.PRG
row "(e) tarvo ALL.PRG S (one 1,000,000-line module)" "$(wc -l < ALL.PRG)" \
  "'$tarvo' ALL.PRG S > /dev/null"
