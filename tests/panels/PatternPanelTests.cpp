#include "SectionsBench.h"

#include "panels/PatternPanel.h"

#include <gtest/gtest.h>

using namespace SectionsTest;

// The pattern section in the editor's own bottom panel, over a processor in the host harness:
// clicks, undo, incoming MIDI and state loads reach it the way they do in a host.

namespace
{
    struct Patterns : public ::testing::Test,
                      public EditorSections
    {
        Patterns() { recordDrags(); }

        PatternPanel& panel() { return bottom().patternPanel; }

        /** The drag item hands its file to a recorder instead of the system's drag. */
        void recordDrags()
        {
            auto recorder = std::make_unique<RecordingFileDrag>();
            recorder->calls = &drags;
            panel().dragItem.setFileDrag (std::move (recorder));
        }

        /** The indices of the buttons that are on, in one layout. */
        template <typename Layout>
        static juce::Array<int> lit (Layout& layout)
        {
            juce::Array<int> on;
            for (int i = 0; i < 12; ++i)
                if (layout.buttons[(size_t) i].getToggleState())
                    on.add (i);
            return on;
        }

        /** Both layouts show this pattern and no other. */
        ::testing::AssertionResult bothLight (int index)
        {
            const auto grid = lit (panel().patternGrid), keys = lit (panel().patternKeys);
            if (grid == juce::Array<int> { index } && keys == juce::Array<int> { index })
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "grid " << grid.size() << " on (first " << grid[0] << "), keys "
                                                 << keys.size() << " on (first " << keys[0] << ")";
        }

        /** Lets "Y_a" changes reach the layouts: their 100 ms timers. */
        bool layoutsFollow (int index)
        {
            return TestEnvironment::pumpMessagesUntil ([&] { return (bool) bothLight (index); }, 2000);
        }

        juce::Point<float> at (juce::Component& c) { return centreIn (editor(), c); }
        juce::Point<float> gridButton (int i) { return at (panel().patternGrid.buttons[(size_t) i]); }

        int pattern() { return (int) prop (p, "Y_a"); }

        juce::ValueTree snapshot (int index)
        {
            return p.mainTree.getChildWithName ("snapmain").getChildWithName ("snap" + juce::String (index + 1));
        }

        std::vector<RecordingFileDrag::Call> drags;
    };
}

TEST_F (Patterns, IsLaidOutAsTheBottomPanelShowsIt)
{
    auto& s = panel();

    // The width the sequencer controls and the scale section leave, the bottom panel's height (152
    // in a window at scale 1, whose canvas is 573 high).
    EXPECT_EQ (s.getBounds(), juce::Rectangle<int> (848, 0, 349, 152));
    EXPECT_EQ (s.patternGrid.getBounds(), juce::Rectangle<int> (16, 29, 317, 65));
    EXPECT_EQ (s.patternKeys.getBounds(), juce::Rectangle<int> (31, 28, 286, 68));
    EXPECT_EQ (s.midiSelectButton.getBounds(), juce::Rectangle<int> (16, 116, 86, 24));
    EXPECT_EQ (s.barSizeBox.getBounds(), juce::Rectangle<int> (216, 116, 80, 24));
    EXPECT_EQ (s.generateButton.getBounds(), juce::Rectangle<int> (220, 116, 20, 24));
    EXPECT_EQ (s.dragItem.getBounds(), juce::Rectangle<int> (297, 116, 36, 24));
    EXPECT_GT (s.getIndexOfChildComponent (&s.generateButton), s.getIndexOfChildComponent (&s.barSizeBox));

    const auto caption = s.captionPath.getPath().getBounds();
    EXPECT_TRUE (juce::Rectangle<float> (16, 7, 48, 10).expanded (0.01f).contains (caption)) << caption.toString();
    EXPECT_NEAR (juce::jmax (caption.getWidth() / 48.0f, caption.getHeight() / 10.0f), 1.0f, 0.01f);

    // The grid: two rows of six, 52 x 32 with a pixel between them.
    EXPECT_EQ (s.patternGrid.buttons[0].getBounds(), juce::Rectangle<int> (0, 0, 52, 32));
    EXPECT_EQ (s.patternGrid.buttons[5].getBounds(), juce::Rectangle<int> (265, 0, 52, 32));
    EXPECT_EQ (s.patternGrid.buttons[6].getBounds(), juce::Rectangle<int> (0, 33, 52, 32));
    EXPECT_EQ (s.patternGrid.buttons[11].getBounds(), juce::Rectangle<int> (265, 33, 52, 32));

    // The keyboard: white keys below, black keys above, each 34 square.
    const int whiteKeys[] = { 0, 2, 4, 5, 7, 9, 11 };
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ (s.patternKeys.buttons[(size_t) whiteKeys[k]].getBounds(), juce::Rectangle<int> (42 * k, 34, 34, 34));
    const int blackX[] = { 22, 64, 148, 190, 232 };
    const int blackKeys[] = { 1, 3, 6, 8, 10 };
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ (s.patternKeys.buttons[(size_t) blackKeys[k]].getBounds(), juce::Rectangle<int> (blackX[k], 0, 34, 34));

    // Every button alike in both layouts but its place.
    for (int i = 0; i < 12; ++i)
    {
        auto& b = s.patternKeys.buttons[(size_t) i];
        EXPECT_EQ (b.getButtonText(), juce::String (i + 1));
        EXPECT_EQ ((int) b.getProperties()["index"], i);
        EXPECT_EQ (b.getRadioGroupId(), 1000);
        EXPECT_EQ (b.getTooltip(), "Select active pattern. Right click to access editing features.");
        EXPECT_EQ (b.getConnectedEdgeFlags(), s.patternGrid.buttons[(size_t) i].getConnectedEdgeFlags());
    }
    EXPECT_EQ (s.patternGrid.buttons[0].getConnectedEdgeFlags(), 10);
    EXPECT_EQ (s.patternGrid.buttons[5].getConnectedEdgeFlags(), 9);
    EXPECT_EQ (s.patternGrid.buttons[6].getConnectedEdgeFlags(), 6);
    EXPECT_EQ (s.patternGrid.buttons[11].getConnectedEdgeFlags(), 5);
    EXPECT_EQ (s.patternGrid.buttons[3].getConnectedEdgeFlags(), 3);
}

