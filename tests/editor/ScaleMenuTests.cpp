/*
 * Checks the scale section's menu end to end: saving, overwriting and renaming user scale files,
 * the scale folder commands, Root Shift, Initialize and the scan that lists user scales. Most
 * tests build a MajorOnD rig, call the panel's menu handler, then answer the recording chooser,
 * pop-up or dialog fakes the rig holds, and inspect the files on disk, the shown name,
 * currentScaleFile and the listed names. The chooser is answered after the handler runs, so a test
 * always opens a request before calling choose. The user list is refreshed with a delay after a
 * save, so those checks pump messages until it matches.
 */
#include "EditorTestSupport.h"
#include "FakeXdgOpen.h"
#include "ScaleTestSupport.h"
#include "harness/FileLinks.h"
#include "harness/WriteFailures.h"

#include "editor/RenameWindow.h"

using namespace ScaleTest;

namespace
{
    /** A rig whose shown scale is Major on D, with the scale folder's start-up scan done. */
    struct MajorOnD : ScaleRig
    {
        // Waits for the section's start-up scan before applying Major and selecting root id 3, so
        // that the scan cannot run later and replace what the test set up. A file saved from this
        // rig records root=2, as the cases in SaveAsNamesTheFileInTheChosenFolderWithTheExtension
        // expect.
        MajorOnD()
        {
            letSectionStart();
            panel().applyScale (major, false);
            panel().rootCombo.setSelectedId (3, juce::sendNotification);
            letScaleSettle();
            fire (0);
        }

        /** The scale menu's "Save Scale as...", answered in the chooser with the file. */
        void saveAs (const juce::File& chosen)
        {
            // Only opens the chooser request; the choice that follows decides whether anything is
            // written. An empty file passed to choose stands for a dismissed dialog.
            panel().menuHandler (ScaleType1Panel::saveScaleAsId);
            chooser->choose (chosen);
        }

        // Paths are relative to the current scale folder, and may name subfolders such as
        // "Sub/Old.varnexscl".
        juce::File userFile (const char* relative) { return scaleFolder().getChildFile (relative); }

        // Joins the panel's user scale names with single spaces in list order, so tests can
        // compare the whole list, order included, as one string; an empty list gives "".
        juce::String listed()
        {
            juce::StringArray names;

            for (const auto& name : panel().userScaleNames)
                names.add (name);

            return names.joinIntoString (" ");
        }
    };

    /** The offsets a scale file holds, as text; "(not readable)" when it holds none. */
    juce::String offsetsOf (const juce::File& file)
    {
        // The reader returns no value for a missing or unparsable file, and tests compare against
        // the marker text instead of dereferencing.
        const auto offsets = ScaleFile::readOffsets (file);
        return offsets.has_value() ? text (*offsets) : juce::String ("(not readable)");
    }

    // Lists every attribute of the file's root element in stored order as name=value; an
    // unreadable file gives an empty string, so startsWith checks on it fail.
    juce::String attributesOf (const juce::File& file)
    {
        const auto element = ScaleFile::readElement (file);
        juce::StringArray parts;

        if (element != nullptr)
            for (int i = 0; i < element->getNumAttributes(); ++i)
                parts.add (element->getAttributeName (i) + "=" + element->getAttributeValue (i));

        return parts.joinIntoString (" ");
    }
}

//==============================================================================
TEST (ScaleMenu, ShowsItsSevenItemsWithRenameAndRootShiftByState)
{
    // A user scale is listed so the Rename item can be tested both while the shown name matches it
    // and while it does not.
    MajorOnD t;
    writeScaleFile (t.userFile ("Mine.varnexscl"), {});
    t.panel().rescanUserScales();

    t.panel().showScaleMenu();
    // Rename carries a minus sign while the shown name "Major" is no user scale, and Root Shift
    // has no trailing star while the property is off.
    EXPECT_EQ (t.lastMenu(), "1000:Save Scale 1001:Save Scale as... -1005:Rename 3000:Root Shift 1004:Initialize "
                             "1002:Open Scale Folder 1003:Set Scale Folder");
    EXPECT_EQ (t.menus.back().options.getMinimumWidth(), 180);
    EXPECT_EQ (t.menus.back().options.getStandardItemHeight(), 40);

    // "Root Shift" switches the bound property and is ticked the next time.
    t.answerMenu (ScaleType1Panel::rootShiftId);
    // Answering the Root Shift item writes 1 into the bound Z_e property, which is why the next
    // menu shows it with a star.
    EXPECT_EQ ((int) t.p().mainTree["Z_e"], 1);

    // A shown user scale can be renamed (the exact name only).
    t.panel().presetButton.setButtonText ("Mine");
    t.panel().showScaleMenu();
    EXPECT_EQ (t.lastMenu(), "1000:Save Scale 1001:Save Scale as... 1005:Rename 3000:Root Shift* 1004:Initialize "
                             "1002:Open Scale Folder 1003:Set Scale Folder");
    // The lookup is case-sensitive: "mine" does not match the file "Mine", so Rename is
    // unavailable again.
    t.panel().presetButton.setButtonText ("mine");
    EXPECT_TRUE (PresetTest::describe (t.panel().buildScaleMenu()).contains ("-1005:Rename"));

    // Outside an editor no menu is shown.
    t.answerMenu (0);
    // Once the panel is out of an editor, showScaleMenu records no menu at all.
    t.takeOutOfEditor();
    t.panel().showScaleMenu();
    EXPECT_TRUE (t.menus.empty());
}

