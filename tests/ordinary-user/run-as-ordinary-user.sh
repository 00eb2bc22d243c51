#!/usr/bin/env bash
# Runs a test program as an ordinary user, for what permissions decide (root reads and writes
# whatever they say). Started by an ordinary user, it runs the program as that user. Started as
# root, it runs it as the user nobody (or VURE_TEST_USER), through setpriv, from copies in a
# folder of its own under /tmp that the user can reach whatever the permissions of the build
# folder, with a temporary folder of the user's own.
# Where the user cannot be switched to, the run fails in CI (CI set) and is reported as skipped
# (exit 77) elsewhere: never as passed.
#
# Usage: run-as-ordinary-user.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
program="$1"
shift

# A program that holds no test would pass without proving anything.
holds_tests() {
    local listing
    listing="$("$@" --gtest_list_tests)" || return 1
    if ! grep -q '^  [^ ]' <<< "$listing"; then
        echo "FAILED: $(basename "$program") holds no test." >&2
        return 1
    fi
}

if [ "$(id -u)" != 0 ]; then
    holds_tests "$program" "$@"
    exec "$program" "$@"
fi

user="${VURE_TEST_USER:-nobody}"
why=""
if ! command -v setpriv > /dev/null; then
    why="setpriv is missing"
elif ! id -u "$user" > /dev/null 2>&1; then
    why="there is no user $user"
elif ! setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups true 2> /dev/null; then
    why="this runner cannot switch to user $user"
fi

if [ -n "$why" ]; then
    if [ -n "${CI:-}" ]; then
        echo "FAILED: $(basename "$program") must run as an ordinary user, and $why." >&2
        exit 1
    fi
    echo "SKIPPED, NOT RUN: $(basename "$program") needs an ordinary user, and $why."
    exit 77
fi

group="$(id -gn "$user")"
staging="$(mktemp -d /tmp/vure-as-user.XXXXXX)"
trap 'rm -rf "$staging"' EXIT
chmod 755 "$staging"
cp "$program" "$staging/"
chmod 755 "$staging/$(basename "$program")"
mkdir "$staging/tmp"
chown "$user:$group" "$staging/tmp"

echo "Running $(basename "$program") as $user."
cd "$staging/tmp"
as_user=(env HOME="$staging/tmp" TMPDIR="$staging/tmp"
    setpriv --reuid="$user" --regid="$group" --clear-groups "$staging/$(basename "$program")")
holds_tests "${as_user[@]}" "$@"
"${as_user[@]}" "$@"
