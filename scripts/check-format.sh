#!/usr/bin/env bash
# Checks that every C++ source of the repository follows .clang-format (Debian 12's
# clang-format). Prints the files that drift and exits 1; `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
drift=()
for f in "${sources[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || drift+=("$f")
done
if [ ${#drift[@]} -gt 0 ]; then
  printf 'not formatted as .clang-format says: %s\n' "${drift[@]}"
  exit 1
fi
echo "Formatting: ${#sources[@]} files follow .clang-format."
