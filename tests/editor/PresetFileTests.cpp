/*
 * Tests how the editor loads, saves, renames and opens preset files and uses the preset folder,
 * with the outcomes the user sees. PresetEditor from PresetTestSupport joins a processor, an
 * editor and a scratch folder with a preset folder below it; its chooser records each file-chooser
 * request and choose answers the open one, and its dialogs record titles, messages, questions and
 * typed names and give the answers set in confirmAnswer and nameToType. current() snapshots path,
 * folder, name and marker, while markerIn and storedNameIn read a file back. filesBelowScratch
 * lists the scratch tree, so each failure case can check that no file was made, changed or left
 * behind.
 */
#include "PresetTestSupport.h"
#include "harness/FileLinks.h"
#include "harness/TestFolders.h"
#include "harness/WriteFailures.h"

using namespace PresetTest;

//==============================================================================
// Loading

TEST (PresetFiles, LoadingShowsTheFileNameAndAdoptsTheFile)
{
    PresetEditor t;
    // The file stores the name "Lead", but the name shown is taken from the file name.
    const auto file = t.writePreset (t.presetFolder.getChildFile ("Keys/Bass.davedade"), 0.25, "Lead");

    t.editor().loadPresetFile (file);

    // Loading adopts the file: its path becomes current, its folder becomes the current folder,
    // and the marker comes from the file.
    EXPECT_EQ (t.current(), (PresetEditor::Current { file.getFullPathName(), file.getParentDirectory().getFullPathName(), "Bass", 0.25 }));
}

TEST (PresetFiles, WhatIsNotAPresetChangesNothing)
{
    PresetEditor t;
    const auto preset = t.writePreset (t.presetFolder.getChildFile ("Bass.davedade"), 0.25);
    t.editor().loadPresetFile (preset);
    // The snapshot is taken with a real preset loaded, so that each failed load below can be
    // checked against it.
    const auto before = t.current();

    const auto folder = t.scratch.folder.getChildFile ("Other");
    folder.createDirectory();
    const auto write = [&] (const char* name, const char* text) {
        const auto f = folder.getChildFile (name);
        f.replaceWithText (text);
        return f;
    };

    // In turn: text that is not XML, XML under another root tag, XML whose maintree element is
    // never closed, an empty file, a missing file, a folder and an empty File.
    const juce::File notPresets[] = {
        write ("Notes.davedade", "just some text, not XML"),
        write ("Scale.davedade", "<?xml version=\"1.0\"?>\n<Preset sc_presetname=\"Minor\" root=\"1\"/>"),
        write ("Broken.davedade", "<DAVEDADE pname=\"x\"><maintree F_c3=\"0.5\"></DAVEDADE>"),
        write ("Empty.davedade", ""),
        folder.getChildFile ("Missing.davedade"),
        folder,
        juce::File(),
    };

    for (const auto& file : notPresets)
    {
        t.editor().loadPresetFile (file);
        // Each of these leaves path, folder, name and marker exactly as they were.
        EXPECT_EQ (t.current(), before) << file.getFileName();
    }

    // A later rename acts on the preset, never on the foreign file.
    t.editor().renamePresetTo ("Lead");
    // The foreign XML, the last file loaded, still exists; Bass was renamed to Lead in the preset
    // folder.
    EXPECT_TRUE (notPresets[1].existsAsFile());
    EXPECT_TRUE (t.presetFolder.getChildFile ("Lead.davedade").existsAsFile());

    // The tag is compared without regard to letter case.
    const auto lowerCase = write ("Lower.davedade", "<davedade pname=\"x\"><maintree F_c3=\"0.5\"/></davedade>");
    t.editor().loadPresetFile (lowerCase);
    // With the root tag in lower case the file loads, and the name shown is again its file name.
    EXPECT_EQ (t.current().path, lowerCase.getFullPathName());
    EXPECT_EQ (t.current().name, "Lower");
}

TEST (PresetFiles, APresetSavedLoadsIntoAFreshInstanceAndSavesByteIdentical)
{
    juce::File saved;
    juce::MemoryBlock first;

    {
        PresetEditor a;
        a.host.setParameter ("A_f", 0.3f);
        StateTest::setMain (a.p(), "Y_a", 4);
        // The pattern change reaches shownPattern asynchronously; waiting for it makes sure the
        // save below includes it.
        ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return a.p().globalData.shownPattern.get() == 4; }));
        a.setMarker (0.625);
        a.p().mainTree.setProperty ("C_c7", 0.75, nullptr);

        a.editor().savePreset (PresetMenuItemId::savePresetAs);
        // The file goes into a folder beside the scratch folder with a fresh Uuid in its name, so
        // it outlives the first editor's scratch folder; it is deleted by hand at the end.
        saved = a.scratch.folder.getSiblingFile ("roundtrip-" + juce::Uuid().toString()).getChildFile ("Song.davedade");
        a.chooser->choose (saved);
        first = bytesOf (saved);
        // More than 1000 bytes shows a full state was written, not an empty shell.
        ASSERT_GT (first.getSize(), 1000u);
    }

    // The first editor is gone by now, so this instance starts from nothing but the file.
    PresetEditor b;
    b.editor().loadPresetFile (saved);
    EXPECT_EQ (b.current().name, "Song");
    EXPECT_EQ (b.marker(), 0.625);

    // With a current file, Save writes straight to it and opens no chooser.
    b.editor().savePreset (PresetMenuItemId::savePreset);
    EXPECT_TRUE (b.chooser->requests.empty());
    const auto second = bytesOf (saved);
    // Saving what was loaded gives back the same bytes; firstDifference reports where they part.
    EXPECT_TRUE (second == first) << StateTest::firstDifference (second, first);
    saved.getParentDirectory().deleteRecursively();
}

TEST (PresetFiles, TheSharedPlatformPresetIsWhatTheLibraryWrites)
{
    // The preset that the Windows comparison plays was saved by the Linux library: loading it and
    // saving it again gives the same bytes.
    PresetEditor t;
    // The fixture is copied into the preset folder so the save overwrites the copy, while the
    // fixture stays the reference.
    const auto fixture = TestFolders::fixtures().getChildFile ("presets/linux-saved.davedade");
    const auto copy = t.presetFolder.getChildFile ("linux-saved.davedade");
    ASSERT_TRUE (copy.getParentDirectory().createDirectory());
    ASSERT_TRUE (fixture.copyFileTo (copy));

    t.editor().loadPresetFile (copy);
    // ASSERT stops the test if the fixture failed to load, since the save would then go to a
    // chooser.
    ASSERT_EQ (t.current().path, copy.getFullPathName());
    t.editor().savePreset (PresetMenuItemId::savePreset);

    const auto expected = bytesOf (fixture);
    const auto actual = bytesOf (copy);
    EXPECT_TRUE (actual == expected) << StateTest::firstDifference (actual, expected);
}

//==============================================================================
// Save Preset

TEST (PresetFiles, SavePresetOverwritesOnlyTheCurrentPresetFile)
{
    PresetEditor t;
    const auto bass = t.writePreset (t.presetFolder.getChildFile ("Bass.davedade"), 0.25);
    t.editor().loadPresetFile (bass);
    t.setMarker (0.5);

    // The current preset is written in place, with the new marker 0.5 and its own name.
    t.editor().savePreset (PresetMenuItemId::savePreset);
    EXPECT_TRUE (t.chooser->requests.empty());
    EXPECT_EQ (PresetEditor::markerIn (bass), 0.5);
    EXPECT_EQ (PresetEditor::storedNameIn (bass), "Bass");

    // A state opened under another extension: its ".davedade" sibling is another file and stays.
    const auto xml = t.writePreset (t.presetFolder.getChildFile ("Bass.xml"), 0.75);
    t.editor().loadPresetFile (xml);
    t.editor().savePreset (PresetMenuItemId::savePreset);
    EXPECT_EQ (PresetEditor::markerIn (bass), 0.5);
    EXPECT_EQ (PresetEditor::markerIn (xml), 0.75);
    // Save of a file with another extension writes neither file and asks for a place instead: one
    // chooser request.
    ASSERT_EQ (t.chooser->requests.size(), 1u);
    // An empty File dismisses the chooser.
    t.chooser->choose ({});

    // The current file deleted meanwhile: the save goes to the chooser, nothing is written.
    t.editor().loadPresetFile (bass);
    // The path stays current after the file is deleted; Save notices, and asks the chooser rather
    // than re-creating the file.
    bass.deleteFile();
    t.editor().savePreset (PresetMenuItemId::savePreset);
    EXPECT_FALSE (bass.exists());
    EXPECT_EQ (t.chooser->requests.size(), 2u);
}

