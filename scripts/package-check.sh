#!/usr/bin/env bash
# Builds the Debian package from a built tree (no second build) and checks it:
#   - its fields: name, the project's version, dependencies computed from the binaries;
#   - lintian reports neither errors nor warnings;
#   - the maintainer scripts reload udev and trigger only this keyboard's hidraw nodes, and
#     a removal leaves only the autostart entry (a conffile), a purge nothing;
#   - desktop-file-validate and appstreamcli validate pass on the installed entries;
#   - the icons, the autostart entry and the bash completion are what they claim to be;
#   - unpacked into a temporary root (dpkg -x, nothing installed on the system), its
#     radeructl reads the virtual keyboard and its Raderu starts and ends through "/kill",
#     both from there and without writing into the unpacked tree.
# Usage: scripts/package-check.sh [BUILD_DIR]   (default build/dev; the package goes to
# BUILD_DIR/deb)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
wait_seconds=30

fail() {
  echo "package check: $*" >&2
  exit 1
}
step() { echo "== $*"; }

# Waits until the command succeeds; false after wait_seconds.
wait_for() {
  local deadline=$((SECONDS + wait_seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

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
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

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

step "desktop entries and AppStream metainfo"
desktop-file-validate "$menu_entry" "$autostart_entry"
grep -qx 'Exec=raderu' "$menu_entry" || fail "menu entry does not start raderu"
grep -qx 'Exec=raderu /Start' "$autostart_entry" || fail "autostart entry does not pass /Start"
[ -x "$root/usr/bin/raderu" ] || fail "the entries' command raderu is not in /usr/bin"
grep -qx '/etc/xdg/autostart/'"$app_id"'.desktop' <(dpkg-deb -I "$deb" conffiles) ||
  fail "the autostart entry is not a conffile"
appstreamcli validate --no-net "$metainfo"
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
# A home of its own, so that nothing of the user running the check is read or changed.
home=$work/home
mkdir -p "$home/run" "$home/config" "$home/data"
chmod 700 "$home/run"
export HOME=$home XDG_RUNTIME_DIR=$home/run XDG_CONFIG_HOME=$home/config
export XDG_DATA_HOME=$home/data ZURAZID_VIRTUAL=$home/keyboard.img
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="raderu.start.debug=true"
before=$(cd "$root" && find . -printf '%p %s %T@ %m\n' | sort)

[ "$("$root/usr/bin/radeructl" --version)" = "radeructl $version" ] || fail "radeructl --version"
[ "$(env -u QT_QPA_PLATFORM "$root/usr/bin/raderu" --version)" = "Raderu $version" ] ||
  fail "Raderu --version"
"$root/usr/bin/radeructl" --virtual "$home/keyboard.img" status >"$work/status.txt" ||
  fail "radeructl status ended with $?: $(cat "$work/status.txt")"
grep -qx 'keyboard: present' "$work/status.txt" || fail "radeructl status: $(cat "$work/status.txt")"
grep -q '^effects: 1 ' "$work/status.txt" || fail "radeructl took no effect names from its folder"

# The instance search goes by executable name: another Raderu of this user would take the
# messages meant for the one started here.
for process in /proc/[0-9]*; do
  executable=$(readlink "$process/exe" 2>/dev/null || true)
  if [ "$(basename "${executable,,}")" = raderu ] && [ -O "$process" ]; then
    fail "another Raderu of this user is running (process ${process#/proc/}); end it and check again"
  fi
done

# Starts the unpacked program with the given arguments in the background; its diagnostics go
# to $work/<name>.log.
start_program() {
  local name=$1
  shift
  "$root/usr/bin/raderu" "$@" 2>"$work/$name.log" &
  pids+=($!)
  started=$!
}
log_holds() { grep -qF "$2" "$work/$1.log"; }
process_ended() { ! kill -0 "$1" 2>/dev/null; }

start_program first
first=$started
# "INIT handled" comes only after the skin was read from the program's own folder.
wait_for log_holds first "INIT handled" || fail "Raderu did not start: $(cat "$work/first.log")"
"$root/usr/bin/raderu" /kill 2>"$work/kill.log" || fail "Raderu /kill ended with $?"
log_holds kill "KILL to process $first handled" || fail "/kill: $(cat "$work/kill.log")"
wait_for process_ended "$first" || fail "Raderu did not end after /kill"
wait "$first" || fail "Raderu ended with $?"
log_holds first "shutdown done" || fail "Raderu ended without its shutdown"

# A start from the menu while a "/Start" start runs opens the running instance's window.
# Without a notification area the "/Start" start itself must stay hidden (no window before
# the menu start): RADERU_CHECK_HIDDEN_START=1 checks that too.
start_program autostart /Start
autostart=$started
wait_for log_holds autostart "INIT handled" || fail "Raderu /Start did not start"
if [ "${RADERU_CHECK_HIDDEN_START:-0}" = 1 ] && log_holds autostart "OPEN handled"; then
  fail "a /Start start opened its window"
fi
opened_before=$(grep -c "OPEN handled; visible: true" "$work/autostart.log" || true)
"$root/usr/bin/raderu" 2>"$work/menu.log" || fail "the menu start ended with $?"
log_holds menu "OPEN to process $autostart handled" || fail "menu start: $(cat "$work/menu.log")"
opened_after=$(grep -c "OPEN handled; visible: true" "$work/autostart.log" || true)
[ "$opened_after" -eq $((opened_before + 1)) ] || fail "the running instance did not open"
"$root/usr/bin/raderu" /KILL 2>/dev/null || fail "Raderu /KILL ended with $?"
wait_for process_ended "$autostart" || fail "Raderu /Start did not end after /KILL"

after=$(cd "$root" && find . -printf '%p %s %T@ %m\n' | sort)
[ "$before" = "$after" ] || fail "running the programs changed the unpacked tree:
$(diff <(echo "$before") <(echo "$after") || true)"

step "contents"
dpkg -c "$deb" | grep -v -e '^d' -e '/Skins/.' | awk '{print $1, $3, $6, $7, $8}'
echo "(Skins/: $(dpkg -c "$deb" | grep -c '/Skins/.') files)"
echo "Package check passed: $deb"
