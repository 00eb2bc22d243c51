// The exported file "file.mid": its bytes against golden files written by hand from the format,
// the event order and rounding, and where and how it is written.

#include "MidiFileTestSupport.h"
#include "harness/TestFolders.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace MidiFileTest;

namespace
{
    // Golden files are read from the "midi" folder under the test fixtures.
    juce::File fixture (const char* name)
    {
        return TestFolders::fixtures().getChildFile ("midi").getChildFile (name);
    }

    juce::String hexOf (const juce::MemoryBlock& block)
    {
        // Comparing hex strings makes a failing check print both byte runs, so the first differing
        // byte can be found.
        return juce::String::toHexString (block.getData(), (int) block.getSize());
    }

    /** The pattern the golden file "pattern-1bar-120bpm.mid" describes (see make_golden.py). */
    void setUpGoldenPattern (HostHarness& host)
    {
        struct Step
        {
            int step, semitone;
            double velocity;
            bool tied;
        };
        // Seven gate steps with pitch, velocity and tie settings; all other steps keep the values
        // they already have.
        const Step steps[] = { { 0, 36, 1.0, false }, { 2, 40, 0.8, true }, { 3, 43, 0.6, false }, { 6, 38, 0.9, false }, { 9, 45, 0.7, false }, { 12, 31, 0.4, false }, { 15, 36, 0.3, true } };

        for (const auto& s : steps)
        {
            const auto id = juce::String (s.step);
            setTree (host, "B_c" + id, 1);
            // The pitch lane takes (semitone + 1) / 48; for example, semitone 36 gives 37/48,
            // about 0.771. Lane K gets 10 + 7 × step, so step 15 gives 115.
            setTree (host, "C_c" + id, (s.semitone + 1) / 48.0);
            setTree (host, "F_c" + id, s.velocity);
            setTree (host, "J_c" + id, s.tied ? 1 : 0);
            setTree (host, "K_c" + id, 10 + 7 * s.step);
        }

        // K_y sets lane K's CC number, as the GlobalData identifier table shows.
        host.setParameter ("K_y", 75.0f);
    }

    struct FileInfo
    {
        // The defaults describe a path that does not exist.
        bool exists = false, isLink = false, isDirectory = false;
        unsigned mode = 0;
        uid_t owner = 0;
    };

    FileInfo infoOf (const juce::File& file)
    {
        struct stat st
        {};
        FileInfo info;

        // lstat, not stat, so a symbolic link is reported as a link rather than as its target. On
        // failure the defaults are kept.
        if (lstat (file.getFullPathName().toRawUTF8(), &st) == 0)
        {
            info.exists = true;
            info.isLink = S_ISLNK (st.st_mode);
            info.isDirectory = S_ISDIR (st.st_mode);
            // Only the permission bits are kept, so a mode compares directly against 0700.
            info.mode = st.st_mode & 0777;
            info.owner = st.st_uid;
        }

        return info;
    }

    /** A folder of the test's own under the system's temporary folder, removed afterwards. */
    struct ExportFolder
    {
        ExportFolder()
        {
            // getNonexistentChildFile picks a name not yet in use, so runs never share a folder.
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("vure-export-test", "", false);
            folder.createDirectory();
        }

        // With followSymlinks false, deleteRecursively removes links that a test planted, not what
        // they point at.
        ~ExportFolder() { folder.deleteRecursively (false); }

        juce::File folder;
    };

    juce::MidiMessageSequence aSequence (int note)
    {
        juce::MidiMessageSequence sequence;
        // 500000 microseconds per quarter note is 120 BPM.
        sequence.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
        sequence.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 10.0);
        sequence.addEvent (juce::MidiMessage::noteOff (1, note), 100.0);
        return sequence;
    }

    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;

        // The listing is non-recursive and includes both files and folders, so a stray folder or a
        // leftover partial file would show up in it.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            names.add (entry.getFile().getFileName());

        // A case-sensitive sort keeps the comparison with an expected list stable.
        names.sort (false);
        return names;
    }
}

