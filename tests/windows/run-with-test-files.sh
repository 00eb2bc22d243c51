#!/usr/bin/env bash
# Runs the file tests of the Windows build under wine on files made here, from the Linux side:
# wine makes no links of its own (its CreateSymbolicLinkW reports success and makes nothing), and
# what it shows of the links a user makes on a Linux machine is what there is to test. Every run
# starts from the files as made here.
#
# Usage: run-with-test-files.sh LAUNCHER PROGRAM.exe FOLDER
# LAUNCHER runs a Windows program (build/windows/wine-run); FOLDER is emptied and receives the files.
set -euo pipefail
launcher="$1"
program="$2"
work="$3"

rm -rf "$work"
mkdir -p "$work"
cd "$work"

preset() {
    mkdir -p "$(dirname "$1")"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<DAVEDADE pname="%s"/>\n' "$2" > "$1"
}

# Links of every kind, read and never written.
preset links/Shared/X.davedade X
preset links/Plain.davedade X
preset links/Real/Shared/Y.davedade Y
preset links/Real/Presets/In.davedade In
ln -s Shared/X.davedade links/Link.davedade
ln -s Link.davedade links/Chain.davedade
ln -s "$work/links/Shared/X.davedade" links/Absolute.davedade
ln links/Shared/X.davedade links/Second.davedade
ln -s Real/Presets links/Linked
ln -s ../Shared/Y.davedade links/Real/Presets/Up.davedade
ln -s Loop2 links/Loop1
ln -s Loop1 links/Loop2

# Saves through links.
preset save/Shared/X.davedade X
mkdir -p save/Presets save/Shared/Presets
ln -s ../Shared/X.davedade save/Presets/Link.davedade
ln -s Link.davedade save/Presets/Again.davedade
ln -s Shared/Presets save/Linked
ln -s ../X.davedade save/Shared/Presets/Relative.davedade

# Renames onto another name of the same file, and of links.
preset rename/link-to-a/A.davedade A
ln -s A.davedade rename/link-to-a/B.davedade
ln -s A.davedade rename/link-to-a/C.davedade
preset rename/link-from-a/B.davedade B
ln -s B.davedade rename/link-from-a/A.davedade
preset rename/second-name/A.davedade A
ln rename/second-name/A.davedade rename/second-name/B.davedade
preset rename/link-renamed/Shared/X.davedade X
ln -s Shared/X.davedade rename/link-renamed/A.davedade
ln -s Shared/X.davedade rename/link-renamed/Other.davedade
preset rename/link-respelled/Shared/X.davedade X
ln -s Shared/X.davedade rename/link-respelled/bass.davedade
ln -s Shared/X.davedade rename/link-respelled/Other.davedade

# Write protection. Denied is a file whose access list (as wine derives it from the file's mode and
# owner) grants this user no writing, while its read-only attribute stays clear: root may write a
# file of another user's all the same; an ordinary user may write a write-only file, whose list
# wine then cannot read at all.
preset protection/Plain.davedade Plain
ln -s Plain.davedade protection/Link.davedade
mkdir protection/Folder
preset protection/Denied.davedade Denied
if [ "$(id -u)" = 0 ]; then
    chown 65534 protection/Denied.davedade
    chmod 644 protection/Denied.davedade
else
    chmod 200 protection/Denied.davedade
fi

output="$(VURE_TEST_FILES="$work" "$launcher" "$program" 2>&1)" && status=0 || status=$?
printf '%s\n' "$output"

# A run that held no test would pass without proving anything.
if [ "$status" = 0 ] && ! grep -Eq '^\[  PASSED  \] [1-9][0-9]* test' <<< "$output"; then
    echo "FAILED: $(basename "$program") ran no test." >&2
    exit 1
fi
exit "$status"
