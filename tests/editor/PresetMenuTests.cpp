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
    // list (a preset lying directly in the preset folder) counts as after the last.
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

TEST (PresetMenus, NextAndPreviousStepThroughTheSubFolderPresets)
{
    FixtureTree t;

    const auto step = [&] (bool next) {
        t.editor().navigatePreset (next);
        return t.current().path;
    };

    // No current preset, a name that is no file's: next is the first, previous the last.
    t.p().setPresetName ("Something");
    EXPECT_EQ (step (true), t.path ("A/A1.davedade"));
    EXPECT_EQ (step (true), t.path ("A/a2.davedade"));
    EXPECT_EQ (step (true), t.path ("b/B1.DAVEDADE"));
    EXPECT_EQ (step (true), t.path ("A/A1.davedade"));
    EXPECT_EQ (step (false), t.path ("b/B1.DAVEDADE"));
    EXPECT_EQ (step (false), t.path ("A/a2.davedade"));
    EXPECT_EQ (t.current().name, "a2");

    t.editor().menuHandler (PresetMenuItemId::newPreset);
    t.p().setPresetName ("Another");
    EXPECT_EQ (step (false), t.path ("b/B1.DAVEDADE"));

    // The host restored a state named after a preset: its place is found by the name.
    t.p().setCurrentPresetPath ({});
    t.p().setPresetName ("A1");
    EXPECT_EQ (step (true), t.path ("A/a2.davedade"));

    // A current preset lying directly in the preset folder is not in the list.
    t.editor().loadPresetFile (juce::File (t.path ("z.davedade")));
    EXPECT_EQ (step (true), t.path ("A/A1.davedade"));
    t.editor().loadPresetFile (juce::File (t.path ("z.davedade")));
    EXPECT_EQ (step (false), t.path ("b/B1.DAVEDADE"));
}

TEST (PresetMenus, NavigationFindsNothingAmongPresetsOnlyInThePresetFolder)
{
    PresetEditor t;
    const auto bass = t.writePreset (t.presetFolder.getChildFile ("Bass.davedade"), 0.25);
    t.writePreset (t.presetFolder.getChildFile ("Lead.davedade"), 0.5);
    t.editor().loadPresetFile (bass);
    const auto before = t.current();

    t.editor().navigatePreset (true);
    EXPECT_EQ (t.current(), before);
    t.editor().navigatePreset (false);
    EXPECT_EQ (t.current(), before);

    // The menu lists them all the same.
    EXPECT_EQ (describe (t.editor().buildPresetFolderMenu (t.presetFolder.getFullPathName(), bass.getFullPathName())), "1:Bass* 2:Lead");
}