TEST (PresetFiles, SavePresetThatFailsSaysWhyThenOffersTheChooser)
{
    PresetEditor t;
    // As the checks below show, loadEditedBass writes Bass with marker 0.25, loads it and moves
    // the marker to 0.5.
    const auto bass = t.loadEditedBass();
    const auto before = t.current();
    const auto bytes = bytesOf (bass);

    {
        // No room on the disk for the new text.
        const WriteFailures::ScopedFullDisk full (1024);
        t.editor().savePreset (PresetMenuItemId::savePreset);
    }

    // Exactly one message, under the dialog title "Save Preset", giving the name and the cause.
    ASSERT_EQ (t.dialogs.messages.size(), 1);
    EXPECT_EQ (t.dialogs.titles[0], "Save Preset");
    EXPECT_EQ (t.dialogs.messages[0], "The preset \"Bass\" could not be saved. The disk is full.");
    // The failed write leaves the old file's bytes intact.
    EXPECT_TRUE (bytesOf (bass) == bytes);
    EXPECT_EQ (t.current(), before);
    // Nothing beside the preset is left in the folder after the failure.
    EXPECT_EQ (t.filesBelowScratch(), "Presets Presets/Bass.davedade");

    // Once the message is closed, the chooser: the preset can go elsewhere.
    ASSERT_EQ (t.chooser->requests.size(), 1u);
    // The chooser offered after the message starts in the preset folder.
    EXPECT_EQ (t.chooser->requests[0].startLocation, t.presetFolder);
    // The extension is added to "Bass 2", and the new file becomes the current preset.
    t.chooser->choose (t.presetFolder.getChildFile ("Bass 2"));
    EXPECT_EQ (PresetEditor::markerIn (t.presetFolder.getChildFile ("Bass 2.davedade")), 0.5);
    EXPECT_EQ (t.current().name, "Bass 2");
}

TEST (PresetFiles, ASaveOrOpenTheSystemStopsIsToldAsSuch)
{
    // A host holding many files open can leave the plug-in none to open: that is an error of the
    // system, neither a folder that takes no file nor a file that holds no preset.
    PresetEditor t;
    const auto bass = t.loadEditedBass();
    const auto bytes = bytesOf (bass);

    {
        const WriteFailures::ScopedNoFileLeft noFileLeft;
        t.editor().savePreset (PresetMenuItemId::savePreset);
        t.editor().openPresetFile (bass);
    }

    // Two messages, one for each action, which tell writing and reading apart.
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("\n"),
               "The preset \"Bass\" could not be saved. The system reported an error while the file was written.\n"
               "The preset \"Bass\" could not be opened. The system reported an error while the file was read.");
    // The refused save changed neither the file nor the folder.
    EXPECT_TRUE (bytesOf (bass) == bytes);
    EXPECT_EQ (t.filesBelowScratch(), "Presets Presets/Bass.davedade");
}

TEST (PresetFiles, SavePresetOverALinkWritesWhereItLeadsAndKeepsTheLink)
{
    PresetEditor t;
    const auto real = t.writePreset (t.scratch.folder.getChildFile ("Shared/Real.davedade"), 0.25);
    const auto link = t.presetFolder.getChildFile ("Linked.davedade");
    ASSERT_TRUE (t.presetFolder.createDirectory());
    ASSERT_TRUE (real.createSymbolicLink (link, false));

    t.editor().loadPresetFile (link);
    t.setMarker (0.5);
    t.editor().savePreset (PresetMenuItemId::savePreset);

    // The link is still a link and still leads to the same file; the new state went into that
    // file.
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (link.getLinkedTarget(), real);
    EXPECT_EQ (PresetEditor::markerIn (real), 0.5);
    // The stored name is the link's name, "Linked", the name the user sees.
    EXPECT_EQ (PresetEditor::storedNameIn (real), "Linked");
    // The current path stays the link, not the file it leads to.
    EXPECT_EQ (t.current().path, link.getFullPathName());
    // No file was added: the listing holds just the link and its target.
    EXPECT_EQ (t.filesBelowScratch(), "Presets Presets/Linked.davedade Shared Shared/Real.davedade");
    EXPECT_TRUE (t.chooser->requests.empty());
    EXPECT_TRUE (t.dialogs.messages.isEmpty());
}

TEST (PresetFiles, SavePresetWithoutACurrentPresetOpensTheSaveAsChooser)
{
    PresetEditor t;
    t.presetFolder.createDirectory();
    // New preset leaves no current file, so Save has nowhere to write.
    t.editor().menuHandler (PresetMenuItemId::newPreset);
    t.editor().savePreset (PresetMenuItemId::savePreset);

    ASSERT_EQ (t.chooser->requests.size(), 1u);
    const auto& request = t.chooser->requests[0];
    EXPECT_EQ (request.title, "Save preset as...");
    // Save as shows every file ("*"), unlike Open's "*.davedade".
    EXPECT_EQ (request.filePatterns, "*");
    EXPECT_EQ (request.startLocation, t.presetFolder);
    EXPECT_EQ (request.flags, juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting);
    // The save chooser is given the editor as parent; the open chooser below gets none.
    EXPECT_EQ (request.parent, &t.editor());

    // Once a preset is current, the chooser starts in its folder.
    const auto other = t.writePreset (t.scratch.folder.getChildFile ("Elsewhere/Pad.davedade"), 0.1);
    t.editor().loadPresetFile (other);
    t.editor().savePreset (PresetMenuItemId::savePresetAs);
    ASSERT_EQ (t.chooser->requests.size(), 2u);
    // With a current preset, Save as starts in that preset's folder.
    EXPECT_EQ (t.chooser->requests[1].startLocation, other.getParentDirectory());
}