TEST (ScaleMenu, FirstSaveMakesTheScaleFolderAndWritesTheChosenFile)
{
    MajorOnD t;
    // Snapshot of the whole documents tree, compared after the dismissed dialog to prove the
    // temporary scale folder and anything in it are removed.
    const auto documentsBefore = t.folders.documents.findChildFiles (juce::File::findFilesAndDirectories, true, "*");
    ASSERT_FALSE (t.scaleFolder().exists()) << "a fresh install has no scale folder";

    // Right after start "Save Scale" is "Save Scale as...". The dialog opens inside the folder,
    // which is there while it is open.
    t.panel().menuHandler (ScaleType1Panel::saveScaleId);
    ASSERT_EQ (t.chooser->requests.size(), 1u);
    const auto& request = t.chooser->requests.back();
    EXPECT_EQ (request.title, "save preset as...");
    EXPECT_EQ (request.filePatterns, "*.varnexscl");
    EXPECT_EQ (request.startLocation, t.scaleFolder());
    EXPECT_EQ (request.flags, 134);
    // The scale folder is created before the chooser returns so the dialog can start inside it.
    EXPECT_TRUE (t.scaleFolder().isDirectory());

    // Dismissed, or saved elsewhere: no scale was written into it, and it is gone again.
    t.chooser->choose ({});
    // Choosing nothing leaves the documents tree exactly as before: the folder made for the dialog
    // was removed because it stayed empty.
    EXPECT_TRUE (t.folders.documents.findChildFiles (juce::File::findFilesAndDirectories, true, "*") == documentsBefore);

    const auto elsewhere = t.scratch.folder.getChildFile ("Elsewhere.varnexscl");
    t.saveAs (elsewhere);
    EXPECT_TRUE (elsewhere.existsAsFile());
    // A save outside the scale folder writes the file there but still removes the folder made for
    // the dialog.
    EXPECT_FALSE (t.scaleFolder().exists());

    t.panel().menuHandler (ScaleType1Panel::saveScaleAsId);
    const auto file = t.userFile ("Bright D.varnexscl");
    t.chooser->choose (file);

    // The whole file is compared byte for byte with a stored fixture, and on a mismatch the
    // message names the first differing position.
    EXPECT_TRUE (bytesOf (file) == bytesOf (fixture ("scales/Bright D.varnexscl")))
        << StateTest::firstDifference (bytesOf (file), bytesOf (fixture ("scales/Bright D.varnexscl")));
    EXPECT_EQ (t.panel().presetButton.getButtonText(), "Bright D");
    EXPECT_EQ (t.panel().currentScaleFile, file.getFullPathName());

    // 100 ms later it is in the list.
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&t] { return t.listed() == "Bright D"; }));
}

TEST (ScaleMenu, SaveAsNamesTheFileInTheChosenFolderWithTheExtension)
{
    MajorOnD t;
    // A folder name with '#', ';' and quotes, to show that characters refused in the file's base
    // name are kept in the folder part of the path.
    const auto odd = t.scratch.folder.getChildFile ("My #1 Scales; \"best\"");
    ASSERT_TRUE (odd.createDirectory());

    struct Case
    {
        juce::File chosen;
        juce::File written;
        const char* shown;
    };

    // Each case pairs the path chosen, the file expected on disk and the name shown. "x.txt" gains
    // the extension, an upper-case extension is kept, and '#' is removed, so "No#Hash" becomes
    // NoHash.varnexscl.
    const Case cases[] = {
        { t.userFile ("x.txt"), t.userFile ("x.txt.varnexscl"), "x.txt" },
        { t.userFile ("Loud.VARNEXSCL"), t.userFile ("Loud.VARNEXSCL"), "Loud" },
        { t.userFile ("No#Hash"), t.userFile ("NoHash.varnexscl"), "NoHash" },
        { odd.getChildFile ("Kept Folder"), odd.getChildFile ("Kept Folder.varnexscl"), "Kept Folder" },
    };

    for (const auto& c : cases)
    {
        t.saveAs (c.chosen);
        EXPECT_TRUE (c.written.existsAsFile()) << c.written.getFullPathName();
        EXPECT_EQ (t.panel().presetButton.getButtonText(), c.shown);
        EXPECT_EQ (t.panel().currentScaleFile, c.written.getFullPathName());
        // Each written file starts with the shown name and root=2, so the name and the root are
        // stored before any other attribute.
        EXPECT_TRUE (attributesOf (c.written).startsWith ("sc_presetname=" + juce::String (c.shown) + " root=2 "));
    }

    // Nothing is written, and nothing shown changes, for a dismissed chooser, a name no file can
    // have or a target that cannot be written; but for the dismissed chooser the user is told why,
    // and the dialog comes back at what was chosen.
    const auto before = t.panel().currentScaleFile;
    // A path whose parent is a plain file, so no folder can be created there.
    const auto unmakeable = WriteFailures::folderUnderAFile (t.scratch.folder);
    const auto files = t.scratch.folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*");
    const auto notSaved = [] (const juce::String& name) { return "The scale \"" + name + "\" could not be saved. "; };
    const juce::String empty = "A name needs at least one character other than blanks and \" # @ , ; : < > * ^ | ? \\ /, "
                               "which are left out of file names.";
    const juce::String hidden = "A name cannot start with a dot: the file would be hidden, and no menu would list it.";
    const auto tooLong = WriteFailures::nameOfTwoByteLetters (128);

    // An empty File stands for a dismissed chooser and an empty message for "nothing told". The
    // other entries pair a refused choice with the full text the user must see.
    const std::pair<juce::File, juce::String> refused[] = {
        { juce::File(), {} },
        { t.userFile ("#"), notSaved ("#") + empty },
        { t.userFile (".varnexscl"), notSaved (".varnexscl") + empty },
        { t.userFile (".hidden"), notSaved (".hidden") + hidden },
        { t.userFile ("..."), notSaved ("...") + hidden },
        { unmakeable.getChildFile ("x.varnexscl"), notSaved ("x") + "The folder \"" + unmakeable.getFullPathName() + "\" cannot be written to." },
        { t.scaleFolder().getChildFile (tooLong), notSaved (tooLong) + "The name is too long for the file system. Please choose a shorter one." },
    };

    for (const auto& [chosen, message] : refused)
    {
        t.dialogs.messages.clear();
        t.dialogs.titles.clear();
        const auto requests = t.chooser->requests.size();

        t.saveAs (chosen);
        EXPECT_EQ (t.panel().currentScaleFile, before) << chosen.getFullPathName();
        // The name shown is still the one from the last accepted case, "Kept Folder", so a refused
        // save changes no shown state.
        EXPECT_EQ (t.panel().presetButton.getButtonText(), "Kept Folder");
        EXPECT_TRUE (t.scratch.folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*") == files) << chosen.getFullPathName();

        if (message.isEmpty())
        {
            EXPECT_TRUE (t.dialogs.messages.isEmpty());
            continue;
        }

        EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), message);
        EXPECT_EQ (t.dialogs.titles.joinIntoString ("|"), "Save Scale");
        // Two more requests: one from saveAs and one reopened after the refusal, which must start
        // at the path the user chose.
        ASSERT_EQ (t.chooser->requests.size(), requests + 2) << chosen.getFullPathName();
        EXPECT_EQ (t.chooser->requests.back().startLocation, chosen);
        // Dismisses the reopened chooser so the next entry starts with no open request.
        t.chooser->choose ({});
    }
}

