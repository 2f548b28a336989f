#!/usr/bin/env bash
# Keeps the README a front page and the guides complete: the README stays within
# a page with no line of prose too long to read, and every script and every
# setting a person can give (environment variables the code or scripts read,
# the build's options) is named in the README or a guide under docs/.
# Exits non-zero when it finds any gap. Reads only the sources.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

readonly max_readme_lines=120
readonly max_prose_chars=300
# Names a test hands to the child processes it starts itself: not settings.
readonly handshakes="KORLAN_TWO_MACHINES_HOST KORLAN_TWO_MACHINES_GUEST KORLAN_TEST_INSIDE_NET_NAMESPACE
KORLAN_NETWORK_RACE_HOST KORLAN_NETWORK_RACE_GUEST KORLAN_NETWORK_RACE_REPORT"

status=0
docs=(README.md docs/*.md)

lines=$(wc -l < README.md)
if [ "$lines" -gt "$max_readme_lines" ]; then
  echo "README.md: $lines lines, more than $max_readme_lines" >&2
  status=1
fi
# Prose: outside code blocks, and not a table's row.
long=$(awk -v max="$max_prose_chars" '
  /^```/ { code = !code; next }
  !code && !/^\|/ && length($0) > max { print FILENAME ":" FNR ": " length($0) " characters" }' README.md)
if [ -n "$long" ]; then
  echo "$long" >&2
  status=1
fi

named() { grep -qF -- "$1" "${docs[@]}"; }

for script in scripts/*.sh; do
  if ! named "$script"; then
    echo "$script is named in neither README.md nor docs/" >&2
    status=1
  fi
done

settings=$( {
  grep -rhoE --include='*.cpp' --include='*.h' '"KORLAN_[A-Z0-9_]+"' . --exclude-dir='build*' | tr -d '"'
  grep -hoE '\$\{?KORLAN_[A-Z0-9_]+' scripts/*.sh | tr -d '${'
  grep -hoE 'option\(KORLAN_[A-Z0-9_]+|set\(KORLAN_[A-Z0-9_]+ [^)]*CACHE (STRING|BOOL|PATH)' CMakeLists.txt cmake/*.cmake |
    grep -oE 'KORLAN_[A-Z0-9_]+'
} | sort -u)
for setting in $settings; do
  if grep -qw -- "$setting" <<< "$handshakes"; then continue; fi
  if ! grep -qE -- "(^|[^A-Z0-9_]|-D)${setting}([^A-Z0-9_]|\$)" "${docs[@]}"; then
    echo "$setting is read by the build or the game but named in neither README.md nor docs/" >&2
    status=1
  fi
done

# The architecture guide lists the libraries in CMakeLists.txt's order.
built=$(tr '\n' ' ' < CMakeLists.txt | grep -oE 'korlan_library\([^ )]+' | sed 's/korlan_library(//' | paste -sd ' ')
guide=$(grep -oE '^\| \[`[^`]+/`\]' docs/architecture.md | sed -E 's/^\| \[`(.*)\/`\]/\1/' | paste -sd ' ')
if [ "$built" != "$guide" ]; then
  echo "docs/architecture.md lists the libraries as: $guide" >&2
  echo "CMakeLists.txt builds them as:            $built" >&2
  status=1
fi
exit "$status"
