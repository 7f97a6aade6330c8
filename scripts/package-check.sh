#!/usr/bin/env bash
# Builds the Debian package from a built tree (no second build) and checks it:
#   - its fields: name, the project's version, dependencies computed from the binaries;
#   - lintian reports neither errors nor warnings;
#   - the maintainer scripts reload udev and trigger only this keyboard's hidraw nodes, and
#     a removal leaves only the autostart entry (a conffile), a purge nothing;
#   - desktop-file-validate and appstreamcli validate pass on the installed entries;
#   - the icons, the autostart entry and the bash completion are what they claim to be;
#   - unpacked into a temporary root (dpkg -x, nothing installed on the system), its
#     programs run from there (scripts/check-unpacked.sh).
# Usage: scripts/package-check.sh [BUILD_DIR]   (default build/dev; the package goes to
# BUILD_DIR/deb)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}

fail() {
  echo "package check: $*" >&2
  exit 1
}
step() { echo "== $*"; }

step "package"
cmake --build "$build"
rm -rf "$build/deb"
cpack --config "$build/CPackConfig.cmake" -B "$build/deb" >/dev/null
shopt -s nullglob
debs=("$build"/deb/raderu_*.deb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] || fail "expected one package in $build/deb, found ${#debs[@]}"
deb=${debs[0]}
echo "$deb"

version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
[ "$(dpkg-deb -f "$deb" Package)" = raderu ] || fail "package name"
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "version \"$version\""
for library in libqt6widgets6 libhidapi-hidraw0 libudev1 libc6; do
  [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

step "lintian"
lintian_status=0
lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$work/lintian.txt" || true
[ $lintian_status -eq 0 ] || fail "lintian reports errors or warnings (status $lintian_status)"

step "maintainer scripts, install and removal"
scripts/check-maintainer-scripts.sh "$deb"

root=$work/root
dpkg -x "$deb" "$root"
app_id=io.github.raderu.Raderu
menu_entry=$root/usr/share/applications/$app_id.desktop
autostart_entry=$root/etc/xdg/autostart/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
# The firmware dialog starts in the updaters' folder beside the program.
[ -n "$(find "$root/usr/lib" -type d -path '*/raderu/Package')" ] ||
  fail "no Package folder beside the program"

step "desktop entries and AppStream metainfo"
desktop-file-validate "$menu_entry" "$autostart_entry"
grep -qx 'Exec=raderu' "$menu_entry" || fail "menu entry does not start raderu"
grep -qx 'Exec=raderu /Start' "$autostart_entry" || fail "autostart entry does not pass /Start"
[ -x "$root/usr/bin/raderu" ] || fail "the entries' command raderu is not in /usr/bin"
grep -qx '/etc/xdg/autostart/'"$app_id"'.desktop' <(dpkg-deb -I "$deb" conffiles) ||
  fail "the autostart entry is not a conffile"
appstreamcli validate --no-net "$metainfo"
# The whole tree: the metainfo with the desktop entry it launches.
appstreamcli validate-tree --no-net "$root"
grep -q '<modalias>usb:v0C45p8520\*</modalias>' "$metainfo" || fail "modalias missing"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo release is not $version"

step "icons"
for size in 16 22 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/raderu.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # PNG signature, then the IHDR width and height (big-endian) at bytes 16..23.
  read -r -a header <<<"$(od -An -tu1 -w24 -N24 "$icon")"
  [ "${header[1]}${header[2]}${header[3]}" = 807871 ] || fail "$icon is no PNG"
  width=$(((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]))
  height=$(((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]))
  if [ "$width" -ne "$size" ] || [ "$height" -ne "$size" ]; then
    fail "$icon is ${width}x$height"
  fi
done

step "bash completion"
scripts/check-completion.sh "$root/usr/share/bash-completion/completions/radeructl" \
  "$root/usr/bin/radeructl"

step "the unpacked package, run from $root"
# In a process namespace of its own where possible (root), so that the instance search sees
# only the programs started here.
if unshare --pid --fork --mount-proc true 2>/dev/null; then
  unshare --pid --fork --mount-proc scripts/check-unpacked.sh "$root" "$version"
else
  scripts/check-unpacked.sh "$root" "$version"
fi

step "contents"
dpkg -c "$deb" | grep -v -e '^d' -e '/Skins/.' | awk '{print $1, $3, $6, $7, $8}'
echo "(Skins/: $(dpkg -c "$deb" | grep -c '/Skins/.') files)"
echo "Package check passed: $deb"
