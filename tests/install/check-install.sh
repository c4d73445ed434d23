#!/bin/sh
# Installs the build tree given as $1 into a throw-away DESTDIR, as packagers and `cmake --install` users do, and
# checks that both programs land on the PATH folder and run, with the desktop entry, the icon and the PAM service.
set -eu
build=$1
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
DESTDIR="$T/root" cmake --install "$build" --prefix /usr/local >"$T/install.log"
root="$T/root"
status=0
for file in usr/local/bin/orvane usr/local/bin/orvane-launcher; do
    [ -x "$root/$file" ] || { echo "not installed: /$file"; status=1; }
done
for file in usr/local/share/applications/orvane.desktop usr/local/share/icons/hicolor/scalable/apps/orvane.svg; do
    [ -f "$root/$file" ] || { echo "not installed: /$file"; status=1; }
done
# /etc/pam.d for a system prefix, else under the prefix.
[ -f "$root/etc/pam.d/orvane" ] || [ -f "$root/usr/local/etc/pam.d/orvane" ] ||
    { echo "not installed: the PAM service"; status=1; }
[ $status -eq 0 ] || { cat "$T/install.log"; exit 1; }
# Both run from where they were installed: the program answers without a display, the launcher refuses nonsense.
env -u DISPLAY -u QT_QPA_PLATFORM "$root/usr/local/bin/orvane" --version | grep -q '^Orvane ' ||
    { echo "the installed orvane does not run"; exit 1; }
rc=0
"$root/usr/local/bin/orvane-launcher" --no-such-option 2>/dev/null || rc=$?
[ $rc -eq 2 ] || { echo "the installed orvane-launcher does not run (status $rc)"; exit 1; }
echo "installed and runnable: /usr/local/bin/orvane, /usr/local/bin/orvane-launcher"
