/*
 * Tests for the plug-in's settings file: where it lives, the defaults when it is absent or
 * unreadable, how stored values are clamped, when a change is written, the preset-folder chooser,
 * and how an all-users file fills keys the user's file lacks. The fixture deletes the settings
 * file and both default folders before and after each test. The helpers write settings text in the
 * PROPERTIES/VALUE form and read single values back, so each test can check both a
 * PluginSettingState's fields and what reached the disk.
 */
#include "StateTestSupport.h"

namespace
{
    /** Every test starts without a settings file and without the default folders, in the test
        run's own home folder. */
    class Settings : public ::testing::Test
    {
    protected:
        // Cleaning on both ends keeps a file left by one test, even a failing one, from being read
        // by the next.
        void SetUp() override { clean(); }
        void TearDown() override { clean(); }

        void clean()
        {
            // Clears the all-users override first, since the last test points it at a scratch file
            // that later tests must not read.
            PluginSettingState::setCommonSettingsFileForTesting ({});
            settingsFile().deleteFile();
            PluginSettingState::getDefaultPresetFolder().deleteRecursively();
            PluginSettingState::getDefaultUserScaleFolder().deleteRecursively();
        }

        // A fresh instance is asked for the path without loading, so asking never reads or writes
        // the file.
        static juce::File settingsFile()
        {
            PluginSettingState s;
            return s.getSettingsFile();
        }

        // Values are inserted without escaping, so the texts passed here must hold no quotes or
        // ampersands.
        static void writeSettings (std::initializer_list<std::pair<const char*, juce::String>> values)
        {
            juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n");

            for (const auto& v : values)
                text << "  <VALUE name=\"" << v.first << "\" val=\"" << v.second << "\"/>\r\n";

            text << "</PROPERTIES>\r\n";
            writeRaw (text);
        }

        // The folder is made first so the write does not depend on an earlier test having made it;
        // an ASSERT inside this helper ends only the helper, not the calling test.
        static void writeRaw (const juce::String& text)
        {
            settingsFile().getParentDirectory().createDirectory();
            ASSERT_TRUE (settingsFile().replaceWithText (text));
        }

        // The two marker strings tell an unparsable or absent file apart from a key that is not
        // there, so a failing comparison shows which.
        static juce::String stored (const char* key)
        {
            const auto xml = juce::parseXML (settingsFile().loadFileAsString());

            if (xml == nullptr)
                return "<no file>";

            for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                if (e->getStringAttribute ("name") == key)
                    return e->getStringAttribute ("val");

            return "<missing>";
        }
    };
}

TEST_F (Settings, LivesInTheTestHomeFolder)
{
    EXPECT_TRUE (settingsFile().isAChildOf (TestEnvironment::homeFolder()));
    EXPECT_EQ (settingsFile().getFileName(), "Varnex Vure.ini");
    EXPECT_EQ (settingsFile().getParentDirectory().getFileName(), "Tolmar");
}

// Loading alone must neither write the file nor create the default preset folder.
TEST_F (Settings, NoFileGivesTheDefaultsAndWritesNothing)
{
    PluginSettingState s;
    s.loadSettings();

    EXPECT_EQ (s.presetFolder.toString(), PluginSettingState::getDefaultPresetFolder().getFullPathName());
    EXPECT_EQ (s.userScaleFolder, PluginSettingState::getDefaultUserScaleFolder().getFullPathName());
    EXPECT_EQ (s.windowWidth, 1140);
    EXPECT_EQ (s.windowHeight, 650);
    EXPECT_EQ (s.scaleFactor, 1.0f);
    EXPECT_EQ (s.midiMapTransposeNote, 12);
    EXPECT_EQ (s.midiMapPatternNote, 36);
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_FALSE (PluginSettingState::getDefaultPresetFolder().exists());
}

// One change writes every key, unchanged defaults included, as the width and preset location show.
TEST_F (Settings, AChangeIsWrittenAtOnceAndOnlyOnce)
{
    PluginSettingState s;
    s.loadSettings();
    s.setScaleFactor (1.5f);

    EXPECT_EQ (stored ("window_scalefactor"), "1.5");
    EXPECT_EQ (stored ("window_width"), "1140");
    EXPECT_EQ (stored ("presetLocation"), PluginSettingState::getDefaultPresetFolder().getFullPathName());

    // Nothing changed since: a second save does not write (the deleted file stays away).
    settingsFile().deleteFile();
    s.saveSettings();
    s.setScaleFactor (1.5f);
    EXPECT_FALSE (settingsFile().exists());
}

// Loaded values are a copy: rewriting the file after loading reaches neither instance, only a
// processor built afterwards.
TEST_F (Settings, AreReadOnceWhenAnInstanceStarts)
{
    PluginSettingState first;
    first.loadSettings();
    first.midiMapPatternNote = 48;
    first.saveSettings();

    PluginSettingState second;
    second.loadSettings();
    EXPECT_EQ (second.midiMapPatternNote, 48);

    writeSettings ({ { "midimap_ptrn", "60" } });
    EXPECT_EQ (first.midiMapPatternNote, 48);
    EXPECT_EQ (second.midiMapPatternNote, 48);

    HostHarness host;
    EXPECT_EQ (host.processor().midiMapPatternNote, 60);
}

