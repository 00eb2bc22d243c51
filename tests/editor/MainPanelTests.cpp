#include "EditorTestSupport.h"

#include "core/StateTestSupport.h"

#include "gui/GuiBench.h"

namespace
{
    const char* const laneLetters[] = { "B", "C", "J", "F", "K" }; // gate, pitch, hold, velocity, CC

    int lastStepOf (MirkSeqAudioProcessor& p, const char* letter)
    {
        return (int) p.mainTree.getProperty (juce::String (letter) + "_a", -1);
    }

    bool allRowsEndAt (MirkSeqAudioProcessor& p, int step)
    {
        for (auto* letter : laneLetters)
            if (lastStepOf (p, letter) != step)
                return false;

        return true;
    }
}

TEST (MainPanel, LaysTheCanvasOut)
{
    HostHarness host;
    auto& p = host.processor();
    MainPanel panel (p.parameterState, p.globalData, p.mainTree, p.undoManager);

    panel.setSize (1205, 413);
    EXPECT_EQ (panel.gateRow.getBounds(), juce::Rectangle<int> (0, 48, 1205, 52));
    EXPECT_EQ (panel.holdRow.getBounds(), juce::Rectangle<int> (0, 101, 1205, 52));
    EXPECT_EQ (panel.pitchRow.getBounds(), juce::Rectangle<int> (0, 161, 1205, 68));
    EXPECT_EQ (panel.veloRow.getBounds(), juce::Rectangle<int> (0, 237, 1205, 68));
    EXPECT_EQ (panel.ccRow.getBounds(), juce::Rectangle<int> (0, 313, 1205, 68));
    EXPECT_EQ (panel.tooltipPanel.getBounds(), juce::Rectangle<int> (0, 381, 1205, 32));
    EXPECT_EQ (panel.menuPanel.getBounds(), juce::Rectangle<int> (336, 0, 487, 48));
    EXPECT_EQ (panel.glbSizeKnob.getBounds(), juce::Rectangle<int> (918, 8, 72, 32));
    EXPECT_EQ (panel.shiftButtons[0].getBounds(), juce::Rectangle<int> (1022, 8, 32, 32));
    EXPECT_EQ (panel.shiftButtons[1].getBounds(), juce::Rectangle<int> (1054, 8, 32, 32));

    // Smaller than the strips: each takes what is left, never a negative size.
    panel.setSize (1205, 60);
    EXPECT_EQ (panel.tooltipPanel.getBounds(), juce::Rectangle<int> (0, 48, 1205, 12));
    EXPECT_EQ (panel.gateRow.getHeight(), 0);
    EXPECT_EQ (panel.ccRow.getHeight(), 0);
}

TEST (MainPanel, BottomPanelTakesWhatIsLeftUpTo153)
{
    OpenEditor open;
    open.settle();
    auto& panel = open.mainPanel();
    auto* bottom = panel.getBottomPanel();
    ASSERT_NE (bottom, nullptr);

    // At scale 1 the canvas is 573 high (see the editor): 152.
    EXPECT_EQ (bottom->getBounds(), juce::Rectangle<int> (0, 389, 1205, 152));
    EXPECT_EQ (panel.tooltipPanel.getBounds(), juce::Rectangle<int> (0, 541, 1205, 32));

    panel.setSize (1205, 574);
    EXPECT_EQ (bottom->getBounds(), juce::Rectangle<int> (0, 389, 1205, 153));

    // Its three sections side by side.
    EXPECT_EQ (bottom->seqCtrlPanel.getBounds(), juce::Rectangle<int> (8, 0, 454, 153));
    EXPECT_EQ (bottom->scalePanel.getBounds(), juce::Rectangle<int> (466, 0, 378, 153));
    EXPECT_EQ (bottom->patternPanel.getBounds(), juce::Rectangle<int> (848, 0, 349, 153));

    bottom->setSize (16, 153);
    EXPECT_EQ (bottom->seqCtrlPanel.getWidth(), 0);
    EXPECT_EQ (bottom->scalePanel.getWidth(), 0);
    EXPECT_EQ (bottom->patternPanel.getWidth(), 0);
}

