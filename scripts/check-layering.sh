#!/usr/bin/env bash
# Lists every #include that reaches up the library order: a library may include
# itself and the libraries it depends on in CMakeLists.txt (and what those depend
# on), never one above it or beside it; and the en*/ge* classes never include
# platform/ (their tests may, to set up a stand-in).
# Exits non-zero when it lists any. Reads only the sources: it needs no build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# "name dep dep ..." per korlan_library() call, the libraries of CMakeLists.txt.
libraries="$(tr '\n' ' ' < CMakeLists.txt | grep -o 'korlan_library([^)]*)' |
  sed -e 's/^korlan_library(//' -e 's/)$//' |
  awk '{ line = $1; deps = 0
         for (i = 2; i <= NF; i++) {
           if ($i ~ /^[A-Z_]+$/) deps = ($i == "DEPENDS")
           else if (deps && $i !~ /::/) line = line " " $i
         }
         print line }' | paste -sd ';')"
folders=""
for folder in $(tr ';' '\n' <<< "$libraries" | awk '{ print $1 }'); do
  if [ -d "$folder" ]; then folders="$folders $folder"; fi
done

# shellcheck disable=SC2086
grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $folders 2>/dev/null |
awk -v libraries="$libraries" '
  BEGIN {
    n = split(libraries, lines, ";")
    for (i = 1; i <= n; i++) {
      count = split(lines[i], words, " ")
      names[i] = words[1]
      for (j = 2; j <= count; j++) direct[words[1], words[j]] = 1
    }
    # What each library may reach: its dependencies, and theirs.
    for (i = 1; i <= n; i++) { allowed[names[i], names[i]] = 1 }
    for (changed = 1; changed; ) {
      changed = 0
      for (i = 1; i <= n; i++) for (j = 1; j <= n; j++) {
        if (!((names[i], names[j]) in allowed)) continue
        for (k = 1; k <= n; k++) {
          if ((names[j], names[k]) in direct && !((names[i], names[k]) in allowed)) {
            allowed[names[i], names[k]] = 1
            changed = 1
          }
        }
      }
    }
    found = 0
  }
  # The library a path lies in: the longest library folder it starts with.
  function libraryOf(path,    i, best) {
    best = ""
    for (i = 1; i <= n; i++) {
      if (index(path, names[i] "/") == 1 && length(names[i]) > length(best)) best = names[i]
    }
    return best
  }
  {
    file = $0; sub(/:.*/, "", file)
    included = $0; sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
    if (index(included, "/") == 0) next
    from = libraryOf(file)
    to = libraryOf(included)
    if (from == "" || to == "") next
    base = file; sub(/.*\//, "", base)
    if (to == "platform" || index(to, "platform/") == 1) {
      if (base ~ /^(en|ge)/ && file !~ /(^|\/)tests\//) {
        print file ": " included " (en and ge files never include platform/)"
        found = 1
        next
      }
    }
    if (!((from, to) in allowed)) {
      print file ": " included " (" from " may not include " to ")"
      found = 1
    }
  }
  END { exit found }
'
