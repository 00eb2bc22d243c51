#include "StateTestSupport.h"
#include "harness/FileLinks.h"
#include "harness/TestFolders.h"
#include "harness/WriteFailures.h"

#include <atomic>
#include <thread>

using namespace StateTest;

namespace
{
    juce::Array<juce::File> filesIn (const juce::File& folder)
    {
        // Hidden files included: the temporary file of a write is hidden.
        return folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);
    }

    /** Writes with the process's file-size limit set low, as a full disk would stop a write. */
    bool writeWithSizeLimit (MirkSeqAudioProcessor& p, const juce::File& target, rlim_t limit)
    {
        const WriteFailures::ScopedFileSizeLimit limited (limit);
        return p.writeStateFile (target, "Too big");
    }
}

TEST (StateFiles, WritesWholeFilesAndLeavesNoTemporaryBehind)
{
    HostHarness host;
    ScratchFolder scratch;
    const auto target = scratch.folder.getChildFile ("New Folder/Lead.davedade");

    ASSERT_TRUE (host.processor().writeStateFile (target, "Lead"));
    EXPECT_EQ (filesIn (target.getParentDirectory()).size(), 1);

    const auto element = StateXml::readFile (target);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("pname"), "Lead");
    EXPECT_TRUE (target.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<DAVEDADE "));
}

TEST (StateFiles, AFailedWriteLeavesTheOldFileAsItWas)
{
    HostHarness host;
    ScratchFolder scratch;
    const auto target = scratch.folder.getChildFile ("Keep.davedade");
    ASSERT_TRUE (host.processor().writeStateFile (target, "Keep"));

    juce::MemoryBlock good;
    target.loadFileAsData (good);
    ASSERT_GT (good.getSize(), 4096u);

    const auto writeFails = [&] (rlim_t limit) {
        EXPECT_FALSE (writeWithSizeLimit (host.processor(), target, limit)) << limit;

        juce::MemoryBlock after;
        target.loadFileAsData (after);
        EXPECT_TRUE (after == good) << limit;
        EXPECT_EQ (filesIn (scratch.folder).size(), 1) << limit;
    };

    // The disk full within the first block the writer hands the system (the state as it starts
    // is smaller than a block), whose write is then cut short, not refused; and in the middle of
    // a longer text.
    writeFails (1024);
    selectPattern (host.processor(), 3);
    writeFails (4096);

    // A target that is a folder is not replaced either.
    const auto folderTarget = scratch.folder.getChildFile ("Folder.davedade");
    folderTarget.createDirectory();
    EXPECT_FALSE (host.processor().writeStateFile (folderTarget, "x"));
    EXPECT_TRUE (folderTarget.isDirectory());
}

