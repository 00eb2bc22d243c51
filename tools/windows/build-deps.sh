#!/usr/bin/env bash
# Cross-builds, for 64-bit Windows, the libraries that Debian's JUCE uses but does not bundle:
# libpng and libjpeg-turbo from Debian's own source packages (zlib comes from libz-mingw-w64-dev),
# and copies the VST2 interface headers beside them, since mingw does not search /usr/include.
#
# Usage: tools/windows/build-deps.sh PREFIX [JOBS]
#
# PREFIX ends up with include/ and lib/ for the cross build (-DVURE_WINDOWS_DEPS=PREFIX). A finished
# prefix is kept and reused as long as this script and the toolchain file are unchanged, so later
# builds need no network.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

prefix="${1:?usage: build-deps.sh PREFIX [JOBS]}"
jobs="${2:-$(nproc)}"
mkdir -p "$prefix"
prefix="$(cd "$prefix" && pwd)"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

recipe="$(cat "$0" "$toolchain" | sha256sum | cut -d' ' -f1)"
stamp="$prefix/.vure-deps"
if [ -f "$stamp" ] && [ "$(head -n1 "$stamp")" = "$recipe" ]; then
    echo "Windows target libraries are up to date in $prefix"
    exit 0
fi

# The prefix is emptied for the new build: only one this script made, or an empty folder.
if [ -n "$(ls -A "$prefix")" ] && [ ! -f "$stamp" ] && [ ! -f "$prefix/.vure-deps-partial" ]; then
    echo "$prefix is not empty and was not made by this script; not touching it." >&2
    exit 1
fi
work="$prefix.work"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
touch "$prefix/.vure-deps-partial"

# --- Debian source packages, fetched with a private apt state -------------------------------------
# The deb-src lines point at the same Debian archive the system's own apt uses, found at run time;
# the system's apt configuration and lists are left untouched.
apt_state="$work/apt"
mkdir -p "$apt_state/lists/partial" "$apt_state/cache/archives/partial" "$apt_state/sources.list.d"
apt-cache policy | awk '
    /^ *[0-9]+ [^ ]+ [^ ]+\/[^ ]+ [^ ]+ Packages$/ { uri = $2; split($3, sc, "/"); suite = sc[1]; comp = sc[2]; next }
    /^ *release / {
        if (uri != "" && comp == "main" && $0 ~ /[ ,]o=Debian(,|$)/) print "deb-src " uri " " suite " main"
        uri = ""
    }' | sort -u > "$apt_state/sources.list"
if [ ! -s "$apt_state/sources.list" ]; then
    echo "No Debian archive found in the system's apt sources (run apt-get update first)." >&2
    exit 1
fi
echo "Debian sources:"; sed 's/^/  /' "$apt_state/sources.list"

apt_private=(
    -o "Dir::Etc::SourceList=$apt_state/sources.list"
    -o "Dir::Etc::SourceParts=$apt_state/sources.list.d"
    -o "Dir::State::Lists=$apt_state/lists"
    -o "Dir::Cache=$apt_state/cache"
    -o "Dir::State::status=/var/lib/dpkg/status"
    -o "APT::Sandbox::User=root"
    -o "Debug::NoLocking=1"
)
apt-get -q "${apt_private[@]}" update
src="$work/src"
mkdir -p "$src"
# Newest version first; a mirror that lacks one (a security upload not mirrored yet) falls back to
# the next, down to the release's own.
fetch_source() {
    local package="$1" version
    for version in $(apt-cache "${apt_private[@]}" madison "$package" | awk -F'|' '$3 ~ /Sources/ { gsub(/ /, "", $2); print $2 }' | sort -u -r -V); do
        rm -rf "${src:?}/$package"
        mkdir -p "$src/$package"
        if (cd "$src/$package" && apt-get -q "${apt_private[@]}" source --only-source "$package=$version"); then
            return 0
        fi
        echo "Source of $package $version not available, trying an older one" >&2
    done
    echo "No source of $package could be fetched" >&2
    return 1
}
fetch_source libpng1.6
fetch_source libjpeg-turbo

png_src="$(find "$src/libpng1.6" -mindepth 1 -maxdepth 1 -type d | head -n1)"
jpeg_src="$(find "$src/libjpeg-turbo" -mindepth 1 -maxdepth 1 -type d | head -n1)"
[ -d "$png_src" ] && [ -d "$jpeg_src" ] || { echo "Unpacked sources not found in $src" >&2; exit 1; }

cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
       -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON)

# --- libjpeg-turbo: static library only, portable C code (no assembler needed) --------------------
cmake -S "$jpeg_src" -B "$work/jpeg" "${cross[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JPEG8=OFF
cmake --build "$work/jpeg" -j "$jobs" --target jpeg-static
install -d "$prefix/include" "$prefix/lib"
install -m 644 "$jpeg_src/jpeglib.h" "$jpeg_src/jmorecfg.h" "$jpeg_src/jerror.h" \
    "$work/jpeg/jconfig.h" "$prefix/include/"
install -m 644 "$work/jpeg/libjpeg.a" "$prefix/lib/"
# JUCE's JPEG code defines JPEG_INTERNALS, which pulls in jpegint.h (an upstream install leaves it
# out; Debian's -dev package ships it).
install -m 644 "$jpeg_src/jpegint.h" "$prefix/include/"
# JUCE includes jpeglib.h inside a namespace of its own and uses `boolean` from there. The Windows
# jconfig.h skips its typedef once windows.h (rpcndr.h) has declared a global one, which that
# namespace does not see; so the installed jconfig.h declares it always, as the same unsigned char.
if ! grep -q 'typedef unsigned char boolean;' "$prefix/include/jconfig.h"; then
    echo "jconfig.h of this libjpeg-turbo lacks the expected boolean declaration" >&2
    exit 1
fi
awk '/^#ifndef __RPCNDR_H__/ && !done { skipping = 1; next }
     skipping && /^#endif/ { skipping = 0; done = 1; next }
     { print }' "$prefix/include/jconfig.h" > "$work/jconfig.h"
if grep -q '__RPCNDR_H__' "$work/jconfig.h"; then
    echo "jconfig.h still guards its boolean declaration" >&2
    exit 1
fi
install -m 644 "$work/jconfig.h" "$prefix/include/jconfig.h"

# --- libpng: static library against mingw's zlib --------------------------------------------------
cmake -S "$png_src" -B "$work/png" "${cross[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF \
    -DZLIB_INCLUDE_DIR="/usr/x86_64-w64-mingw32/include" \
    -DZLIB_LIBRARY="/usr/x86_64-w64-mingw32/lib/libz.a" \
    -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON
cmake --build "$work/png" -j "$jobs" --target png_static
install -m 644 "$png_src/png.h" "$png_src/pngconf.h" "$work/png/pnglibconf.h" "$prefix/include/"
install -m 644 "$(find "$work/png" -maxdepth 1 -name 'libpng*.a' | head -n1)" "$prefix/lib/libpng.a"

# --- The VST2 interface headers (Debian's fst-dev) ------------------------------------------------
install -d "$prefix/include/pluginterfaces/fst"
install -m 644 /usr/include/pluginterfaces/fst/*.h "$prefix/include/pluginterfaces/fst/"

{
    echo "$recipe"
    basename "$png_src"
    basename "$jpeg_src"
} > "$stamp"
rm -f "$prefix/.vure-deps-partial"
rm -rf "$work"
echo "Windows target libraries ready in $prefix ($(basename "$png_src"), $(basename "$jpeg_src"))"
