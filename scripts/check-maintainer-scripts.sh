#!/usr/bin/env bash
# Checks what installing and removing the package does to a system:
#   - its postinst and postrm, run against a made-up set of hidraw nodes with a udevadm that
#     records its calls, reload the udev rules and trigger only this keyboard's nodes, and do
#     nothing without a running udev;
#   - installed into an empty dpkg root, removed and purged, it leaves only its autostart
#     entry (a conffile) after the removal and nothing after the purge.
# It runs in a mount namespace of its own where that is possible (root), so the scripts never
# reach the machine's udev.
# Usage: scripts/check-maintainer-scripts.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "${1:?package}")

if [ -z "${2:-}" ]; then
  if unshare --mount --propagation private true 2>/dev/null; then
    exec unshare --mount --propagation private "$0" "$deb" --inside
  fi
  exec "$0" "$deb" --without-namespace
fi

fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
failures=0
control=$fake/control
dpkg-deb -e "$deb" "$control"

# What dpkg leaves outside its own database folder below $1.
left_in_root() {
  (cd "$1" && find . -mindepth 1 -not -path './var' -not -path './var/lib' \
    -not -path './var/lib/dpkg*' | sort | tr '\n' ' ')
}

# The whole package life in an empty root; the maintainer scripts run without chroot, as
# the root holds no shell.
install_remove_purge() {
  local root=$fake/root
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  local dpkg=(dpkg --root="$root" --force-script-chrootless --force-not-root)
  "${dpkg[@]}" --force-depends --install "$deb" >"$fake/dpkg.log" 2>&1 ||
    { cat "$fake/dpkg.log"; echo "dpkg --install failed" >&2; exit 1; }
  [ -x "$root/usr/lib/raderu/Raderu" ] || { echo "dpkg --install installed no program" >&2; exit 1; }
  "${dpkg[@]}" --remove raderu >"$fake/dpkg.log" 2>&1 ||
    { cat "$fake/dpkg.log"; echo "dpkg --remove failed" >&2; exit 1; }
  local conffile_only="./etc ./etc/xdg ./etc/xdg/autostart ./etc/xdg/autostart/io.github.raderu.Raderu.desktop "
  if [ "$(left_in_root "$root")" != "$conffile_only" ]; then
    echo "after dpkg --remove: $(left_in_root "$root")" >&2
    failures=$((failures + 1))
  fi
  "${dpkg[@]}" --purge raderu >"$fake/dpkg.log" 2>&1 ||
    { cat "$fake/dpkg.log"; echo "dpkg --purge failed" >&2; exit 1; }
  if [ -n "$(left_in_root "$root")" ]; then
    echo "after dpkg --purge: $(left_in_root "$root")" >&2
    failures=$((failures + 1))
  fi
}

if [ "${2:-}" = --without-namespace ]; then
  install_remove_purge
  [ $failures -eq 0 ] || exit 1
  echo "maintainer scripts: not run against hidraw nodes, this machine gives no mount namespace"
  echo "install, remove, purge: only the autostart entry stays until the purge"
  exit 0
fi

# udev's control socket and the hidraw class, replaced within this namespace only.
mount -t tmpfs raderu-run /run
mkdir -p /sys/class/hidraw
mount -t tmpfs raderu-hidraw /sys/class/hidraw
add_node() {
  mkdir -p "/sys/class/hidraw/.parents/$2" "/sys/class/hidraw/$1"
  ln -s "../.parents/$2" "/sys/class/hidraw/$1/device"
}
add_node hidraw0 0003:046D:C52B.0001 # another vendor's receiver
add_node hidraw1 0003:0C45:8520.0002 # the keyboard's first interface
add_node hidraw2 0003:0C45:8521.0003 # the same vendor's other product
add_node hidraw3 0003:0C45:8520.0004 # the keyboard's second interface

mkdir "$fake/bin"
cat >"$fake/bin/udevadm" <<EOF
#!/bin/sh
echo "\$*" >>"$fake/calls"
EOF
chmod +x "$fake/bin/udevadm"

udev_runs() {
  mkdir -p /run/udev
  perl -MIO::Socket::UNIX -e \
    'IO::Socket::UNIX->new(Type => SOCK_STREAM(), Local => "/run/udev/control", Listen => 1) or die "$!\n"'
}
udev_stopped() { rm -rf /run/udev; }

# expect NAME WANTED_CALLS SCRIPT ARGUMENTS...
expect() {
  local name=$1 wanted=$2
  shift 2
  : >"$fake/calls"
  if ! PATH="$fake/bin:$PATH" "$@"; then
    echo "$name: ended with $?" >&2
    failures=$((failures + 1))
  fi
  local got
  got=$(cat "$fake/calls")
  if [ "$got" != "$wanted" ]; then
    printf '%s: udevadm was called with\n%s\ninstead of\n%s\n' "$name" "$got" "$wanted" >&2
    failures=$((failures + 1))
  fi
}

applied="control --reload-rules
trigger --action=change /sys/class/hidraw/hidraw1
trigger --action=change /sys/class/hidraw/hidraw3"

udev_runs
expect "postinst configure" "$applied" "$control/postinst" configure
expect "postinst abort-upgrade" "" "$control/postinst" abort-upgrade 0.1.0
expect "postrm remove" "$applied" "$control/postrm" remove
expect "postrm purge" "" "$control/postrm" purge
expect "postrm upgrade" "" "$control/postrm" upgrade 0.1.0
udev_stopped
expect "postinst configure without udev" "" "$control/postinst" configure
expect "postrm remove without udev" "" "$control/postrm" remove
install_remove_purge

if [ $failures -ne 0 ]; then
  echo "maintainer scripts: $failures failures" >&2
  exit 1
fi
echo "maintainer scripts: udev reloaded and this keyboard's nodes triggered, nothing else"
echo "install, remove, purge: only the autostart entry stays until the purge"
