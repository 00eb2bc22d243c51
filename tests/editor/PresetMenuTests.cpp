#include "PresetTestSupport.h"

#include "editor/PresetFolderScan.h"

using namespace PresetTest;

namespace
{
    /** The preset folder of the menu and navigation tests:
            A/A1.davedade, A/a2.davedade, A/Notes.txt
            b/B1.DAVEDADE, b/.hidden.davedade
            c-empty/
            d-nested/e-empty/
            .hidden-folder/x.davedade
            z.davedade, m.davedade, Default.varnextemp
        (written in an order that no listing would sort into the expected one by chance) */
    struct FixtureTree : PresetEditor
    {
        FixtureTree()
        {
            for (const auto* path : { "z.davedade", "b/B1.DAVEDADE", "A/a2.davedade", "m.davedade", "A/A1.davedade",
                                      "b/.hidden.davedade", ".hidden-folder/x.davedade" })
                writePreset (presetFolder.getChildFile (path), 0.25);

            presetFolder.getChildFile ("A/Notes.txt").replaceWithText ("not a preset");
            presetFolder.getChildFile ("c-empty").createDirectory();
            presetFolder.getChildFile ("d-nested/e-empty").createDirectory();
            writePreset (presetFolder.getChildFile ("Default.varnextemp"), 0.25);
        }

        juce::String path (const char* relative) { return presetFolder.getChildFile (relative).getFullPathName(); }

        juce::String folderMenu (const juce::String& currentPath)
        {
            return describe (editor().buildPresetFolderMenu (presetFolder.getFullPathName(), currentPath));
        }
    };
}

//==============================================================================
TEST (PresetMenus, ActionMenuShowsItsEightItemsInOrder)
{
    PresetEditor t;
    const auto bass = t.writePreset (t.presetFolder.getChildFile ("Bass.davedade"), 0.25);

    const auto withoutPreset = "100000003:New preset 100000007:Open preset 100000001:Save Preset 100000002:Save Preset as... "
                               "100000009:Save as Default -100000004:Rename 100000006:Open Preset Folder 100000005:Set Preset Folder";
    EXPECT_EQ (describe (t.editor().buildPresetActionMenu()), withoutPreset);

    t.editor().loadPresetFile (bass);
    EXPECT_EQ (describe (t.editor().buildPresetActionMenu()), juce::String (withoutPreset).replace ("-100000004", "100000004"));

    t.editor().menuHandler (PresetMenuItemId::newPreset);
    EXPECT_EQ (describe (t.editor().buildPresetActionMenu()), withoutPreset);
}

TEST (PresetMenus, PresetMenuListsSubFoldersThenOwnFilesWithOneTick)
{
    FixtureTree t;

    EXPECT_EQ (t.folderMenu (t.path ("A/a2.davedade")),
               "A{1:A1 2:a2*} b{3:B1} -c-empty{} d-nested{-e-empty{}} 4:m 5:z");
    EXPECT_EQ (t.editor().presetFiles.joinIntoString (" "),
               juce::StringArray (t.path ("A/A1.davedade"), t.path ("A/a2.davedade"), t.path ("b/B1.DAVEDADE"),
                                  t.path ("m.davedade"), t.path ("z.davedade"))
                   .joinIntoString (" "));
    EXPECT_TRUE (t.editor().presetTicked);

    // A path that differs in letter case only, or names no listed file, ticks nothing.
    EXPECT_EQ (t.folderMenu (t.path ("A/A2.davedade")), "A{1:A1 2:a2} b{3:B1} -c-empty{} d-nested{-e-empty{}} 4:m 5:z");
    EXPECT_FALSE (t.editor().presetTicked);
    EXPECT_EQ (t.folderMenu ({}), "A{1:A1 2:a2} b{3:B1} -c-empty{} d-nested{-e-empty{}} 4:m 5:z");

    // An item resolves to the file of the scan that built the menu.
    t.editor().menuHandler (3);
    EXPECT_EQ (t.current().path, t.path ("b/B1.DAVEDADE"));
    EXPECT_EQ (t.current().name, "B1");
    EXPECT_EQ (t.folderMenu (t.current().path), "A{1:A1 2:a2} b{3:B1*} -c-empty{} d-nested{-e-empty{}} 4:m 5:z");

    // A file gone since the scan is not loaded; a folder that is not there gives an empty menu.
    juce::File (t.path ("m.davedade")).deleteFile();
    t.editor().menuHandler (4);
    EXPECT_EQ (t.current().path, t.path ("b/B1.DAVEDADE"));
    EXPECT_EQ (describe (t.editor().buildPresetFolderMenu (t.scratch.folder.getChildFile ("None").getFullPathName(), {})), "");
    EXPECT_EQ (describe (t.editor().buildPresetFolderMenu ({}, {})), "");
    EXPECT_TRUE (t.editor().presetFiles.isEmpty());
}

