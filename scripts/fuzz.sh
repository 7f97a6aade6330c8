#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build, one after another.
#
# Usage: scripts/fuzz.sh BUILD_DIR [SECONDS]            every target for SECONDS (20) each
#        scripts/fuzz.sh --long BUILD_DIR [RUNS] [NAME...]
#                                                       every target (or the NAMEs given, such
#                                                       as ini_fuzzer) for RUNS inputs each
#                                                       (10,000,000), at low priority, with
#                                                       the inputs per second of each;
#                                                       FUZZ_MAX_SECONDS=N stops each after
#                                                       N seconds at the latest
# Inputs that crash, leak or hang a target are written to FUZZ_ARTIFACTS (default: a new
# folder under the system's temporary folder), never into the repository; the folder is
# named when something is found.
set -euo pipefail
long=0
if [ "${1:-}" = "--long" ]; then
  long=1
  shift
fi
build=${1:?build folder}
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$long" -eq 1 ]; then
  runs=${2:-10000000}
  shift $(($# < 2 ? $# : 2))
else
  seconds=${2:-20}
fi
artifacts=${FUZZ_ARTIFACTS:-$(mktemp -d "${TMPDIR:-/tmp}/raderu-fuzz-artifacts.XXXXXX")}
mkdir -p "$artifacts"

shopt -s nullglob
fuzzers=()
if [ "$long" -eq 1 ] && [ $# -gt 0 ]; then
  for name in "$@"; do fuzzers+=("$build/bin/$name"); done
else
  fuzzers=("$build"/bin/*_fuzzer)
fi
if [ ${#fuzzers[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi
# Options of single targets.
# - macro_area_fuzzer: inputs of at most 640 bytes. That holds every limit its decoder has but
#   the 2000-event one (which needs 8 KiB, beyond libFuzzer's usual 4 KiB too): 100 macros
#   with their blocks (616 bytes), a 255-unit name (532), events past the end. Longer inputs
#   only repeat the per-event work: a corpus grown over 3 million runs of up to 1 KiB, cut to
#   640 bytes, still reaches every edge of the decoder and encoder, at 1.7 times the speed.
# - ini_fuzzer: inputs of at most 1 KiB. Cut to 1 KiB, a corpus grown over 5 million runs
#   of up to 4 KiB still reaches all of its 156 edges; the longer inputs only add loop counts
#   (730 features against 720) and cost a quarter of the speed.
target_options() {
  case "$1" in
    macro_area_fuzzer) echo "-max_len=640" ;;
    ini_fuzzer) echo "-max_len=1024" ;;
  esac
}

for f in "${fuzzers[@]}"; do
  name=$(basename "$f")
  # Sanitized programs run with address randomisation off (see the script).
  no_aslr=$root/scripts/without-aslr.sh
  read -r -a options <<<"$(target_options "$name")"
  corpus=$(mktemp -d)
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  log=$(mktemp)
  rc=0
  if [ "$long" -eq 1 ]; then
    echo "== $name ($runs runs)"
    cpu=$(mktemp)
    start=$(date +%s.%N)
    # The processor time too: on a shared machine the wall time says more about the others.
    timer=(/usr/bin/time -o "$cpu" -f "%U %S")
    [ -x /usr/bin/time ] || timer=()
    limit=()
    [ -n "${FUZZ_MAX_SECONDS:-}" ] && limit=(-max_total_time="$FUZZ_MAX_SECONDS")
    "${timer[@]}" nice -n 10 "$no_aslr" "$f" -runs="$runs" "${limit[@]}" "${options[@]}" -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" "$corpus" "${seeds[@]}" >"$log" 2>&1 || rc=$?
    end=$(date +%s.%N)
  else
    echo "== $name (${seconds}s)"
    "$no_aslr" "$f" -max_total_time="$seconds" "${options[@]}" -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" \
      "$corpus" "${seeds[@]}" >"$log" 2>&1 || rc=$?
  fi
  if [ "$rc" -ne 0 ]; then
    tail -n 60 "$log"
    echo "$name failed; the input is in $artifacts"
    rm -rf "$corpus" "$log"
    exit 1
  fi
  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units)' "$log" || true
  if [ "$long" -eq 1 ]; then
    executed=$(grep -oE '^stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
    user=0 system=0
    read -r user system <"$cpu" || true
    awk -v n="$executed" -v s="$start" -v e="$end" -v u="$user" -v k="$system" 'BEGIN {
      t = e - s; c = u + k
      printf "%s runs in %.0f s: %.0f runs/s; %.0f s of processor time: %.0f runs/s\n",
             n, t, (t > 0 ? n / t : 0), c, (c > 0 ? n / c : 0) }'
    rm -f "$cpu"
  fi
  rm -rf "$corpus" "$log"
done
# Nothing found: an empty artifact folder made here is not kept.
if [ -z "${FUZZ_ARTIFACTS:-}" ]; then rmdir "$artifacts" 2>/dev/null || true; fi
