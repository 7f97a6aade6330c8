#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time each.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS
# Inputs that crash, leak or hang a target are written to FUZZ_ARTIFACTS (default: a new
# folder under the system's temporary folder), never into the repository; the folder is
# named when something is found.
set -euo pipefail
build=${1:?build folder}
seconds=${2:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
artifacts=${FUZZ_ARTIFACTS:-$(mktemp -d "${TMPDIR:-/tmp}/raderu-fuzz-artifacts.XXXXXX")}
mkdir -p "$artifacts"

shopt -s nullglob
fuzzers=("$build"/bin/*_fuzzer)
if [ ${#fuzzers[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi
for f in "${fuzzers[@]}"; do
  name=$(basename "$f")
  corpus=$(mktemp -d)
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  echo "== $name (${seconds}s)"
  log=$(mktemp)
  rc=0
  "$f" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
    "$corpus" "${seeds[@]}" >"$log" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ]; then
    tail -n 60 "$log"
    echo "$name failed; the input is in $artifacts"
    exit 1
  fi
  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units)' "$log" || true
  rm -rf "$corpus" "$log"
done
# Nothing found: an empty artifact folder made here is not kept.
if [ -z "${FUZZ_ARTIFACTS:-}" ]; then rmdir "$artifacts" 2>/dev/null || true; fi
