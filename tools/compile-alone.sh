#!/usr/bin/env bash
# The compiler launcher of the build in which each of the project's files (source files and
# headers) is compiled on its own (tools/ci.d/12-each-file-alone.sh): clang checks the file, syntax
# only, and the object file is left empty, for the build tool's record. What is not one of the
# project's files (the compiler checks CMake makes, the framework's own sources) is compiled as
# asked.
#
# Most of a file's compile is reading the framework's headers. Each file starts from a precompiled
# header of exactly the framework modules (and the test framework) it includes itself, directly or
# through our headers, made once for all files that include the same ones with the same options.
# So a file that uses a module it does not include fails, as it would alone. What such a header
# can hide is the order only: one of our headers that uses the framework or the standard library
# before the file includes them, without including them itself.
#
# It runs once for every file, so it starts as few programs as it can: the compiler twice (once to
# find what the file includes), cksum once, more only for what a first file makes for the others.
#
# Usage (by CMake, CMAKE_CXX_COMPILER_LAUNCHER): compile-alone.sh COMPILER ARGUMENTS...
set -euo pipefail
root="$(cd "${0%/*}/.." && pwd)"

source=""
object=""
arguments=("$@")
for ((i = 1; i < ${#arguments[@]} - 1; i++)); do
    case "${arguments[i]}" in
        -c) source="${arguments[i + 1]}" ;;
        -o) object="${arguments[i + 1]}" ;;
    esac
done
# The build folder is where the build tool runs the compiler.
case "$source" in
    "$PWD"/* | "$PWD") exec "$@" ;;
    "$root"/*) ;;
    *) exec "$@" ;;
esac

compiler="$1"
shift
# A header (which CMake gives as C++ in this build) is read as a header, where "#pragma once"
# belongs, by every compiler run here.
language=()
case "$source" in *.h) language=(-x c++-header) ;; esac
# The file's own command, with its dependency file for the build tool. Position-independent code
# is asked for as for a library (-fPIC) in every file: a precompiled header serves only files
# compiled alike, and the two differ in a macro nothing here reads.
command=()
# The options alone: no source, object, dependency file or include folder. What a precompiled
# header is made with, and, with our own include folders, what finds the headers a file includes.
options=()
include_folders=()
own_include_folders=()
while [ $# -gt 0 ]; do
    argument="$1"
    [ "$argument" != -fPIE ] || argument=-fPIC
    # The language is the file's (above), not an option a precompiled header is made with: headers
    # and source files share theirs.
    if [ "$argument" = -x ]; then
        shift 2
        continue
    fi
    command+=("$argument")
    case "$argument" in
        -c | -o | -MT | -MF) command+=("$2"); shift ;;
        -MD) ;;
        -I | -isystem | -iquote)
            command+=("$2")
            include_folders+=("$argument" "$2")
            case "$2" in "$root" | "$root"/* | "$PWD" | "$PWD"/*) own_include_folders+=(-I "$2") ;; esac
            shift
            ;;
        -I*)
            include_folders+=("$argument")
            case "${argument#-I}" in "$root" | "$root"/* | "$PWD" | "$PWD"/*) own_include_folders+=("$argument") ;; esac
            ;;
        *) options+=("$argument") ;;
    esac
    shift
done

# A file that defines a macro before its first include may change what the framework's headers
# mean (the plug-in's VST2 entry does): it reads them itself.
defines_first=0
while IFS= read -r line; do
    if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include ]]; then break; fi
    if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*define ]]; then defines_first=1; break; fi
done < "$source"

# The framework's module headers and the test framework's header in a list of dependencies (as
# the preprocessor writes them: names, or paths ending in them), in this order. Sets "found" to
# their include lines, and "short" to a name of the set. (The benchmark library's header is small:
# a file that includes it reads it itself, and shares its precompiled header with the tests.)
pick_includes() {
    local -a words
    local word name i
    local -A seen=()
    while read -r -a words; do
        for word in "${words[@]}"; do
            if [[ "$word" =~ (^|/)(juce_[a-z0-9_]+)/(juce_[a-z0-9_]+)\.h$ ]] && [ "${BASH_REMATCH[2]}" = "${BASH_REMATCH[3]}" ]; then
                seen["${BASH_REMATCH[2]}/${BASH_REMATCH[2]}.h"]=1
            elif [[ "$word" =~ (^|/)gtest/gtest\.h$ ]]; then
                seen["~gtest/gtest.h"]=1
            fi
        done
    done < "$1"
    # The few names in order, without another program.
    found=()
    for name in "${!seen[@]}"; do
        i=${#found[@]}
        found+=("$name")
        while [ "$i" -gt 0 ] && [[ "${found[i - 1]}" > "$name" ]]; do
            found[i]="${found[i - 1]}"
            i=$((i - 1))
        done
        found[i]="$name"
    done
    short=""
    for i in "${!found[@]}"; do
        name="${found[i]#\~}"
        found[i]="#include <$name>"
        name="${name%%/*}"
        short+="${short:+,}${name#juce_}"
    done
}

# Makes FILE with the command that follows (which writes FILE.part), unless another file's
# launcher has made it already: one at a time, and each once.
make_once() {
    local file="$1"
    shift
    [ -f "$file" ] && return 0
    exec 9> "$file.lock"
    flock 9
    if [ ! -f "$file" ]; then
        "$@"
        mv "$file.part" "$file"
    fi
    exec 9>&-
}

# The files made for a set of headers: all the headers they include in turn, and their
# precompiled header.
list_includes() {
    "$compiler" "${include_folders[@]}" "${options[@]}" -x c++ -M -MF "$includes.part" - <<< "$wanted"
}
# The templates the headers use among themselves are instantiated once, in the precompiled header:
# otherwise every file that starts from it instantiates them again at its end, which costs most
# files more than all the rest of their check (over a second each with the framework's headers).
precompile() {
    printf '%s\n' "${found[@]}" > "$header"
    "$compiler" "${include_folders[@]}" "${options[@]}" -fpch-instantiate-templates -x c++-header "$header" \
        -o "$header.pch.part"
}

pch=()
if [ "$defines_first" = 0 ]; then
    folder="$PWD/alone-pch"
    [ -d "$folder" ] || mkdir -p "$folder"
    # Files made alike share what is made for them.
    printf -v joined '%s\n' "$compiler" "${options[@]}"
    options_key="$(cksum <<< "$joined")"
    options_key="${options_key%% *}"

    # The framework's and the test framework's headers the file names, directly or through our
    # headers: the preprocessor follows ours only (without the system's and the framework's
    # folders, -MG lists what it cannot find unread, by the name it is included by).
    # (The list goes where the object file goes, which is emptied at the end.)
    "$compiler" -nostdinc -nostdinc++ "${own_include_folders[@]}" "${options[@]}" -M -MG -MF "$object" "${language[@]}" "$source"
    pick_includes "$object"

    if [ ${#found[@]} -gt 0 ]; then
        # All that those include in turn: what the file reads of them, found once for each set.
        printf -v wanted '%s\n' "${found[@]}"
        includes="$folder/$options_key-$short.includes"
        make_once "$includes" list_includes
        pick_includes "$includes"

        header="$folder/$options_key-$short.h"
        make_once "$header.pch" precompile
        pch=(-include-pch "$header.pch")
    fi
fi

"$compiler" "${language[@]}" "${command[@]}" "${pch[@]}" -fsyntax-only
: > "$object"
