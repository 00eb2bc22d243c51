#include "ScaleTestSupport.h"

#include "gui/GuiBench.h"

using namespace ScaleTest;

namespace
{
    /** The built-in scales as the scale section lists them, written out by hand. */
    const std::vector<std::pair<const char*, const char*>> builtIns {
        { "Chromatic", "0 1 2 3 4 5 6 7 8 9 10 11" },
        { "Major", "0 2 4 5 7 9 11" },
        { "Minor", "0 2 3 5 7 8 10" },
        { "Dorian", "0 2 3 5 7 9 10" },
        { "Mixolydian", "0 2 4 5 7 9 10" },
        { "Lydian", "0 2 4 6 7 9 11" },
        { "Phrygian", "0 1 3 5 7 8 10" },
        { "Locrian", "0 1 3 5 6 8 10" },
        { "Whole Tone", "0 2 4 6 8 10" },
        { "Half-whole Dim", "0 1 3 4 6 7 9 10" },
        { "Whole-half Dim", "0 2 3 5 6 8 9 11" },
        { "Minor Blues", "0 3 5 6 7 10" },
        { "Minor Pentatonic", "0 3 5 7 10" },
        { "Major Pentatonic", "0 2 4 7 9" },
        { "Harmonic Minor", "0 2 3 5 7 8 11" },
        { "Harmonic Major", "0 2 4 5 7 8 11" },
        { "Dorian #4", "0 2 3 6 7 9 10" },
        { "Phrygian Dominant", "0 1 4 5 7 8 10" },
        { "Melodic Minor", "0 2 3 5 7 9 11" },
        { "Lydian Augmented", "0 2 4 6 8 9 11" },
        { "Lydian Dominant", "0 2 4 6 7 9 10" },
        { "Super Locrian", "0 1 3 4 6 8 10" },
        { "8-Tone Spanish", "0 1 3 4 5 6 8 10" },
        { "Bhairav", "0 1 4 5 7 8 11" },
        { "Hungarian Minor", "0 2 3 6 7 8 11" },
        { "Hirajoshi", "0 2 3 7 8" },
        { "In-Sen", "0 1 5 7 10" },
        { "Iwato", "0 1 5 6 10" },
        { "Kumoi", "0 2 3 7 9" },
        { "Pelog Selisir", "0 1 3 7 8" },
        { "Pelog Tembung", "0 1 5 7 8" },
        { "Messiaen 3", "0 2 3 4 6 7 8 10 11" },
        { "Messiaen 4", "0 1 2 5 6 7 8 11" },
        { "Messiaen 5", "0 1 5 6 7 11" },
        { "Messiaen 6", "0 2 4 5 6 8 10 11" },
        { "Messiaen 7", "0 1 2 3 5 6 7 8 9 11" },
    };

    /** A key's centre in the section's coordinates. */
    juce::Point<float> keyCentre (ScaleRig& t, int pitchClass)
    {
        return t.panel().noteButtons[pitchClass].getBounds().getCentre().toFloat();
    }
}

//==============================================================================
TEST (ScaleSection, BuiltInScalesAreTheThirtySixOfTheTableInOrder)
{
    ScaleRig t;
    ASSERT_EQ (t.panel().scaleNames.size(), builtIns.size());
    ASSERT_EQ (t.panel().scaleIntervals.size(), builtIns.size());

    for (size_t i = 0; i < builtIns.size(); ++i)
    {
        EXPECT_EQ (t.panel().scaleNames[i], builtIns[i].first) << i;
        EXPECT_EQ (text (t.panel().scaleIntervals[i]), builtIns[i].second) << builtIns[i].first;
    }
}