TEST (StateFiles, AFailedWriteSaysWhy)
{
    HostHarness host;
    ScratchFolder scratch;
    using Why = StateXml::WriteFailure;

    const auto folderTarget = scratch.folder.getChildFile ("Folder.davedade");
    folderTarget.createDirectory();

    // A file name may have 255 bytes: one of exactly 255 is written (its temporary file, which
    // would be longer, is named to fit), one of 256 is not.
    const auto longest = WriteFailures::nameOfTwoByteLetters (123) + ".davedade";
    ASSERT_EQ (longest.getNumBytesAsUTF8(), 255u);

    struct Case
    {
        const char* what;
        juce::File target;
        Why expected;
        rlim_t sizeLimit = RLIM_INFINITY;
        int systemError = 0; // what the disk answers after 1000 bytes of the text
    };

    // Only a full disk is told as one: a write cut short by the size a file may have, the user's
    // quota or an error of the disk is told as what it is.
    const Case cases[] = {
        { "written", scratch.folder.getChildFile ("Lead.davedade"), Why::none },
        { "a name of 255 bytes", scratch.folder.getChildFile (longest), Why::none },
        { "a folder that cannot be made", WriteFailures::folderUnderAFile (scratch.folder).getChildFile ("Lead.davedade"), Why::folderNotWritable },
        { "a name of 256 bytes", scratch.folder.getChildFile ("e" + longest), Why::nameTooLong },
        { "no room for the text", scratch.folder.getChildFile ("Full.davedade"), Why::diskFull, RLIM_INFINITY, ENOSPC },
        { "past the size a file may have", scratch.folder.getChildFile ("Big.davedade"), Why::fileTooLarge, 4096 },
        { "the user's quota used up", scratch.folder.getChildFile ("Quota.davedade"), Why::quotaExceeded, RLIM_INFINITY, EDQUOT },
        { "an error of the disk", scratch.folder.getChildFile ("Broken.davedade"), Why::writeError, RLIM_INFINITY, EIO },
        { "a folder of the target's name", folderTarget, Why::notReplaced },
    };

    for (const auto& c : cases)
    {
        auto failure = Why::notReplaced;
        bool written = false;

        {
            const WriteFailures::ScopedFileSizeLimit limited (c.sizeLimit);
            const StateXml::ScopedWriteFault fault (c.systemError, 1000);
            written = host.processor().writeStateFile (c.target, "x", &failure);
        }

        EXPECT_EQ (written, c.expected == Why::none) << c.what;
        EXPECT_EQ (failure, c.expected) << c.what;
        EXPECT_EQ (c.target.existsAsFile(), written) << c.what;
    }

    // Nothing else is left behind: no temporary file, and the folder still a folder.
    EXPECT_EQ (filesIn (scratch.folder).size(), 3);
    EXPECT_TRUE (folderTarget.isDirectory());
}

TEST (StateFiles, TwoSavesOfOneFileAtOnceEachHaveATemporaryFileOfTheirOwn)
{
    HostHarness host;
    ScratchFolder scratch;
    auto& p = host.processor();
    const auto target = scratch.folder.getChildFile ("Bass.davedade");
    const auto storedName = [] (const juce::File& f) {
        const auto element = StateXml::readFile (f);
        return element != nullptr ? element->getStringAttribute ("pname") : juce::String ("(none)");
    };

    // Another instance saving Bass at the same moment makes its temporary file under the very name
    // this save is about to give its own, and is still writing it.
    juce::File othersFile;
    const juce::String othersText ("the other instance's text, half written");
    {
        const StateXml::ScopedRivalWriter other ([&] (const juce::File& temporary) {
            if (othersFile == juce::File())
            {
                othersFile = temporary;
                EXPECT_TRUE (temporary.replaceWithText (othersText));
            }
        });

        EXPECT_TRUE (p.writeStateFile (target, "Mine"));
    }

    EXPECT_EQ (storedName (target), "Mine");
    EXPECT_EQ (othersFile.loadFileAsString(), othersText);
    EXPECT_EQ (filesIn (scratch.folder).size(), 2);
    EXPECT_TRUE (filesIn (scratch.folder).contains (othersFile));

    // Truly at once: two writers, each saving the file over and over. Every save succeeds, the file
    // is always one of the two whole, and nothing else is left.
    othersFile.deleteFile();
    juce::XmlElement lead ("DAVEDADE"), bass ("DAVEDADE");
    lead.setAttribute ("pname", "Lead");
    bass.setAttribute ("pname", "Bass");

    std::atomic<int> failures { 0 };
    const auto saveOften = [&] (const juce::XmlElement& element) {
        for (int i = 0; i < 100; ++i)
            if (! StateXml::writeFile (element, target))
                ++failures;
    };

    std::thread first (saveOften, std::cref (lead));
    saveOften (bass);
    first.join();

    EXPECT_EQ (failures.load(), 0);
    EXPECT_TRUE (storedName (target) == "Lead" || storedName (target) == "Bass") << storedName (target);
    EXPECT_EQ (filesIn (scratch.folder), juce::Array<juce::File> (target));
}