TEST (ScaleMenu, SaveScaleThatFailsSaysWhyThenOffersTheChooser)
{
    MajorOnD t;
    const auto mine = writeScaleFile (t.userFile ("Mine.varnexscl"), { { "Z_e2", "0" } });
    const auto original = bytesOf (mine);
    t.panel().rescanUserScales();
    // firstUserScaleId + 0 selects the first listed user scale and makes Mine.varnexscl the
    // current file, so Save Scale then offers Overwrite.
    t.panel().scalePresetMenuHandler (ScaleType1Panel::firstUserScaleId + 0);
    t.panel().rootCombo.setSelectedId (5, juce::sendNotificationSync);

    // "Overwrite" with no room on the disk.
    t.panel().menuHandler (ScaleType1Panel::saveScaleId);

    {
        // The simulated full disk lasts only for this scope, so the Overwrite answer fails and
        // later writes work again.
        const WriteFailures::ScopedFullDisk full (64);
        t.answerMenu (ScaleType1Panel::overwriteId);
    }

    // A failed overwrite leaves the old bytes in place, so the only copy of the scale is never
    // lost.
    EXPECT_TRUE (bytesOf (mine) == original);
    EXPECT_EQ (t.dialogs.titles.joinIntoString ("|"), "Save Scale");
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The scale \"Mine\" could not be saved. The disk is full.");
    // After the failure message exactly one chooser opens, starting in the scale folder, so the
    // user can save under another name.
    ASSERT_EQ (t.chooser->requests.size(), 1u);
    EXPECT_EQ (t.chooser->requests[0].startLocation, t.scaleFolder());
    t.chooser->choose ({});

    // A scale folder that cannot be made: no chooser, and the user is told.
    t.p().userScaleFolder = WriteFailures::folderUnderAFile (t.scratch.folder).getFullPathName();
    t.panel().rescanUserScales();
    t.panel().menuHandler (ScaleType1Panel::saveScaleAsId);
    // The count stays 1: no chooser opens when the folder cannot be made.
    EXPECT_EQ (t.chooser->requests.size(), 1u);
    // The first message is left from the full-disk failure above; the second is the one about the
    // folder.
    ASSERT_EQ (t.dialogs.messages.size(), 2);
    EXPECT_EQ (t.dialogs.messages[1], "The scale folder \"" + t.p().userScaleFolder + "\" cannot be made.");
}

TEST (ScaleMenu, SaveAsAsksBeforeTheAddedExtensionReplacesAScale)
{
    MajorOnD t;
    const auto existing = writeScaleFile (t.userFile ("Keep.varnexscl"), { { "Z_e1", "1" } });
    const auto original = bytesOf (existing);

    // The dialog asked about "Keep"; the file written would be "Keep.varnexscl".
    t.dialogs.confirmAnswer = false;
    // The chooser was given "Keep", so it could not have warned about Keep.varnexscl; the panel
    // must ask itself before adding the extension.
    t.saveAs (t.userFile ("Keep"));
    EXPECT_EQ (t.dialogs.questions.size(), 1);
    EXPECT_TRUE (bytesOf (existing) == original);
    EXPECT_NE (t.panel().presetButton.getButtonText(), "Keep");

    t.dialogs.confirmAnswer = true;
    t.saveAs (t.userFile ("Keep"));
    EXPECT_EQ (t.dialogs.questions.size(), 2);
    // Once confirmed, the existing file holds the shown Major scale.
    EXPECT_EQ (text (*ScaleFile::readOffsets (existing)), "0 2 4 5 7 9 11");
    EXPECT_EQ (t.panel().currentScaleFile, existing.getFullPathName());

    // The name as typed with the extension was asked about by the dialog itself: no second question.
    t.saveAs (existing);
    EXPECT_EQ (t.dialogs.questions.size(), 2);
}

TEST (ScaleMenu, SaveScaleOffersToOverwriteTheFileTheScaleCameFrom)
{
    MajorOnD t;
    const auto mine = writeScaleFile (t.userFile ("Mine.varnexscl"), { { "Z_e2", "0" } });
    const auto other = writeScaleFile (t.userFile ("Other.varnexscl"), {});
    t.panel().rescanUserScales();

    // Choosing a user scale makes its file the current one.
    t.panel().scalePresetMenuHandler (ScaleType1Panel::firstUserScaleId + 0);
    EXPECT_EQ (t.panel().currentScaleFile, mine.getFullPathName());

    // Put on another root, then saved: "Overwrite" writes the file it came from.
    t.panel().rootCombo.setSelectedId (5, juce::sendNotificationSync);
    t.panel().menuHandler (ScaleType1Panel::saveScaleId);
    // With a current file, Save Scale shows a two-item pop-up instead of the chooser; the ids
    // reuse 1000 and 1001.
    EXPECT_EQ (t.lastMenu(), "1000:Overwrite 1001:Save as new");
    t.answerMenu (ScaleType1Panel::overwriteId);
    // Overwrite keeps the file's own notes and stores the new root: selected id 5 becomes root=4.
    EXPECT_EQ (text (*ScaleFile::readOffsets (mine)), "0 1 3 4 5 6 7 8 9 10 11");
    EXPECT_TRUE (attributesOf (mine).startsWith ("sc_presetname=Mine root=4 "));
    // The other user file is untouched, so the overwrite is limited to the current file.
    EXPECT_EQ (text (*ScaleFile::readOffsets (other)), "0 1 2 3 4 5 6 7 8 9 10 11");
    EXPECT_TRUE (t.chooser->requests.empty());

    // "Save as new" opens the chooser; dismissing the pop-up does nothing.
    t.panel().menuHandler (ScaleType1Panel::saveScaleId);
    t.answerMenu (ScaleType1Panel::saveAsNewId);
    EXPECT_EQ (t.chooser->requests.size(), 1u);
    t.panel().menuHandler (ScaleType1Panel::saveScaleId);
    // Answer 0 is a dismissed pop-up: no chooser request is added.
    t.answerMenu (0);
    EXPECT_EQ (t.chooser->requests.size(), 1u);

    // After "Initialize" there is no current file any more.
    t.panel().menuHandler (ScaleType1Panel::initializeId);
    EXPECT_EQ (t.panel().currentScaleFile, "");
    t.panel().menuHandler (ScaleType1Panel::saveScaleId);
    EXPECT_EQ (t.chooser->requests.size(), 2u);
}