TEST (ScaleSection, AScaleIsWrittenAsFlagsAboveTheRootAndLightsItsKeys)
{
    ScaleRig t;
    t.letSectionStart();

    t.panel().applyScale (major, false);
    EXPECT_EQ (t.flags(), majorFlags);

    t.letScaleSettle();
    t.fire (0);
    EXPECT_EQ (t.litKeys(), "C D E F G A B");
    EXPECT_EQ (t.panel().presetButton.getButtonText(), "Major");

    // Another root keeps the flags, moves the lit keys and keeps the name.
    t.setRoot (3);
    t.letScaleSettle();
    t.fire (0);
    EXPECT_EQ (t.flags(), majorFlags);
    EXPECT_EQ (t.litKeys(), "C# D E F# G A B");
    EXPECT_EQ (t.panel().presetButton.getButtonText(), "Major");
    EXPECT_EQ (text (t.panel().currentPitchClasses), "1 2 4 6 7 9 11");

    // Every built-in scale reads back by its name.
    for (int i = 0; i < ScaleType1Panel::numBuiltInScales; ++i)
    {
        t.panel().applyScale (i, false);
        t.panel().updateScaleName();
        EXPECT_EQ (t.panel().presetButton.getButtonText(), builtIns[(size_t) i].first);
    }

    // An index out of the table writes nothing.
    t.panel().applyScale (minor, false);
    t.panel().applyScale (36, false);
    t.panel().applyScale (-1, false);
    t.panel().updateScaleName();
    EXPECT_EQ (t.panel().presetButton.getButtonText(), "Minor");
}

TEST (ScaleSection, ApplyingAScaleIsUndoneAsTwelveFlagChanges)
{
    ScaleRig t;
    auto& undo = t.p().undoManager;
    undo.clearUndoHistory();
    undo.beginNewTransaction();

    t.panel().applyScale (major, false);
    EXPECT_EQ (t.flags(), majorFlags);

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (t.flags(), allFlags);
    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (t.flags(), majorFlags);
}

TEST (ScaleSection, NamesShowTheBuiltInOrUserScaleOrCustomScale)
{
    ScaleRig t;
    writeScaleFile (t.scaleFolder().getChildFile ("Odd.varnexscl"), { { "Z_e2", "0" }, { "Z_f4", "0" } });
    t.letSectionStart();

    const auto showWith = [&t] (std::initializer_list<int> offsets) {
        int flags[12] = {};

        for (auto o : offsets)
            flags[o] = 1;

        t.panel().setNoteFlags (flags);
        t.panel().updateScaleName();
        return t.panel().presetButton.getButtonText();
    };

    EXPECT_EQ (showWith ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }), "Chromatic");
    EXPECT_EQ (showWith ({}), "Custom Scale");
    EXPECT_EQ (showWith ({ 0, 1, 3, 4, 5, 6, 7, 9, 10, 11 }), "Odd");
    EXPECT_EQ (showWith ({ 0, 4, 7 }), "Custom Scale");
    EXPECT_EQ (showWith ({ 0, 3, 5, 7, 10 }), "Minor Pentatonic");
}

TEST (ScaleSection, EditModeLetsEveryKeyButTheRootSwitchItsOffsetAboveTheRoot)
{
    ScaleRig t;
    t.letSectionStart();
    t.panel().applyScale (major, false);
    t.setRoot (5); // E
    t.letScaleSettle();
    t.fire (0);
    ASSERT_EQ (t.litKeys(), "C# D# E F# G# A B");

    // Outside edit mode the keys only show the scale, and only the root names itself.
    for (int p = 0; p < 12; ++p)
    {
        EXPECT_FALSE (t.panel().noteButtons[p].isEnabled()) << p;
        EXPECT_EQ ((int) t.panel().noteButtons[p].getProperties()["istext"], p == 4 ? 1 : 0) << p;
    }

    t.panel().editButton.setToggleState (true, juce::sendNotification);
    t.panel().toggleEditMode();

    for (int p = 0; p < 12; ++p)
    {
        EXPECT_EQ (t.panel().noteButtons[p].isEnabled(), p != 4) << p;
        EXPECT_EQ ((int) t.panel().noteButtons[p].getProperties()["istext"], p == 4 ? 0 : 1) << p;
    }

    // G is 3 semitones above E: its flag is "Z_f2".
    t.p().undoManager.beginNewTransaction();
    GuiBench::SyntheticMouse mouse (t.panel());
    mouse.click (keyCentre (t, 7));
    t.fire (2);
    EXPECT_EQ (t.flags(), "1 1 1 1 1 1 1 | 0 1 0 0 0");

    // The root key does not switch.
    mouse.click (keyCentre (t, 4));
    t.fire (2);
    EXPECT_EQ (t.flags(), "1 1 1 1 1 1 1 | 0 1 0 0 0");

    ASSERT_TRUE (t.p().undoManager.undo());
    EXPECT_EQ (t.flags(), majorFlags);
}