TEST_F (Settings, ValuesAreBroughtIntoRange)
{
    struct Case
    {
        const char* key;
        const char* text;
        float scale;
        int transposeNote;
        int width;
    };
    // Each case writes one key, so the other two columns expect defaults; "10" becomes 8, "0.1"
    // and "-inf" become 0.4, "nan" gives the default 1, "500" gives 127, "-4" gives 0, and a width
    // past int saturates.
    const Case cases[] = {
        { "window_scalefactor", "10", 8.0f, 12, 1140 },
        { "window_scalefactor", "0.1", 0.4f, 12, 1140 },
        { "window_scalefactor", "nan", 1.0f, 12, 1140 },
        { "window_scalefactor", "-inf", 0.4f, 12, 1140 },
        { "midimap_tp", "500", 1.0f, 127, 1140 },
        { "midimap_tp", "-4", 1.0f, 0, 1140 },
        { "window_width", "99999999999", 1.0f, 12, std::numeric_limits<int>::max() },
    };

    for (const auto& c : cases)
    {
        writeSettings ({ { c.key, c.text } });
        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.scaleFactor, c.scale) << c.key << " " << c.text;
        EXPECT_EQ (s.midiMapTransposeNote, c.transposeNote) << c.key << " " << c.text;
        EXPECT_EQ (s.windowWidth, c.width) << c.key << " " << c.text;
    }

    PluginSettingState s;
    s.loadSettings();
    // The value in memory stays 0.3 while the file holds 0.4, printed with the digits of the float
    // nearest 0.4.
    s.setScaleFactor (0.3f);
    EXPECT_EQ (s.scaleFactor, 0.3f);
    EXPECT_EQ (stored ("window_scalefactor"), "0.4000000059604645");

    // NaN is ignored, leaving the previous 0.3.
    s.setScaleFactor (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (s.scaleFactor, 0.3f);
}

// The height is not taken as stored: with width 1140, a stored 700 reads as 650; a width of 0 is
// kept in memory but saved as 1140 by 650.
TEST_F (Settings, WindowSizeFollowsTheWidth)
{
    writeSettings ({ { "window_width", "1140" }, { "window_height", "700" } });
    {
        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.windowHeight, 650);
        s.setScaleFactor (2.0f);
        EXPECT_EQ (stored ("window_height"), "650");
    }

    writeSettings ({ { "window_width", "0" }, { "window_height", "300" } });
    {
        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.windowWidth, 0);
        s.setScaleFactor (2.0f);
        EXPECT_EQ (stored ("window_width"), "1140");
        EXPECT_EQ (stored ("window_height"), "650");
    }
}

// Both an absolute folder that does not exist and a relative path fall back, and the fallback is
// what the next save stores.
TEST_F (Settings, MissingFoldersFallBackToTheDefaults)
{
    writeSettings ({ { "presetLocation", TestEnvironment::homeFolder().getChildFile ("gone").getFullPathName() },
                     { "presetLocation_scale", "relative/path" } });

    PluginSettingState s;
    s.loadSettings();
    EXPECT_EQ (s.presetFolder.toString(), PluginSettingState::getDefaultPresetFolder().getFullPathName());
    EXPECT_EQ (s.userScaleFolder, PluginSettingState::getDefaultUserScaleFolder().getFullPathName());

    s.setScaleFactor (1.25f);
    EXPECT_EQ (stored ("presetLocation"), PluginSettingState::getDefaultPresetFolder().getFullPathName());
}

// Each text is unreadable as settings; the load gives defaults and the next save rewrites the
// whole file in plain form, keeping no DOCTYPE.
TEST_F (Settings, ACorruptOrHostileFileGivesTheDefaultsAndIsReplacedWhole)
{
    const juce::String files[] = {
        "this is not XML",
        "PROP\x01\x02\x03",
        "<?xml version=\"1.0\"?><!DOCTYPE p SYSTEM \"/dev/zero\"><PROPERTIES><VALUE name=\"midimap_tp\" val=\"&x;\"/></PROPERTIES>",
        "<!DOCTYPE p [<!ENTITY a \"&a;&a;\">]><PROPERTIES><VALUE name=\"presetLocation\" val=\"&a;\"/></PROPERTIES>",
        "<SOMETHING><VALUE name=\"midimap_tp\" val=\"40\"/></SOMETHING>",
    };

    for (const auto& text : files)
    {
        writeRaw (text);

        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.midiMapTransposeNote, 12) << text;
        EXPECT_EQ (s.presetFolder.toString(), PluginSettingState::getDefaultPresetFolder().getFullPathName()) << text;

        s.midiMapTransposeNote = 20;
        s.saveSettings();
        EXPECT_EQ (stored ("midimap_tp"), "20") << text;
        EXPECT_FALSE (settingsFile().loadFileAsString().contains ("DOCTYPE")) << text;
    }
}

