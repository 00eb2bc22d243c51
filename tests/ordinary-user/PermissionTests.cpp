// What file permissions decide for the preset and scale files, the preset folder and the settings
// file: a file the user may not write or read, a folder closed to them. Root may write and read
// whatever the permissions say, so these tests run only as an ordinary user: the script
// run-as-ordinary-user.sh beside this file runs the program as the user nobody when it is started
// as root. Run as root, every test fails.

#include "editor/ScaleTestSupport.h"
#include "harness/FileLinks.h"

#include <unistd.h>

using namespace PresetTest;

namespace
{
    class OrdinaryUser : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE (geteuid(), (uid_t) 0) << "root ignores permissions: run these tests as an ordinary user "
                                                "(tests/ordinary-user/run-as-ordinary-user.sh)";
        }
    };

    /** Gives a file or folder permission bits while it lives, and its own back afterwards (so that
        the scratch folder can be taken away). */
    class ScopedPermissions
    {
    public:
        ScopedPermissions (const juce::File& f, int bits) : file (f), before (FileLinks::permissionsOf (f))
        {
            EXPECT_TRUE (FileLinks::setPermissions (file, bits)) << file.getFullPathName();
        }

        ~ScopedPermissions() { FileLinks::setPermissions (file, before); }

    private:
        juce::File file;
        int before;
    };

    juce::String writeProtected (const juce::File& file)
    {
        return "The file \"" + file.getFullPathName() + "\" is write-protected.";
    }
}

TEST_F (OrdinaryUser, AWriteProtectedPresetIsNotReplacedNorRenamed)
{
    PresetEditor t;
    const auto bass = t.loadEditedBass();
    const auto pad = t.writePreset (t.presetFolder.getChildFile ("Pad.davedade"), 0.75);
    const auto defaultFile = t.writePreset (t.presetFolder.getChildFile ("Default.varnextemp"), 0.125);
    const ScopedPermissions protectBass (bass, 0444), protectDefault (defaultFile, 0444);
    const auto bytes = bytesOf (bass);
    const auto defaultBytes = bytesOf (defaultFile);
    const auto before = t.current();
    const auto files = t.filesBelowScratch();

    // Save Preset: told, then the chooser to save it elsewhere.
    t.editor().savePreset (PresetMenuItemId::savePreset);
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The preset \"Bass\" could not be saved. " + writeProtected (bass));
    ASSERT_EQ (t.chooser->requests.size(), 1u);
    t.chooser->choose ({});

    // Save Preset as... onto it: told, and the dialog is back at it.
    t.dialogs.messages.clear();
    t.editor().savePreset (PresetMenuItemId::savePresetAs);
    t.chooser->choose (bass);
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The preset \"Bass.davedade\" could not be saved. " + writeProtected (bass));
    ASSERT_EQ (t.chooser->requests.size(), 3u);
    EXPECT_EQ (t.chooser->requests.back().startLocation, bass);
    t.chooser->choose ({});

    // Renamed, it would be deleted: told, and no other name mends that.
    t.dialogs.messages.clear();
    t.dialogs.nameToType = "Lead";
    t.editor().menuHandler (PresetMenuItemId::rename);
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The preset \"Bass\" could not be renamed to \"Lead\". " + writeProtected (bass));
    EXPECT_EQ (t.dialogs.nameRequests.size(), 1u);
    EXPECT_EQ (t.current(), before);

    // Another preset renamed onto it: told, and asked for another name.
    t.editor().loadPresetFile (pad);
    t.dialogs.messages.clear();
    t.dialogs.nameToType = "Bass";
    t.editor().menuHandler (PresetMenuItemId::rename);
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The preset \"Pad\" could not be renamed to \"Bass\". " + writeProtected (bass));
    EXPECT_EQ (t.dialogs.nameRequests.size(), 3u);

    // Save as Default over a protected default file.
    t.dialogs.messages.clear();
    t.editor().menuHandler (PresetMenuItemId::saveAsDefault);
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The default preset could not be saved. " + writeProtected (defaultFile));

    EXPECT_TRUE (bytesOf (bass) == bytes);
    EXPECT_TRUE (bytesOf (defaultFile) == defaultBytes);
    EXPECT_EQ (FileLinks::permissionsOf (bass), 0444);
    EXPECT_EQ (t.filesBelowScratch(), files);
    EXPECT_TRUE (t.dialogs.questions.isEmpty());
}

