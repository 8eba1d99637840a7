#!/usr/bin/env bash
# install-deps waits while another install holds the package manager's lock: with apt-get,
# dpkg-query and sleep replaced, the lock is held for the first two tries of each apt-get call.
set -euo pipefail
install_deps="$1/scripts/install-deps"
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT

cat >"$fake/dpkg-query" <<'STUB'
#!/bin/sh
[ "$3" != xdotool ] || exit 1   # one package missing
printf 'install ok installed'
STUB
cat >"$fake/apt-get" <<'STUB'
#!/bin/sh
tries=$FAKE/tries-$(echo "$*" | tr -c 'a-z' _)
echo x >>"$tries"
if [ "$(wc -l <"$tries")" -le 2 ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    exit 100
fi
echo "$*" >>"$FAKE/done"
STUB
printf '#!/bin/sh\n' >"$fake/sleep"
printf '#!/bin/sh\nexec "$@"\n' >"$fake/sudo"
chmod +x "$fake"/*

status=0
output=$(FAKE=$fake PATH="$fake:$PATH" "$install_deps" test 2>&1) || status=$?
if [ "$status" -ne 0 ]; then
    echo "install-deps failed ($status) while the lock was held:"
    echo "$output"
    exit 1
fi
if ! grep -q '^-o DPkg::Lock::Timeout=[0-9]* update' "$fake/done" ||
    ! grep -q '^-o DPkg::Lock::Timeout=[0-9]* install .*xdotool' "$fake/done"; then
    echo "install-deps did not update and install once the lock was free:"
    cat "$fake/done"
    exit 1
fi
# Any other failure of apt-get still fails at once.
rm -f "$fake"/tries-* "$fake/done"
printf '#!/bin/sh\necho "E: Unable to locate package xdotool" >&2\nexit 100\n' >"$fake/apt-get"
if FAKE=$fake PATH="$fake:$PATH" "$install_deps" test >/dev/null 2>&1; then
    echo "install-deps hid a failure of apt-get"
    exit 1
fi
