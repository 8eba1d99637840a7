#!/bin/sh
# Builds the Debian package from the build folder into a temporary folder, checks that it
# depends on SDL2's library and holds the launcher where Debian keeps games, and runs lintian,
# which must find no error.
# Usage: check_package.sh CPACK BUILD_DIR
set -eu
cpack=$1
build=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    exit 1
fi
for deb in "$out"/*.deb; do
    [ -f "$deb" ] || { echo "cpack made no package"; exit 1; }
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "$(basename "$deb"): Depends: $depends"
    case $depends in
    *libsdl2-2.0-0*) ;;
    *) echo "no dependency on SDL2's library"; exit 1 ;;
    esac
    dpkg-deb -c "$deb" | grep ' \./usr/games/glyphcave$' >/dev/null ||
        { echo "no launcher in /usr/games"; exit 1; }
    status=0
    report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
    printf '%s\n' "$report" | grep -v 'running with root privileges' || true
    [ "$status" -eq 0 ] || { echo "lintian found errors"; exit 1; }
done
