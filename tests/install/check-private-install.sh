#!/bin/sh
# Installs the build tree given as $1 under a private prefix (`cmake --install BUILD --prefix DIR`, as a user without
# root does it) and checks that every file it writes lies under that prefix, both programs included.
#
# CI runs as root, where a file meant for /etc would be written without complaint. So the install runs in a DESTDIR
# of its own: whatever lands outside the prefix shows up there instead of in the system, and the manifest names it.
set -eu
build=$1
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
prefix="$T/prefix"
root="$T/root"
if ! DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$T/install.log" 2>&1; then
    cat "$T/install.log"
    echo "the install failed"
    exit 1
fi
status=0
# The manifest lists what was installed, without the DESTDIR.
while IFS= read -r file; do
    case "$file" in
    "$prefix"/*) ;;
    *) echo "installed outside the prefix: $file"; status=1 ;;
    esac
done <"$build/install_manifest.txt"
find "$root" ! -type d | while IFS= read -r file; do
    case "$file" in
    "$root$prefix"/*) ;;
    *) echo "written outside the prefix: ${file#"$root"}"; exit 1 ;;
    esac
done || status=1
for program in orvane orvane-launcher; do
    [ -x "$root$prefix/bin/$program" ] || { echo "not installed: $prefix/bin/$program"; status=1; }
done
[ $status -eq 0 ] || { cat "$T/install.log"; exit 1; }
echo "installed under the prefix only: $(wc -l <"$build/install_manifest.txt") files, both programs"
