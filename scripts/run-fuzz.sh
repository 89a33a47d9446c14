#!/usr/bin/env bash
# Builds the libFuzzer target with clang (address and undefined-behaviour sanitizers)
# into build-fuzz and runs it over the picture-file reader for about 30 seconds.
# Exits non-zero on any finding; the input that caused it is kept in fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${QUILTORA_FUZZ_SECONDS:-30}"
jobs=$(nproc)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQUILTORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target load_pics_fuzz -j"$jobs"

mkdir -p fuzz/corpus/load_pics fuzz/artifacts
echo "Fuzzing LoadPics for ${seconds} s (log: build-fuzz/load_pics_fuzz.log)"
if ! ./build-fuzz/fuzz/load_pics_fuzz -max_total_time="$seconds" -max_len=20000 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix=fuzz/artifacts/ fuzz/corpus/load_pics fuzz/seeds/load_pics \
  >build-fuzz/load_pics_fuzz.log 2>&1; then
  tail -n 60 build-fuzz/load_pics_fuzz.log
  echo "The fuzzer found a fault; the input is in fuzz/artifacts/."
  exit 1
fi
grep -E '^stat::number_of_executed_units' build-fuzz/load_pics_fuzz.log || true
echo "Fuzzing found nothing."