//==============================================================================
TEST (MidiFileExport, TheWrittenFileMatchesTheGoldenFileByteForByte)
{
    HostHarness host;
    host.prepare (48000.0, 512);
    setUpGoldenPattern (host);
    tellHostTempo (host, 120.0);

    auto& generator = host.processor().midiFileGenerator;
    // reset clears any earlier render before generate, so the file holds this render only.
    generator.reset();
    generator.generate (1);

    const auto file = generator.writeMidiFile();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getFileName(), "file.mid");

    const auto golden = contentsOf (fixture ("pattern-1bar-120bpm.mid"));
    ASSERT_GT (golden.getSize(), 0u);
    EXPECT_EQ (hexOf (contentsOf (file)), hexOf (golden));

    // A render without notes: nothing but the track name and the end of the track.
    for (int s = 0; s < 16; ++s)
        setTree (host, "B_c" + juce::String (s), 0);

    // With every gate step off, the output must equal the golden file that has no notes.
    generator.reset();
    generator.generate (1);
    EXPECT_EQ (hexOf (contentsOf (generator.writeMidiFile())), hexOf (contentsOf (fixture ("empty.mid"))));
}

TEST (MidiFileExport, EventOrderRoundingAndRunningStatus)
{
    // Event times here are file ticks, rounded to whole ticks when written.
    juce::MidiMessageSequence sequence;
    sequence.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
    sequence.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0.0);
    sequence.addEvent (juce::MidiMessage::controllerEvent (1, 74, 5), 0.0);
    sequence.addEvent (juce::MidiMessage::noteOff (1, 60), 0.5);                  // rounds to 0
    sequence.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90), 1.5); // to 2
    sequence.addEvent (juce::MidiMessage::controllerEvent (1, 74, 6), 2.49);      // to 2
    sequence.addEvent (juce::MidiMessage::noteOff (1, 62), 2.5);                  // to 2
    sequence.addEvent (juce::MidiMessage::noteOff (1, 64), 130.4);                // to 130: 128 later

    // The tempo, the other events at tick 0 (also those that round to it), the track name, then
    // the rest in time order; a status byte like the one before is left out; deltas are
    // variable-length quantities.
    const juce::String expected =
        "4d546864"
        "00000006"
        "0001"
        "0001"
        "03c0"
        "4d54726b"
        "00000037"
        "00"
        "ff5103"
        "07a120"
        "00"
        "903c64"
        "00"
        "b04a05"
        "00"
        "803c00"
        "00"
        "ff030c"
        "5061747465726e2044617461"
        "02"
        "903e5a"
        "00"
        "b04a06"
        "00"
        "803e00"
        "8100"
        "4000"
        "00"
        "ff2f00";

    // The header gives 0x03c0, which is 960 ticks per quarter, and a track length of 0x37, which
    // is 55 bytes counted from the first delta through ff2f00. The last note-off shows two rules
    // at once: its delta of 128 encodes as 81 00, and its status 80 equals the one before, so only
    // 40 00 follows.
    EXPECT_EQ (hexOf (MidiFileExport::createFileData (sequence)).removeCharacters (" "), expected);
}

