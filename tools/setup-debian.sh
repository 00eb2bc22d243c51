#!/usr/bin/env bash
# Installs, as root, every Debian package that the build and the tests need.
# Each stage lists its packages in tools/packages/*.txt.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

packages=$(cat "$here"/packages/*.txt | sed 's/#.*//' | tr -s ' \n' '\n' | grep -v '^$' | sort -u)

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
# shellcheck disable=SC2086
"${as_root[@]}" apt-get install -y --no-install-recommends $packages