TEST_F (Patterns, ANewEditorStartsOnTheCurrentPatternInTheGridWithOneBarAndNoDrag)
{
    // An earlier rendering and export length do not carry over to the next editor.
    host.prepare (48000.0, 512);
    panel().barSizeBox.setValue (3.0);
    panel().generate();
    ASSERT_TRUE (p.globalData.midiFileReady);
    p.mainTree.setProperty ("Y_a", 4, nullptr);

    reopen();
    auto& s = panel();

    EXPECT_TRUE (bothLight (4));
    EXPECT_TRUE (s.patternGrid.isVisible());
    EXPECT_FALSE (s.patternKeys.isVisible());
    EXPECT_EQ ((int) prop (p, "Y_b"), 0);
    EXPECT_EQ (s.barSizeBox.getTextFromValue (s.barSizeBox.getValue()), "1");
    EXPECT_EQ (s.barSizeBox.getTextFromValue (7.0), "128");
    EXPECT_FALSE (s.dragItem.isEnabled());

    // The toggle names the twelve-note window from note 24, in the host's octave numbering.
    juce::SharedResourcePointer<NoteDispHandler> names;
    EXPECT_EQ (s.midiSelectButton.getButtonText(), names->names[24] + "~" + names->names[35]);
    EXPECT_EQ (s.midiSelectButton.getTooltip(), "Select patterns via Midi when enabled.");
}

TEST_F (Patterns, AClickSelectsThePatternAsOneUndoableStepAndTheOtherLayoutFollows)
{
    auto& s = panel();
    GuiBench::SyntheticMouse mouse (editor());
    mainPanel().stopTimer (MainPanel::laneLengthCheckTimer);

    mouse.click (gridButton (3));
    EXPECT_EQ (pattern(), 3);
    EXPECT_EQ (lit (s.patternGrid), juce::Array<int> { 3 });

    // The main panel compares the lanes' lengths of the new pattern 300 ms later.
    EXPECT_TRUE (mainPanel().isTimerRunning (MainPanel::laneLengthCheckTimer));
    EXPECT_EQ (mainPanel().getTimerInterval (MainPanel::laneLengthCheckTimer), 300);

    // The keyboard follows on its own 100 ms timer.
    EXPECT_EQ (lit (s.patternKeys), juce::Array<int> { 0 });
    deliver();
    EXPECT_TRUE (s.patternKeys.isTimerRunning (0));
    EXPECT_EQ (s.patternKeys.getTimerInterval (0), 100);
    EXPECT_TRUE (layoutsFollow (3));

    // Clicking the lit button keeps it lit and writes nothing.
    closeTransaction (p);
    mainPanel().stopTimer (MainPanel::laneLengthCheckTimer);
    mouse.click (gridButton (3));
    EXPECT_EQ (lit (s.patternGrid), juce::Array<int> { 3 });
    EXPECT_EQ (p.undoManager.getNumActionsInCurrentTransaction(), 0);
    EXPECT_FALSE (mainPanel().isTimerRunning (MainPanel::laneLengthCheckTimer));

    // One undo step takes the switch back; both layouts follow; redo returns.
    EXPECT_TRUE (p.undoManager.undo());
    EXPECT_EQ (pattern(), 0);
    EXPECT_TRUE (layoutsFollow (0));
    EXPECT_FALSE (p.undoManager.canUndo());
    EXPECT_TRUE (p.undoManager.redo());
    EXPECT_EQ (pattern(), 3);
    EXPECT_TRUE (layoutsFollow (3));
}