//==============================================================================
TEST (MidiFileExport, TheFileLivesInAPrivateFolderOfTheInstanceInTheTemporaryFolder)
{
    // Two instances let the test check that their export folders differ.
    HostHarness first, second;
    first.prepare (48000.0, 512);
    second.prepare (48000.0, 512);
    EngineTest::setUpStepLanes (first);

    auto& generator = first.processor().midiFileGenerator;
    generator.generate (1);
    const auto file = generator.writeMidiFile();
    ASSERT_TRUE (file.existsAsFile());

    const auto folder = file.getParentDirectory();
    // The private folder is a direct child of the system temporary folder.
    EXPECT_EQ (folder.getParentDirectory(), juce::File::getSpecialLocation (juce::File::tempDirectory));
    EXPECT_EQ (folder, generator.getFileExport().getFolder());

    const auto folderInfo = infoOf (folder);
    EXPECT_TRUE (folderInfo.isDirectory);
    // The folder may only be entered by its owner, and it belongs to the effective user running
    // the test.
    EXPECT_EQ (folderInfo.mode, 0700u);
    EXPECT_EQ (folderInfo.owner, geteuid());

    const auto fileInfo = infoOf (file);
    EXPECT_FALSE (fileInfo.isLink);
    // The file itself grants nothing to group or others.
    EXPECT_EQ (fileInfo.mode & 0077u, 0u);

    // Whole: the bytes of the render, and nothing else left in the folder.
    EXPECT_EQ (contentsOf (file), MidiFileExport::createFileData (generator.getSequence()));
    EXPECT_EQ (namesIn (folder), juce::StringArray ("file.mid"));

    // Another instance has a folder of its own.
    const auto otherFile = second.processor().midiFileGenerator.writeMidiFile();
    ASSERT_TRUE (otherFile.existsAsFile());
    EXPECT_NE (otherFile.getParentDirectory(), folder);

    // A new export replaces the file.
    EngineTest::setUpStepLanes (first);
    first.setParameter ("A_d", 0.25f);
    generator.reset();
    // After reset and a new render, the same path comes back with new bytes, and the folder still
    // holds file.mid alone.
    generator.generate (2);
    EXPECT_EQ (generator.writeMidiFile(), file);
    EXPECT_EQ (contentsOf (file), MidiFileExport::createFileData (generator.getSequence()));
    EXPECT_EQ (namesIn (folder), juce::StringArray ("file.mid"));
}

TEST (MidiFileExport, TheFileOutlivesTheInstance)
{
    // A host may refer to the dropped file instead of copying it: removing the plug-in must not
    // take the clip away.
    juce::File file;
    juce::MemoryBlock written;

    {
        HostHarness host;
        host.prepare (48000.0, 512);
        EngineTest::setUpStepLanes (host);
        host.processor().midiFileGenerator.generate (1);
        file = host.processor().midiFileGenerator.writeMidiFile();
        ASSERT_TRUE (file.existsAsFile());
        written = contentsOf (file);
    }

    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (contentsOf (file), written);
    // No instance removes this folder, so the test removes it itself.
    file.getParentDirectory().deleteRecursively (false);
}

