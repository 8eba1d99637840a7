#!/usr/bin/env bash
# The play command installs what building and running the game needs and no test tool; the test
# command installs all of that too.
set -euo pipefail
install_deps="$1/scripts/install-deps"
play=$("$install_deps" --list play)
test=$("$install_deps" --list test)
status=0

test_tools=$(grep -E 'gtest|gmock|googletest|benchmark|clang|fuzz|xvfb|xdotool|^x11-|xauth|lintian|appstream|desktop-file' <<<"$play" || true)
if [ -n "$test_tools" ]; then
    echo "the play list holds test packages: $test_tools"
    status=1
fi
for needed in g++ make cmake pkg-config libsdl2-dev; do
    if ! grep -qx -- "$needed" <<<"$play"; then
        echo "the play list lacks $needed"
        status=1
    fi
done
missing_from_test=$(comm -23 <(sort <<<"$play") <(sort <<<"$test"))
if [ -n "$missing_from_test" ]; then
    echo "the test list lacks play packages: $missing_from_test"
    status=1
fi
exit $status