TEST (StateFiles, ALinkIsWrittenThroughAndStaysALink)
{
    HostHarness host;
    ScratchFolder scratch;
    auto& p = host.processor();

    const auto real = scratch.folder.getChildFile ("Shared/Real.davedade");
    ASSERT_TRUE (p.writeStateFile (real, "Old"));

    // A link to the file, and a link to that link, from another folder.
    const auto presets = scratch.folder.getChildFile ("Presets");
    presets.createDirectory();
    const auto link = presets.getChildFile ("Link.davedade");
    const auto linkToLink = presets.getChildFile ("Again.davedade");
    ASSERT_TRUE (real.createSymbolicLink (link, false));
    ASSERT_TRUE (link.createSymbolicLink (linkToLink, false));

    ASSERT_TRUE (p.writeStateFile (link, "Through the link"));
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (StateXml::readFile (real)->getStringAttribute ("pname"), "Through the link");

    ASSERT_TRUE (p.writeStateFile (linkToLink, "Through two"));
    EXPECT_TRUE (linkToLink.isSymbolicLink());
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (StateXml::readFile (real)->getStringAttribute ("pname"), "Through two");
    EXPECT_EQ (filesIn (presets).size(), 2);
    EXPECT_EQ (filesIn (real.getParentDirectory()).size(), 1);

    // Relative links, reached through a linked folder: Linked -> Shared/Presets, where
    // Relative.davedade -> ../Real.davedade and Chain.davedade -> Relative.davedade. The system
    // reads "../" from Shared/Presets; taken as text from the path through the linked folder it
    // would be a file beside "Linked".
    const auto linked = scratch.folder.getChildFile ("Linked");
    ASSERT_TRUE (real.getSiblingFile ("Presets").createDirectory());
    ASSERT_TRUE (FileLinks::makeLink ("Shared/Presets", linked));
    ASSERT_TRUE (FileLinks::makeLink ("../Real.davedade", linked.getChildFile ("Relative.davedade")));
    ASSERT_TRUE (FileLinks::makeLink ("Relative.davedade", linked.getChildFile ("Chain.davedade")));

    for (const auto* name : { "Relative", "Chain" })
    {
        ASSERT_TRUE (p.writeStateFile (linked.getChildFile (juce::String (name) + ".davedade"), name)) << name;
        EXPECT_EQ (StateXml::readFile (real)->getStringAttribute ("pname"), name);
    }

    EXPECT_EQ (FileLinks::textOf (linked.getChildFile ("Relative.davedade")), "../Real.davedade");
    EXPECT_EQ (FileLinks::textOf (linked.getChildFile ("Chain.davedade")), "Relative.davedade");
    EXPECT_EQ (filesIn (scratch.folder).size(), 0);
    EXPECT_EQ (filesIn (real.getParentDirectory()).size(), 1);

    // A link that leads nowhere makes no file where it points: the link itself is replaced.
    const auto dangling = presets.getChildFile ("Dangling.davedade");
    ASSERT_TRUE (scratch.folder.getChildFile ("Gone/Missing.davedade").createSymbolicLink (dangling, false));
    ASSERT_TRUE (p.writeStateFile (dangling, "Here"));
    EXPECT_FALSE (dangling.isSymbolicLink());
    EXPECT_FALSE (scratch.folder.getChildFile ("Gone").exists());
}

