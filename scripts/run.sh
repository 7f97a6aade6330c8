#!/usr/bin/env bash
# Builds and starts the program. Without a keyboard attached it runs against the virtual
# keyboard, whose memory image is kept in the per-user data folder across runs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev

keyboard_attached() {
  compgen -G "/sys/bus/hid/devices/*:0C45:8520.*" >/dev/null
}

if [ -z "${ZURAZID_VIRTUAL:-}" ] && ! keyboard_attached; then
  data=${XDG_DATA_HOME:-$HOME/.local/share}/Dedaziz
  mkdir -p "$data"
  export ZURAZID_VIRTUAL="$data/virtual-keyboard.img"
  echo "No keyboard attached: using the virtual keyboard ($ZURAZID_VIRTUAL)"
fi

bin=build/dev/bin
if [ -x "$bin/Raderu" ]; then
  exec "$bin/Raderu" "$@"
elif [ -x "$bin/radeructl" ]; then
  exec "$bin/radeructl" status
else
  echo "The program is not built yet."
  exit 1
fi
