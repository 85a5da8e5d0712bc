#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built in a temporary folder: its contents and its computed dependencies.
#   check_package.sh <build folder>
set -euo pipefail
build="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
package="$(ls "$out"/nimbrel_*.deb)"
contents="$(dpkg-deb -c "$package" | awk '{print $6}')"
for file in ./usr/bin/nimbrel ./usr/share/applications/org.nimbrel.Nimbrel.desktop \
            ./usr/share/icons/hicolor/scalable/apps/org.nimbrel.Nimbrel.svg \
            ./usr/share/metainfo/org.nimbrel.Nimbrel.metainfo.xml \
            ./usr/share/doc/nimbrel/copyright; do
    grep -qx -- "$file" <<<"$contents" || { echo "not in the package: $file"; exit 1; }
done
depends="$(dpkg-deb -f "$package" Depends)"
for library in libqt6widgets6 libqt6dbus6 libqt6network6 libcurl4 libzstd1; do
    grep -q "$library" <<<"$depends" || { echo "no dependency on $library: $depends"; exit 1; }
done
echo "package: $(basename "$package"), depends on $depends"