TEST (ScaleMenu, SaveScaleAsksForANameOnceTheShownScaleIsNoLongerTheFiles)
{
    MajorOnD t;
    const auto majorOnD = t.presetFolder.getChildFile ("Major on D.davedade");
    // A preset holding Major on D, loaded later to change the shown scale away from Mine.
    ASSERT_TRUE (t.p().writeStateFile (majorOnD, "Major on D"));

    const auto mine = writeScaleFile (t.userFile ("Mine.varnexscl"), { { "Z_e2", "0" } });
    const auto original = bytesOf (mine);
    t.panel().rescanUserScales();

    struct Case
    {
        const char* what;
        std::function<void()> change;
        const char* shownAfter;
    };

    // Two ways the shown scale stops matching Mine: loading a preset, and toggling one key. The
    // last field is the name the refresh must then show.
    const Case cases[] = {
        { "a preset with another scale loaded", [&] { t.editor().loadPresetFile (majorOnD); }, "Major" },
        { "a key switched", [&] {
             auto& key = t.panel().noteButtons[4]; // E, two semitones above the root D
             key.setToggleState (! key.getToggleState(), juce::dontSendNotification);
             t.fire (2);
         },
          "Chromatic" },
    };

    for (const auto& c : cases)
    {
        // The scale "Mine" is chosen, then the shown scale changes.
        t.panel().scalePresetMenuHandler (ScaleType1Panel::firstUserScaleId + 0);
        t.letScaleSettle();
        t.fire (0);
        ASSERT_EQ (t.panel().presetButton.getButtonText(), "Mine") << c.what;

        c.change();
        EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] {
            // Waits until the name has refreshed and timers 0 and 1 have stopped, so no pending
            // refresh can change the state during the save checks below.
            return t.panel().presetButton.getButtonText() == c.shownAfter && ! t.panel().isTimerRunning (0) && ! t.panel().isTimerRunning (1);
        }))
            << c.what << ": the name shows " << t.panel().presetButton.getButtonText();

        // "Save Scale" asks for a name as "Save Scale as..." does, and "Mine" stays as it was; so
        // does an "Overwrite" chosen from a pop-up shown before.
        const auto chooserRequests = t.chooser->requests.size();
        t.panel().menuHandler (ScaleType1Panel::saveScaleId);
        // No pop-up is shown: Save Scale acts as Save Scale as... because the shown scale no
        // longer matches the file.
        EXPECT_TRUE (t.menus.empty()) << c.what << ": " << t.lastMenu();
        EXPECT_EQ (t.chooser->requests.size(), chooserRequests + 1) << c.what;
        t.chooser->choose ({});

        // Calls savePreset with the Overwrite id directly, as an answer from a pop-up shown before
        // the change would. It must still open the chooser and not write Mine.
        t.panel().savePreset (ScaleType1Panel::overwriteId);
        EXPECT_EQ (t.chooser->requests.size(), chooserRequests + 2) << c.what;
        t.chooser->choose ({});
        // Clears the menu record so the next loop round's empty-menu check starts fresh.
        t.menus.clear();

        EXPECT_TRUE (bytesOf (mine) == original) << c.what;
    }

    // The file the shown scale was last written to is the one "Save Scale" offers to overwrite.
    const auto written = t.userFile ("Written.varnexscl");
    t.saveAs (written);
    // The new file must be listed before Save Scale is checked, because the offer to overwrite
    // follows the file last written.
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&t] { return t.listed() == "Mine Written"; }));
    t.panel().menuHandler (ScaleType1Panel::saveScaleId);
    EXPECT_EQ (t.lastMenu(), "1000:Overwrite 1001:Save as new");
    t.panel().rootCombo.setSelectedId (1, juce::sendNotificationSync);
    t.answerMenu (ScaleType1Panel::overwriteId);
    // Overwrite writes Written.varnexscl with the new root (id 1 stored as root=0), and Mine keeps
    // its bytes.
    EXPECT_TRUE (attributesOf (written).startsWith ("sc_presetname=Written root=0 "));
    EXPECT_TRUE (bytesOf (mine) == original);
}

TEST (ScaleMenu, TheRenameDialogOpensBesideTheScaleSection)
{
    ScopedUserFolders folders;
    OpenEditor open;
    open.settle();
    auto& panel = open.mainPanel().getBottomPanel()->scalePanel.type1Panel;

    writeScaleFile (folders.defaultScaleFolder().getChildFile ("Mine.varnexscl"), { { "Z_e2", "0" } });
    panel.rescanUserScales();
    // selectScale (0, true) applies the first listed user scale. The shown name then updates
    // asynchronously, so the test pumps messages until it reads "Mine".
    panel.selectScale (0, true);
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return panel.presetButton.getButtonText() == "Mine"; }));

    // A fake display keeps the screen position of the dialog predictable for the bounds check.
    ScopedFakeDisplay display;
    panel.menuHandler (ScaleType1Panel::renameId);
    auto* dialog = open.editor->getRenameWindow();
    ASSERT_NE (dialog, nullptr);
    // The dialog is 292 by 136 and placed 150 px right of and 40 px above the panel's screen
    // origin.
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (panel.getScreenX() + 150, panel.getScreenY() - 40, 292, 136));

    dialog->cancelButton.triggerClick();
    // Cancel removes the window asynchronously, so the test pumps until the editor no longer holds
    // it.
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return open.editor->getRenameWindow() == nullptr; }));
}

TEST (ScaleMenu, RenameWritesTheNewFileWithTheOldFilesFlagsThenDeletesTheOld)
{
    MajorOnD t;
    // The file sits in a subfolder and holds its own root, root shift and two cleared flags, all
    // of which must survive the rename.
    const auto old = writeScaleFile (t.userFile ("Sub/Old.varnexscl"),
                                     { { "sc_presetname", "Old" }, { "root", "4" }, { "rootshift", "1" }, { "Z_e2", "0" }, { "Z_f5", "0" } });
    t.panel().rescanUserScales();
    t.panel().presetButton.setButtonText ("Old");

    // The shown scale (Major on D) is not the file's: the file keeps its own.
    t.dialogs.nameToType = "  New Name ";
    t.panel().menuHandler (ScaleType1Panel::renameId);

    const auto renamed = t.userFile ("Sub/New Name.varnexscl");
    // The dialog was offered the file's current name as it is shown.
    EXPECT_EQ (t.dialogs.namesShown.joinIntoString (","), "Old");
    EXPECT_FALSE (old.exists());
    // Every attribute comes from the old file, not from the shown Major on D scale: root=4,
    // rootshift=1 and the cleared Z_e2 and Z_f5. Only the names change, and pname is added at the
    // end.
    EXPECT_EQ (attributesOf (renamed), "sc_presetname=New Name root=4 rootshift=1 Z_e1=1 Z_e2=0 Z_e3=1 Z_e4=1 Z_e5=1 Z_e6=1 "
                                       "Z_e7=1 Z_f1=1 Z_f2=1 Z_f3=1 Z_f4=1 Z_f5=0 pname=New Name");
    EXPECT_EQ (t.panel().presetButton.getButtonText(), "New Name");
    EXPECT_EQ (t.panel().currentScaleFile, renamed.getFullPathName());
    EXPECT_EQ (t.listed(), "New Name");
}