TEST (ScaleSection, AnInvalidRootIsClampedAsTheEngineClampsIt)
{
    ScaleRig t;
    t.letSectionStart();

    struct Case
    {
        juce::var stored;
        int root;
    };

    // Combo ids 1..12 are C..B; anything else comes from a foreign state or preset.
    const Case cases[] = { { 0, 0 }, { -4, 0 }, { 13, 11 }, { 200, 11 }, { 2.9, 1 }, { "7x", 6 }, { "text", 0 }, { 1.0e12, 11 } };

    for (const auto& c : cases)
    {
        t.setRoot (c.stored);
        EXPECT_EQ (t.panel().getRootIndex(), c.root) << c.stored.toString();
        EXPECT_EQ (t.panel().getRootIndex(), t.p().globalData.scaleData.root.get()) << c.stored.toString();
    }

    // Root 13 reads as B: B is the key that cannot be switched, and the flags count from B.
    t.panel().applyScale (chromatic, false);
    t.setRoot (13);
    t.letScaleSettle();
    t.panel().editButton.setToggleState (true, juce::dontSendNotification);
    t.fire (0);

    EXPECT_FALSE (t.panel().noteButtons[11].isEnabled());
    EXPECT_TRUE (t.panel().noteButtons[0].isEnabled());

    // Switching D off clears the offset 3 above B.
    GuiBench::SyntheticMouse mouse (t.panel());
    mouse.click (keyCentre (t, 2));
    t.fire (2);
    EXPECT_EQ (t.flags(), "1 1 1 1 1 1 1 | 1 0 1 1 1");
}

TEST (ScaleSection, ChromaticAfterASevenNoteScaleRewritesThePitchLanesThenAppliesItsFlags)
{
    ScaleRig t;
    t.letSectionStart();
    auto& tree = t.p().mainTree;

    t.panel().applyScale (major, false);
    t.letScaleSettle();
    t.fire (0);
    ASSERT_EQ (t.p().globalData.scaleData.getNumScaleNotes(), 7);

    // Under C major 0.26 selects pitch 36 (semitone 12 above 24), 0.5 pitch 47, 1.0 pitch 71.
    tree.setProperty ("C_c0", 0.26, nullptr);
    tree.setProperty ("C_c1", 0.5, nullptr);
    tree.setProperty ("D_c2", 1.0, nullptr);
    tree.setProperty ("C_c3", 0.0, nullptr);
    TestEnvironment::pumpMessages (80); // the processor closes the transaction of these edits
    t.p().undoManager.clearUndoHistory();

    t.panel().scalePresetMenuHandler (ScaleType1Panel::firstFactoryScaleId + chromatic);

    // At once: the lanes hold the chromatic values of the same pitches; the flags are still Major.
    const auto c = 0.02083333f;
    EXPECT_FLOAT_EQ ((float) (double) tree["C_c0"], 12 * c + c);
    EXPECT_FLOAT_EQ ((float) (double) tree["C_c1"], 23 * c + c);
    EXPECT_FLOAT_EQ ((float) (double) tree["D_c2"], 47 * c + c);
    EXPECT_EQ ((double) tree["C_c3"], 0.0);
    EXPECT_EQ (t.flags(), majorFlags);

    // 300 ms later: Chromatic.
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&t] { return t.flags() == allFlags; }, 2000));
    t.letScaleSettle();
    TestEnvironment::pumpMessages (500);
    EXPECT_EQ (t.panel().presetButton.getButtonText(), "Chromatic");

    // Undo takes back the flags, then the rewritten steps.
    auto& undo = t.p().undoManager;
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (t.flags(), majorFlags);
    EXPECT_FLOAT_EQ ((float) (double) tree["C_c0"], 12 * c + c);

    ASSERT_TRUE (undo.undo());
    EXPECT_DOUBLE_EQ ((double) tree["C_c0"], 0.26);
    EXPECT_DOUBLE_EQ ((double) tree["C_c1"], 0.5);
    EXPECT_DOUBLE_EQ ((double) tree["D_c2"], 1.0);

    // Chromatic chosen while the scale already has twelve notes is applied at once, steps untouched.
    t.panel().applyScale (chromatic, false);
    t.letScaleSettle();
    tree.setProperty ("C_c0", 0.4, nullptr);
    t.panel().selectScale (chromatic, false);
    EXPECT_EQ (t.flags(), allFlags);
    EXPECT_DOUBLE_EQ ((double) tree["C_c0"], 0.4);
}

