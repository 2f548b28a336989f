#!/bin/sh
# Writes a ".gxi" picture (also the ".gxp" and ".gxb" image-bank sources) of
# one colour: magic 12345, version 1, 16-bit width and height, then width x
# height pixels of red, green, blue and alpha bytes.
# Usage: make_gxi.sh <file> <width> <height> <red> <green> <blue> <alpha>
set -eu

file=$1
width=$2
height=$3

# A 16-bit little-endian value as two octal escapes.
le16() {
    printf '\\%03o\\%03o' $(($1 % 256)) $(($1 / 256))
}

{
    printf "$(le16 12345)$(le16 1)$(le16 "$width")$(le16 "$height")"
    pixel=$(printf '\\%03o\\%03o\\%03o\\%03o' "$4" "$5" "$6" "$7")
    count=$((width * height))
    while [ "$count" -gt 0 ]; do
        printf "$pixel"
        count=$((count - 1))
    done
} > "$file"