TEST (ScaleMenu, RenameNeverLosesTheOnlyCopyNorReplacesAnotherScaleUnasked)
{
    MajorOnD t;
    const auto only = writeScaleFile (t.userFile ("Only.varnexscl"), { { "Z_e2", "0" } });
    const auto other = writeScaleFile (t.userFile ("Other.varnexscl"), { { "Z_e3", "0" } });
    t.panel().rescanUserScales();

    // Sets the shown name the rename acts on, the text the fake dialog will type, then runs the
    // Rename item.
    const auto rename = [&t] (const juce::String& shown, const juce::String& typed) {
        t.panel().presetButton.setButtonText (shown);
        t.dialogs.nameToType = typed;
        t.panel().menuHandler (ScaleType1Panel::renameId);
    };

    // Its own name: rewritten in place, still there.
    rename ("Only", "Only");
    EXPECT_EQ (text (*ScaleFile::readOffsets (only)), "0 1 3 4 5 6 7 8 9 10 11");
    EXPECT_TRUE (attributesOf (only).endsWith ("pname=Only"));

    // Names no file can have change nothing; the user is told why, and the dialog comes back
    // with what was typed. ("/" is taken out of a name, so "../Escaped" would hide the file.)
    for (const auto* typed : { "", "   ", "#?", ".", "..", "../Escaped", ".hidden", "a\tb" })
    {
        t.dialogs.messages.clear();
        t.dialogs.nameRequests.clear();
        rename ("Only", typed);
        EXPECT_TRUE (only.existsAsFile()) << typed;
        EXPECT_EQ (t.dialogs.messages.size(), 1) << typed;
        EXPECT_TRUE (t.dialogs.messages[0].startsWith ("The scale \"Only\" could not be renamed")) << t.dialogs.messages[0];
        ASSERT_EQ (t.dialogs.nameRequests.size(), 2u) << typed;
        EXPECT_EQ (t.dialogs.nameRequests[1].typedName, typed);
    }

    // Still only Only and Other: no refused name left a stray file, and nothing was written above
    // the folder.
    EXPECT_EQ (t.scaleFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
    EXPECT_FALSE (t.scaleFolder().getParentDirectory().getChildFile ("Escaped.varnexscl").exists());

    // A name longer than the file system takes: told, and asked again.
    t.dialogs.messages.clear();
    t.dialogs.nameRequests.clear();
    rename ("Only", WriteFailures::nameOfTwoByteLetters (128));
    EXPECT_TRUE (only.existsAsFile());
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The scale \"Only\" could not be renamed to \"" + WriteFailures::nameOfTwoByteLetters (128)
                                                            + "\". The name is too long for the file system. Please choose a shorter one.");
    EXPECT_EQ (t.dialogs.nameRequests.size(), 2u);

    // The name by the rule of "Save Scale as...": "Only, #1" is "Only 1".
    rename ("Only", "Only, #1");
    EXPECT_TRUE (t.userFile ("Only 1.varnexscl").existsAsFile());
    EXPECT_FALSE (only.exists());
    rename ("Only 1", "Only");
    ASSERT_TRUE (only.existsAsFile());

    // Another scale's name: asked first; declined, both stay as they are.
    const auto otherBytes = bytesOf (other);
    // Declining the replace question leaves both files as they were.
    t.dialogs.confirmAnswer = false;
    rename ("Only", "Other");
    EXPECT_EQ (t.dialogs.questions.size(), 1);
    EXPECT_TRUE (only.existsAsFile());
    EXPECT_TRUE (bytesOf (other) == otherBytes);

    // Confirmed: Other holds Only's scale, and Only is gone.
    t.dialogs.confirmAnswer = true;
    // Confirmed, Other's file now holds Only's notes (step 2 left out), and only one name is
    // listed.
    rename ("Only", "Other");
    EXPECT_FALSE (only.exists());
    EXPECT_EQ (text (*ScaleFile::readOffsets (other)), "0 1 3 4 5 6 7 8 9 10 11");
    EXPECT_EQ (t.listed(), "Other");

    // Only the letter case differs: one copy remains, under the new spelling, on any file system.
    rename ("Other", "OTHER");
    const auto upper = t.userFile ("OTHER.varnexscl");
    EXPECT_EQ (t.scaleFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    EXPECT_EQ (text (*ScaleFile::readOffsets (upper)), "0 1 3 4 5 6 7 8 9 10 11");
    EXPECT_EQ (t.listed(), "OTHER");
    EXPECT_EQ (t.panel().currentScaleFile, upper.getFullPathName());

    // A name that is no user scale's, or a file that went away, opens no dialog; the user is told
    // of the file.
    const auto asked = t.dialogs.namesShown.size();
    t.dialogs.messages.clear();
    // "Major" is no user scale, so this rename opens no dialog and shows no message; the deleted
    // file's rename shows only the message checked below.
    rename ("Major", "X");
    upper.deleteFile();
    rename ("OTHER", "X");
    EXPECT_EQ (t.dialogs.namesShown.size(), asked);
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The scale \"OTHER\" could not be renamed. Its file is no longer there.");

    // A file that can no longer be read once it was listed: told, and nothing written.
    const auto listedThenEmptied = writeScaleFile (t.userFile ("Emptied.varnexscl"), { { "Z_e2", "0" } });
    t.panel().rescanUserScales();
    // The file is emptied after it was listed, so the rename finds it listed but unreadable.
    ASSERT_TRUE (listedThenEmptied.replaceWithText (""));
    t.dialogs.messages.clear();
    rename ("Emptied", "Y");
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The scale \"Emptied\" could not be renamed to \"Y\". Its file cannot be read.");
    // An unreadable source writes no new file and keeps the old one.
    EXPECT_FALSE (t.userFile ("Y.varnexscl").exists());
    EXPECT_TRUE (listedThenEmptied.existsAsFile());
}