TEST (ScaleSection, TheNamePopUpListsFactoryAndUserScalesAndChoosesByItemId)
{
    ScaleRig t;
    writeScaleFile (t.scaleFolder().getChildFile ("b.varnexscl"), { { "Z_f1", "0" }, { "Z_f2", "0" }, { "Z_f3", "0" }, { "Z_f4", "0" } });
    writeScaleFile (t.scaleFolder().getChildFile ("Sub/a.varnexscl"), { { "Z_e2", "0" } });
    t.letSectionStart();
    t.panel().applyScale (major, false);
    t.panel().updateScaleName();

    juce::StringArray factory;

    for (int i = 0; i < 36; ++i)
        factory.add (juce::String (2000 + i) + ":" + builtIns[(size_t) i].first + (i == major ? "*" : ""));

    t.panel().showScalePresetMenu();
    EXPECT_EQ (t.lastMenu(), "Factory{" + factory.joinIntoString (" ") + "} User{5000:a 5001:b}");
    EXPECT_EQ (t.menus.back().options.getMinimumWidth(), 120);
    EXPECT_EQ (t.menus.back().options.getStandardItemHeight(), 28);

    t.answerMenu (2035);
    EXPECT_EQ (t.flags(), "1 1 0 1 1 1 1 | 1 1 1 1 0");

    t.panel().showScalePresetMenu();
    t.answerMenu (5000);
    EXPECT_EQ (t.flags(), "1 0 1 1 1 1 1 | 1 1 1 1 1");
    EXPECT_EQ (t.panel().currentScaleFile, t.scaleFolder().getChildFile ("Sub/a.varnexscl").getFullPathName());

    t.panel().showScalePresetMenu();
    t.answerMenu (0);
    EXPECT_EQ (t.flags(), "1 0 1 1 1 1 1 | 1 1 1 1 1");

    // Choosing a built-in scale: the shown scale no longer comes from the file.
    t.panel().showScalePresetMenu();
    t.answerMenu (2000 + major);
    EXPECT_EQ (t.panel().currentScaleFile, "");

    // Without a user scale folder the "User" menu is empty; outside an editor nothing is shown.
    t.scaleFolder().deleteRecursively();
    t.panel().showScalePresetMenu();
    EXPECT_TRUE (t.lastMenu().endsWith ("User{}"));

    const auto shown = t.menus.size();
    t.takeOutOfEditor();
    t.panel().showScalePresetMenu();
    EXPECT_EQ (t.menus.size(), shown);
}

TEST (ScaleSection, AStateLoadShowsTheLoadedScaleAndKeepsTheLoadedStepsAsStored)
{
    ScaleRig t;
    t.letSectionStart();
    auto& tree = t.p().mainTree;

    // A state with the Minor scale and pitch steps.
    t.panel().applyScale (minor, false);
    tree.setProperty ("C_c0", 0.3, nullptr);
    tree.setProperty ("D_c5", 0.7, nullptr);
    t.letScaleSettle();
    const auto state = t.host.getState();

    // Now a 5-note scale is shown and the steps changed.
    t.panel().applyScale (12, false);
    tree.setProperty ("C_c0", 0.9, nullptr);
    t.letScaleSettle();
    t.fire (0);
    ASSERT_EQ (t.panel().currentPitchClasses.size(), 5u);

    // The load, and the editor's refresh that the processor's commands start after it.
    const auto oldScaleTree = t.scaleTree();
    t.host.setState (state);
    ASSERT_NE (t.scaleTree(), oldScaleTree) << "a load replaces the scale tree";
    TestEnvironment::pumpMessages (500);
    t.host.processBlock (64);
    TestEnvironment::pumpMessages (50);

    EXPECT_FLOAT_EQ ((float) (double) tree["C_c0"], 0.3f);
    EXPECT_FLOAT_EQ ((float) (double) tree["D_c5"], 0.7f);
    EXPECT_FLOAT_EQ ((float) (double) StateTest::snapshot (t.p(), 0)["C_stp1"], 0.3f);
    EXPECT_EQ (t.panel().scaleTree, t.scaleTree());
    EXPECT_EQ (t.panel().presetButton.getButtonText(), "Minor");

    // The scale lock follows the loaded scale tree.
    t.panel().scaleLockButton.setToggleState (true, juce::sendNotification);
    EXPECT_EQ ((int) t.scaleTree()["Z_g"], 1);
}

