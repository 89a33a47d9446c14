#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers)
# into build-fuzz and runs them side by side for about 30 seconds: the picture-file
# reader and writer (LoadPics, SavePic, CenterPic, DeletePics) and the bitmap reader.
# Exits non-zero on any finding; the input that caused it is kept in fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${QUILTORA_FUZZ_SECONDS:-30}"
jobs=$(nproc)
targets=(load_pics read_bitmap)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQUILTORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target "${targets[@]/%/_fuzz}" -j"$jobs"

mkdir -p fuzz/artifacts
declare -A max_len=([load_pics]=20000 [read_bitmap]=40000)
pids=()
for t in "${targets[@]}"; do
  mkdir -p "fuzz/corpus/$t"
  echo "Fuzzing $t for ${seconds} s (log: build-fuzz/${t}_fuzz.log)"
  ./build-fuzz/fuzz/"${t}_fuzz" -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=fuzz/artifacts/ "fuzz/corpus/$t" "fuzz/seeds/$t" \
    >"build-fuzz/${t}_fuzz.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if ! wait "${pids[$i]}"; then
    tail -n 60 "build-fuzz/${t}_fuzz.log"
    echo "The fuzzer found a fault in $t; the input is in fuzz/artifacts/."
    failed=1
  else
    echo "$t: $(grep -E '^stat::number_of_executed_units' "build-fuzz/${t}_fuzz.log" || true)"
  fi
done
[ "$failed" = 0 ] || exit 1
echo "Fuzzing found nothing."