TEST (ScaleMenu, RenameToAnotherNameOfTheSameFileKeepsTheScale)
{
    // "Linked" leads to Mine's own file (by its full path, or as "Mine.varnexscl" beside it).
    for (const auto* linkText : { "", "Mine.varnexscl" })
    {
        SCOPED_TRACE (linkText);
        MajorOnD t;
        const auto mine = writeScaleFile (t.userFile ("Mine.varnexscl"), { { "Z_e2", "0" } });
        const auto linked = t.userFile ("Linked.varnexscl");
        // The first character decides whether the link text is used as given or replaced by Mine's
        // full path.
        ASSERT_TRUE (FileLinks::makeLink (*linkText != 0 ? juce::String (linkText) : mine.getFullPathName(), linked));
        t.panel().rescanUserScales();

        t.panel().presetButton.setButtonText ("Mine");
        t.dialogs.confirmAnswer = true;
        t.dialogs.nameToType = "Linked";
        t.panel().menuHandler (ScaleType1Panel::renameId);

        // Renaming Mine to a name whose file leads back to Mine keeps the scale: the link still
        // resolves to the scale, gains pname=Linked and stays a link.
        EXPECT_EQ (offsetsOf (linked), "0 1 3 4 5 6 7 8 9 10 11");
        EXPECT_TRUE (attributesOf (linked).endsWith ("pname=Linked"));
        EXPECT_TRUE (linked.isSymbolicLink());
        EXPECT_EQ (t.panel().presetButton.getButtonText(), "Linked");
        EXPECT_EQ (t.panel().currentScaleFile, linked.getFullPathName());
        // Mine's file is not deleted, because it is the file the new name leads to, so both names
        // remain listed.
        EXPECT_EQ (t.listed(), "Linked Mine");
        EXPECT_TRUE (t.dialogs.messages.isEmpty()) << t.dialogs.messages.joinIntoString ("\n");
    }
}

TEST (ScaleMenu, ANameTakenByALinkToNoFileIsAskedAboutBeforeItIsReplaced)
{
    MajorOnD t;
    const auto mine = writeScaleFile (t.userFile ("Mine.varnexscl"), { { "Z_e2", "0" } });
    const auto gone = t.userFile ("Gone.varnexscl");
    const auto loop = t.userFile ("Loop.varnexscl");
    // Gone leads nowhere, and Loop and Round lead to each other, so neither resolves to a file.
    ASSERT_TRUE (FileLinks::makeLink ("../Nowhere/Gone.varnexscl", gone));
    ASSERT_TRUE (FileLinks::makeLink ("Round.varnexscl", loop));
    ASSERT_TRUE (FileLinks::makeLink ("Loop.varnexscl", t.userFile ("Round.varnexscl")));
    t.panel().rescanUserScales();
    // Taken without following links, so the check compares the links themselves and not what they
    // point at.
    const auto files = t.scratch.folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no);

    const auto rename = [&t] (const juce::String& typed) {
        t.panel().presetButton.setButtonText ("Mine");
        t.dialogs.nameToType = typed;
        t.panel().menuHandler (ScaleType1Panel::renameId);
    };

    // Declined: the links stay as they were.
    t.dialogs.confirmAnswer = false;

    for (const auto& link : { gone, loop })
    {
        const auto name = link.getFileNameWithoutExtension();
        SCOPED_TRACE (name);
        t.dialogs.questions.clear();
        // Each name is tried three times: via save without the extension, via save with it and via
        // rename. Each must ask the same question, and when declined nothing changes.
        t.saveAs (t.userFile (name.toRawUTF8()));
        t.saveAs (link);
        rename (name);

        const auto question = "The name \"" + name + "\" is taken in this folder by a link that leads to no file. Replace the link?";
        EXPECT_EQ (t.dialogs.questions.joinIntoString ("|"), juce::StringArray (question, question, question).joinIntoString ("|"));
        EXPECT_TRUE (t.scratch.folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no) == files);
    }

    // Confirmed: the link is replaced by the scale; nothing is made where it pointed.
    t.dialogs.confirmAnswer = true;
    // Confirmed, the save replaces the link with a real file holding the shown Major scale.
    t.saveAs (t.userFile ("Gone"));
    EXPECT_FALSE (gone.isSymbolicLink());
    EXPECT_EQ (offsetsOf (gone), "0 2 4 5 7 9 11");
    rename ("Loop");
    EXPECT_FALSE (loop.isSymbolicLink());
    EXPECT_EQ (offsetsOf (loop), "0 1 3 4 5 6 7 8 9 10 11");
    EXPECT_FALSE (mine.exists());
    // Nothing was created where the dangling link pointed.
    EXPECT_FALSE (t.scaleFolder().getSiblingFile ("Nowhere").exists());
    EXPECT_TRUE (t.dialogs.messages.isEmpty()) << t.dialogs.messages.joinIntoString ("\n");
}

TEST (ScaleMenu, FolderChoicesTheSettingsCannotKeepAreTold)
{
    MajorOnD t;
    const auto settings = t.p().getSettingsFile();
    ASSERT_TRUE (settings.getParentDirectory().deleteRecursively());

    // A file where the settings folder would be: the settings cannot be written, whoever runs.
    ASSERT_TRUE (settings.getParentDirectory().replaceWithText ("in the way"));
    const auto presets = t.scratch.folder.getChildFile ("Chosen Presets");
    const auto scales = t.scratch.folder.getChildFile ("Chosen Scales");
    ASSERT_TRUE (presets.createDirectory() && scales.createDirectory());

    // The folder chooser stub answers at once with the presets folder.
    t.p().launchFolderChooser = [&] (const juce::File&, std::function<void (const juce::File&)> onChosen) { onChosen (presets); };
    t.editor().menuHandler (PresetMenuItemId::setPresetFolder);
    t.panel().menuHandler (ScaleType1Panel::setScaleFolderId);
    t.chooser->choose (scales);

    // Each choice holds here, and the user knows it will not be kept.
    EXPECT_EQ (t.p().presetFolder.toString(), presets.getFullPathName());
    EXPECT_EQ (t.p().userScaleFolder, scales.getFullPathName());
    // Each Set command shows one message under its own title: the choice holds for now, but the
    // settings cannot keep it.
    EXPECT_EQ (t.dialogs.titles.joinIntoString ("|"), "Set Preset Folder|Set Scale Folder");

    const auto notKept = [&settings] (const char* what, const juce::File& folder) {
        return "The settings file \"" + settings.getFullPathName() + "\" cannot be written, so the " + what + " \"" + folder.getFullPathName()
               + "\" holds only for this instance of the plug-in until it is closed: the next start will not know it.";
    };
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("\n"), notKept ("preset folder", presets) + "\n" + notKept ("scale folder", scales));

    // Once the settings can be written again, a choice is kept and nothing is told.
    ASSERT_TRUE (settings.getParentDirectory().deleteFile());
    t.dialogs.messages.clear();
    t.editor().menuHandler (PresetMenuItemId::setPresetFolder);
    EXPECT_TRUE (t.dialogs.messages.isEmpty());
    EXPECT_TRUE (settings.loadFileAsString().contains (presets.getFullPathName()));
}