TEST_F (OrdinaryUser, AWriteProtectedScaleIsNotOverwrittenNorRenamed)
{
    ScaleTest::ScaleRig t;
    t.letSectionStart();
    const auto mine = ScaleTest::writeScaleFile (t.scaleFolder().getChildFile ("Mine.varnexscl"), { { "Z_e2", "0" } });
    const ScopedPermissions protectMine (mine, 0444);
    const auto bytes = bytesOf (mine);
    t.panel().rescanUserScales();
    t.panel().scalePresetMenuHandler (ScaleType1Panel::firstUserScaleId + 0);
    t.panel().rootCombo.setSelectedId (5, juce::sendNotificationSync);

    // "Save Scale", "Overwrite": told, then the chooser.
    t.panel().menuHandler (ScaleType1Panel::saveScaleId);
    t.answerMenu (ScaleType1Panel::overwriteId);
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The scale \"Mine\" could not be saved. " + writeProtected (mine));
    ASSERT_EQ (t.chooser->requests.size(), 1u);
    t.chooser->choose ({});

    // Renamed, it would be deleted.
    t.dialogs.messages.clear();
    t.panel().presetButton.setButtonText ("Mine");
    t.dialogs.nameToType = "Other";
    t.panel().menuHandler (ScaleType1Panel::renameId);
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The scale \"Mine\" could not be renamed to \"Other\". " + writeProtected (mine));

    EXPECT_TRUE (bytesOf (mine) == bytes);
    EXPECT_FALSE (t.scaleFolder().getChildFile ("Other.varnexscl").exists());
}

TEST_F (OrdinaryUser, ASaveThroughALinkIsToldWhereItWasRefused)
{
    PresetEditor t;
    const auto bass = t.loadEditedBass();

    // A link in the preset folder (which the user may write) to a preset in a folder they may not
    // write: the message names that folder.
    const auto shared = t.scratch.folder.getChildFile ("Shared");
    t.writePreset (shared.getChildFile ("X.davedade"), 0.25);
    const auto link = t.presetFolder.getChildFile ("Link.davedade");
    ASSERT_TRUE (FileLinks::makeLink ("../Shared/X.davedade", link));
    const ScopedPermissions readOnly (shared, 0555);

    t.editor().loadPresetFile (link);
    t.setMarker (0.5);
    t.editor().savePreset (PresetMenuItemId::savePreset);
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"),
               "The preset \"Link\" could not be saved. The folder \"" + shared.getFullPathName() + "\" cannot be written to.");
    t.chooser->choose ({});

    // A link into a folder closed to the user, whose way the system will not show: told, and
    // nothing written, neither there nor in place of the link.
    const auto closed = t.scratch.folder.getChildFile ("Closed");
    t.writePreset (closed.getChildFile ("Y.davedade"), 0.25);
    const auto intoClosed = t.presetFolder.getChildFile ("Closed.davedade");
    ASSERT_TRUE (FileLinks::makeLink ("../Closed/Y.davedade", intoClosed));
    const ScopedPermissions closedToAll (closed, 0000);
    const auto files = t.filesBelowScratch();

    t.dialogs.messages.clear();
    t.editor().savePreset (PresetMenuItemId::savePresetAs);
    t.chooser->choose (intoClosed);
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "The preset \"Closed\" could not be saved. The folder \"" + closed.getFullPathName()
                                                            + "\" cannot be used. You have no permission to open it.");
    t.chooser->choose ({});

    EXPECT_EQ (FileLinks::textOf (intoClosed), "../Closed/Y.davedade");
    EXPECT_EQ (t.filesBelowScratch(), files);
}

TEST_F (OrdinaryUser, APresetThatMayNotBeReadIsToldSo)
{
    PresetEditor t;
    const auto bass = t.loadEditedBass();
    const auto secret = t.writePreset (t.presetFolder.getChildFile ("Secret.davedade"), 0.75);
    const ScopedPermissions unreadable (secret, 0000);
    const auto before = t.current();
    const juce::String told = "The preset \"Secret\" could not be opened. You have no permission to read its file.";

    // From the preset menu, and from Open preset.
    EXPECT_EQ (describe (t.editor().buildPresetFolderMenu (t.presetFolder.getFullPathName(), before.path)), "1:Bass* 2:Secret");
    t.editor().menuHandler (2);
    t.editor().menuHandler (PresetMenuItemId::openPreset);
    t.chooser->choose (secret);

    EXPECT_EQ (t.dialogs.titles.joinIntoString ("|"), "Open Preset|Open Preset");
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("\n"), told + "\n" + told);
    EXPECT_EQ (t.current(), before);
}

