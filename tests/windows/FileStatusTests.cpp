#include "TestFiles.h"

#include "core/FileStatus.h"
#include "core/WindowsApi.h"

#include <gtest/gtest.h>

using FileStatus::Link;

namespace
{
    bool hasReadOnlyAttribute (const juce::File& file)
    {
        const auto attributes = GetFileAttributesW (file.getFullPathName().toWideCharPointer());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    }
}

TEST (WindowsFileStatus, LinksLeadWhereTheSystemResolvesThem)
{
    // In links/ (made by a user on the Linux side): Link -> Shared/X, Chain -> Link, Absolute ->
    // X by its whole path, Second a second name of X (a hard link), Linked -> Real/Presets, where
    // Up -> ../Shared/Y (read from Real/Presets, as the system reads it) and In is a plain file,
    // and Loop1 -> Loop2 -> Loop1.
    struct Case
    {
        const char* name;
        Link link;
        const char* leadsTo; // what resolve gives
        const char* real;    // the real location, every link on the way resolved
    };

    const Case cases[] = {
        { "Plain.davedade", Link::none, "Plain.davedade", "Plain.davedade" },
        { "Link.davedade", Link::leads, "Shared/X.davedade", "Shared/X.davedade" },
        { "Chain.davedade", Link::leads, "Shared/X.davedade", "Shared/X.davedade" },
        { "Absolute.davedade", Link::leads, "Shared/X.davedade", "Shared/X.davedade" },
        { "Second.davedade", Link::none, "Second.davedade", "Second.davedade" },
        { "Linked", Link::leads, "Real/Presets", "Real/Presets" },
        { "Linked/Up.davedade", Link::leads, "Real/Shared/Y.davedade", "Real/Shared/Y.davedade" },
        { "Linked/In.davedade", Link::none, "Linked/In.davedade", "Real/Presets/In.davedade" },
        { "Loop1", Link::loop, "Loop1", "Loop1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto name = TestFiles::at (juce::String ("links/") + c.name);
        const auto resolved = FileStatus::resolve (name);
        EXPECT_EQ (resolved.link, c.link);
        EXPECT_EQ (resolved.file, TestFiles::at (juce::String ("links/") + c.leadsTo));
        EXPECT_EQ (FileStatus::realLocation (name), TestFiles::at (juce::String ("links/") + c.real));
        EXPECT_TRUE (FileStatus::hasEntry (name));
        EXPECT_EQ (FileStatus::isBrokenLink (name), c.link == Link::loop);
        EXPECT_EQ (FileStatus::isSameFile (name, TestFiles::at (juce::String ("links/") + c.real)), c.link != Link::loop);
    }

    // One file by what the names are to the system, not by their text or content (Plain holds
    // what X holds).
    EXPECT_TRUE (FileStatus::isSameFile (TestFiles::at ("links/Second.davedade"), TestFiles::at ("links/Shared/X.davedade")));
    EXPECT_FALSE (FileStatus::isSameFile (TestFiles::at ("links/Plain.davedade"), TestFiles::at ("links/Shared/X.davedade")));
    EXPECT_FALSE (FileStatus::isSameFile (TestFiles::at ("links/Missing.davedade"), TestFiles::at ("links/Missing.davedade")));
    EXPECT_FALSE (FileStatus::hasEntry (TestFiles::at ("links/Missing.davedade")));
}

TEST (WindowsFileStatus, FoldersAreKnownByWhereTheyLead)
{
    struct Case
    {
        const char* name;
        FileStatus::FolderProblem problem;
    };

    const Case cases[] = {
        { "Real", FileStatus::FolderProblem::none },
        { "Linked", FileStatus::FolderProblem::none },
        { "Link.davedade", FileStatus::FolderProblem::notAFolder },
        { "Loop1", FileStatus::FolderProblem::linkLoop },
        { "Missing", FileStatus::FolderProblem::missing },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FileStatus::folderProblem (TestFiles::at (juce::String ("links/") + c.name)), c.problem) << c.name;
}

TEST (WindowsFileStatus, WriteProtectionIsTheReadOnlyAttribute)
{
    // In protection/: Plain, Link -> Plain, and Denied, a file whose access list the framework's
    // question about writing answers no (owned by another user when the tests run as root, who
    // writes it all the same; write-only when they run as an ordinary user, whose query of the
    // list then fails). Neither has the read-only attribute.
    const auto plain = TestFiles::at ("protection/Plain.davedade");
    const auto link = TestFiles::at ("protection/Link.davedade");
    const auto denied = TestFiles::at ("protection/Denied.davedade");
    const auto folder = TestFiles::at ("protection/Folder");

    EXPECT_FALSE (FileStatus::isWriteProtected (plain));
    EXPECT_FALSE (FileStatus::isWriteProtected (link));

    ASSERT_TRUE (plain.setReadOnly (true));
    ASSERT_TRUE (hasReadOnlyAttribute (plain));
    EXPECT_TRUE (FileStatus::isWriteProtected (plain));
    EXPECT_TRUE (FileStatus::isWriteProtected (link));

    // Whoever protected it meant it to stay: no write replaces it, through the link or not.
    for (const auto& name : { plain, link })
    {
        auto failure = StateXml::WriteFailure::none;
        EXPECT_FALSE (TestFiles::write (name, "Over it", failure));
        EXPECT_EQ (failure, StateXml::WriteFailure::writeProtected);
        EXPECT_EQ (TestFiles::nameIn (plain), "Plain");
    }

    ASSERT_TRUE (plain.setReadOnly (false));
    EXPECT_FALSE (FileStatus::isWriteProtected (plain));
    EXPECT_FALSE (FileStatus::isWriteProtected (link));

    // A folder's read-only attribute protects nothing of it.
    ASSERT_TRUE (folder.setReadOnly (true));
    EXPECT_FALSE (FileStatus::isWriteProtected (folder));
    folder.setReadOnly (false);

    // The access list is not asked: whatever stops a write there, the write reports.
    ASSERT_FALSE (hasReadOnlyAttribute (denied));
    ASSERT_FALSE (denied.hasWriteAccess());
    EXPECT_FALSE (FileStatus::isWriteProtected (denied));

    auto failure = StateXml::WriteFailure::none;

    if (TestFiles::write (denied, "Written", failure))
        EXPECT_EQ (TestFiles::nameIn (denied), "Written");
    else
        EXPECT_NE (failure, StateXml::WriteFailure::writeProtected);
}
