#!/usr/bin/env bash
# Checks radeructl's bash completion against radeructl's own help texts: the commands, each
# command's options, the values of the lighting options and number arguments, and the files
# offered for file arguments. Needs the bash-completion package.
# Usage: scripts/check-completion.sh COMPLETION_FILE RADERUCTL
set -euo pipefail
completion=${1:?completion file}
radeructl=${2:?radeructl executable}
failures=0

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
source "$completion"

# The sorted words the completion offers for a command line whose last word is being typed.
offered() {
  COMP_WORDS=(radeructl "$@")
  COMP_CWORD=$#
  COMP_LINE="radeructl $*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _radeructl radeructl "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort -u | tr '\n' ' '
}

expect() {
  local what=$1 got=$2 wanted=$3
  if [ "$got" != "$wanted" ]; then
    echo "completion of $what: offered \"$got\", radeructl names \"$wanted\"" >&2
    failures=$((failures + 1))
  fi
}

words() { tr ' ' '\n' | sed '/^$/d' | sort -u | tr '\n' ' '; }

# The words of standard input except the given ones.
without() {
  local word
  words | tr ' ' '\n' | while read -r word; do
    [[ " $* " == *" $word "* ]] || printf '%s ' "$word"
  done
}

# "0-3" as "0 1 2 3".
range() { seq "${1%-*}" "${1#*-}" | tr '\n' ' '; }

general=$("$radeructl" --help)
commands=$(sed -n '/^Commands:/,/^$/p' <<<"$general" | sed -n 's/^  \([a-z][a-z-]*\).*/\1/p' | words)
expect "the command" "$(offered '')" "$commands"
expect "an option before the command" "$(offered --)" "$(echo --json --virtual --help --version | words)"

for command in $commands; do
  help=$("$radeructl" "$command" --help)
  # The options in the usage line and in the option table ("  --name VALUE").
  options=$( (head -n 1 <<<"$help" | grep -o -- '--[a-z][a-z-]*' || true
    sed -n 's/^  \(--[a-z][a-z-]*\).*/\1/p' <<<"$help") | without --json)
  got=$(offered "$command" -- | tr ' ' '\n' | without --json --help)
  expect "$command's options" "$got" "$options"

  # Values written as a|b or N-M after an option in the option table.
  while read -r option value; do
    case $value in
      *'|'*) expect "$command $option" "$(offered "$command" "$option" '')" "$(tr '|' ' ' <<<"$value" | words)" ;;
      [0-9]-[0-9]) expect "$command $option" "$(offered "$command" "$option" '')" "$(range "$value" | words)" ;;
    esac
  done < <(sed -n 's/^  \(--[a-z]\+\) \([^ ]\+\).*/\1 \2/p' <<<"$help")
done

# The number arguments: "with N (0-2)" in the command's help.
for command in profile rate; do
  value=$("$radeructl" "$command" --help | grep -o '([0-9]-[0-9])' | head -n 1 | tr -d '()')
  expect "$command's number" "$(offered "$command" '')" "$(range "$value" | words)"
done
expect "--profile" "$(offered keymap --profile '')" "0 1 2 "
expect "auto-switch's action" "$(offered auto-switch '')" "add fallback list off on remove "
expect "auto-switch's fallback" "$(offered auto-switch fallback '')" "1 2 3 none "
expect "auto-switch add's profile" "$(offered auto-switch add kate '')" "1 2 3 "

# File arguments: profile files for reading, any name for a backup or the virtual keyboard.
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
mkdir "$files/folder"
touch "$files/saved.vkp" "$files/colours.userd" "$files/notes.txt"
cd "$files"
expect "restore's file" "$(offered restore '')" "folder saved.vkp "
expect "colours' file" "$(offered colours '')" "colours.userd folder "
expect "backup's file" "$(offered backup '')" "colours.userd folder notes.txt saved.vkp "
expect "--virtual's file" "$(offered --virtual '')" "colours.userd folder notes.txt saved.vkp "

if [ $failures -ne 0 ]; then
  echo "bash completion: $failures mismatches" >&2
  exit 1
fi
echo "bash completion matches radeructl's help"