TEST_F (Patterns, APatternChosenByMidiLightsBothLayouts)
{
    auto& s = panel();
    GuiBench::SyntheticMouse mouse (editor());
    mouse.click (at (s.midiSelectButton));
    ASSERT_EQ ((int) prop (p, "Y_b"), 1);
    EXPECT_TRUE (s.patternKeys.isVisible());
    EXPECT_FALSE (s.patternGrid.isVisible());

    host.prepare (48000.0, 512);
    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 24 + 7, (juce::uint8) 100), 10);
    host.processBlock (512, notes);

    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return pattern() == 7; }));
    EXPECT_TRUE (layoutsFollow (7));
}

TEST_F (Patterns, APatternNumberOutsideTheTwelveLightsTheNearestButton)
{
    struct Case
    {
        juce::var value;
        int shown;
    };
    const Case cases[] = { { 15, 11 }, { 3, 3 }, { -2, 0 }, { 1.0e12, 11 }, { 6.7, 7 }, { "abc", 0 }, { 40, 11 } };

    for (const auto& c : cases)
    {
        p.mainTree.setProperty ("Y_a", c.value, nullptr);
        EXPECT_TRUE (layoutsFollow (c.shown)) << c.value.toString();
    }

    // (The buttons' slider keeps the tree to whole patterns: 40 became 11 there too.)
    EXPECT_EQ (pattern(), 11);

    // A new panel over a tree that holds such a number starts on the nearest button too.
    showBottomPanel (false);
    p.mainTree.setProperty ("Y_a", 99, nullptr);
    showBottomPanel (true);
    EXPECT_TRUE (bothLight (11));
}

TEST_F (Patterns, TheLayoutFollowsMidiSelectThroughUndoRedoAndStateLoads)
{
    auto& s = panel();
    closeTransaction (p);

    GuiBench::SyntheticMouse mouse (editor());
    mouse.click (at (s.midiSelectButton));
    ASSERT_TRUE (s.patternKeys.isVisible());
    const auto keyboardState = host.getState();
    closeTransaction (p);

    EXPECT_TRUE (p.undoManager.undo());
    deliver();
    EXPECT_FALSE (s.midiSelectButton.getToggleState());
    EXPECT_TRUE (s.patternGrid.isVisible());
    EXPECT_FALSE (s.patternKeys.isVisible());

    EXPECT_TRUE (p.undoManager.redo());
    deliver();
    EXPECT_TRUE (s.patternKeys.isVisible());
    EXPECT_FALSE (s.patternGrid.isVisible());

    // A state load, and the editor's refresh after it.
    p.mainTree.setProperty ("Y_b", 0, nullptr);
    deliver();
    ASSERT_TRUE (s.patternGrid.isVisible());
    host.setState (keyboardState);
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return s.patternKeys.isVisible() && ! s.patternGrid.isVisible(); }));
    EXPECT_TRUE (s.midiSelectButton.getToggleState());
}

