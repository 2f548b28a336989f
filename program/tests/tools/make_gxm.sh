#!/bin/sh
# Writes a ".gxm" source model of one triangle: a model record (kind 2,
# version 7, one child) with one triangle over three positions, named after
# the file, and one mesh record "box" holding that triangle. Integers are
# little-endian, floats IEEE singles; absent attributes are -1.
# Usage: make_gxm.sh <file>
set -eu

file=$1

# Little-endian values as octal escapes.
le8() {
    printf '\\%03o' $(($1 & 255))
}
le16() {
    printf '%s%s' "$(le8 "$1")" "$(le8 $(($1 >> 8)))"
}
le32() {
    v=$(($1 & 0xFFFFFFFF))
    printf '%s%s%s%s' "$(le8 "$v")" "$(le8 $((v >> 8)))" "$(le8 $((v >> 16)))" "$(le8 $((v >> 24)))"
}
text() {
    printf '%s%s' "$(le16 ${#1})" "$1"
}
# The floats used here: 0 and 1.
zero=$(le32 0)
one=$(le32 0x3F800000)

{
    printf "$(le8 2)$(le8 7)$(le16 1)"
    # Counts: frames, colours, materials, normals, texture coordinates, triangles, positions.
    printf "$(le32 0)$(le32 0)$(le32 0)$(le32 0)$(le32 0)$(le32 1)$(le32 3)"
    # The triangle: colours, material, texture coordinates, positions, normals.
    printf "$(le32 -1)$(le32 -1)$(le32 -1)$(le32 -1)$(le32 -1)$(le32 -1)$(le32 -1)"
    printf "$(le32 0)$(le32 1)$(le32 2)$(le32 -1)$(le32 -1)$(le32 -1)"
    printf "$zero$zero$zero$one$zero$zero$zero$zero$one"
    printf "$(text box)"
    printf "$(le8 1)$(le8 1)$(le16 0)$(le32 0)$(le32 1)$(text box)"
} > "$file"
