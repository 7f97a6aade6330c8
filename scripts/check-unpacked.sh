#!/usr/bin/env bash
# Runs the programs of a package unpacked into ROOT (dpkg -x) from there, with a home of
# their own: both print VERSION; radeructl reads the virtual keyboard with the language files
# and device library of its folder; Raderu starts with its skin, ends through "/kill", and a
# second start opens the running "/Start" instance's window; nothing is written into ROOT.
# Usage: scripts/check-unpacked.sh ROOT VERSION
set -euo pipefail
root=$(realpath "${1:?unpacked package}")
version=${2:?version}
wait_seconds=30

fail() {
  echo "unpacked package: $*" >&2
  exit 1
}

# Waits until the command succeeds; false after wait_seconds.
wait_for() {
  local deadline=$((SECONDS + wait_seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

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
log_holds() { grep -sqF "$2" "$work/$1.log"; }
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
# Without a notification area the "/Start" start itself stays hidden (no window before the
# menu start).
start_program autostart /Start
autostart=$started
wait_for log_holds autostart "INIT handled" || fail "Raderu /Start did not start"
if log_holds autostart "OPEN handled"; then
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

echo "radeructl and Raderu $version ran from $root"