TEST_F (Patterns, TheMenuCopiesPastesAndClearsPatternsAndNeverChangesTheSelection)
{
    auto& grid = panel().patternGrid;
    std::function<void (int)> choose;
    int menus = 0;
    for (auto& b : grid.buttons)
        b.menuLauncher = [&] (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)> handler) {
            ++menus;
            choose = std::move (handler);
        };

    // Pattern 3 holds gates on every other step.
    auto source = snapshot (2);
    for (int s = 1; s <= 16; ++s)
        source.setProperty ("B_stp" + juce::String (s), s % 2, nullptr);
    p.globalData.loadSnapshotIntoPattern (source, 2);

    GuiBench::SyntheticMouse mouse (editor());
    auto menuOn = [&] (int button, int item) {
        mouse.press (gridButton (button), GuiBench::rightButton);
        mouse.release();
        ASSERT_NE (choose, nullptr);
        choose (item);
        choose = nullptr;
        deliver();
    };

    menuOn (2, SnapButtonBase::copyItem);
    menuOn (6, SnapButtonBase::pasteItem);
    menuOn (8, SnapButtonBase::pasteItem);
    EXPECT_EQ (menus, 3);
    for (auto target : { 6, 8 })
        for (int s = 1; s <= 16; ++s)
            EXPECT_EQ ((int) snapshot (target)["B_stp" + juce::String (s)], s % 2) << target << " " << s;

    menuOn (8, SnapButtonBase::clearItem);
    EXPECT_EQ (snapshot (8).getNumProperties(), 0);

    // No choice selected a pattern, pressed a button or wrote "Y_a".
    EXPECT_EQ (pattern(), 0);
    EXPECT_EQ (p.undoManager.getNumActionsInCurrentTransaction(), 0);
    TestEnvironment::pumpMessages (150);
    EXPECT_TRUE (bothLight (0));
    for (auto& b : grid.buttons)
        EXPECT_EQ (b.getState(), juce::Button::buttonNormal);
}

TEST_F (Patterns, AMenuLeftOpenWhileTheHostClosesTheEditorDoesNothing)
{
    std::function<void (int)> pending;
    auto recordMenus = [&] {
        for (auto& b : panel().patternGrid.buttons)
            b.menuLauncher = [&] (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)> handler) {
                pending = std::move (handler);
            };
    };

    auto source = snapshot (4);
    for (int s = 1; s <= 16; ++s)
        source.setProperty ("B_stp" + juce::String (s), 1, nullptr);
    p.globalData.loadSnapshotIntoPattern (source, 4);
    const auto stored4 = snapshot (4).createCopy();
    const auto stored9 = snapshot (9).createCopy();

    recordMenus();
    {
        GuiBench::SyntheticMouse mouse (editor());
        mouse.press (gridButton (4), GuiBench::rightButton);
        mouse.release();
        pending (SnapButtonBase::copyItem);
        mouse.press (gridButton (4), GuiBench::rightButton);
        mouse.release();
    }
    ASSERT_EQ (p.copySourceIndex, 4);

    // The host closes the window with the "Clear" menu of pattern 5 still open; the choice comes later.
    auto clearFour = std::move (pending);
    reopen();
    clearFour (SnapButtonBase::clearItem);
    deliver();
    EXPECT_TRUE (snapshot (4).isEquivalentTo (stored4));

    // The new editor still pastes the pattern copied in the old one.
    recordMenus();
    GuiBench::SyntheticMouse mouse (editor());
    mouse.press (gridButton (9), GuiBench::rightButton);
    mouse.release();
    pending (SnapButtonBase::pasteItem);
    EXPECT_FALSE (snapshot (9).isEquivalentTo (stored9));
    EXPECT_EQ ((int) snapshot (9)["B_stp16"], 1);
}

TEST_F (Patterns, GenerateRendersTheExportLengthAndEnablesTheDragItem400msLater)
{
    auto& s = panel();
    host.prepare (48000.0, 512);
    s.barSizeBox.setValue (2.0); // 4 bars
    EXPECT_EQ (s.barSizeBox.getTextFromValue (s.barSizeBox.getValue()), "4");

    GuiBench::SyntheticMouse mouse (editor());
    const auto clicked = juce::Time::getMillisecondCounterHiRes();
    mouse.click (at (s.generateButton));

    EXPECT_FALSE (s.dragItem.isEnabled());
    EXPECT_TRUE (p.globalData.midiFileReady);
    EXPECT_NEAR (p.midiFileGenerator.getWriter().getEndTick(), 3 * 3840 + 0.9997 * 3840, 1.0e-6);
    EXPECT_TRUE (s.isTimerRunning (PatternPanel::renderWatchTimer));
    EXPECT_EQ (s.getTimerInterval (PatternPanel::renderWatchTimer), 300);

    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return s.dragItem.isEnabled(); }));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - clicked, 380.0);

    // Pressing it now hands the rendering over, once, copy only.
    mouse.press (at (s.dragItem));
    mouse.release();
    ASSERT_EQ (drags.size(), 1u);
    EXPECT_FALSE (drags[0].canMoveFiles);
    EXPECT_TRUE (drags[0].files[0].endsWith ("file.mid"));

    // A new generate disables it again at once.
    s.barSizeBox.setValue (7.0);
    mouse.click (at (s.generateButton));
    EXPECT_FALSE (s.dragItem.isEnabled());
    EXPECT_NEAR (p.midiFileGenerator.getWriter().getEndTick(), 127 * 3840 + 0.9997 * 3840, 1.0e-6);
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return s.dragItem.isEnabled(); }));
}

