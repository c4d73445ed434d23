#!/bin/sh
# Runs a test inside a private D-Bus session with a freshly unlocked gnome-keyring, in a throw-away home, so the
# user's own keyring is never touched. With --no-login-keyring the daemon runs without any keyring, so storing a key
# asks to create one. Without the tools the test runs with no bus at all and skips.
set -u
unlock="--unlock"
if [ "${1:-}" = "--no-login-keyring" ]; then
    unlock="--start"
    shift
fi
T=$(mktemp -d)
mkdir -p "$T/home/.local/share" "$T/run"
chmod 700 "$T/run"
export HOME="$T/home" XDG_RUNTIME_DIR="$T/run" XDG_DATA_HOME="$T/home/.local/share"
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-dbus.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# No prompt ever reaches a real display.
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
if command -v dbus-run-session >/dev/null 2>&1 && command -v gnome-keyring-daemon >/dev/null 2>&1; then
    dbus-run-session -- sh -c 'printf orvane | gnome-keyring-daemon "$0" --components=secrets >/dev/null 2>&1
                               exec "$@"' "$unlock" "$@"
else
    "$@"
fi
rc=$?
rm -rf "$T"
exit $rc