TEST (PresetFiles, ChoosersStartInsideThePresetFolderWhichTheyMakeWhenMissing)
{
    // A new user has no preset folder; the editor makes none when it opens.
    struct Case
    {
        int menuId;
        bool saves;
    };

    // Save as, Save without a current file, and Open each start a chooser.
    for (const auto& c : { Case { PresetMenuItemId::savePresetAs, true }, Case { PresetMenuItemId::savePreset, true },
                           Case { PresetMenuItemId::openPreset, false } })
    {
        PresetEditor t;
        // A fresh PresetEditor has no preset folder on disk.
        ASSERT_FALSE (t.presetFolder.exists());

        t.editor().menuHandler (c.menuId);
        ASSERT_EQ (t.chooser->requests.size(), 1u) << c.menuId;
        EXPECT_EQ (t.chooser->requests[0].startLocation, t.presetFolder) << c.menuId;
        // Opening the chooser is what makes the folder.
        EXPECT_TRUE (t.presetFolder.isDirectory()) << c.menuId;

        // Open is dismissed without a file, so the steps after the chooser apply only to saves.
        if (! c.saves)
            continue;

        // The first save lands in it, the preset menu lists it, and the folder is shown.
        t.chooser->choose (t.presetFolder.getChildFile ("MyFirst"));
        const auto saved = t.presetFolder.getChildFile ("MyFirst.davedade");
        EXPECT_TRUE (saved.existsAsFile()) << c.menuId;
        // The menu lists the one preset, and "*" marks the entry that matches currentPresetPath.
        EXPECT_EQ (describe (t.editor().buildPresetFolderMenu (t.presetFolder.getFullPathName(), t.p().currentPresetPath)), "1:MyFirst*");

        // With the current file gone, Open preset folder falls back to the preset folder.
        saved.deleteFile();
        t.editor().menuHandler (PresetMenuItemId::openPresetFolder);
        EXPECT_EQ (t.opener->opened, juce::Array<juce::File> ({ t.presetFolder })) << c.menuId;
    }

    // The folder of the current preset is where a chooser starts, while it is there.
    PresetEditor t;
    const auto pad = t.writePreset (t.scratch.folder.getChildFile ("Gone/Pad.davedade"), 0.1);
    t.editor().loadPresetFile (pad);
    // The whole folder of the current preset is removed, not just the file.
    ASSERT_TRUE (pad.getParentDirectory().deleteRecursively());

    t.editor().menuHandler (PresetMenuItemId::savePresetAs);
    // A folder that no longer exists is not used as the start; the chooser starts in the preset
    // folder, which is made again.
    EXPECT_EQ (t.chooser->requests.back().startLocation, t.presetFolder);
    EXPECT_TRUE (t.presetFolder.isDirectory());
}

//==============================================================================
// Save Preset as...