TEST (ScaleSection, AStateWithoutRootOrScaleOrderShowsAndSavesCAndBeforeScale)
{
    ScaleRig t;
    t.letSectionStart();
    auto& root = t.panel().rootCombo;
    auto& order = t.bottomPanel->seqCtrlPanel.scaleOrderBox;

    const auto shows = [&] (const juce::String& rootText, const juce::String& orderText) {
        return TestEnvironment::pumpMessagesUntil ([&] { return root.getText() == rootText && order.getText() == orderText; })
               && (int) t.p().mainTree["Z_d"] == root.getSelectedId() && (int) t.p().mainTree["Z_b"] == order.getSelectedId();
    };

    root.setSelectedId (5, juce::sendNotificationSync);
    order.setSelectedId (2, juce::sendNotificationSync);
    ASSERT_TRUE (shows ("E", "After Scale"));

    // A preset that has neither: what plays is C, with the scale before the transposition.
    const auto preset = t.presetFolder.getChildFile ("Bare.davedade");
    ASSERT_TRUE (preset.create());
    ASSERT_TRUE (preset.replaceWithText ("<DAVEDADE pluginVersion=\"1.0\" pname=\"Bare\"><mainparams/><maintree Y_a=\"0\"/></DAVEDADE>"));
    t.editor().loadPresetFile (preset);
    EXPECT_TRUE (shows ("C", "Before Scale")) << "root \"" << root.getText() << "\", order \"" << order.getText() << "\"";
    StateTest::letUndoTimersRun (t.p());
    EXPECT_EQ (t.p().mainTree["Z_d"].toString(), "1");
    EXPECT_EQ (t.p().mainTree["Z_b"].toString(), "1");

    // A save writes what plays.
    t.editor().savePreset (PresetMenuItemId::savePreset);
    const auto saved = StateXml::readFile (preset);
    ASSERT_NE (saved, nullptr);
    const auto* savedTree = StateXml::findChild (*saved, "maintree");
    ASSERT_NE (savedTree, nullptr);
    EXPECT_EQ (savedTree->getStringAttribute ("Z_d"), "1");
    EXPECT_EQ (savedTree->getStringAttribute ("Z_b"), "1");

    // Undo and redo of a change of the root show what plays as well.
    root.setSelectedId (3, juce::sendNotificationSync);
    ASSERT_TRUE (shows ("D", "Before Scale"));
    StateTest::letUndoTimersRun (t.p());
    t.editor().undoOrRedo (false);
    EXPECT_TRUE (shows ("C", "Before Scale"));
    t.editor().undoOrRedo (true);
    EXPECT_TRUE (shows ("D", "Before Scale"));
}

TEST (ScaleSection, ConstructionAndAttachmentCreateAMissingScaleTreeAsChromatic)
{
    ScopedUserFolders folders;
    HostHarness host;
    auto& p = host.processor();
    juce::ValueTree bare ("maintree");

    ScaleType1Panel panel (p.parameterState, p.globalData, bare, p.undoManager);
    EXPECT_EQ (bare.getChildWithName ("scaletree").getNumProperties(), 12 + 1); // the flags and the lock
    EXPECT_TRUE (ScaleFile::isFlagOn (bare.getChildWithName ("scaletree")["Z_f5"]));

    juce::ValueTree other ("maintree");
    p.undoManager.beginNewTransaction();
    panel.attachScaleTree (other);
    EXPECT_EQ (panel.scaleTree, other.getChildWithName ("scaletree"));
    EXPECT_EQ (text (ScaleFile::offsetsIn (panel.scaleTree)), "0 1 2 3 4 5 6 7 8 9 10 11");
}
