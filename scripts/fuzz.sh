#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) in build-fuzz/ (build-fuzz-driver/ for the mutation
# driver), apart from the main build, and runs each for a short, bounded time from its seed
# corpus. A crash, a leak or an input slower than the timeout fails the run and leaves the
# input in the build's artifacts/.
# FUZZ_SECONDS (default 20) is each target's time; 0 builds and replays the seeds only.
# FUZZ_ENGINE=driver uses the mutation driver even where libFuzzer is there.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-20}
targets=(console levels players placements missions pickups phone_vehicles ads_config prefs bus_stops garage)

# libFuzzer comes with Debian's clang (scripts/deps.sh installs it); without a clang that
# can link it, the same targets run under the seeded mutation driver, built with g++.
engine=driver
compiler=g++
dir=build-fuzz-driver
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
if [ "${FUZZ_ENGINE:-}" != driver ] && command -v clang++ >/dev/null &&
  echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
  clang++ -x c++ -fsanitize=fuzzer,address - -o "$probe/probe" 2>/dev/null; then
  engine=libfuzzer
  compiler=clang++
  dir=build-fuzz
fi
echo "fuzz: $engine ($compiler), ${seconds}s a target"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f "$dir/CMakeCache.txt" ] && generator=()
cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$compiler" -DCITYCRUISE_FUZZ=ON -DCITYCRUISE_FUZZ_ENGINE="$engine" \
  -DCITYCRUISE_TESTS=OFF -DCITYCRUISE_BENCH=OFF -DCITYCRUISE_WINDOW=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target fuzz_targets

mkdir -p "$dir/artifacts"
failed=0 passed=0
for t in "${targets[@]}"; do
  seeds=tests/fuzz/corpus/$t
  found=$dir/corpus/$t  # what the fuzzer adds stays out of the source tree
  mkdir -p "$found"
  flags=(-timeout=5 -rss_limit_mb=4096 -seed=1 "-artifact_prefix=$dir/artifacts/$t-")
  if [ "$seconds" -gt 0 ]; then flags+=("-max_total_time=$seconds"); else flags+=(-runs=0); fi
  [ "$engine" = libfuzzer ] && flags+=(-print_final_stats=1)
  log=$dir/artifacts/$t.log
  # The whole run has a hard stop too, in case a target hangs where the timeout cannot see.
  if timeout $((seconds + 120)) "$dir/fuzz/fuzz_$t" "${flags[@]}" "$found" "$seeds" >"$log" 2>&1; then
    echo "fuzz_$t: ok ($(grep -Eo 'stat::number_of_executed_units: *[0-9]+|ran clean' "$log" | tail -1))"
    passed=$((passed + 1))
  else
    echo "fuzz_$t: FAILED, see $log:"
    tail -n 40 "$log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