TEST (StateFiles, AReplacedFileKeepsItsPermissionBits)
{
    HostHarness host;
    ScratchFolder scratch;
    auto& p = host.processor();
    const auto target = scratch.folder.getChildFile ("Kept.davedade");
    const auto link = scratch.folder.getChildFile ("Link.davedade");
    ASSERT_TRUE (FileLinks::makeLink ("Kept.davedade", link));

    // Kept private, shared with the group, made executable by mistake: as the user left it. Through
    // a link, the bits of the file it leads to.
    for (const auto mode : { 0600, 0640, 0604, 0664, 0755 })
    {
        for (const auto& written : { target, link })
        {
            ASSERT_TRUE (p.writeStateFile (target, "Before"));
            ASSERT_TRUE (FileLinks::setPermissions (target, mode));

            ASSERT_TRUE (p.writeStateFile (written, "After"));
            EXPECT_EQ (FileLinks::permissionsOf (target), mode) << std::oct << mode << " through " << written.getFileName();
            EXPECT_EQ (StateXml::readFile (target)->getStringAttribute ("pname"), "After");
        }
    }

    EXPECT_TRUE (link.isSymbolicLink());
}

TEST (StateFiles, ReaderRefusesWhatIsNotAStateFile)
{
    ScratchFolder scratch;
    HostHarness host;
    auto& p = host.processor();

    const auto write = [&scratch] (const char* name, const juce::String& text) {
        const auto f = scratch.folder.getChildFile (name);
        f.replaceWithText (text);
        return f;
    };

    const auto empty = write ("empty.davedade", {});
    const auto notXml = write ("text.davedade", "Bass line notes");
    const auto external = write ("external.davedade", "<!DOCTYPE d SYSTEM \"/etc/hostname\"><DAVEDADE pname=\"&h;\"/>");

    const auto big = scratch.folder.getChildFile ("big.davedade");
    {
        juce::FileOutputStream out (big);
        out << "<DAVEDADE pname=\"";
        out.writeRepeatedByte ('x', (size_t) StateXml::maxTextBytes);
        out << "\"/>";
    }

    // The main tree and a snapshot each name a step value twice; a processing instruction and text
    // inside the main tree (which would hang the framework's parser); a step name with "_" in an
    // overlong form of UTF-8; a step as binary data of a negative length (which would crash the
    // framework's tree reader).
    const auto fixtures = TestFolders::fixtures().getChildFile ("state");
    const auto twice = fixtures.getChildFile ("duplicate-attribute.davedade");
    const auto instruction = fixtures.getChildFile ("instruction-in-content.davedade");
    const auto overlong = fixtures.getChildFile ("overlong-utf8.davedade");
    const auto binary = fixtures.getChildFile ("binary-attribute.davedade");
    ASSERT_TRUE (twice.existsAsFile() && instruction.existsAsFile() && overlong.existsAsFile() && binary.existsAsFile());

    p.setPresetName ("Unchanged");
    const auto before = host.getState();

    for (const auto& f : { empty, notXml, external, big, twice, instruction, overlong, binary, scratch.folder.getChildFile ("missing.davedade") })
    {
        EXPECT_EQ (p.loadStateFile (f), MirkSeqAudioProcessor::StateFileResult::refused) << f.getFileName();
        EXPECT_TRUE (host.getState() == before) << f.getFileName();
    }

    const auto foreign = write ("scale.davedade", "<Preset name=\"x\"/>");
    EXPECT_EQ (p.loadStateFile (foreign), MirkSeqAudioProcessor::StateFileResult::notAState);
    EXPECT_EQ (p.getPresetName(), "Unchanged");

    // A byte-order mark is fine.
    const auto bom = scratch.folder.getChildFile ("bom.davedade");
    bom.replaceWithText ("<DAVEDADE pname=\"marked\"/>", false, true);
    EXPECT_EQ (p.loadStateFile (bom), MirkSeqAudioProcessor::StateFileResult::loaded);
    EXPECT_EQ (p.getPresetName(), "marked");
}

