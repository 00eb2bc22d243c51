#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, listed in tools/packages/*.txt
# (one file per stage). Usage: tools/setup-debian.sh [LIST...]   e.g. "base" for the build alone;
# without arguments every list. Installing needs root: as another user it uses sudo, or su when
# sudo is missing. Nothing is done when everything is installed already.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

lists=()
if [ $# -eq 0 ]; then
    lists=("$here"/packages/*.txt)
else
    for name in "$@"; do
        if [ ! -f "$here/packages/$name.txt" ]; then
            echo "No package list tools/packages/$name.txt" >&2
            exit 2
        fi
        lists+=("$here/packages/$name.txt")
    done
fi

mapfile -t packages < <(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \t\n' '\n' | grep -v '^$' | sort -u)

missing=()
for package in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)" != installed ]; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "All ${#packages[@]} needed Debian packages are installed."
    exit 0
fi

echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
install=(env DEBIAN_FRONTEND=noninteractive sh -c 'apt-get update && apt-get install -y --no-install-recommends "$@"' apt-install "${missing[@]}")

if [ "$(id -u)" -eq 0 ]; then
    "${install[@]}"
elif command -v sudo >/dev/null; then
    sudo "${install[@]}"
else
    echo "Root's password, to install the packages:"
    su root -c "$(printf '%q ' "${install[@]}")"
fi