TEST (ScaleMenu, DeviceNamesOfWindowsAreOrdinaryElsewhereAndExplainedOnWindows)
{
    MajorOnD t;
    const auto mine = writeScaleFile (t.userFile ("Mine.varnexscl"), { { "Z_e2", "0" } });
    t.panel().rescanUserScales();

    auto& services = t.editor().platformServices;
    const auto rename = [&] (const juce::String& shown, const juce::String& typed) {
        t.panel().presetButton.setButtonText (shown);
        t.dialogs.nameToType = typed;
        t.panel().menuHandler (ScaleType1Panel::renameId);
    };

    // Where the file system has no such names they are names like any other.
    services.deviceNamesReserved = false;
    t.saveAs (t.userFile ("Aux"));
    EXPECT_TRUE (t.userFile ("Aux.varnexscl").existsAsFile());
    rename ("Mine", "com1");
    EXPECT_TRUE (t.userFile ("com1.varnexscl").existsAsFile());
    EXPECT_FALSE (mine.exists());
    EXPECT_TRUE (t.dialogs.messages.isEmpty());

    // On Windows the user is told why, and the dialog comes back with what was typed.
    services.deviceNamesReserved = true;
    const auto files = t.scaleFolder().findChildFiles (juce::File::findFilesAndDirectories, true, "*");
    // A reserved base name with another extension is refused; the message quotes the name as
    // chosen, and the chooser reopens at that path with the same title.
    const auto chosen = t.userFile ("Lpt2.mid");
    t.saveAs (chosen);
    ASSERT_EQ (t.dialogs.messages.size(), 1);
    EXPECT_TRUE (t.dialogs.messages[0].contains ("\"Lpt2.mid\""));
    EXPECT_EQ (t.chooser->requests.back().startLocation, chosen);
    EXPECT_EQ (t.chooser->requests.back().title, "save preset as...");
    t.chooser->choose ({});

    std::vector<PlatformSeams::NameRequest> requests;
    // The stub types "PRN" on the first request only and leaves the second unanswered, so the
    // reask can be inspected without looping.
    services.askForName = [&] (const PlatformSeams::NameRequest& request, std::function<void (const juce::String&)> onName) {
        requests.push_back (request);

        if (requests.size() == 1)
            onName ("PRN");
    };
    rename ("com1", "");
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[1].typedName, "PRN");
    EXPECT_EQ (requests[1].currentName, "com1");
    // The reask opens at the same screen position as the first dialog, showing the refused text
    // and the current name com1.
    EXPECT_EQ (requests[1].screenPosition, requests[0].screenPosition);
    // Two messages so far: one for Lpt2.mid and one for PRN.
    EXPECT_EQ (t.dialogs.messages.size(), 2);

    // No file in the scale folder changed since the snapshot taken before either refused name.
    EXPECT_TRUE (t.scaleFolder().findChildFiles (juce::File::findFilesAndDirectories, true, "*") == files);
}

TEST (ScaleMenu, RenameOfTwoScalesOfOneNameActsOnTheOneListedLast)
{
    MajorOnD t;
    const auto first = writeScaleFile (t.userFile ("A/Twin.varnexscl"), { { "Z_e2", "0" } });
    const auto last = writeScaleFile (t.userFile ("B/Twin.varnexscl"), { { "Z_e3", "0" } });
    t.panel().rescanUserScales();
    // Both files are listed under the same name, A's before B's.
    EXPECT_EQ (t.listed(), "Twin Twin");

    t.panel().presetButton.setButtonText ("Twin");
    t.dialogs.nameToType = "Renamed";
    // With a shown name matching two listed scales, rename takes the one listed last, here B/Twin.
    t.panel().menuHandler (ScaleType1Panel::renameId);

    EXPECT_TRUE (first.existsAsFile());
    EXPECT_FALSE (last.exists());
    EXPECT_EQ (text (*ScaleFile::readOffsets (t.userFile ("B/Renamed.varnexscl"))), "0 1 2 3 5 6 7 8 9 10 11");
}

TEST (ScaleMenu, TheUserListKeepsItsThreeListsParallelAndSkipsUnreadableFiles)
{
    MajorOnD t;
    // An empty file and one with unfinished XML cannot be read; the scan must skip both.
    t.userFile ("a broken.varnexscl").create();
    t.userFile ("b broken.varnexscl").replaceWithText ("<Preset Z_e1=\"1\"");
    writeScaleFile (t.userFile ("c good.varnexscl"), { { "Z_e2", "0" } });
    // An upper-case extension is still recognised as a scale file.
    writeScaleFile (t.userFile ("d SHOUT.VARNEXSCL"), { { "Z_e3", "0" } });
    t.panel().rescanUserScales();

    EXPECT_EQ (t.listed(), "c good d SHOUT");
    // Names, files and intervals must have one entry per readable file, so an index chosen in the
    // menu selects matching entries in each.
    ASSERT_EQ (t.panel().userScaleFiles.size(), 2u);
    ASSERT_EQ (t.panel().userScaleIntervals.size(), 2u);
    EXPECT_EQ (t.panel().userScaleFiles[1], t.userFile ("d SHOUT.VARNEXSCL").getFullPathName());

    // The second user scale applies its own notes.
    t.panel().scalePresetMenuHandler (ScaleType1Panel::firstUserScaleId + 1);
    // The second user scale's own cleared flag shows in the applied flags.
    EXPECT_EQ (t.flags(), "1 1 0 1 1 1 1 | 1 1 1 1 1");
    t.panel().updateScaleName();
    EXPECT_EQ (t.panel().presetButton.getButtonText(), "d SHOUT");
}