TEST (PresetFiles, SaveAsNamesTheFileAsChosenWithTheExtension)
{
    struct Case
    {
        const char* chosen;
        const char* written;
        const char* name;
    };

    // Folders are used as chosen (and created); only the file name is cleaned.
    const Case cases[] = {
        { "Bass", "Bass.davedade", "Bass" },
        { "Bass.txt", "Bass.txt.davedade", "Bass.txt" },
        { "Bass.DAVEDADE", "Bass.DAVEDADE", "Bass" },
        { "Live, Set/Bass", "Live, Set/Bass.davedade", "Bass" },
        { "Deep/er/Lead?*.davedade", "Deep/er/Lead.davedade", "Lead" },
        { "  Pad  ", "Pad.davedade", "Pad" },
    };

    for (const auto& c : cases)
    {
        PresetEditor t;
        t.setMarker (0.5);
        const auto root = t.scratch.folder.getChildFile ("Chosen");

        t.editor().savePreset (PresetMenuItemId::savePresetAs);
        // The chosen path is given under a folder that does not exist yet.
        t.chooser->choose (root.getChildFile (c.chosen));

        const auto written = root.getChildFile (c.written);
        EXPECT_TRUE (written.existsAsFile()) << c.chosen;
        EXPECT_EQ (PresetEditor::markerIn (written), 0.5) << c.chosen;
        // The stored name is the cleaned file name without the extension.
        EXPECT_EQ (PresetEditor::storedNameIn (written), c.name) << c.chosen;
        EXPECT_EQ (t.current(), (PresetEditor::Current { written.getFullPathName(), written.getParentDirectory().getFullPathName(), c.name, 0.5 }))
            << c.chosen;
        // Exactly one file in the folder written to: nothing else is left there.
        EXPECT_EQ (written.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*").size(), 1) << c.chosen;
    }
}

TEST (PresetFiles, SaveAsThatCannotSaveSaysWhyAndComesBackWithTheName)
{
    PresetEditor t;
    const auto bass = t.loadEditedBass();
    const auto before = t.current();

    // folderUnderAFile gives a path beneath a regular file, a folder that can never be made.
    const auto unmakeable = WriteFailures::folderUnderAFile (t.scratch.folder);
    // A folder named like a preset file blocks the name "Pads".
    t.presetFolder.getChildFile ("Pads.davedade").createDirectory();
    const auto files = t.filesBelowScratch();

    struct Case
    {
        juce::File chosen;
        juce::String message; // what the user is told ("" for nothing)
    };

    const auto notSaved = [] (const juce::String& name) { return "The preset \"" + name + "\" could not be saved. "; };
    const juce::String empty = "A name needs at least one character other than blanks and \" # @ , ; : < > * ^ | ? \\ /, "
                               "which are left out of file names.";
    const juce::String hidden = "A name cannot start with a dot: the file would be hidden, and no menu would list it.";
    // 128 letters of two bytes each come to 256 bytes, over the 255 bytes a file name may take,
    // with or without the extension.
    const auto tooLong = WriteFailures::nameOfTwoByteLetters (128);

    // Dismissed; no name left (alone, blank, or once cleaned); a name that would hide the file; a
    // folder of that name; a folder that cannot be made; a name longer than the file system takes.
    const Case cases[] = {
        { juce::File(), {} },
        { t.presetFolder.getChildFile (".davedade"), notSaved (".davedade") + empty },
        { t.presetFolder.getChildFile ("   "), notSaved ("   ") + empty },
        { t.presetFolder.getChildFile ("?*"), notSaved ("?*") + empty },
        { t.presetFolder.getChildFile (".hidden"), notSaved (".hidden") + hidden },
        { t.presetFolder.getChildFile ("..."), notSaved ("...") + hidden },
        { t.presetFolder.getChildFile (".Bass.davedade"), notSaved (".Bass.davedade") + hidden },
        { t.presetFolder.getChildFile ("Pads"), notSaved ("Pads") + "A folder named \"Pads.davedade\" is already there." },
        { unmakeable.getChildFile ("Bass"), notSaved ("Bass") + "The folder \"" + unmakeable.getFullPathName() + "\" cannot be written to." },
        { t.presetFolder.getChildFile (tooLong), notSaved (tooLong) + "The name is too long for the file system. Please choose a shorter one." },
    };

    for (const auto& c : cases)
    {
        const auto what = c.chosen.getFileName();
        t.dialogs.messages.clear();
        t.dialogs.titles.clear();
        t.chooser->requests.clear();

        t.editor().savePreset (PresetMenuItemId::savePresetAs);
        t.chooser->choose (c.chosen);
        // Whatever the case, the current preset and the files on disk are unchanged.
        EXPECT_EQ (t.current(), before) << what;
        EXPECT_EQ (t.filesBelowScratch(), files) << what;

        if (c.message.isEmpty())
        {
            EXPECT_TRUE (t.dialogs.messages.isEmpty()) << what;
            // A dismissed chooser ends the save: no message and no second chooser.
            EXPECT_EQ (t.chooser->requests.size(), 1u) << what;
            continue;
        }

        // Told why, then the chooser is back at what was chosen, to be changed.
        ASSERT_EQ (t.dialogs.messages.size(), 1) << what;
        EXPECT_EQ (t.dialogs.messages[0], c.message);
        EXPECT_EQ (t.dialogs.titles[0], "Save Preset");
        ASSERT_EQ (t.chooser->requests.size(), 2u) << what;
        // The chooser comes back starting at exactly what was chosen, so the user can change it.
        EXPECT_EQ (t.chooser->requests[1].startLocation, c.chosen) << what;
        // Dismissed here so the next case starts with no chooser open.
        t.chooser->choose ({});
    }

    // None of the failed saves touched the Bass file.
    EXPECT_EQ (PresetEditor::markerIn (bass), 0.25);
}

TEST (PresetFiles, SaveAsAndRenameTakeNamesByOneRule)
{
    // The file name typed in the chooser, and the same name typed in the rename dialog.
    struct Case
    {
        juce::String typed;
        juce::String saved; // the preset's name
    };

    // "Lead, #2" loses the comma and "#" and keeps the space; 250 letters are cut to 128; the
    // fifth name is 1 + 20 + 110 + 1 = 132 characters, cut to 128 (the "x" and 4 blanks go) and
    // then trimmed, so cutting comes before trimming; 123 two-byte letters plus ".davedade" make
    // 246 + 9 = 255 bytes, kept whole.
    const Case cases[] = {
        { "Lead, #2", "Lead 2" },
        { "a:b", "ab" },
        { "@Pad^ ", "Pad" },
        { juce::String::repeatedString ("n", 250), juce::String::repeatedString ("n", 128) },
        { " 128 cut then trimmed" + juce::String::repeatedString (" ", 110) + "x", "128 cut then trimmed" },
        // A name of 255 bytes with the extension: the longest a file name may be.
        { WriteFailures::nameOfTwoByteLetters (123), WriteFailures::nameOfTwoByteLetters (123) },
    };

    for (const auto& c : cases)
    {
        PresetEditor t;
        t.setMarker (0.5);
        t.editor().savePreset (PresetMenuItemId::savePresetAs);
        // The typed name goes under a "Saved" folder that is made for it.
        t.chooser->choose (t.presetFolder.getChildFile ("Saved").getChildFile (c.typed));
        const auto saved = t.presetFolder.getChildFile ("Saved/" + c.saved + ".davedade");
        EXPECT_EQ (PresetEditor::markerIn (saved), 0.5) << c.typed;
        EXPECT_EQ (t.current().name, c.saved) << c.typed;

        const auto bass = t.writePreset (t.presetFolder.getChildFile ("Renamed/Bass.davedade"), 0.25);
        t.editor().loadPresetFile (bass);
        // The same typed name through rename must produce the same cleaned name.
        t.editor().renamePresetTo (c.typed);
        const auto renamed = t.presetFolder.getChildFile ("Renamed/" + c.saved + ".davedade");
        EXPECT_EQ (PresetEditor::markerIn (renamed), 0.25) << c.typed;
        EXPECT_EQ (PresetEditor::storedNameIn (renamed), c.saved) << c.typed;
        EXPECT_EQ (t.current().path, renamed.getFullPathName()) << c.typed;
        // A successful rename removes the old file and gives no message.
        EXPECT_FALSE (bass.exists()) << c.typed;
        EXPECT_TRUE (t.dialogs.messages.isEmpty()) << c.typed << ": " << t.dialogs.messages.joinIntoString ("\n");
    }
}

TEST (PresetFiles, SaveAsAsksBeforeTheAddedExtensionReplacesAPreset)
{
    PresetEditor t;
    const auto bass = t.writePreset (t.presetFolder.getChildFile ("Bass.davedade"), 0.25);
    t.setMarker (0.5);
    const auto before = t.current();

    // "Bass" chosen bare turns into the existing Bass.davedade; the editor asks first, and No
    // leaves both the file and the current preset alone.
    t.dialogs.confirmAnswer = false;
    t.editor().savePreset (PresetMenuItemId::savePresetAs);
    t.chooser->choose (t.presetFolder.getChildFile ("Bass"));
    EXPECT_EQ (t.dialogs.questions.size(), 1);
    EXPECT_EQ (PresetEditor::markerIn (bass), 0.25);
    EXPECT_EQ (t.current(), before);

    t.dialogs.confirmAnswer = true;
    t.editor().savePreset (PresetMenuItemId::savePresetAs);
    t.chooser->choose (t.presetFolder.getChildFile ("Bass"));
    EXPECT_EQ (t.dialogs.questions.size(), 2);
    // Answered Yes, the existing file takes the new state and becomes current.
    EXPECT_EQ (PresetEditor::markerIn (bass), 0.5);
    EXPECT_EQ (t.current().path, bass.getFullPathName());

    // The name as chosen was covered by the chooser's own question: not asked again.
    t.editor().savePreset (PresetMenuItemId::savePresetAs);
    // Chosen with the extension, the name is the one the chooser itself warns about
    // (warnAboutOverwriting), so the question count stays at 2.
    t.chooser->choose (bass);
    EXPECT_EQ (t.dialogs.questions.size(), 2);
}

//==============================================================================
// Default state file and new preset

TEST (PresetFiles, SaveAsDefaultWritesTheFileThatNewPresetLoads)
{
    PresetEditor t;
    const auto bass = t.writePreset (t.scratch.folder.getChildFile ("Bass.davedade"), 0.1);
    t.editor().loadPresetFile (bass);
    t.setMarker (0.375);
    const auto before = t.current();

    // Save as Default makes the missing preset folder.
    ASSERT_FALSE (t.presetFolder.exists());
    t.editor().menuHandler (PresetMenuItemId::saveAsDefault);

    // The default file has its own extension, so preset menus and choosers that look for
    // ".davedade" do not list it.
    const auto defaultFile = t.presetFolder.getChildFile ("Default.varnextemp");
    EXPECT_TRUE (defaultFile.existsAsFile());
    // The default holds the name "New Preset", whatever the current preset is called.
    EXPECT_EQ (PresetEditor::storedNameIn (defaultFile), "New Preset");
    // Saving the default does not change which preset is current.
    EXPECT_EQ (t.current(), before);
    EXPECT_EQ (t.filesBelowScratch(), "Bass.davedade Presets Presets/Default.varnextemp");

    t.setMarker (0.875);
    t.editor().menuHandler (PresetMenuItemId::newPreset);
    // New preset loads the default's marker 0.375, replacing the 0.875 just set.
    EXPECT_EQ (t.marker(), 0.375);
    EXPECT_EQ (t.p().getPresetName(), "New Preset");
    // The new preset has no file, but keeps the folder of the last one for the next chooser.
    EXPECT_EQ (t.p().currentPresetPath, "");
    EXPECT_EQ (t.p().currentPresetFolder, before.folder);

    // Without a default state file, a new preset is the empty one.
    defaultFile.deleteFile();
    t.editor().menuHandler (PresetMenuItemId::newPreset);
    // Once the default file is gone, New preset gives the fallback name.
    EXPECT_EQ (t.p().getPresetName(), "Preset Sequence");
}

TEST (PresetFiles, SaveAsDefaultThatFailsSaysWhy)
{
    PresetEditor t;
    // The preset folder is set to a path that can never be made.
    t.p().presetFolder = WriteFailures::folderUnderAFile (t.scratch.folder).getFullPathName();
    const auto files = t.filesBelowScratch();

    t.editor().menuHandler (PresetMenuItemId::saveAsDefault);
    EXPECT_EQ (t.dialogs.titles.joinIntoString ("|"), "Save as Default");
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"),
               "The default preset could not be saved. The folder \"" + t.p().presetFolder.toString() + "\" cannot be written to.");
    // Nothing was created anywhere below the scratch folder.
    EXPECT_EQ (t.filesBelowScratch(), files);
}

TEST (PresetFiles, NewPresetResetsTheScaleSectionAfterTheState)
{
    PresetEditor t;
    t.p().mainTree.setProperty ("Z_d", 5, nullptr);
    juce::var rootSeen;
    // The hook records "Z_d" at the moment it runs.
    t.editor().onNewPresetResetScale = [&] { rootSeen = t.p().mainTree.getProperty ("Z_d"); };

    t.editor().menuHandler (PresetMenuItemId::newPreset);
    // The 5 set earlier is gone by then: the new state has been applied before the hook is called.
    EXPECT_EQ ((int) rootSeen, 1);
}

//==============================================================================
// Rename