TEST_F (Patterns, OutsideAnEditorGenerateRendersNothingAndTheItemFollowsTheLastRendering)
{
    juce::Component loose;
    PatternPanel s (p.mainTree, p.globalData);
    loose.addAndMakeVisible (s);
    s.setBounds (0, 0, 349, 153);
    loose.setSize (349, 153);

    s.generate();
    EXPECT_FALSE (p.globalData.midiFileReady);
    TestEnvironment::pumpMessages (600);
    EXPECT_FALSE (s.dragItem.isEnabled());

    host.prepare (48000.0, 512);
    p.midiFileGenerator.generate (1);
    s.generate();
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return s.dragItem.isEnabled(); }));

    // Nor does it rename the toggle: the host's numbering is known inside an editor only.
    s.midiSelectButton.setButtonText ("x");
    s.updateMidiPatternText();
    EXPECT_EQ (s.midiSelectButton.getButtonText(), "x");
}

TEST_F (Patterns, AClickSwitchesThePatternTheHostHears)
{
    host.prepare (48000.0, 512);

    // Pattern 4 holds one gate on step 0 at a pitch of its own.
    auto snap = snapshot (3);
    for (int s = 1; s <= 16; ++s)
        snap.setProperty ("B_stp" + juce::String (s), s == 1 ? 1 : 0, nullptr);
    snap.setProperty ("C_stp1", 20.0 / 48.0, nullptr);
    p.globalData.loadSnapshotIntoPattern (snap, 3);

    auto notesHeard = [&] {
        host.playHead.state.ppq = 0.0;
        host.playHead.state.timeInSamples = 0;
        juce::Array<int> pitches;
        for (const auto& e : host.render (48000, 512))
            if (e.message.isNoteOn())
                pitches.addIfNotAlreadyThere (e.message.getNoteNumber());
        return pitches;
    };

    EXPECT_TRUE (notesHeard().isEmpty());

    GuiBench::SyntheticMouse mouse (editor());
    mouse.click (gridButton (3));
    deliver();
    TestEnvironment::pumpMessages (50);

    EXPECT_EQ (notesHeard().size(), 1);
    EXPECT_EQ ((int) prop (p, "B_c0"), 1);
}

TEST_F (Patterns, Pictures)
{
    auto& s = panel();
    const juce::Colour editorBackground (0xff0d0d0d);
    GuiBench::ContactSheet sheet ("pattern-panel", 2);

    const auto grid = GuiBench::paintToImage (s, 1.0f, editorBackground);
    sheet.add ("grid, 1 lit, no drag 1x", grid);
    sheet.add ("grid 2x", GuiBench::paintToImage (s, 2.0f, editorBackground));

    host.prepare (48000.0, 512);
    GuiBench::SyntheticMouse mouse (editor());
    mouse.click (at (s.generateButton));
    mouse.click (gridButton (9));
    mouse.click (at (s.midiSelectButton));
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return bothLight (9) && s.dragItem.isEnabled(); }));
    mouse.leave();
    for (auto* b : { &s.midiSelectButton, &s.generateButton, static_cast<AniButton*> (&s.patternGrid.buttons[9]) })
        GuiBench::tickUntilStopped (*b);

    const auto keys = GuiBench::paintToImage (s, 1.0f, editorBackground);
    sheet.add ("keyboard, 10 lit, drag enabled 1x", keys);
    sheet.add ("keyboard 2x", GuiBench::paintToImage (s, 2.0f, editorBackground));
    sheet.write();

    EXPECT_TRUE (GuiBench::matchesGolden (grid, "pattern-panel-grid"));
    EXPECT_TRUE (GuiBench::matchesGolden (keys, "pattern-panel-keyboard"));
}
