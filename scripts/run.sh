#!/usr/bin/env bash
# Builds and starts the program. Without a keyboard attached it runs against the virtual
# keyboard, whose memory image is kept in the per-user data folder across runs.
# Builds only what the program loads (preset "run": the program, its device library, skin,
# language files and help page), without warnings as errors, so that a newer compiler's new
# warning does not stop someone who only wants to run it. Tests: scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset run >/dev/null
cmake --build --preset run

keyboard_attached() {
  compgen -G "/sys/bus/hid/devices/*:0C45:8520.*" >/dev/null
}

if [ -z "${ZURAZID_VIRTUAL:-}" ] && ! keyboard_attached; then
  data=${XDG_DATA_HOME:-${HOME:?HOME is not set}/.local/share}/Dedaziz
  mkdir -p "$data"
  export ZURAZID_VIRTUAL="$data/virtual-keyboard.img"
  echo "No keyboard attached: using the virtual keyboard ($ZURAZID_VIRTUAL)"
fi

exec build/run/bin/Raderu "$@"