TEST_F (Settings, PresetFolderChooserKeepsTheFolderWhenDismissed)
{
    const auto chosen = TestEnvironment::homeFolder().getChildFile ("Chosen Presets");
    chosen.createDirectory();

    PluginSettingState s;
    s.loadSettings();

    juce::File startedAt;
    juce::File answer;
    // The chooser is replaced by a callback answering at once; an empty File stands for a
    // dismissed chooser.
    s.launchFolderChooser = [&] (const juce::File& start, std::function<void (const juce::File&)> onChosen) {
        startedAt = start;
        onChosen (answer);
    };

    // Dismissed: the folder is kept and no file is written; the chooser opens at the default
    // folder's parent.
    s.selectPresetFolderLocation();
    EXPECT_EQ (startedAt, PluginSettingState::getDefaultPresetFolder().getParentDirectory());
    EXPECT_EQ (s.presetFolder.toString(), PluginSettingState::getDefaultPresetFolder().getFullPathName());
    EXPECT_FALSE (settingsFile().exists());

    answer = chosen;
    s.selectPresetFolderLocation();
    EXPECT_EQ (s.presetFolder.toString(), chosen.getFullPathName());
    EXPECT_EQ (stored ("presetLocation"), chosen.getFullPathName());

    chosen.deleteRecursively();
}

TEST_F (Settings, TheAllUsersFileIsCheckedAsTheUsersFileIs)
{
    // Anybody with rights to the shared folder can plant an all-users file. One that needs the
    // framework's reader (a DOCTYPE whose entities name another folder, or that reads another file), or
    // that is no file at all, is not read and the user's own file still is; one in the plug-in's
    // own form fills in the keys the user's file lacks, as the framework would.
    StateTest::ScratchFolder scratch;
    // The entity names a folder that exists, so if it were expanded the preset location would be
    // valid and would not fall back; the default folder seen below shows it was not.
    const auto elsewhere = scratch.folder.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    const auto definitions = scratch.folder.getChildFile ("where.dtd");
    ASSERT_TRUE (definitions.replaceWithText ("<!ENTITY where \"" + elsewhere.getFullPathName() + "\">"));
    const auto common = scratch.folder.getChildFile ("common.ini");
    PluginSettingState::setCommonSettingsFileForTesting (common);

    // The user's file holds only the scale factor, so any other value must come from the all-users
    // file or the defaults.
    writeSettings ({ { "window_scalefactor", "1.5" } });

    const auto withDoctype = [] (const juce::String& doctype) {
        return "<?xml version=\"1.0\"?>\n<!DOCTYPE PROPERTIES " + doctype + ">\n<PROPERTIES>"
                                                                            "<VALUE name=\"presetLocation\" val=\"&where;\"/><VALUE name=\"midimap_tp\" val=\"40\"/></PROPERTIES>\n";
    };

    const juce::String planted[] = {
        withDoctype ("[<!ENTITY where \"" + elsewhere.getFullPathName() + "\">]"),
        withDoctype ("SYSTEM \"" + definitions.getFullPathName() + "\""),
        withDoctype ("SYSTEM \"/dev/zero\""), // the framework's reader would never finish it
    };

    for (const auto& text : planted)
    {
        ASSERT_TRUE (common.replaceWithText (text));
        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.presetFolder.toString(), PluginSettingState::getDefaultPresetFolder().getFullPathName()) << text;
        // The planted 40 is not taken, so the whole all-users file was skipped, not just the
        // entity.
        EXPECT_EQ (s.midiMapTransposeNote, 12);
        EXPECT_FLOAT_EQ (s.scaleFactor, 1.5f) << "the user's own file is still read";
    }

#if JUCE_LINUX
    // A device in its place: never read (it would not end).
    ASSERT_TRUE (common.deleteFile());
    // The link puts a device where the all-users file should be; reading it would never end.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (common, true));
    {
        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.midiMapTransposeNote, 12);
    }
    ASSERT_TRUE (common.deleteFile());
#endif

    // A plain all-users file is read: its 40 fills the key the user's file lacks, while its scale
    // factor of 3 loses to the user's 1.5.
    ASSERT_TRUE (common.replaceWithText ("<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"midimap_tp\" val=\"40\"/>"
                                         "<VALUE name=\"window_scalefactor\" val=\"3\"/></PROPERTIES>\n"));
    {
        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.midiMapTransposeNote, 40);
        EXPECT_FLOAT_EQ (s.scaleFactor, 1.5f) << "the user's file comes first";

        // A save writes the user's file only, with every key.
        s.saveSettings();
        // The save writes the filled-in 40 into the user's file and leaves the all-users text as
        // it was.
        EXPECT_EQ (stored ("midimap_tp"), "40");
        EXPECT_TRUE (common.loadFileAsString().contains ("midimap_tp\" val=\"40\"/><VALUE name=\"window_scalefactor\" val=\"3\""));
    }
}