TEST (PresetFiles, RenameWritesTheNewFileAndThenDeletesTheOld)
{
    PresetEditor t;
    const auto bass = t.writePreset (t.presetFolder.getChildFile ("Bass/Bass.davedade"), 0.25);
    t.editor().loadPresetFile (bass);
    t.setMarker (0.5);

    // The typed name carries blanks on both sides, which are trimmed.
    t.dialogs.nameToType = "  Lead ";
    t.editor().menuHandler (PresetMenuItemId::rename);
    // The dialog was offered the current name "Bass".
    ASSERT_EQ (t.dialogs.namesShown.joinIntoString (" "), "Bass");

    const auto lead = t.presetFolder.getChildFile ("Bass/Lead.davedade");
    EXPECT_FALSE (bass.exists());
    EXPECT_EQ (PresetEditor::markerIn (lead), 0.5);
    EXPECT_EQ (PresetEditor::storedNameIn (lead), "Lead");
    EXPECT_EQ (t.current(), (PresetEditor::Current { lead.getFullPathName(), lead.getParentDirectory().getFullPathName(), "Lead", 0.5 }));
    // The renamed file stays in the same subfolder, and the old one is gone.
    EXPECT_EQ (t.filesBelowScratch(), "Presets Presets/Bass Presets/Bass/Lead.davedade");
}

TEST (PresetFiles, RenameThatCannotRenameSaysWhyAndAsksAgainWhenANameWouldMendIt)
{
    PresetEditor t;
    const auto bass = t.writePreset (t.presetFolder.getChildFile ("Bass.davedade"), 0.25);
    t.editor().loadPresetFile (bass);
    const auto before = t.current();
    // A folder named "Pads.davedade" blocks the name "Pads".
    t.presetFolder.getChildFile ("Pads.davedade").createDirectory();
    const auto files = t.filesBelowScratch();

    const juce::String empty = "A name needs at least one character other than blanks and \" # @ , ; : < > * ^ | ? \\ /, "
                               "which are left out of file names.";
    const juce::String hidden = "A name cannot start with a dot: the file would be hidden, and no menu would list it.";
    const auto tooLong = WriteFailures::nameOfTwoByteLetters (128);

    struct Case
    {
        juce::String typed;
        juce::String why;
        bool asksAgain = true;
        rlim_t sizeLimit = RLIM_INFINITY;
        int systemError = 0; // what the disk answers after 1024 bytes of the text
    };

    // No name left; a name that would hide the file (".." and "../Bass" included: "/" is taken
    // out); control characters; a folder of that name; a name longer than the file system takes;
    // no room on the disk, or a file larger than the system allows, which no other name mends.
    const Case cases[] = {
        { "", empty },
        { "   ", empty },
        { "?*", empty },
        { ".", hidden },
        { " .. ", hidden },
        { "../Bass", hidden },
        { ".hidden", hidden },
        { "...", hidden },
        { "a\tb", "A name cannot hold control characters such as tabs or line breaks." },
        { "Pads", "A folder named \"Pads.davedade\" is already there." },
        { tooLong, "The name is too long for the file system. Please choose a shorter one." },
        { "Lead", "The disk is full.", false, RLIM_INFINITY, ENOSPC },
        { "Lead", "The file would be larger than the system allows.", false, 1024 },
    };

    for (const auto& c : cases)
    {
        t.dialogs.messages.clear();
        t.dialogs.titles.clear();
        t.dialogs.nameRequests.clear();
        t.dialogs.nameToType = c.typed;

        {
            // Both scopes end before the checks, so later cases and the checks run with the limit
            // and the fault removed.
            const WriteFailures::ScopedFileSizeLimit limited (c.sizeLimit);
            const StateXml::ScopedWriteFault fault (c.systemError, 1024);
            t.editor().menuHandler (PresetMenuItemId::rename);
        }

        EXPECT_EQ (t.current(), before) << c.typed;
        EXPECT_EQ (t.filesBelowScratch(), files) << c.typed;
        EXPECT_EQ (t.dialogs.titles.joinIntoString ("|"), "Rename Preset") << c.typed;
        // The typed text, trimmed, goes into the message; with nothing left it says only
        // "renamed": "   " gives "could not be renamed.", " .. " gives "renamed to \"..\"".
        const auto renamed = c.typed.trim().isEmpty() ? juce::String ("renamed") : "renamed to \"" + c.typed.trim() + "\"";
        EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The preset \"Bass\" could not be " + renamed + ". " + c.why) << c.typed;

        // The dialog comes back holding what was typed, to be changed.
        ASSERT_EQ (t.dialogs.nameRequests.size(), c.asksAgain ? 2u : 1u) << c.typed;

        if (c.asksAgain)
        {
            // The second dialog holds exactly what was typed, blanks and all, beside the current
            // name.
            EXPECT_EQ (t.dialogs.nameRequests[1].typedName, c.typed);
            EXPECT_EQ (t.dialogs.nameRequests[1].currentName, "Bass");
        }
    }
}

TEST (PresetFiles, DeviceNamesOfWindowsAreOrdinaryElsewhereAndExplainedOnWindows)
{
    // Device names in mixed case, with a digit, and with an extension after them.
    for (const auto* typed : { "Aux", "con", "NUL", "Prn", "Com1", "lpt9", "Aux.txt", "CON.mid" })
    {
        const juce::String name (typed);

        {
            // Where the file system has no such names they are names like any other.
            PresetEditor t;
            // With deviceNamesReserved false these names save like any other.
            t.editor().platformServices.deviceNamesReserved = false;
            t.editor().savePreset (PresetMenuItemId::savePresetAs);
            t.chooser->choose (t.presetFolder.getChildFile (name));
            const auto saved = t.presetFolder.getChildFile (name + ".davedade");
            EXPECT_TRUE (saved.existsAsFile()) << name;
            EXPECT_EQ (t.current().name, name);

            const auto bass = t.writePreset (t.presetFolder.getChildFile ("Bass.davedade"), 0.25);
            t.editor().loadPresetFile (bass);
            saved.deleteFile();
            t.dialogs.nameToType = name;
            // renamePreset asks for the name through the dialog, which types nameToType.
            t.editor().renamePreset();
            // Only the renamed preset is left: Bass was renamed, and the earlier save was deleted.
            EXPECT_EQ (t.filesBelowScratch(), "Presets Presets/" + name + ".davedade") << name;
            EXPECT_TRUE (t.dialogs.messages.isEmpty()) << name;
        }

        {
            // On Windows the user is told why nothing was saved, and the dialog comes back with
            // what was typed.
            PresetEditor t;
            // With deviceNamesReserved true, the same names are refused.
            t.editor().platformServices.deviceNamesReserved = true;
            const auto bass = t.writePreset (t.presetFolder.getChildFile ("Bass.davedade"), 0.25);
            t.editor().loadPresetFile (bass);
            const auto before = t.current();
            const auto files = t.filesBelowScratch();

            t.editor().savePreset (PresetMenuItemId::savePresetAs);
            const auto chosen = t.presetFolder.getChildFile (name);
            t.chooser->choose (chosen);
            ASSERT_EQ (t.dialogs.messages.size(), 1) << name;
            // The message names what was typed, in quotes.
            EXPECT_TRUE (t.dialogs.messages[0].contains ("\"" + name + "\"")) << t.dialogs.messages[0];
            ASSERT_EQ (t.chooser->requests.size(), 2u) << name;
            EXPECT_EQ (t.chooser->requests[1].startLocation, chosen) << name;
            // The chooser comes back as Save as, at the chosen path.
            EXPECT_EQ (t.chooser->requests[1].title, "Save preset as...");
            t.chooser->choose ({});

            // The rename dialog: the name typed comes back, the user cancels.
            std::vector<PlatformSeams::NameRequest> requests;
            // The first request is answered with the device name; the second, the retry, is left
            // unanswered, which ends the rename like a cancel.
            t.editor().platformServices.askForName = [&] (const PlatformSeams::NameRequest& request, std::function<void (const juce::String&)> onName) {
                requests.push_back (request);

                if (requests.size() == 1)
                    onName (name);
            };
            t.editor().renamePreset();
            ASSERT_EQ (requests.size(), 2u) << name;
            EXPECT_EQ (requests[1].typedName, name);
            EXPECT_EQ (requests[1].currentName, "Bass");
            // One message from the refused save and one from the refused rename.
            EXPECT_EQ (t.dialogs.messages.size(), 2) << name;

            EXPECT_EQ (t.current(), before) << name;
            EXPECT_EQ (t.filesBelowScratch(), files) << name;
        }
    }
}