TEST (MidiFileExport, APlantedLinkCannotRedirectTheWrite)
{
    ExportFolder scratch;
    const auto victim = scratch.folder.getChildFile ("victim.txt");
    const auto elsewhere = scratch.folder.getChildFile ("elsewhere");
    elsewhere.createDirectory();

    // The exporter is given a parent folder that is created right after, before the first write.
    // It writes into a folder of its own under that parent.
    MidiFileExport exporter (scratch.folder.getChildFile ("parent"));
    scratch.folder.getChildFile ("parent").createDirectory();

    const auto first = exporter.write (aSequence (60));
    ASSERT_TRUE (first.existsAsFile());
    const auto folder = exporter.getFolder();

    {
        SCOPED_TRACE ("a link in place of file.mid");
        ASSERT_TRUE (victim.replaceWithText ("precious"));
        ASSERT_TRUE (first.deleteFile());
        // file.mid is replaced with a link to a file outside the export folder.
        ASSERT_EQ (symlink (victim.getFullPathName().toRawUTF8(), first.getFullPathName().toRawUTF8()), 0);

        // The write returns the same path, leaves the linked file untouched, and turns file.mid
        // back into a regular file with the new bytes.
        EXPECT_EQ (exporter.write (aSequence (61)), first);
        EXPECT_EQ (victim.loadFileAsString(), "precious");
        EXPECT_FALSE (infoOf (first).isLink);
        EXPECT_EQ (contentsOf (first), MidiFileExport::createFileData (aSequence (61)));
    }

    {
        SCOPED_TRACE ("a dangling link in place of file.mid");
        const auto target = scratch.folder.getChildFile ("created-through-link.mid");
        ASSERT_TRUE (first.deleteFile());
        // A dangling link must not cause its target to be created.
        ASSERT_EQ (symlink (target.getFullPathName().toRawUTF8(), first.getFullPathName().toRawUTF8()), 0);

        EXPECT_EQ (exporter.write (aSequence (62)), first);
        EXPECT_FALSE (target.exists());
        EXPECT_FALSE (infoOf (first).isLink);
    }

    {
        SCOPED_TRACE ("a link in place of the folder");
        ASSERT_TRUE (folder.deleteRecursively());
        // The folder itself becomes a link. The write then goes to a new 0700 folder, and nothing
        // lands in the linked one.
        ASSERT_EQ (symlink (elsewhere.getFullPathName().toRawUTF8(), folder.getFullPathName().toRawUTF8()), 0);

        const auto written = exporter.write (aSequence (63));
        ASSERT_TRUE (written.existsAsFile());
        EXPECT_NE (written.getParentDirectory(), folder);
        EXPECT_FALSE (elsewhere.getChildFile ("file.mid").exists());
        EXPECT_EQ (infoOf (written.getParentDirectory()).mode, 0700u);
        // unlink removes only the link, not the folder it points to.
        unlink (folder.getFullPathName().toRawUTF8());
    }

    {
        SCOPED_TRACE ("a folder that others may enter");
        const auto current = exporter.getFolder();
        // When the folder is opened to everyone, the exporter moves on to a new folder with mode
        // 0700.
        ASSERT_EQ (chmod (current.getFullPathName().toRawUTF8(), 0777), 0);

        const auto written = exporter.write (aSequence (64));
        ASSERT_TRUE (written.existsAsFile());
        EXPECT_NE (written.getParentDirectory(), current);
        EXPECT_EQ (infoOf (written.getParentDirectory()).mode, 0700u);
    }
}

TEST (MidiFileExport, AFileThatCannotBeWrittenIsNotWrittenAtAll)
{
    ExportFolder scratch;

    {
        SCOPED_TRACE ("no such parent folder");
        MidiFileExport exporter (scratch.folder.getChildFile ("missing"));
        // An empty juce::File() signals failure, and the missing parent is not created.
        EXPECT_EQ (exporter.write (aSequence (60)), juce::File());
        EXPECT_FALSE (scratch.folder.getChildFile ("missing").exists());
    }

    {
        SCOPED_TRACE ("the parent is a file");
        const auto notAFolder = scratch.folder.getChildFile ("plain");
        ASSERT_TRUE (notAFolder.replaceWithText ("x"));
        MidiFileExport exporter (notAFolder);
        EXPECT_EQ (exporter.write (aSequence (60)), juce::File());
        // The plain file given as the parent keeps its contents.
        EXPECT_EQ (notAFolder.loadFileAsString(), "x");
    }

    {
        SCOPED_TRACE ("file.mid is a folder");
        // file.mid is replaced by a folder. The write then fails, leaves that folder in place, and
        // leaves no partial file beside it.
        MidiFileExport exporter (scratch.folder);
        const auto file = exporter.write (aSequence (60));
        ASSERT_TRUE (file.existsAsFile());
        ASSERT_TRUE (file.deleteFile());
        ASSERT_TRUE (file.createDirectory());

        EXPECT_EQ (exporter.write (aSequence (61)), juce::File());
        EXPECT_TRUE (file.isDirectory());
        EXPECT_EQ (namesIn (file.getParentDirectory()), juce::StringArray ("file.mid")); // no partial file left
        file.deleteRecursively();
    }
}
