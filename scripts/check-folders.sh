#!/usr/bin/env bash
# Checks that the folders of src/ include each other without a cycle: a file of folder A that
# includes "B/..." makes A depend on B, and no folder may depend on itself through others.
# Prints the folders in an order where each comes after every folder it depends on, or names a
# cycle with one include line for each of its steps and exits 1.
# Usage: scripts/check-folders.sh [SOURCE_FOLDER]   (default: src/ of this repository)
set -euo pipefail
cd "$(dirname "$0")/.."
src=${1:-src}

mapfile -t folders < <(find "$src" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
declare -A isFolder=() deps=() example=()
for f in "${folders[@]}"; do isFolder[$f]=1; done

# Every quoted include of another folder of src/, with the first line that makes each step.
while IFS=: read -r file line; do
  from=${file#"$src"/}
  from=${from%%/*}
  target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$line")
  to=${target%%/*}
  [[ $target == */* && -n ${isFolder[$to]:-} && $to != "$from" ]] || continue
  if [[ -z ${example[$from $to]:-} ]]; then
    example[$from $to]="${file#"$src"/} includes \"$target\""
    deps[$from]+=" $to"
  fi
done < <(grep -rEH '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src" | sort)

# Depth-first search; a folder met again while it is still on the path closes a cycle.
declare -A state=()  # 1 on the path, 2 done
path=()
order=()
visit() {
  local folder=$1 next i
  state[$folder]=1
  path+=("$folder")
  for next in ${deps[$folder]:-}; do
    if [[ ${state[$next]:-0} == 1 ]]; then
      for i in "${!path[@]}"; do [[ ${path[$i]} == "$next" ]] && break; done
      local cycle=("${path[@]:$i}" "$next")
      echo "Folder cycle: $(IFS=' '; sed 's/ / -> /g' <<<"${cycle[*]}")"
      for ((i = 0; i + 1 < ${#cycle[@]}; i++)); do
        echo "  ${example[${cycle[$i]} ${cycle[$((i + 1))]}]}"
      done
      exit 1
    fi
    [[ ${state[$next]:-0} == 2 ]] || visit "$next"
  done
  unset 'path[${#path[@]}-1]'
  state[$folder]=2
  order+=("$folder")
}
for f in "${folders[@]}"; do
  [[ ${state[$f]:-0} == 2 ]] || visit "$f"
done
echo "Folders: no include cycle; an order in which each follows what it includes: ${order[*]}"