TEST (PresetMenus, APresetFolderNobodyHasMadeYetIsAnEmptyFolder)
{
    // A fresh install: the first save makes the preset folder, and the folder above it may be
    // missing too. The menu then has nothing to list and nothing to say, and makes nothing.
    for (const auto* relative : { "Presets", "Varnex Vure/Varnex Vure Presets" })
    {
        SCOPED_TRACE (relative);
        PresetEditor t;
        const auto folder = t.scratch.folder.getChildFile (relative);
        t.p().presetFolder = folder.getFullPathName();
        const auto files = t.filesBelowScratch();

        juce::TextButton button;
        t.editor().openPresetMenu (&button);
        EXPECT_EQ (t.dialogs.messages.joinIntoString ("|"), "");
        EXPECT_TRUE (t.editor().presetFiles.isEmpty());
        EXPECT_EQ (t.filesBelowScratch(), files);

        // Once a save has made it, the menu lists what went in.
        t.writePreset (folder.getChildFile ("First.davedade"), 0.25);
        EXPECT_EQ (describe (t.editor().buildPresetFolderMenu (folder.getFullPathName(), {})), "1:First");
    }
}

TEST (PresetMenus, ScansSkipFolderLinkLoopsAndStopAtTheirDepthLimit)
{
    PresetEditor t;
    const auto a = t.presetFolder.getChildFile ("A");
    t.writePreset (a.getChildFile ("One.davedade"), 0.25);
    ASSERT_TRUE (t.presetFolder.createSymbolicLink (a.getChildFile ("up"), true));
    ASSERT_TRUE (a.createSymbolicLink (a.getChildFile ("self"), true));

    // A link to a folder outside the path it is reached by is followed.
    const auto shared = t.scratch.folder.getChildFile ("Shared");
    t.writePreset (shared.getChildFile ("Two.davedade"), 0.25);
    ASSERT_TRUE (shared.createSymbolicLink (t.presetFolder.getChildFile ("Linked"), true));

    EXPECT_EQ (describe (t.editor().buildPresetFolderMenu (t.presetFolder.getFullPathName(), {})), "A{1:One} Linked{2:Two}");

    // One preset per level of a chain of nested folders deeper than the limit.
    auto level = t.presetFolder.getChildFile ("Deep");

    for (int depth = 1; depth <= PresetFolderScan::maxFolderDepth + 4; ++depth)
    {
        t.writePreset (level.getChildFile ("L" + juce::String (depth) + ".davedade"), 0.25);
        level = level.getChildFile ("sub");
    }

    t.editor().buildPresetFolderMenu (t.presetFolder.getFullPathName(), {});
    juce::StringArray deepNames;

    for (const auto& path : t.editor().presetFiles)
        if (path.contains ("Deep"))
            deepNames.add (juce::File (path).getFileNameWithoutExtension());

    // Sub-folders come before a folder's own files, so the deepest level listed comes first.
    EXPECT_EQ (deepNames.joinIntoString (" "), "L8 L7 L6 L5 L4 L3 L2 L1");
}

