#include "TestFiles.h"

#include "core/FileStatus.h"
#include "editor/UserFiles.h"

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

TEST (WindowsUserFiles, ARenameTakesNoFileFromTheNamesThatLeadToIt)
{
    // A preset is renamed; where the new name is taken, the user was asked and answered Replace.
    // The preset must come out under the new name, and every name that led to a file before must
    // lead to it still. Wine shows a link to a file as the file itself, and deleting or moving
    // such a name there deletes or moves the file it leads to: a link it does not mark stays
    // where a rename on Linux would have taken it away.
    struct Case
    {
        const char* folder;
        const char* what;
        const char* from;
        const char* to;
        const char* renamed;    // the name that holds the preset afterwards
        const char* namesAfter; // the folder's names afterwards, as wine lists them
        const char* oneFile;    // names that lead to the renamed preset's file afterwards
        const char* untouched;  // a file that keeps what it held, if any
    };

    const Case cases[] = {
        { "rename/link-to-a", "A onto B and C, links to A", "A", "B", "B", "A.davedade B.davedade C.davedade",
          "A.davedade C.davedade", nullptr },
        { "rename/link-from-a", "A, a link to B, onto B", "A", "B", "B", "A.davedade B.davedade", "A.davedade", nullptr },
        { "rename/second-name", "A onto B, a second name of A", "A", "B", "B", "B.davedade", "", nullptr },
        { "rename/link-renamed", "A, a link to Shared/X as Other is, to a new name", "A", "N", "N",
          "A.davedade N.davedade Other.davedade Shared", "", "Shared/X.davedade" },
        { "rename/link-respelled", "bass, a link to Shared/X as Other is, in its letter case", "bass", "Bass", "bass",
          "Other.davedade Shared bass.davedade", "Other.davedade Shared/X.davedade", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto folder = TestFiles::at (c.folder);
        const auto from = folder.getChildFile (juce::String (c.from) + ".davedade");
        const auto renamed = folder.getChildFile (juce::String (c.renamed) + ".davedade");

        const auto plan = UserFiles::planRename (from, c.to, true);
        ASSERT_EQ (plan.refusal, juce::String());

        auto failure = StateXml::WriteFailure::none;
        const auto result = UserFiles::carryOut (
            plan, from, [&] (const juce::File& target, StateXml::WriteFailure& why) { return TestFiles::write (target, c.to, why); }, failure);

        EXPECT_EQ (result, renamed);
        EXPECT_EQ (TestFiles::nameIn (renamed), juce::String (c.to));
        EXPECT_EQ (namesIn (folder).joinIntoString (" "), juce::String (c.namesAfter));

        for (const auto& other : juce::StringArray::fromTokens (c.oneFile, false))
            EXPECT_TRUE (FileStatus::isSameFile (folder.getChildFile (other), renamed)) << other;

        if (c.untouched != nullptr)
        {
            const auto kept = folder.getChildFile (c.untouched);
            EXPECT_EQ (TestFiles::nameIn (kept), "X");
            EXPECT_TRUE (FileStatus::isSameFile (folder.getChildFile ("Other.davedade"), kept));
            EXPECT_TRUE (FileStatus::isSameFile (folder.getChildFile ("A.davedade"), kept));
        }
    }
}