TEST (PresetFiles, RenameToItsOwnNameKeepsTheOnlyCopy)
{
    PresetEditor t;
    const auto bass = t.writePreset (t.presetFolder.getChildFile ("Bass.davedade"), 0.25);
    t.editor().loadPresetFile (bass);
    t.setMarker (0.5);

    // Renaming to the same name must not delete the file it has just written.
    t.editor().renamePresetTo ("Bass");
    EXPECT_TRUE (bass.existsAsFile());
    EXPECT_EQ (PresetEditor::markerIn (bass), 0.5);
    EXPECT_EQ (t.current().path, bass.getFullPathName());
    EXPECT_EQ (t.filesBelowScratch(), "Presets Presets/Bass.davedade");

    // Only letter case differs: on a file system that tells them apart the old spelling goes, on
    // one that does not the file is respelled; either way one copy with the new spelling remains.
    t.editor().renamePresetTo ("BASS");
    const auto upper = t.presetFolder.getChildFile ("BASS.davedade");
    // Only the new spelling is listed, with the edited state in it.
    EXPECT_EQ (t.filesBelowScratch(), "Presets Presets/BASS.davedade");
    EXPECT_EQ (PresetEditor::markerIn (upper), 0.5);
    EXPECT_EQ (t.current().path, upper.getFullPathName());
    EXPECT_EQ (t.current().name, "BASS");
}

TEST (PresetFiles, RenameOntoAnotherPresetAsksFirst)
{
    PresetEditor t;
    const auto bass = t.writePreset (t.presetFolder.getChildFile ("Bass.davedade"), 0.25);
    const auto lead = t.writePreset (t.presetFolder.getChildFile ("Lead.davedade"), 0.75);
    t.editor().loadPresetFile (bass);
    t.setMarker (0.5);
    const auto before = t.current();

    // The question is declined, so both presets keep their markers and Bass stays current.
    t.dialogs.confirmAnswer = false;
    t.editor().renamePresetTo ("Lead");
    EXPECT_EQ (t.dialogs.questions.size(), 1);
    EXPECT_EQ (t.current(), before);
    EXPECT_EQ (PresetEditor::markerIn (bass), 0.25);
    EXPECT_EQ (PresetEditor::markerIn (lead), 0.75);

    // A folder of that name is never replaced.
    t.presetFolder.getChildFile ("Pads.davedade").createDirectory();
    // The question count stays at 1: a folder in the way is never offered for replacing.
    t.editor().renamePresetTo ("Pads");
    EXPECT_EQ (t.dialogs.questions.size(), 1);
    EXPECT_EQ (t.current(), before);

    t.dialogs.confirmAnswer = true;
    t.editor().renamePresetTo ("Lead");
    // Answered Yes, Lead takes Bass's edited state and the old Bass file is removed.
    EXPECT_FALSE (bass.exists());
    EXPECT_EQ (PresetEditor::markerIn (lead), 0.5);
    EXPECT_EQ (t.current().path, lead.getFullPathName());
}

TEST (PresetFiles, RenameNeedsAnExistingCurrentPreset)
{
    PresetEditor t;
    t.dialogs.nameToType = "Lead";
    // With no current preset the dialog is not even shown.
    t.editor().renamePreset();
    EXPECT_TRUE (t.dialogs.namesShown.isEmpty());

    const auto bass = t.writePreset (t.presetFolder.getChildFile ("Bass.davedade"), 0.25);
    t.editor().loadPresetFile (bass);
    // The file is deleted after loading, so its path is still current.
    bass.deleteFile();
    t.editor().renamePreset();
    t.editor().renamePresetTo ("Lead");
    EXPECT_TRUE (t.dialogs.namesShown.isEmpty());
    // Neither call made a Lead file.
    EXPECT_FALSE (t.presetFolder.getChildFile ("Lead.davedade").exists());

    // The user is told why nothing happened.
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The preset \"Bass\" could not be renamed. Its file is no longer there.|"
                                                        "The preset \"Bass\" could not be renamed to \"Lead\". Its file is no longer there.");
}

//==============================================================================
// Names known by what they lead to

