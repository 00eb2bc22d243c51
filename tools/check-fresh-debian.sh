#!/usr/bin/env bash
# Proves that the README's commands work on a machine where nothing was installed by hand: makes
# a fresh Debian 12 system with debootstrap, puts a clean clone of this repository's HEAD into it
# and runs one of the commands there as root.
# Usage (as root, needs debootstrap): tools/check-fresh-debian.sh WORK_FOLDER demo|tests
#   demo  runs tools/install-and-demo.sh, tests runs tools/run-tests.sh.
# The Debian mirror is the one this machine's apt sources use. WORK_FOLDER/pristine keeps the
# freshly bootstrapped system for later runs; each run works on its own copy of it.
# Environment: VURE_JOBS is passed on (parallel build jobs inside).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"

if [ $# -ne 2 ] || { [ "$2" != demo ] && [ "$2" != tests ]; }; then
    sed -n '2,10p' "$0" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ] || ! command -v debootstrap >/dev/null; then
    echo "Run as root with debootstrap installed." >&2
    exit 2
fi

work="$(mkdir -p "$1" && cd "$1" && pwd)"
what="$2"

mirror() {   # the first Debian archive among this machine's apt sources
    local files=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
    cat "${files[@]}" 2>/dev/null \
        | sed -n -e 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) .*/\2/p' -e 's/^URIs: *\([^ ]*\).*/\1/p' \
        | grep -v -e security -e '^cdrom:' | grep '/debian/\{0,1\}$' | head -n 1
}

if [ ! -f "$work/pristine/etc/debian_version" ]; then
    archive="$(mirror)"
    [ -n "$archive" ] || { echo "No Debian archive in this machine's apt sources." >&2; exit 1; }
    echo "Bootstrapping Debian 12 from $archive"
    rm -rf "$work/pristine"
    debootstrap bookworm "$work/pristine" "$archive"
fi

system="$work/$what"
rm -rf "$system"
cp -a "$work/pristine" "$system"
cp /etc/resolv.conf "$system/etc/resolv.conf"

mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
}
trap cleanup EXIT
for point in proc sys dev dev/pts; do
    mount --bind "/$point" "$system/$point"
    mounted+=("$system/$point")
done

git clone --quiet "$root" "$system/srv/varnex-vure"
git -C "$system/srv/varnex-vure" checkout --quiet "$(git -C "$root" rev-parse HEAD)"

case "$what" in
    demo)  command=tools/install-and-demo.sh ;;
    tests) command=tools/run-tests.sh ;;
esac

echo "Running $command in a fresh Debian 12 ($system)"
start=$(date +%s)
status=0
chroot "$system" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    TERM="${TERM:-dumb}" ${VURE_JOBS:+VURE_JOBS="$VURE_JOBS"} \
    /bin/bash -c "cd /srv/varnex-vure && $command" || status=$?
echo "$command ended with status $status after $(( $(date +%s) - start )) s"
exit "$status"