TEST (ScaleMenu, TheScanSkipsFolderLinkLoopsAndStopsAtItsDepthLimit)
{
    MajorOnD t;
    const auto loop = t.userFile ("Loop");
    writeScaleFile (loop.getChildFile ("Inside.varnexscl"), {});
    // Loop/"back to top" links back to the scale folder, and Loop/"itself" links to Loop, so a
    // scan following folder links would revisit folders forever.
    ASSERT_TRUE (t.scaleFolder().createSymbolicLink (loop.getChildFile ("back to top"), true));
    ASSERT_TRUE (loop.createSymbolicLink (loop.getChildFile ("itself"), true));

    auto level = t.userFile ("Deep");

    // One scale per level, twelve levels deep, to find where the scan stops.
    for (int depth = 1; depth <= 12; ++depth)
    {
        writeScaleFile (level.getChildFile ("L" + juce::String (depth) + ".varnexscl"), {});
        level = level.getChildFile ("sub");
    }

    t.panel().rescanUserScales();
    // Files deeper than L8 are not listed, and Inside is listed once despite both loops; the
    // expected order is the deepest listed file first.
    EXPECT_EQ (t.listed(), "L8 L7 L6 L5 L4 L3 L2 L1 Inside");
}

TEST (ScaleMenu, OpenScaleFolderHandsTheFolderToTheOpenerAsItIs)
{
    MajorOnD t;

    // Not there yet: nothing to open.
    t.panel().menuHandler (ScaleType1Panel::openScaleFolderId);
    // The scale folder does not exist yet, so nothing is handed to the opener.
    EXPECT_TRUE (t.opener->opened.isEmpty());

    // A folder name full of shell quoting and substitution characters that must reach the opener
    // unchanged.
    const auto folder = t.scratch.folder.getChildFile ("Scales \"q\" $(touch injected) `id`; x");
    ASSERT_TRUE (folder.createDirectory());
    t.p().userScaleFolder = folder.getFullPathName();

    t.panel().menuHandler (ScaleType1Panel::openScaleFolderId);
    ASSERT_EQ (t.opener->opened.size(), 1);
    EXPECT_EQ (t.opener->opened[0], folder);
}

#if JUCE_LINUX
TEST (ScaleMenu, OpenScaleFolderRunsNoShellOnTheFolderName)
{
    FakeXdgOpen xdgOpen;
    MajorOnD t;
    // The system opener replaces the recording one, and FakeXdgOpen records what it receives.
    t.editor().platformServices.folderOpener = std::make_unique<PlatformSeams::SystemFolderOpener>();

    // A shell reading the name would make this file in its working folder.
    const auto marker = juce::File::getCurrentWorkingDirectory().getChildFile ("scale-folder-injected");
    // Cleared first so a leftover file from an earlier run cannot decide the check.
    marker.deleteFile();
    const auto folder = xdgOpen.scratch.folder.getChildFile ("Scales $(touch scale-folder-injected) \"q\" `touch scale-folder-injected`");
    ASSERT_TRUE (folder.createDirectory());
    t.p().userScaleFolder = folder.getFullPathName();

    t.panel().menuHandler (ScaleType1Panel::openScaleFolderId);
    // The fake must record the folder path unchanged as one argument, with no part of it split off
    // or evaluated.
    EXPECT_EQ (xdgOpen.recordedArguments().joinIntoString ("\n"), "1\n" + folder.getFullPathName());
    EXPECT_FALSE (marker.exists());
}
#endif

TEST (ScaleMenu, SetScaleFolderTakesOnlyAChosenFolderIntoTheSettings)
{
    MajorOnD t;
    const auto chosen = t.scratch.folder.getChildFile ("Chosen");
    writeScaleFile (chosen.getChildFile ("There.varnexscl"), {});
    const auto before = t.p().userScaleFolder;

    t.panel().menuHandler (ScaleType1Panel::setScaleFolderId);
    ASSERT_EQ (t.chooser->requests.size(), 1u);
    // The chooser is limited to directories and starts in the parent of the current scale folder.
    EXPECT_EQ (t.chooser->requests.back().flags, juce::FileBrowserComponent::canSelectDirectories);
    EXPECT_EQ (t.chooser->requests.back().startLocation, t.scaleFolder().getParentDirectory());

    // A file, or nothing, changes nothing.
    t.chooser->choose (chosen.getChildFile ("There.varnexscl"));
    t.panel().menuHandler (ScaleType1Panel::setScaleFolderId);
    t.chooser->choose ({});
    EXPECT_EQ (t.p().userScaleFolder, before);

    t.panel().menuHandler (ScaleType1Panel::setScaleFolderId);
    t.chooser->choose (chosen);
    EXPECT_EQ (t.p().userScaleFolder, chosen.getFullPathName());
    // A chosen folder is stored in the settings file and rescanned, so its scale is listed after
    // the delay.
    EXPECT_TRUE (t.p().getSettingsFile().loadFileAsString().contains (chosen.getFullPathName()));
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&t] { return t.listed() == "There"; }));
}

TEST (ScaleMenu, InitializeSetsEveryFlagRootCAndNoShiftAsUndoableChanges)
{
    MajorOnD t;
    // Root shift is switched on first, then the messages are pumped and the undo history cleared,
    // so only Initialize's changes can be undone.
    t.p().mainTree.setProperty ("Z_e", 1, nullptr);
    TestEnvironment::pumpMessages (80);
    auto& undo = t.p().undoManager;
    undo.clearUndoHistory();

    t.panel().menuHandler (ScaleType1Panel::initializeId);
    EXPECT_EQ (t.flags(), allFlags);
    EXPECT_EQ (t.panel().presetButton.getButtonText(), "Preset");
    EXPECT_EQ (t.scaleTree()["sc_presetname"].toString(), "Preset");
    // Initialize sets Z_d to 1 and Z_e to 0, and names the scale "Preset".
    EXPECT_EQ ((int) t.p().mainTree["Z_d"], 1);
    EXPECT_EQ ((int) t.p().mainTree["Z_e"], 0);

    // The next name refresh calls it what it is.
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&t] { return t.panel().presetButton.getButtonText() == "Chromatic"; }, 1000));

    // Undoing everything must restore the Major flags and remove the name property, so
    // Initialize's changes all went through the undo manager.
    while (undo.canUndo())
        undo.undo();

    EXPECT_EQ (t.flags(), majorFlags);
    EXPECT_FALSE (t.scaleTree().hasProperty ("sc_presetname"));
}