TEST (PresetFiles, RenameToAnotherNameOfTheSameFileKeepsThePreset)
{
    // The current preset (marker 0.25, edited to 0.5) is renamed to "B", a name that already leads
    // to its own file; asked, the user would answer Replace. The preset must come out under B.
    struct Case
    {
        const char* what;
        const char* loadedAs;
        std::function<void (const juce::File& a, const juce::File& b)> make; // makes A and B, one real file
        const char* menuAfter;
    };

    // menuAfter is what the preset menu lists afterwards: A stays where B is a link that leads to
    // it, and goes where A was a link or a second name.
    const Case cases[] = {
        { "B a link to A", "A", [] (const juce::File& a, const juce::File& b) { EXPECT_TRUE (FileLinks::makeLink (a.getFullPathName(), b)); }, "1:A 2:B*" },
        { "B a relative link to A", "A", [] (const juce::File&, const juce::File& b) { EXPECT_TRUE (FileLinks::makeLink ("A.davedade", b)); }, "1:A 2:B*" },
        { "A a link to B", "A", [] (const juce::File& a, const juce::File& b) {
             EXPECT_TRUE (a.moveFileTo (b));
             EXPECT_TRUE (FileLinks::makeLink ("B.davedade", a));
         },
          "1:B*" },
        { "B a second name of A", "A", [] (const juce::File& a, const juce::File& b) { EXPECT_TRUE (FileLinks::makeHardLink (a, b)); }, "1:B*" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetEditor t;
        const auto a = t.writePreset (t.presetFolder.getChildFile ("A.davedade"), 0.25);
        const auto b = t.presetFolder.getChildFile ("B.davedade");
        c.make (a, b);
        // The link's text is kept, to check the rename leaves B a link with the same target text.
        const auto linkText = FileLinks::textOf (b);

        t.editor().loadPresetFile (t.presetFolder.getChildFile (juce::String (c.loadedAs) + ".davedade"));
        t.setMarker (0.5);
        // Any question asked is answered Yes.
        t.dialogs.confirmAnswer = true;
        t.editor().renamePresetTo ("B");

        EXPECT_EQ (PresetEditor::markerIn (b), 0.5);
        EXPECT_EQ (PresetEditor::storedNameIn (b), "B");
        // Where B is a link, it is still one with unchanged text; the new state went into the file
        // it leads to.
        EXPECT_EQ (FileLinks::textOf (b), linkText);
        EXPECT_EQ (t.current(), (PresetEditor::Current { b.getFullPathName(), t.presetFolder.getFullPathName(), "B", 0.5 }));
        EXPECT_EQ (describe (t.editor().buildPresetFolderMenu (t.presetFolder.getFullPathName(), t.p().currentPresetPath)), c.menuAfter);
        EXPECT_TRUE (t.dialogs.messages.isEmpty()) << t.dialogs.messages.joinIntoString ("\n");
    }
}

TEST (PresetFiles, SavedAndRenamedPresetsKeepTheirPermissionBits)
{
    // A preset kept private (0600), and one shared with the group (0640).
    for (const auto mode : { 0600, 0640 })
    {
        PresetEditor t;
        const auto bass = t.loadEditedBass();
        ASSERT_TRUE (FileLinks::setPermissions (bass, mode));

        // Save writes the edited marker and must keep the file's mode.
        t.editor().savePreset (PresetMenuItemId::savePreset);
        EXPECT_EQ (PresetEditor::markerIn (bass), 0.5);
        // std::oct prints the mode in octal when the check fails.
        EXPECT_EQ (FileLinks::permissionsOf (bass), mode) << std::oct << mode;

        // The renamed file is new on disk, yet must take the old one's mode.
        t.editor().renamePresetTo ("Lead");
        const auto lead = t.presetFolder.getChildFile ("Lead.davedade");
        EXPECT_EQ (PresetEditor::markerIn (lead), 0.5);
        EXPECT_EQ (FileLinks::permissionsOf (lead), mode) << std::oct << mode;
    }
}

TEST (PresetFiles, SavePresetFollowsALinkAsTheSystemDoes)
{
    // The preset folder is a link to Real/Presets, where Link.davedade -> ../Shared/X.davedade and
    // Again.davedade -> Link.davedade. The system reads "../Shared" from Real/Presets; read as text
    // from the path through the linked folder it would be a "Shared" beside the preset folder.
    PresetEditor t;
    const auto real = t.scratch.folder.getChildFile ("Real");
    const auto x = t.writePreset (real.getChildFile ("Shared/X.davedade"), 0.25);
    ASSERT_TRUE (real.getChildFile ("Presets").createDirectory());
    ASSERT_TRUE (real.getChildFile ("Presets").createSymbolicLink (t.presetFolder, false));
    // Relative to Real/Presets, where the system reads it, "../Shared/X.davedade" is the file
    // written above.
    ASSERT_TRUE (FileLinks::makeLink ("../Shared/X.davedade", t.presetFolder.getChildFile ("Link.davedade")));
    // Again.davedade leads through Link.davedade, two links deep.
    ASSERT_TRUE (FileLinks::makeLink ("Link.davedade", t.presetFolder.getChildFile ("Again.davedade")));
    const auto files = t.filesBelowScratch();

    // Both names, one link and two links deep, must write into the same X.
    for (const auto& [name, marker] : { std::pair { "Link", 0.5 }, std::pair { "Again", 0.75 } })
    {
        SCOPED_TRACE (name);
        const auto file = t.presetFolder.getChildFile (juce::String (name) + ".davedade");
        // Marker stored in X before loading, compared with what the load gives.
        const auto saved = PresetEditor::markerIn (x);
        t.editor().loadPresetFile (file);
        ASSERT_EQ (t.current().path, file.getFullPathName());
        EXPECT_EQ (t.marker(), saved);

        t.setMarker (marker);
        t.editor().savePreset (PresetMenuItemId::savePreset);
        // Each save lands in X, with the name it was loaded under.
        EXPECT_EQ (PresetEditor::markerIn (x), marker);
        EXPECT_EQ (PresetEditor::storedNameIn (x), name);
        // No file was added or replaced: the links are still where they were.
        EXPECT_EQ (t.filesBelowScratch(), files);
    }

    EXPECT_EQ (FileLinks::textOf (t.presetFolder.getChildFile ("Link.davedade")), "../Shared/X.davedade");
    EXPECT_TRUE (t.dialogs.messages.isEmpty()) << t.dialogs.messages.joinIntoString ("\n");
    EXPECT_TRUE (t.chooser->requests.empty());
}

#if JUCE_LINUX
TEST (PresetFiles, ASaveThroughALinkNamesTheFolderThatRefused)
{
    // A link in the (writable) preset folder to a file of /proc, a folder that takes no new file,
    // root's neither: the message names /proc, where the write was refused.
    PresetEditor t;
    const auto bass = t.loadEditedBass();
    const auto link = t.presetFolder.getChildFile ("Kernel.davedade");
    // Link in the preset folder to a file under /proc.
    ASSERT_TRUE (FileLinks::makeLink ("/proc/version", link));
    const auto before = t.current();

    t.editor().savePreset (PresetMenuItemId::savePresetAs);
    t.chooser->choose (link);

    // The folder named is /proc, where the link leads, not the preset folder.
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The preset \"Kernel\" could not be saved. The folder \"/proc\" cannot be written to.");
    EXPECT_EQ (t.current(), before);
    EXPECT_EQ (FileLinks::textOf (link), "/proc/version");
    // The link is left as it was, and no file was made beside it.
    EXPECT_EQ (t.filesBelowScratch(), "Presets Presets/Bass.davedade Presets/Kernel.davedade");
}
#endif

TEST (PresetFiles, ANameTakenByALinkToNoFileIsAskedAboutBeforeItIsReplaced)
{
    PresetEditor t;
    const auto bass = t.loadEditedBass();
    const auto gone = t.presetFolder.getChildFile ("Gone.davedade");
    const auto loop = t.presetFolder.getChildFile ("Loop.davedade");
    // "Gone" leads to a path that does not exist; "Loop" and "Round" lead to each other.
    ASSERT_TRUE (FileLinks::makeLink ("../Nowhere/Gone.davedade", gone));
    ASSERT_TRUE (FileLinks::makeLink ("Round.davedade", loop));
    ASSERT_TRUE (FileLinks::makeLink ("Loop.davedade", t.presetFolder.getChildFile ("Round.davedade")));
    const auto files = t.filesBelowScratch();
    const auto before = t.current();

    const auto question = [] (const juce::String& name) {
        return "The name \"" + name + "\" is taken in this folder by a link that leads to no file. Replace the link?";
    };

    // Save as with the name typed bare or with the extension (which the dialog itself would have
    // asked about, had it counted the link as there), and rename: declined, the links stay.
    for (const auto& link : { gone, loop })
    {
        const auto name = link.getFileNameWithoutExtension();
        const auto saveAs = [&] (const juce::File& chosen) {
            t.editor().savePreset (PresetMenuItemId::savePresetAs);
            t.chooser->choose (chosen);
        };

        // Save as with the bare name, Save as with the extension, and rename reach the same link
        // by three ways.
        const std::pair<const char*, std::function<void()>> ways[] = {
            { "save as", [&] { saveAs (t.presetFolder.getChildFile (name)); } },
            { "save as with the extension", [&] { saveAs (link); } },
            { "rename", [&] { t.editor().renamePresetTo (name); } },
        };

        for (const auto& [way, act] : ways)
        {
            SCOPED_TRACE (name + ", " + way);
            t.dialogs.questions.clear();
            t.dialogs.confirmAnswer = false;
            // Each way asks exactly one question, which is declined.
            act();

            // The question names the link, without the extension.
            EXPECT_EQ (t.dialogs.questions.joinIntoString ("|"), question (name));
            EXPECT_EQ (t.filesBelowScratch(), files);
            EXPECT_EQ (t.current(), before);
        }
    }

    // The declined answers left both links' text alone.
    EXPECT_EQ (FileLinks::textOf (gone), "../Nowhere/Gone.davedade");
    EXPECT_EQ (FileLinks::textOf (loop), "Round.davedade");

    // Confirmed, the link is replaced by the preset, and nothing is made where it pointed.
    t.dialogs.confirmAnswer = true;
    t.editor().savePreset (PresetMenuItemId::savePresetAs);
    t.chooser->choose (t.presetFolder.getChildFile ("Gone"));
    // Gone.davedade is now a regular file holding the edited marker 0.5.
    EXPECT_FALSE (gone.isSymbolicLink());
    EXPECT_EQ (PresetEditor::markerIn (gone), 0.5);
    EXPECT_EQ (t.current().path, gone.getFullPathName());

    // Reloading Bass drops the edit, so the marker is back at 0.25.
    t.editor().loadPresetFile (bass);
    t.editor().renamePresetTo ("Loop");
    EXPECT_FALSE (loop.isSymbolicLink());
    // The rename replaced the Loop link with a file holding Bass's 0.25, and Bass is gone.
    EXPECT_EQ (PresetEditor::markerIn (loop), 0.25);
    EXPECT_FALSE (bass.exists());
    // Round is still a link, now leading to the file Loop.davedade.
    EXPECT_EQ (t.filesBelowScratch(), "Presets Presets/Gone.davedade Presets/Loop.davedade Presets/Round.davedade");
    EXPECT_TRUE (t.dialogs.messages.isEmpty()) << t.dialogs.messages.joinIntoString ("\n");
}

