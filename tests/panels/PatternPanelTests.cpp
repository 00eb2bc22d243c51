#include "SectionsBench.h"

#include "panels/PatternPanel.h"

#include <gtest/gtest.h>

#include <optional>

using namespace SectionsTest;

namespace
{
    struct Patterns : public ::testing::Test
    {
        Patterns() { letProcessorStart (p); }

        /** Builds the panel as the bottom panel does: with the main tree and the model, shown, at
            its place beside the other sections, then the MIDI select binding. */
        PatternPanel& build()
        {
            panel.emplace (p.mainTree, p.globalData);
            bench.addAndMakeVisible (*panel);
            panel->setBounds (852, 413, 345, 153);
            panel->attachMidiSelect();

            auto recorder = std::make_unique<RecordingFileDrag>();
            recorder->calls = &drags;
            panel->dragItem.setFileDrag (std::move (recorder));
            return *panel;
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
            const auto grid = lit (panel->patternGrid), keys = lit (panel->patternKeys);
            if (grid == juce::Array<int> { index } && keys == juce::Array<int> { index })
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "grid " << grid.size() << " on (first " << grid[0] << "), keys "
                                                 << keys.size() << " on (first " << keys[0] << ")";
        }

        /** Lets "Y_a" changes reach the layouts: their 100 ms timers, which the bench's pump runs. */
        bool layoutsFollow (int index)
        {
            return TestEnvironment::pumpMessagesUntil ([&] { return (bool) bothLight (index); });
        }

        juce::Point<float> gridButton (int i) { return centreIn (bench, panel->patternGrid.buttons[(size_t) i]); }

        int pattern() { return (int) prop (p, "Y_a"); }

        HostHarness host;
        MirkSeqAudioProcessor& p = host.processor();
        GuiBench::ScopedVureLook look;
        SectionsBench bench { p };
        std::optional<PatternPanel> panel;
        std::vector<RecordingFileDrag::Call> drags;
    };
}

TEST_F (Patterns, IsLaidOutAsTheBottomPanelShowsIt)
{
    auto& s = build();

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

TEST_F (Patterns, StartsOnTheCurrentPatternInTheGridWithOneBarAndNoDrag)
{
    p.mainTree.setProperty ("Y_a", 4, nullptr);
    auto& s = build();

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
    auto& s = build();
    GuiBench::SyntheticMouse mouse (bench);

    mouse.click (gridButton (3));
    EXPECT_EQ (pattern(), 3);
    EXPECT_EQ (lit (s.patternGrid), juce::Array<int> { 3 });
    EXPECT_EQ (bench.lengthChecks, 1);
    EXPECT_EQ (bench.lastLengthCheckDelay, 300);

    // The keyboard follows on its own 100 ms timer.
    EXPECT_EQ (lit (s.patternKeys), juce::Array<int> { 0 });
    deliver();
    EXPECT_TRUE (s.patternKeys.isTimerRunning (0));
    EXPECT_EQ (s.patternKeys.getTimerInterval (0), 100);
    EXPECT_TRUE (layoutsFollow (3));

    // Clicking the lit button keeps it lit and writes nothing.
    closeTransaction (p);
    const auto undoBefore = p.undoManager.getNumActionsInCurrentTransaction();
    mouse.click (gridButton (3));
    EXPECT_EQ (lit (s.patternGrid), juce::Array<int> { 3 });
    EXPECT_EQ (p.undoManager.getNumActionsInCurrentTransaction(), undoBefore);
    EXPECT_EQ (bench.lengthChecks, 1);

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
    auto& s = build();
    GuiBench::SyntheticMouse mouse (bench);
    mouse.click (centreIn (bench, s.midiSelectButton));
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
    auto& s = build();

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

    // (The buttons' slider keeps the tree to whole patterns: 6.7 became 7 there too.)
    EXPECT_EQ (pattern(), 11);

    // A new panel over a tree that holds such a number starts on the nearest button too.
    p.mainTree.setProperty ("Y_a", 99, nullptr);
    panel.reset();
    build();
    EXPECT_TRUE (bothLight (11));
    juce::ignoreUnused (s);
}

TEST_F (Patterns, TheLayoutFollowsMidiSelectThroughUndoAndRedo)
{
    auto& s = build();
    closeTransaction (p);

    GuiBench::SyntheticMouse mouse (bench);
    mouse.click (centreIn (bench, s.midiSelectButton));
    ASSERT_TRUE (s.patternKeys.isVisible());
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

    // A state load that turns it off: the same.
    p.mainTree.setProperty ("Y_b", 0, nullptr);
    deliver();
    EXPECT_TRUE (s.patternGrid.isVisible());
}

TEST_F (Patterns, ARightClickNeverChangesTheSelection)
{
    auto& s = build();
    int menus = 0;
    for (auto& b : s.patternGrid.buttons)
        b.menuLauncher = [&menus] (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)> choose) {
            ++menus;
            choose (SnapButtonBase::copyItem);
        };

    GuiBench::SyntheticMouse mouse (bench);
    mouse.press (gridButton (8), GuiBench::rightButton);
    mouse.release();
    deliver();

    EXPECT_EQ (menus, 1);
    EXPECT_EQ (p.copySourceIndex, 8);
    EXPECT_EQ (pattern(), 0);
    EXPECT_TRUE (bothLight (0));
    EXPECT_EQ (s.patternGrid.buttons[8].getState(), juce::Button::buttonNormal);
}