TEST (DefaultStateFile, IsReadFromThePresetFolderOnlyByItsName)
{
    DefaultStateFileGuard guard;
    const auto presets = guard.file.getParentDirectory();
    const auto stray = presets.getParentDirectory().getChildFile ("Other/Stray.varnextemp");
    const auto nested = presets.getChildFile ("Sub/Default.varnextemp");

    {
        // No preset folder yet: nothing is read, the undo history is cleared all the same.
        HostHarness host;
        EXPECT_FALSE (host.processor().loadDefaultStateFile());
        EXPECT_TRUE (host.processor().isTimerRunning (ProcessorTimerId::clearUndoHistory));
    }

    {
        HostHarness writer;
        ASSERT_TRUE (writer.processor().writeStateFile (stray, "Stray"));
        ASSERT_TRUE (writer.processor().writeStateFile (nested, "Nested"));
    }

    {
        // Other "*.varnextemp" files near the preset folder are not the default state.
        HostHarness host;
        EXPECT_EQ (host.processor().getPresetName(), juce::String());
        EXPECT_FALSE (host.processor().loadDefaultStateFile());
    }

    {
        // "Save as Default" writes the file that the next instance starts from.
        HostHarness writer;
        writer.setParameter ("A_b", 5.0f);
        ASSERT_TRUE (writer.processor().writeStateFile (writer.processor().getDefaultStateFile(), "New Preset"));
        EXPECT_EQ (writer.processor().getDefaultStateFile(), guard.file);
    }

    {
        HostHarness host;
        EXPECT_EQ (host.processor().getPresetName(), "New Preset");
        EXPECT_EQ (host.getParameter ("A_b"), 5.0f);
        EXPECT_TRUE (host.processor().startupPhase);
    }

    // A default state file built to attack the reader is ignored.
    guard.file.replaceWithText ("<!DOCTYPE d SYSTEM \"/dev/zero\"><DAVEDADE pname=\"&z;\"/>");

    {
        HostHarness host;
        EXPECT_EQ (host.processor().getPresetName(), juce::String());
    }

    stray.getParentDirectory().deleteRecursively();
    nested.getParentDirectory().deleteRecursively();
}

TEST (DefaultStateFile, NewPresetResetsThenTakesTheDefaultState)
{
    DefaultStateFileGuard guard;
    HostHarness host;
    auto& p = host.processor();

    selectPattern (p, 0);
    setMain (p, "C_c0", 0.9);
    p.copySnapshot (0, 3);
    host.setParameter ("A_b", 2.0f);
    setMain (p, "Z_b", 2);
    setMain (p, "Z_d", 5);
    setMain (p, "Z_e", 1);
    p.setPresetName ("Old");

    p.initPreset();

    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (snapshot (p, i).getNumProperties(), 0) << i;

    EXPECT_FLOAT_EQ ((float) p.mainTree.getProperty ("C_c0"), 0.26f);
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 3, 0), 0.26f);
    EXPECT_EQ (host.getParameter ("A_b"), 7.0f);
    EXPECT_EQ ((int) p.mainTree.getProperty ("Z_b"), 1);
    EXPECT_EQ ((int) p.mainTree.getProperty ("Z_d"), 1);
    EXPECT_EQ ((int) p.mainTree.getProperty ("Z_e"), 0);
    EXPECT_EQ (p.getPresetName(), "Preset Sequence");
    EXPECT_TRUE (p.mainEngine->releaseAllRequested.load());
    EXPECT_TRUE (p.isTimerRunning (ProcessorTimerId::postRefresh));
    EXPECT_TRUE (p.isTimerRunning (ProcessorTimerId::clearUndoHistory));

    EXPECT_FALSE (p.loadDefaultStateFile());
    EXPECT_EQ (p.getPresetName(), "Preset Sequence");

    host.setParameter ("A_b", 4.0f);
    ASSERT_TRUE (p.writeStateFile (p.getDefaultStateFile(), "New Preset"));
    host.setParameter ("A_b", 9.0f);

    p.initPreset();
    EXPECT_TRUE (p.loadDefaultStateFile());
    EXPECT_EQ (p.getPresetName(), "New Preset");
    EXPECT_EQ (host.getParameter ("A_b"), 4.0f);
}
