#!/usr/bin/env bash
# `cmake --install` puts the program beside its data folder, with a launcher link, a desktop entry
# and icons, and the installed program finds its pictures.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
program=$(find "$prefix" -path '*/folvane/folvane' -type f -print -quit)
[ -n "$program" ] || { echo "FAIL: no installed program"; exit 1; }
for name in appimage.ico add-files.png remove-files.png clear-all.png select-all.png go-to-file.png \
            open-pdf.png export.png about.png {16x16,32x32}/{add-files,remove-files,clear-all,select-all}.png \
            {16x16,32x32}/{go-to-file,open-pdf,export}.png; do
  [ -f "$(dirname "$program")/data/$name" ] || { echo "FAIL: data/$name is not beside the program"; exit 1; }
done
[ -L "$prefix/bin/folvane" ] && [ "$(readlink -f "$prefix/bin/folvane")" = "$(readlink -f "$program")" ] \
  || { echo "FAIL: bin/folvane does not lead to the program"; exit 1; }
[ -f "$prefix/share/applications/folvane.desktop" ] || { echo "FAIL: no desktop entry"; exit 1; }
ls "$prefix"/share/icons/hicolor/*/apps/folvane.png >/dev/null || { echo "FAIL: no icons"; exit 1; }
echo "install layout: passed"