TEST_F (Patterns, GenerateRendersTheExportLengthAndEnablesTheDragItem400msLater)
{
    auto& s = build();
    host.prepare (48000.0, 512);
    s.barSizeBox.setValue (2.0); // 4 bars
    EXPECT_EQ (s.barSizeBox.getTextFromValue (s.barSizeBox.getValue()), "4");

    GuiBench::SyntheticMouse mouse (bench);
    const auto clicked = juce::Time::getMillisecondCounterHiRes();
    mouse.click (centreIn (bench, s.generateButton));

    EXPECT_FALSE (s.dragItem.isEnabled());
    EXPECT_TRUE (p.globalData.midiFileReady);
    EXPECT_NEAR (p.midiFileGenerator.getWriter().getEndTick(), 3 * 3840 + 0.9997 * 3840, 1.0e-6);
    EXPECT_TRUE (s.isTimerRunning (PatternPanel::renderWatchTimer));
    EXPECT_EQ (s.getTimerInterval (PatternPanel::renderWatchTimer), 300);

    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return s.dragItem.isEnabled(); }));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - clicked, 380.0);

    // Pressing it now hands the rendering over.
    mouse.press (centreIn (bench, s.dragItem));
    mouse.release();
    ASSERT_EQ (drags.size(), 1u);
    EXPECT_FALSE (drags[0].canMoveFiles);

    // A new generate disables it again at once.
    s.barSizeBox.setValue (7.0);
    mouse.click (centreIn (bench, s.generateButton));
    EXPECT_FALSE (s.dragItem.isEnabled());
    EXPECT_NEAR (p.midiFileGenerator.getWriter().getEndTick(), 127 * 3840 + 0.9997 * 3840, 1.0e-6);
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return s.dragItem.isEnabled(); }));
}

TEST_F (Patterns, OutsideAnEditorGenerateRendersNothingAndTheItemFollowsTheLastRendering)
{
    juce::Component loose;
    PatternPanel s (p.mainTree, p.globalData);
    loose.addAndMakeVisible (s);
    s.setBounds (0, 0, 345, 153);
    loose.setSize (345, 153);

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
    build();
    host.prepare (48000.0, 512);

    // Pattern 3 holds one gate on step 0 at a pitch of its own.
    auto snap = p.mainTree.getChildWithName ("snapmain").getChildWithName ("snap4");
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

    GuiBench::SyntheticMouse mouse (bench);
    mouse.click (gridButton (3));
    deliver();
    TestEnvironment::pumpMessages (50);

    const auto heard = notesHeard();
    EXPECT_EQ (heard.size(), 1);
    EXPECT_EQ ((int) prop (p, "B_c0"), 1);
}

TEST_F (Patterns, Pictures)
{
    auto& s = build();
    const juce::Colour editorBackground (0xff0d0d0d);
    GuiBench::ContactSheet sheet ("pattern-panel", 2);

    const auto grid = GuiBench::paintToImage (s, 1.0f, editorBackground);
    sheet.add ("grid, 1 lit, no drag 1x", grid);
    sheet.add ("grid 2x", GuiBench::paintToImage (s, 2.0f, editorBackground));

    p.midiFileGenerator.generate (1);
    s.dragItem.setEnabled (true);
    GuiBench::SyntheticMouse mouse (bench);
    mouse.click (gridButton (9));
    mouse.click (centreIn (bench, s.midiSelectButton));
    TestEnvironment::pumpMessagesUntil ([&] { return (bool) bothLight (9); });
    mouse.leave();
    for (auto* b : { &s.midiSelectButton, static_cast<AniButton*> (&s.patternGrid.buttons[9]) })
        GuiBench::tickUntilStopped (*b);

    const auto keys = GuiBench::paintToImage (s, 1.0f, editorBackground);
    sheet.add ("keyboard, 10 lit, drag enabled 1x", keys);
    sheet.add ("keyboard 2x", GuiBench::paintToImage (s, 2.0f, editorBackground));
    sheet.write();

    EXPECT_TRUE (GuiBench::matchesGolden (grid, "pattern-panel-grid"));
    EXPECT_TRUE (GuiBench::matchesGolden (keys, "pattern-panel-keyboard"));
}
