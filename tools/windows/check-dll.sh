#!/usr/bin/env bash
# Checks the Windows plug-in DLL: a 64-bit PE whose only export is VSTPluginMain and whose imports
# are all DLLs that Windows itself provides (no mingw runtime, image or compression library to ship).
#
# Usage: tools/windows/check-dll.sh "path/to/Varnex Vure.dll"
set -euo pipefail
dll="${1:?usage: check-dll.sh DLL}"
objdump=x86_64-w64-mingw32-objdump

# DLLs every Windows installation has; a name outside this list is something the user would have
# to install beside the plug-in.
system_dlls="advapi32 bcrypt comctl32 comdlg32 crypt32 d2d1 d3d11 dwmapi dwrite dxgi gdi32 imm32
iphlpapi kernel32 msvcrt ntdll ole32 oleaut32 opengl32 rpcrt4 setupapi shcore shell32 shlwapi
user32 usp10 uxtheme version winhttp wininet winmm ws2_32 wsock32"

headers="$("$objdump" -p "$dll")"
failed=0

if ! grep -q 'file format pei-x86-64' <<<"$headers"; then
    echo "FAIL: $dll is not a 64-bit Windows PE file"
    failed=1
fi

exports="$(awk '/^\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
                table && /^[ \t]*\[/ { print $NF; next }
                table { table = 0 }' <<<"$headers")"
echo "Exports: $(echo $exports)"
if [ "$exports" != "VSTPluginMain" ]; then
    echo "FAIL: the DLL must export VSTPluginMain and nothing else"
    failed=1
fi

imports="$(awk '/DLL Name:/ { print $3 }' <<<"$headers" | sort -u)"
echo "Imports: $(echo $imports)"
for name in $imports; do
    base="$(tr '[:upper:]' '[:lower:]' <<<"${name%.*}")"
    if ! grep -qw -- "$base" <<<"$system_dlls"; then
        echo "FAIL: imports $name, which is not a Windows system DLL"
        failed=1
    fi
done

if [ "$failed" = 0 ]; then
    echo "OK: $(basename "$dll") ($(stat -c %s "$dll") bytes) exports only VSTPluginMain and imports only Windows system DLLs"
fi
exit "$failed"
