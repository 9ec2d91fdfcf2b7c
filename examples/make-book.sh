#!/bin/sh
# Builds the example cookbook: copies the example recipes into a fresh
# folder (never the source tree) and runs trevano there.
# Usage: make-book.sh TREVANO_BINARY OUTPUT_FOLDER
set -eu
trevano=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"
cp "$here"/*.REC "$out"/
cd "$out"
printf 'Trevano Kitchen Favourites\n' | "$trevano" KITCHEN
echo
echo "The book files: $out/KITCHEN.DAT and $out/KITCHEN.DEF"
viewer=$(dirname "$trevano")/trevano-view
if [ -x "$viewer" ]; then
  echo
  "$viewer" KITCHEN
fi
