#include "PresetTestSupport.h"

#include <cstdlib>

#if JUCE_LINUX
namespace
{
    /** Puts a stand-in "xdg-open" first on PATH that writes its arguments, one a line, to a file. */
    struct FakeXdgOpen
    {
        FakeXdgOpen()
        {
            const auto bin = scratch.folder.getChildFile ("bin");
            bin.createDirectory();
            const auto script = bin.getChildFile ("xdg-open");
            const auto recordPath = record.getFullPathName();
            const auto text = "#!/bin/sh\n"
                              "printf '%s\\n' \"$#\" \"$@\" > '"
                              + recordPath + ".part'\n"
                              + "mv '" + recordPath + ".part' '" + recordPath + "'\n";
            script.replaceWithText (text, false, false, "\n");
            script.setExecutePermission (true);

            oldPath = std::getenv ("PATH");
            setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
        }

        ~FakeXdgOpen() { setenv ("PATH", oldPath.toRawUTF8(), 1); }

        juce::StringArray recordedArguments()
        {
            TestEnvironment::pumpMessagesUntil ([this] { return record.existsAsFile(); }, 5000);
            juce::StringArray lines;
            record.readLines (lines);
            lines.removeEmptyStrings();
            return lines;
        }

        StateTest::ScratchFolder scratch;
        juce::File record = scratch.folder.getChildFile ("arguments.txt");
        juce::String oldPath;
    };
}

TEST (PlatformSeams, OpeningAFolderHandsItsPathToXdgOpenAsOneArgument)
{
    FakeXdgOpen xdgOpen;

    // Characters a shell would act on: none of them may do anything but stand in the name.
    const auto folder = xdgOpen.scratch.folder.getChildFile ("My \"Presets\" $(echo injected) `id` ; & | 'x'");
    ASSERT_TRUE (folder.createDirectory());

    PlatformSeams::SystemFolderOpener opener;
    EXPECT_EQ (PlatformSeams::SystemFolderOpener::commandFor (folder).joinIntoString ("\n"), "xdg-open\n" + folder.getFullPathName());
    ASSERT_TRUE (opener.openFolder (folder));
    EXPECT_EQ (xdgOpen.recordedArguments().joinIntoString ("\n"), "1\n" + folder.getFullPathName());
}

TEST (PlatformSeams, OnlyExistingFoldersAreOpened)
{
    FakeXdgOpen xdgOpen;
    PlatformSeams::SystemFolderOpener opener;
    const auto file = xdgOpen.scratch.folder.getChildFile ("file.txt");
    file.replaceWithText ("x");

    EXPECT_FALSE (opener.openFolder (file));
    EXPECT_FALSE (opener.openFolder (xdgOpen.scratch.folder.getChildFile ("missing")));
    EXPECT_FALSE (opener.openFolder (juce::File()));
    TestEnvironment::pumpMessages (100);
    EXPECT_FALSE (xdgOpen.record.exists());
}
#endif
