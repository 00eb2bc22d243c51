/*
 * Runs the Windows-build tests under wine on a folder of files made from the Linux side. main
 * reads that folder's Linux path from VURE_TEST_FILES, asks wine for its Windows name and stores
 * it in top(), which at() resolves every test path against, so at() is only meaningful once main
 * has set it. Without wine or the folder, main exits with 1 before any test runs.
 */
#include "TestFiles.h"

#include "core/WindowsApi.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace TestFiles
{
    namespace
    {
        juce::File& top()
        {
            static juce::File folder;
            return folder;
        }

        /** The Windows name wine gives a path of the Linux side; empty outside wine. */
        juce::String windowsNameOf (const char* linuxPath)
        {
            using Convert = WCHAR*(__cdecl*) (const char*);
            // On Windows itself kernel32 has no such export, so convert is null and the name comes
            // back empty.
            const auto convert = reinterpret_cast<Convert> (reinterpret_cast<void*> (GetProcAddress (GetModuleHandleW (L"kernel32.dll"), "wine_get_dos_file_name")));

            if (convert == nullptr)
                return {};

            auto* const name = convert (linuxPath);

            if (name == nullptr)
                return {};

            juce::String result (name);
            // The returned name lives on the process heap, so it is freed there once copied.
            HeapFree (GetProcessHeap(), 0, name);
            // Drops the four-character "\\?\" prefix so the name works as an ordinary path.
            return result.startsWith ("\\\\?\\") ? result.substring (4) : result;
        }
    }

    juce::File at (const juce::String& path)
    {
        return top().getChildFile (path.replaceCharacter ('/', '\\'));
    }
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    const auto* const made = std::getenv ("VURE_TEST_FILES");
    const auto folder = made != nullptr ? TestFiles::windowsNameOf (made) : juce::String();

    if (folder.isEmpty() || ! juce::File (folder).isDirectory())
    {
        std::fprintf (stderr, "These tests run under wine on files made from the Linux side: run them through ctest "
                              "(tests/windows/make-test-files.sh makes the files and names their folder in VURE_TEST_FILES).\n");
        return 1;
    }

    TestFiles::top() = juce::File (folder);
    return RUN_ALL_TESTS();
}