TEST_F (OrdinaryUser, APresetInAFolderClosedToTheUserIsToldSo)
{
    // The folder's names can still be listed (it keeps its read permission), but nothing in it can
    // be reached: its presets are there, and this user may not have them.
    PresetEditor t;
    const auto locked = t.writePreset (t.presetFolder.getChildFile ("Keys/Locked.davedade"), 0.75);
    t.editor().loadPresetFile (locked);
    const auto before = t.current();
    const ScopedPermissions closed (locked.getParentDirectory(), 0600);

    t.editor().openPresetFile (locked);
    t.editor().renamePreset();
    t.editor().renamePresetTo ("Open");

    EXPECT_EQ (t.dialogs.messages.joinIntoString ("\n"),
               "The preset \"Locked\" could not be opened. You have no permission to read its file.\n"
               "The preset \"Locked\" could not be renamed. You have no permission to open the folder it is in.\n"
               "The preset \"Locked\" could not be renamed to \"Open\". You have no permission to open the folder it is in.");
    EXPECT_TRUE (t.dialogs.namesShown.isEmpty());
    EXPECT_EQ (t.current(), before);
}

TEST_F (OrdinaryUser, APresetFolderClosedToTheUserIsTold)
{
    PresetEditor t;
    t.writePreset (t.presetFolder.getChildFile ("Bass.davedade"), 0.25);
    const ScopedPermissions closed (t.presetFolder, 0000);
    const auto told = "The preset folder \"" + t.presetFolder.getFullPathName() + "\" cannot be used. You have no permission to open it.";

    juce::TextButton button;
    t.editor().openPresetMenu (&button);
    t.editor().menuHandler (PresetMenuItemId::openPreset);

    EXPECT_EQ (t.dialogs.titles.joinIntoString ("|"), "Preset Folder|Preset Folder");
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("\n"), told + "\n" + told);
    ASSERT_EQ (t.chooser->requests.size(), 1u);
    EXPECT_EQ (t.chooser->requests[0].startLocation, t.scratch.folder);
}

TEST_F (OrdinaryUser, AFolderChoiceTheSettingsCannotKeepIsTold)
{
    ScaleTest::ScaleRig t;
    const auto settings = t.p().getSettingsFile();
    ASSERT_TRUE (t.p().saveSettings());
    const auto chosen = t.scratch.folder.getChildFile ("Chosen");
    ASSERT_TRUE (chosen.createDirectory());
    t.p().launchFolderChooser = [&] (const juce::File&, std::function<void (const juce::File&)> onChosen) { onChosen (chosen); };

    const auto notKept = [&] (const char* what) {
        return "The settings file \"" + settings.getFullPathName() + "\" cannot be written, so the " + juce::String (what) + " \""
               + chosen.getFullPathName() + "\" holds only for this instance of the plug-in until it is closed: the next start will not know it.";
    };

    {
        // The settings file protected: not replaced.
        const ScopedPermissions protectedFile (settings, 0444);
        const auto bytes = bytesOf (settings);
        t.editor().menuHandler (PresetMenuItemId::setPresetFolder);
        EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), notKept ("preset folder"));
        EXPECT_TRUE (bytesOf (settings) == bytes);
        EXPECT_EQ (FileLinks::permissionsOf (settings), 0444);
    }

    {
        // The settings folder read-only, the file not there.
        ASSERT_TRUE (settings.deleteFile());
        const ScopedPermissions readOnlyFolder (settings.getParentDirectory(), 0555);
        t.dialogs.messages.clear();
        t.panel().menuHandler (ScaleType1Panel::setScaleFolderId);
        t.chooser->choose (chosen);
        EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), notKept ("scale folder"));
        EXPECT_FALSE (settings.exists());
    }

    EXPECT_EQ (t.p().presetFolder.toString(), chosen.getFullPathName());
    EXPECT_EQ (t.p().userScaleFolder, chosen.getFullPathName());
}
