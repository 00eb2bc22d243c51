/*
 * Checks, on Linux only, that SystemFolderOpener hands a folder to xdg-open as one argument,
 * however shell-like its name, and opens nothing but existing folders. FakeXdgOpen keeps a scratch
 * folder and a record of the arguments it was run with.
 */
#include "FakeXdgOpen.h"
#include "PresetTestSupport.h"

#if JUCE_LINUX
TEST (PlatformSeams, OpeningAFolderHandsItsPathToXdgOpenAsOneArgument)
{
    FakeXdgOpen xdgOpen;

    // Characters a shell would act on: none of them may do anything but stand in the name.
    const auto folder = xdgOpen.scratch.folder.getChildFile ("My \"Presets\" $(echo injected) `id` ; & | 'x'");
    ASSERT_TRUE (folder.createDirectory());

    PlatformSeams::SystemFolderOpener opener;
    // commandFor returns the program and the path as separate list entries; they are joined with
    // newlines only so they can be compared.
    EXPECT_EQ (PlatformSeams::SystemFolderOpener::commandFor (folder).joinIntoString ("\n"), "xdg-open\n" + folder.getFullPathName());
    ASSERT_TRUE (opener.openFolder (folder));
    // The recorded "1" is the number of arguments received, followed by that argument: the quotes,
    // $( ), backticks, ";", "&" and "|" did not split the path.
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
    // The pumping gives any launch time to happen before the absent record shows that none did.
    TestEnvironment::pumpMessages (100);
    EXPECT_FALSE (xdgOpen.record.exists());
}
#endif
