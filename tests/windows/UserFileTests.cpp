#include "TestFiles.h"

#include "core/FileStatus.h"

#include <gtest/gtest.h>

namespace
{
    juce::StringArray namesIn (const juce::File& folder)
    {
        // Hidden files included: the temporary file of a write is hidden.
        juce::StringArray names;

        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());

        names.sort (false);
        return names;
    }
}

TEST (WindowsUserFiles, ALinkIsWrittenThroughAndStaysALink)
{
    // In save/: Presets/Link -> ../Shared/X, Presets/Again -> Link, and Linked -> Shared/Presets,
    // where Relative -> ../X: the system reads "../" from Shared/Presets; taken as text from the
    // path through the linked folder it would be a file beside Linked.
    const auto x = TestFiles::at ("save/Shared/X.davedade");
    const auto presets = TestFiles::at ("save/Presets");
    const auto before = namesIn (TestFiles::at ("save"));
    const auto presetNames = namesIn (presets);
    const auto sharedNames = namesIn (x.getParentDirectory());

    for (const auto* name : { "Presets/Link", "Presets/Again", "Linked/Relative" })
    {
        SCOPED_TRACE (name);
        const auto link = TestFiles::at ("save/" + juce::String (name) + ".davedade");
        auto failure = StateXml::WriteFailure::none;

        ASSERT_TRUE (TestFiles::write (link, name, failure)) << (int) failure;
        EXPECT_EQ (TestFiles::nameIn (x), name);
        EXPECT_TRUE (FileStatus::isSameFile (link, x));
        EXPECT_EQ (FileStatus::resolve (link).link, FileStatus::Link::leads);
    }

    EXPECT_EQ (namesIn (TestFiles::at ("save")).joinIntoString (" "), before.joinIntoString (" "));
    EXPECT_EQ (namesIn (presets).joinIntoString (" "), presetNames.joinIntoString (" "));
    EXPECT_EQ (namesIn (x.getParentDirectory()).joinIntoString (" "), sharedNames.joinIntoString (" "));
}