TEST (MainPanel, TheSwitchAndEveryOtherChangeOfTheFlagKeepPanelAndHeightTogether)
{
    OpenEditor open;
    auto& p = open.processor();
    open.settle();
    auto& panel = open.mainPanel();
    auto& toggle = panel.tooltipPanel.bottomPanelSwitch;

    auto consistent = [&] (bool shown) {
        const auto height = shown ? 574 : 413;
        return (panel.getBottomPanel() != nullptr) == shown && open.editor->getHeight() == height
               && (! shown || panel.getBottomPanel()->getHeight() == 152);
    };

    ASSERT_TRUE (consistent (true));
    EXPECT_FALSE (toggle.getToggleState());

    // A click hides it at once and is an undoable change.
    p.undoManager.beginNewTransaction();
    toggle.triggerClick();
    TestEnvironment::pumpMessages (5);
    EXPECT_EQ ((int) p.mainTree.getProperty ("A_z"), 1);
    EXPECT_TRUE (consistent (false));

    // Undo, redo, a loaded state: the panel and the height follow as for a click.
    p.undoManager.beginNewTransaction();
    p.undoManager.undo();
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return consistent (true); }, 200));
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! toggle.getToggleState(); }, 200));

    p.undoManager.redo();
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return consistent (false); }, 200));

    auto hiddenState = open.host.getState();
    p.mainTree.setProperty ("A_z", 0, nullptr);
    TestEnvironment::pumpMessagesUntil ([&] { return consistent (true); }, 200);
    open.host.setState (hiddenState);
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return consistent (false); }, 1000));
    TestEnvironment::pumpMessages (600); // the load's own refresh (commands 1000, 1002) changes nothing
    EXPECT_TRUE (consistent (false));
    EXPECT_TRUE (toggle.getToggleState());

    // A click again.
    toggle.triggerClick();
    TestEnvironment::pumpMessages (5);
    EXPECT_TRUE (consistent (true));
}

TEST (MainPanel, AllLanesKnobAndLengthsDifferFlag)
{
    OpenEditor open;
    auto& p = open.processor();
    auto& panel = open.mainPanel();
    auto& knob = panel.glbSizeKnob;

    EXPECT_EQ (knob.getValue(), 15.0);
    EXPECT_EQ (knob.getTextFromValue (7.0), "8");
    EXPECT_EQ (knob.getTooltip(), "General lane length");

    // For two seconds the knob reaches no row.
    knob.setValue (3.0, juce::sendNotificationSync);
    TestEnvironment::pumpMessages (100);
    EXPECT_TRUE (allRowsEndAt (p, 15));

    TestEnvironment::pumpMessages (2000);

    // 7 (shown as 8) sets every row 30 ms later; the check finds them equal.
    knob.setValue (7.0, juce::sendNotificationSync);
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return allRowsEndAt (p, 7); }, 1000));

    TestEnvironment::pumpMessages (600);
    EXPECT_FALSE (knob.getLengthsDiffer());

    // One row changes: 500 ms later the flag is set.
    panel.pitchRow.rightPanel.stepSizeSlider.setValue (4.0, juce::sendNotificationSync);
    TestEnvironment::pumpMessages (400);
    EXPECT_FALSE (knob.getLengthsDiffer());
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return knob.getLengthsDiffer(); }, 300));

    // Now the knob ignores the wheel, and a press opens the confirmation instead of turning it.
    GuiBench::SyntheticMouse mouse (*open.editor);
    const auto knobCentre = knob.getBounds().getCentre().toFloat();
    mouse.wheel (knobCentre, 0.5f);
    EXPECT_EQ (knob.getValue(), 7.0);

    mouse.press (knobCentre);
    mouse.dragTo (knobCentre.translated (0.0f, -40.0f));
    mouse.release();
    EXPECT_EQ (knob.getValue(), 7.0);

    auto* pop = open.editor->getGlbSizePopPanel();
    ASSERT_NE (pop, nullptr);
    EXPECT_EQ (pop->getBounds(), juce::Rectangle<int> (open.editor->getWidth() - 313, (int) (open.editor->getHeight() * 0.13f), 289, 149));
    EXPECT_TRUE (pop->isAlwaysOnTop());

    // "No" (1007) closes it and keeps the flag.
    pop->noButton.triggerClick();
    TestEnvironment::pumpMessages (20);
    EXPECT_EQ (open.editor->getGlbSizePopPanel(), nullptr);
    EXPECT_TRUE (knob.getLengthsDiffer());

    // "Yes" (1006) clears it: the knob turns again and sets every row.
    open.editor->openGlbSizePopPanel();
    open.editor->getGlbSizePopPanel()->yesButton.triggerClick();
    TestEnvironment::pumpMessages (20);
    EXPECT_EQ (open.editor->getGlbSizePopPanel(), nullptr);
    EXPECT_FALSE (knob.getLengthsDiffer());

    knob.setValue (11.0, juce::sendNotificationSync);
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return allRowsEndAt (p, 11); }, 1000));

    // 1006 without a pop-up still clears the flag; 1007 then does nothing.
    knob.setLengthsDiffer (true);
    open.editor->handleCommandMessage (1006);
    EXPECT_FALSE (knob.getLengthsDiffer());
    open.editor->handleCommandMessage (1007);
    EXPECT_FALSE (knob.getLengthsDiffer());
}