TEST (PresetMenus, APresetThatCannotBeReadIsToldAndNothingChanges)
{
    PresetEditor t;
    const auto bass = t.loadEditedBass();
    const auto before = t.current();

    // A state cut short, an empty file, and a scale file given the preset extension; one more that
    // goes away after the menu was built.
    const auto full = bass.loadFileAsString();
    t.presetFolder.getChildFile ("Cut.davedade").replaceWithText (full.substring (0, full.length() / 2));
    t.presetFolder.getChildFile ("Empty.davedade").create();
    t.presetFolder.getChildFile ("Scale.davedade").replaceWithText ("<?xml version=\"1.0\"?>\n<Preset sc_presetname=\"Minor\"/>");
    t.writePreset (t.presetFolder.getChildFile ("Went.davedade"), 0.75);
    EXPECT_EQ (describe (t.editor().buildPresetFolderMenu (t.presetFolder.getFullPathName(), before.path)),
               "1:Bass* 2:Cut 3:Empty 4:Scale 5:Went");
    t.presetFolder.getChildFile ("Went.davedade").deleteFile();

    const juce::String unreadable = "could not be opened. The file cannot be read as a preset: it is empty, damaged or of another kind.";

    for (int item = 2; item <= 5; ++item)
        t.editor().menuHandler (item);

    EXPECT_EQ (t.current(), before);
    EXPECT_EQ (t.dialogs.titles.joinIntoString ("|"), "Open Preset|Open Preset|Open Preset|Open Preset");
    EXPECT_EQ (t.dialogs.messages.joinIntoString ("\n"), "The preset \"Cut\" " + unreadable + "\nThe preset \"Empty\" " + unreadable
                                                             + "\nThe preset \"Scale\" " + unreadable
                                                             + "\nThe preset \"Went\" could not be opened. Its file is no longer there.");

    // The same from "Open preset"; a dismissed chooser says nothing.
    t.editor().menuHandler (PresetMenuItemId::openPreset);
    t.chooser->choose (t.presetFolder.getChildFile ("Empty.davedade"));
    t.editor().menuHandler (PresetMenuItemId::openPreset);
    t.chooser->choose ({});
    EXPECT_EQ (t.dialogs.messages.size(), 5);
    EXPECT_EQ (t.dialogs.messages[4], "The preset \"Empty\" " + unreadable);
    EXPECT_EQ (t.current(), before);
}