TEST (PresetFiles, APresetFolderThatCannotBeUsedIsToldWhenItIsNeeded)
{
    struct Case
    {
        const char* what;
        std::function<juce::File (const juce::File& scratch)> make; // the preset folder
        const char* why;
        // whyNotWritten is nullptr where the message for Save as Default differs from the menu's.
        const char* whyNotWritten; // when "Save as Default" meets it
    };

    const auto linkNowhere = "It is a link that leads to nothing.";
    const auto loop = "Links on its way lead round in a loop.";
    const auto aFile = "It is a file, not a folder.";
    const auto cannotBeUsed = "cannot be used. ";

    // A link that leads nowhere, two links leading round to each other, a regular file, and a path
    // beneath a file.
    const Case cases[] = {
        { "a link to nothing", [] (const juce::File& scratch) {
             EXPECT_TRUE (FileLinks::makeLink ("Gone", scratch.getChildFile ("Presets")));
             return scratch.getChildFile ("Presets");
         },
          linkNowhere, linkNowhere },
        { "a link loop", [] (const juce::File& scratch) {
             EXPECT_TRUE (FileLinks::makeLink ("Round", scratch.getChildFile ("Presets")));
             EXPECT_TRUE (FileLinks::makeLink ("Presets", scratch.getChildFile ("Round")));
             return scratch.getChildFile ("Presets");
         },
          loop, loop },
        { "a file", [] (const juce::File& scratch) {
             EXPECT_TRUE (scratch.getChildFile ("Presets").replaceWithText ("not a folder"));
             return scratch.getChildFile ("Presets");
         },
          aFile, aFile },
        { "a folder that cannot be made", [] (const juce::File& scratch) { return WriteFailures::folderUnderAFile (scratch); }, "It is not there.", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetEditor t;
        const auto folder = c.make (t.scratch.folder);
        t.p().presetFolder = folder.getFullPathName();
        const auto files = t.filesBelowScratch();
        const auto told = "The preset folder \"" + folder.getFullPathName() + "\" " + cannotBeUsed + c.why;

        // The preset menu: told instead of an empty menu.
        juce::TextButton button;
        t.editor().openPresetMenu (&button);
        // Instead of an empty preset menu, one message under the title "Preset Folder".
        EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), told);
        EXPECT_EQ (t.dialogs.titles.joinIntoString ("|"), "Preset Folder");

        // Open preset and Save Preset: told, then the chooser where it would open anyway, in the
        // nearest folder above that is there.
        for (const auto menuId : { PresetMenuItemId::openPreset, PresetMenuItemId::savePreset })
        {
            t.dialogs.messages.clear();
            t.editor().menuHandler (menuId);
            EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), told) << menuId;
            ASSERT_FALSE (t.chooser->requests.empty()) << menuId;
            // The chooser starts in the nearest folder above that exists: the parent if it is a
            // folder, otherwise the scratch folder (for the path beneath a file).
            EXPECT_EQ (t.chooser->requests.back().startLocation, folder.getParentDirectory().isDirectory() ? folder.getParentDirectory() : t.scratch.folder);
            // Dismissed so the next menu item starts with no chooser open.
            t.chooser->choose ({});
        }

        // "Save as Default", which writes into the folder.
        t.dialogs.messages.clear();
        t.editor().menuHandler (PresetMenuItemId::saveAsDefault);
        // With no whyNotWritten, the message says the folder cannot be written to.
        const auto whyNot = c.whyNotWritten != nullptr ? juce::String (cannotBeUsed) + c.whyNotWritten : juce::String ("cannot be written to.");
        EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The default preset could not be saved. The folder \"" + folder.getFullPathName() + "\" " + whyNot);
        // Save as Default made no file and no folder.
        EXPECT_EQ (t.filesBelowScratch(), files);
    }
}

//==============================================================================
// Open preset, the preset folder

TEST (PresetFiles, OpenPresetChoosesAFileAndLoadsIt)
{
    PresetEditor t;
    const auto bass = t.writePreset (t.presetFolder.getChildFile ("Keys/Bass.davedade"), 0.25);

    t.editor().menuHandler (PresetMenuItemId::openPreset);
    ASSERT_EQ (t.chooser->requests.size(), 1u);
    // Open uses an empty title, shows only ".davedade" files, and gives the chooser no parent.
    EXPECT_EQ (t.chooser->requests[0].title, "");
    EXPECT_EQ (t.chooser->requests[0].filePatterns, "*.davedade");
    EXPECT_EQ (t.chooser->requests[0].startLocation, t.presetFolder);
    EXPECT_EQ (t.chooser->requests[0].flags, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);
    EXPECT_EQ (t.chooser->requests[0].parent, nullptr);
    t.chooser->choose (bass);
    EXPECT_EQ (t.current().path, bass.getFullPathName());

    t.editor().menuHandler (PresetMenuItemId::openPreset);
    // The next Open starts in the folder of the preset just opened, here "Keys".
    EXPECT_EQ (t.chooser->requests[1].startLocation, bass.getParentDirectory());
    t.chooser->choose ({});
    // Dismissing Open keeps the current preset.
    EXPECT_EQ (t.current().path, bass.getFullPathName());
}

TEST (PresetFiles, OpenPresetFolderShowsTheFolderOfTheCurrentPresetOrThePresetFolder)
{
    PresetEditor t;
    t.editor().menuHandler (PresetMenuItemId::openPresetFolder);
    EXPECT_TRUE (t.opener->opened.isEmpty()); // the preset folder does not exist yet

    const auto bass = t.writePreset (t.presetFolder.getChildFile ("Keys/Bass.davedade"), 0.25);
    // Writing Bass made the preset folder, so this call opens it; after the load, the Keys folder;
    // with the file gone, the preset folder again.
    t.editor().menuHandler (PresetMenuItemId::openPresetFolder);
    t.editor().loadPresetFile (bass);
    t.editor().menuHandler (PresetMenuItemId::openPresetFolder);
    bass.deleteFile();
    t.editor().menuHandler (PresetMenuItemId::openPresetFolder);

    EXPECT_EQ (t.opener->opened, juce::Array<juce::File> ({ t.presetFolder, bass.getParentDirectory(), t.presetFolder }));
}

TEST (PresetFiles, SetPresetFolderTakesTheChosenFolder)
{
    PresetEditor t;
    juce::File start;
    std::function<void (const juce::File&)> handler;
    // Captures where the folder chooser would start and the handler it would call back.
    t.p().launchFolderChooser = [&] (const juce::File& s, std::function<void (const juce::File&)> h) {
        start = s;
        handler = std::move (h);
    };

    t.editor().menuHandler (PresetMenuItemId::setPresetFolder);
    ASSERT_NE (handler, nullptr);
    // The chooser starts at the scratch folder, above the preset folder that does not exist yet.
    EXPECT_EQ (start, t.scratch.folder);

    const auto chosen = t.scratch.folder.getChildFile ("Mine");
    t.writePreset (chosen.getChildFile ("Pads/Warm.davedade"), 0.25);
    // Calling the handler stands for the user choosing "Mine".
    handler (chosen);
    EXPECT_EQ (t.p().presetFolder.toString(), chosen.getFullPathName());

    // The next menu lists the new folder.
    const auto menu = t.editor().buildPresetFolderMenu (t.p().presetFolder.toString(), {});
    // Building the menu fills presetFiles with the files found, here the one preset in a
    // subfolder.
    EXPECT_EQ (t.editor().presetFiles.joinIntoString (" "), chosen.getChildFile ("Pads/Warm.davedade").getFullPathName());
    EXPECT_EQ (menu.getNumItems(), 1);
}