TEST (MainPanel, AllLanesKnobShowsTheLengthTheLanesShare)
{
    OpenEditor open;
    open.settle();
    auto& p = open.processor();
    auto& panel = open.mainPanel();
    auto& knob = panel.glbSizeKnob;

    // The knob reaches the rows once the editor has started.
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return knob.onValueChange != nullptr; }));

    const auto setRow = [&] (LaneBasePanel& row, int step) { row.rightPanel.stepSizeSlider.setValue (step, juce::sendNotificationSync); };
    const auto turnKnob = [&] (int step) {
        knob.setValue (step, juce::sendNotificationSync);
        ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return allRowsEndAt (p, step); }));
        StateTest::letUndoTimersRun (p); // each turn is one step of the history
    };

    turnKnob (8);
    turnKnob (7);

    struct Case
    {
        const char* what;
        std::function<void()> act;
        int commonStep; // the last step every row has, shown as one more
    };

    const Case cases[] = {
        { "undo of the knob's change", [&] { open.editor->undoOrRedo (false); }, 8 },
        { "redo", [&] { open.editor->undoOrRedo (true); }, 7 },
        { "every row set to one length, row by row", [&] {
             for (auto* row : panel.getLaneRows())
                 setRow (*row, 3);
         },
          3 },
        { "new preset", [&] { open.editor->menuHandler (PresetMenuItemId::newPreset); }, 15 },
    };

    for (const auto& c : cases)
    {
        c.act();
        EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] {
            return allRowsEndAt (p, c.commonStep) && ! knob.getLengthsDiffer() && (int) knob.getValue() == c.commonStep;
        }))
            << c.what << ": the knob shows " << knob.getTextFromValue (knob.getValue()) << ", the rows end at "
            << lastStepOf (p, "B") + 1;

        // Showing the lanes' length sets no lane.
        EXPECT_FALSE (panel.isTimerRunning (MainPanel::allLaneLengthsTimer)) << c.what;
        StateTest::letUndoTimersRun (p);
    }

    // While the lanes differ the knob keeps what it showed.
    setRow (panel.pitchRow, 9);
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return knob.getLengthsDiffer(); }));
    EXPECT_EQ ((int) knob.getValue(), 15);
}

TEST (MainPanel, ShiftButtonsRotateAllFiveRows)
{
    OpenEditor open;
    auto& p = open.processor();
    auto& panel = open.mainPanel();

    EXPECT_EQ (panel.shiftButtons[0].getTooltip(), "Shift the all active lanes values to the left.");
    EXPECT_EQ (panel.shiftButtons[1].getTooltip(), "Shift the all active lanes values to the right.");

    // Values each lane can hold: on/off for gate and hold, 0..1 for pitch and velocity, 0..127 for CC.
    struct Lane
    {
        const char* letter;
        double unit;
    };

    const Lane lanes[] = { { "B", 0.0 }, { "C", 0.1 }, { "J", 0.0 }, { "F", 0.1 }, { "K", 10.0 } };

    auto valueFor = [] (const Lane& lane, int step) {
        return lane.unit == 0.0 ? (step == 0 || step == 4 ? 1.0 : 0.0) : lane.unit * (step + 1);
    };

    for (const auto& lane : lanes)
    {
        p.mainTree.setProperty (juce::String (lane.letter) + "_a", 3, nullptr);
        for (int i = 0; i < 5; ++i)
            p.mainTree.setProperty (juce::String (lane.letter) + "_c" + juce::String (i), valueFor (lane, i), nullptr);
    }

    TestEnvironment::pumpMessages (20);

    // The steps up to the last step (3) rotate; the steps beyond stay.
    auto expectSteps = [&] (std::array<int, 5> order) {
        for (const auto& lane : lanes)
            for (int i = 0; i < 5; ++i)
                EXPECT_NEAR ((double) p.mainTree.getProperty (juce::String (lane.letter) + "_c" + juce::String (i)),
                             valueFor (lane, order[(size_t) i]), 1.0e-6)
                    << lane.letter << i;
    };

    panel.shiftButtons[0].triggerClick();
    TestEnvironment::pumpMessages (5);
    expectSteps ({ 1, 2, 3, 0, 4 });

    panel.shiftButtons[1].triggerClick();
    TestEnvironment::pumpMessages (5);
    panel.shiftButtons[1].triggerClick();
    TestEnvironment::pumpMessages (5);
    expectSteps ({ 3, 0, 1, 2, 4 });
}