//==============================================================================
TEST (PresetMenus, AdjacentIndexFollowsTheNavigationArithmetic)
{
    const juce::StringArray list { "/p/A/A1.davedade", "/p/A/a2.davedade", "/p/b/B1.davedade" };

    struct Case
    {
        bool next;
        const char* path;
        const char* name;
        int expected;
    };

    // No current preset, or a name no file has: next is the first, previous the last. The name
    // of a listed preset finds its place, letter case respected. Paths match exactly; from the
    // last next wraps to the first and from the first previous to the last; a path not in the
    // list (a preset opened from elsewhere) counts as after the last.
    const Case cases[] = {
        { true, "", "", 1 },
        { false, "", "", 3 },
        { true, "", "Unknown", 1 },
        { false, "", "Unknown", 3 },
        { true, "", "a2", 3 },
        { false, "", "a2", 1 },
        { true, "", "A2", 1 },
        { true, "/p/A/A1.davedade", "", 2 },
        { false, "/p/A/a2.davedade", "", 1 },
        { true, "/p/b/B1.davedade", "", 1 },
        { false, "/p/A/A1.davedade", "", 3 },
        { true, "/p/m.davedade", "m", 1 },
        { false, "/p/m.davedade", "m", 3 },
        { true, "/p/A/A2.davedade", "", 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetFolderScan::adjacentIndex (c.next, list, c.path, c.name), c.expected)
            << (c.next ? "next" : "previous") << " from \"" << c.path << "\" named \"" << c.name << "\"";

    EXPECT_EQ (PresetFolderScan::adjacentIndex (true, {}, "/p/A/A1.davedade", ""), 0);
    EXPECT_EQ (PresetFolderScan::adjacentIndex (false, {}, "", ""), 0);
}

TEST (PresetMenus, NextAndPreviousWalkThePresetsInTheMenusOrder)
{
    FixtureTree t;

    const auto step = [&] (bool next) {
        t.editor().navigatePreset (next);
        return t.current().path;
    };

    // No current preset, a name that is no file's: next is the first, previous the last. The
    // presets lying in the preset folder itself come after those of its sub-folders, as in the menu.
    t.p().setPresetName ("Something");
    EXPECT_EQ (step (true), t.path ("A/A1.davedade"));
    EXPECT_EQ (step (true), t.path ("A/a2.davedade"));
    EXPECT_EQ (step (true), t.path ("b/B1.DAVEDADE"));
    EXPECT_EQ (step (true), t.path ("m.davedade"));
    EXPECT_EQ (step (true), t.path ("z.davedade"));
    EXPECT_EQ (step (true), t.path ("A/A1.davedade"));
    EXPECT_EQ (step (false), t.path ("z.davedade"));
    EXPECT_EQ (step (false), t.path ("m.davedade"));
    EXPECT_EQ (step (false), t.path ("b/B1.DAVEDADE"));
    EXPECT_EQ (t.current().name, "B1");

    t.editor().menuHandler (PresetMenuItemId::newPreset);
    t.p().setPresetName ("Another");
    EXPECT_EQ (step (false), t.path ("z.davedade"));

    // The host restored a state named after a preset: its place is found by the name.
    t.p().setCurrentPresetPath ({});
    t.p().setPresetName ("A1");
    EXPECT_EQ (step (true), t.path ("A/a2.davedade"));
    t.p().setCurrentPresetPath ({});
    t.p().setPresetName ("m");
    EXPECT_EQ (step (true), t.path ("z.davedade"));

    // A current preset from outside the preset folder counts as after the last.
    const auto outside = t.writePreset (t.scratch.folder.getChildFile ("Elsewhere/o.davedade"), 0.5);
    t.editor().loadPresetFile (outside);
    EXPECT_EQ (step (true), t.path ("A/A1.davedade"));
    t.editor().loadPresetFile (outside);
    EXPECT_EQ (step (false), t.path ("z.davedade"));
}

TEST (PresetMenus, NavigationReachesPresetsLyingOnlyInThePresetFolder)
{
    PresetEditor t;
    const auto bass = t.writePreset (t.presetFolder.getChildFile ("Bass.davedade"), 0.25);
    const auto lead = t.writePreset (t.presetFolder.getChildFile ("Lead.davedade"), 0.5);
    t.editor().loadPresetFile (bass);

    t.editor().navigatePreset (true);
    EXPECT_EQ (t.current().path, lead.getFullPathName());
    EXPECT_EQ (t.current().marker, 0.5);
    t.editor().navigatePreset (true);
    EXPECT_EQ (t.current().path, bass.getFullPathName());
    t.editor().navigatePreset (false);
    EXPECT_EQ (t.current().path, lead.getFullPathName());

    // The menu lists them in the same order.
    EXPECT_EQ (describe (t.editor().buildPresetFolderMenu (t.presetFolder.getFullPathName(), lead.getFullPathName())), "1:Bass 2:Lead*");
}

TEST (PresetMenus, NavigationStepsOverFilesThatCannotBeLoaded)
{
    // The folder A holds the presets 1 to 4, each either a preset (P), an empty file (E), a text
    // that is no XML (T) or XML of another kind (X).
    struct Case
    {
        const char* kinds; // of the files 1 to 4
        int from;          // the preset loaded first (0: none)
        bool next;
        int expected; // the preset then current (0: none)
    };

    const Case cases[] = {
        { "PEPP", 1, true, 3 },
        { "PEPP", 4, false, 3 },
        { "PEPP", 3, false, 1 },
        { "PPEX", 2, true, 1 },
        { "EPPP", 4, true, 2 },
        { "EPPP", 0, true, 2 },
        { "PPPE", 0, false, 3 },
        { "PETX", 1, true, 1 },
        { "PETX", 1, false, 1 },
        { "ETXE", 0, true, 0 },
        { "ETXE", 0, false, 0 },
    };

    for (const auto& c : cases)
    {
        PresetEditor t;
        const auto fileOf = [&] (int n) { return t.presetFolder.getChildFile ("A/" + juce::String (n) + ".davedade"); };
        const auto markerOf = [] (int n) { return n / 4.0; };

        for (int n = 1; n <= 4; ++n)
        {
            const auto file = fileOf (n);

            switch (c.kinds[n - 1])
            {
                case 'P': t.writePreset (file, markerOf (n)); break;
                case 'E': ASSERT_TRUE (file.create()); break;
                case 'T': ASSERT_TRUE (file.replaceWithText ("not a preset")); break;
                default: ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\"?>\n<Preset sc_presetname=\"x\"/>")); break;
            }
        }

        if (c.from > 0)
            t.editor().loadPresetFile (fileOf (c.from));

        const auto before = t.current();
        t.editor().navigatePreset (c.next);

        const auto what = ::testing::Message() << c.kinds << (c.next ? ", next from " : ", previous from ") << c.from;

        if (c.expected == c.from)
        {
            EXPECT_EQ (t.current(), before) << what;
        }
        else
        {
            EXPECT_EQ (t.current().path, fileOf (c.expected).getFullPathName()) << what;
            EXPECT_EQ (t.current().marker, markerOf (c.expected)) << what;
        }

        // Stepping over is no failure to tell of.
        EXPECT_TRUE (t.dialogs.messages.isEmpty()) << what;
    }
}
