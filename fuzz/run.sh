#!/usr/bin/env bash
# Builds the fuzz targets (the "fuzz" preset, clang) when needed and runs each one for
# SECONDS (default 20), or only the targets named:
#
#     fuzz/run.sh [SECONDS] [TARGET...]
#
# Each target starts from its seed corpus in fuzz/corpus/<target>/ and keeps what it
# learns in build/fuzz/corpus/<target>/, so a longer run picks up where the last one
# stopped and the seeds in the repository stay small. A crash, a sanitizer report, a
# leak or an input slower than the timeout stops the run with exit status 1; the input
# is left in build/fuzz/findings/<target>/ to replay with `build/fuzz/fuzz/<target> FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  # Every target has a seed folder of its own name.
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

build=build/fuzz
if [[ ! -f $build/build.ninja ]]; then
  cmake --preset fuzz
fi
cmake --build "$build" --target hv_fuzz

status=0
for target in "${targets[@]}"; do
  work=$build/corpus/$target
  findings=$build/findings/$target
  log=$build/logs/$target.log
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  # The slow targets run a few inputs a second, too few for libFuzzer's slowly growing
  # length limit to reach whole content files or scripts of useful length.
  extra=()
  case $target in
    content_fuzz) extra=(-max_len=65536 -len_control=0) ;;
    driver_script_fuzz) extra=(-max_len=512 -len_control=0) ;;
  esac
  # -timeout: one input that takes this long is a hang in a reader, not a slow machine.
  # The first corpus folder receives new inputs; the seeds are only read.
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -print_final_stats=1 "${extra[@]}" "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    runs=$(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo '?')
    echo "$target: clean, $runs runs in ${seconds} s"
  else
    echo "$target: FAILED (log: $log, input in $findings/)"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -5 || true
    status=1
  fi
done
exit $status
