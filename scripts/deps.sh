#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing need.
# Does nothing when all of them are present; uses sudo when not run as root. Without root and
# without sudo it names the missing packages, says how to get them, and stops.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ pkg-config clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev qt6-translations-l10n
  libhidapi-dev libudev-dev libwayland-dev libwayland-bin libfontconfig-dev
  xvfb xauth fonts-dejavu-core fonts-wqy-microhei
  xdotool x11-xkb-utils openbox libxcb-damage0-dev
  dbus-daemon dbus-session-bus-common
  weston qt6-wayland
  at-spi2-core python3-pyatspi
)

# The Debian package and its checks (scripts/package-check.sh).
packages+=(
  dpkg-dev lintian desktop-file-utils appstream bash-completion
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    cat >&2 <<EOF
Missing packages: ${missing[*]}
Installing them needs root, and this account is not root and has no sudo. Either
  - ask someone with root on this machine to run:
      apt-get update && apt-get install --no-install-recommends ${missing[*]}
  - or become root yourself (su -) and run scripts/deps.sh,
then run the script you started again. Nothing was built.
EOF
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
