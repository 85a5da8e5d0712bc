#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed tree: the executable, the menu entry, the icons, the metainfo and the credits,
# with the desktop's own validators run on them.
#   check_install.sh <build folder>
set -euo pipefail
build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
for file in bin/nimbrel share/applications/org.nimbrel.Nimbrel.desktop \
            share/metainfo/org.nimbrel.Nimbrel.metainfo.xml \
            share/icons/hicolor/scalable/apps/org.nimbrel.Nimbrel.svg \
            share/icons/hicolor/48x48/apps/org.nimbrel.Nimbrel.png \
            share/doc/nimbrel/copyright; do
    [ -s "$stage/usr/$file" ] || { echo "missing: $file"; exit 1; }
done
grep -q "CC BY 4.0" "$stage/usr/share/doc/nimbrel/copyright"
desktop-file-validate "$stage/usr/share/applications/org.nimbrel.Nimbrel.desktop"
appstreamcli validate --no-net "$stage/usr/share/metainfo/org.nimbrel.Nimbrel.metainfo.xml"
echo "installed tree: complete and valid"
