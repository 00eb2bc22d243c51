#include "LaneRowsBench.h"

#include <gtest/gtest.h>

#include <set>

using namespace LaneRowsTest;

namespace
{
    struct LaneRows : public ::testing::Test
    {
        LaneRows() { letProcessorStart (p); }

        HostHarness host;
        MirkSeqAudioProcessor& p = host.processor();
        GuiBench::ScopedVureLook look;
        LaneRowsBench bench { p };
    };

    void waitForDrop (LaneBasePanel& row)
    {
        ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! row.isTimerRunning (LaneBasePanel::flagDropTimer); }));
    }

    int stepsOn (Mbutton& editor)
    {
        int mask = 0;

        for (int i = 0; i < 16; ++i)
            if (editor.step (i).getToggleState())
                mask |= 1 << i;

        return mask;
    }
}

TEST_F (LaneRows, RowsAreLaidOutAsTheMainPanelPlacesThem)
{
    struct Expect
    {
        LaneBasePanel& row;
        const char* letter;
        const char* name;
        int height;
        juce::uint32 colour;
    };

    const Expect rows[] = { { bench.gate, "B", "Gate", 52, 0xffffafe4 },
                            { bench.hold, "J", "Hold", 52, 0xffffafe4 },
                            { bench.pitch, "C", "Pitch", 68, 0xffedaf91 },
                            { bench.velocity, "F", "Velocity", 68, 0xfff6c481 },
                            { bench.cc, "K", "CC", 68, 0xffffe484 } };

    for (const auto& e : rows)
    {
        SCOPED_TRACE (e.name);
        EXPECT_EQ (e.row.laneLetter, e.letter);
        EXPECT_EQ (e.row.getHeight(), e.height);
        EXPECT_EQ (e.row.leftPanel.getBounds(), juce::Rectangle<int> (8, 0, 160, e.height));
        EXPECT_EQ (e.row.rightPanel.getBounds(), juce::Rectangle<int> (1081, 0, 116, e.height));
        EXPECT_EQ (e.row.stepRects.size(), 16);
        EXPECT_EQ (e.row.stepRects[15], juce::Rectangle<int> (168 + 57 * 15, 0, 57, e.height));
        EXPECT_EQ (e.row.leftPanel.directionSlider.getBounds().getRight(), 160 - 6); // header coordinates
        EXPECT_EQ (e.row.stepSizeFlag.flagColour, juce::Colour (e.colour));
        EXPECT_EQ (e.row.rightPanel.stepSizeSlider.getTextFromValue (e.row.rightPanel.stepSizeSlider.getValue()), "16");
        EXPECT_EQ ((int) prop (p, juce::String (e.letter) + "_a"), 15);
        EXPECT_EQ ((int) prop (p, juce::String (e.letter) + "_b"), 0);
    }

    EXPECT_EQ (bench.gate.leftPanel.nameLabel.getText(), "Gate");
    EXPECT_EQ (bench.gate.leftPanel.nameLabel.findColour (juce::Label::textColourId), juce::Colour (0xffffafe4));

    // The CC row shows its CC selector in place of the name.
    EXPECT_TRUE (bench.cc.leftPanel.ccMode);
    EXPECT_TRUE (bench.cc.leftPanel.ccSlider.isVisible());
    EXPECT_TRUE (bench.cc.leftPanel.nameLabel.getBounds().isEmpty());
    EXPECT_EQ (bench.cc.leftPanel.ccSlider.getTextFromValue (bench.cc.leftPanel.ccSlider.getValue()), "CC --");
}

TEST_F (LaneRows, ADragAcrossTheGateRowIsOneUndoableEdit)
{
    auto& editor = bench.gate.stepPanel.editor;
    ASSERT_EQ (stepsOn (editor), 0);

    GuiBench::SyntheticMouse mouse (bench);
    mouse.press (stepCentre (bench.gate, 2));

    for (int i = 3; i <= 6; ++i)
        mouse.dragTo (stepCentre (bench.gate, i).translated (0.0f, 30.0f)); // only the x counts

    mouse.release();

    EXPECT_EQ (stepsOn (editor), 0b1111100);

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ ((int) prop (p, "B_c" + juce::String (i)), (i >= 2 && i <= 6) ? 1 : 0) << i;

    closeTransaction (p);
    EXPECT_TRUE (p.undoManager.undo());
    EXPECT_EQ (stepsOn (editor), 0);

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ ((int) prop (p, "B_c" + juce::String (i)), 0) << i;
}

TEST_F (LaneRows, StepValuesAndLocksAreWrittenAndUndone)
{
    auto& velocity = bench.velocity.stepPanel.editor;

    // A press at the top of a velocity bar sets it to the maximum.
    GuiBench::SyntheticMouse mouse (bench);
    const auto top = bench.velocity.getPosition().toFloat() + juce::Point<float> (168.0f + 57 * 4 + 20, 1.0f);
    mouse.press (top);
    mouse.release();
    EXPECT_NEAR ((double) prop (p, "F_c4"), 1.0, 0.03);
    closeTransaction (p);

    // Lock toggles are ordinary toggles bound to "<L>_d" + step.
    bench.velocity.showStepLocks (true);
    auto& lock = velocity.lock (9);
    ASSERT_TRUE (lock.isVisible());
    mouse.click (bench.getLocalPoint (&lock, lock.getLocalBounds().getCentre()).toFloat());
    EXPECT_EQ ((int) prop (p, "F_d9"), 1);
    closeTransaction (p);

    EXPECT_TRUE (p.undoManager.undo());
    EXPECT_EQ ((int) prop (p, "F_d9"), 0);
    EXPECT_TRUE (p.undoManager.undo());
    EXPECT_NEAR ((double) prop (p, "F_c4"), 0.79, 1.0e-6);
}

TEST_F (LaneRows, StepTextsFollowTheLane)
{
    auto& velocityBar = bench.velocity.stepPanel.editor.bar (0);
    EXPECT_EQ (velocityBar.getTextFromValue (0.79), "100"); // 0.79 x 127 = 100.33
    EXPECT_EQ (velocityBar.getTextFromValue (1.0), "127");
    EXPECT_EQ (velocityBar.getTextFromValue (0.0), "0");

    // Pitch bars name the note the value selects under the scale in force, and follow a change.
    auto& pitchBar = bench.pitch.stepPanel.editor.bar (3);
    auto& scale = p.globalData.scaleData;
    host.prepare (48000.0, 512);
    const auto chromatic = pitchBar.getTextFromValue (0.5);
    EXPECT_EQ (chromatic, scale.valueToNoteText (0.5));

    auto scaleTree = p.mainTree.getChildWithName ("scaletree");
    for (auto flag : { "Z_e1", "Z_e2", "Z_e3", "Z_e4", "Z_e5", "Z_e6", "Z_e7", "Z_f1", "Z_f2", "Z_f3", "Z_f4" })
        scaleTree.setProperty (flag, 0, nullptr);

    // The engine swaps the rebuilt scale in on its next block.
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] {
        host.processBlock (512);
        return scale.valueToNoteText (0.5) != chromatic;
    }));
    EXPECT_EQ (pitchBar.getTextFromValue (0.5), scale.valueToNoteText (0.5));
    EXPECT_NE (pitchBar.getTextFromValue (0.5), chromatic);

    // CC bars show whole numbers; the step name follows the CC number "K_y".
    auto& cc = bench.cc.stepPanel.editor;
    EXPECT_EQ (cc.bar (0).getTextFromValue (64.0), "64");

    GuiBench::SyntheticMouse mouse (bench);
    mouse.moveTo (stepCentre (bench.cc, 2));
    EXPECT_TRUE (cc.getTooltip().startsWith ("CC -- Value: ")) << cc.getTooltip();

    host.setParameter ("K_y", 8.0f);
    deliver();
    EXPECT_TRUE (cc.getTooltip().startsWith ("CC 7 Value: ")) << cc.getTooltip();
    EXPECT_EQ (bench.ccCaption, std::make_pair (0, 8));

    host.setParameter ("K_y", 1.0f);
    deliver();
    EXPECT_TRUE (cc.getTooltip().startsWith ("CC 0 Value: ")) << cc.getTooltip();

    host.setParameter ("K_y", 0.0f);
    deliver();
    EXPECT_TRUE (cc.getTooltip().startsWith ("CC -- Value: ")) << cc.getTooltip();
}

TEST_F (LaneRows, TheStepSizeKnobAndTheFlagSetTheLastStep)
{
    auto& row = bench.gate;
    auto& editor = row.stepPanel.editor;
    auto& flag = row.stepSizeFlag;

    // The knob: "<L>_a", later steps disabled, the flag at the new last step, a lengths check.
    const auto checksBefore = bench.lengthChecks;
    row.rightPanel.stepSizeSlider.setValue (4.0, juce::sendNotificationSync);
    EXPECT_EQ ((int) prop (p, "B_a"), 4);
    EXPECT_TRUE (editor.step (4).isEnabled());
    EXPECT_FALSE (editor.step (5).isEnabled());
    EXPECT_EQ (flag.getBounds(), juce::Rectangle<int> (168 + 57 * 5 - 12, 1, 12, 12));
    EXPECT_GT (bench.lengthChecks, checksBefore);
    EXPECT_EQ (bench.lastLengthCheckDelay, 500);
    closeTransaction (p);

    // The flag: grab it and drag it into step 9; 10 ms after the last move the lane takes it.
    row.handleCommandMessage (1000 + 4);
    ASSERT_TRUE (flag.isVisible());
    EXPECT_EQ (flag.getBounds(), juce::Rectangle<int> (168 + 57 * 5 - 12, 0, 12, 12));

    GuiBench::SyntheticMouse mouse (bench);
    const auto grab = bench.getLocalPoint (&flag, juce::Point<int> (6, 6)).toFloat();
    mouse.press (grab);
    ASSERT_EQ (mouse.componentUnderMouse(), &flag);
    mouse.dragTo (grab.withX (168.0f + 57 * 9 + 20 + 6));
    EXPECT_EQ (flag.getX(), 168 + 57 * 10 - 12);
    EXPECT_EQ ((int) prop (p, "B_a"), 4) << "the drop waits 10 ms";
    waitForDrop (row);
    mouse.release();
    EXPECT_EQ ((int) prop (p, "B_a"), 9);
    EXPECT_TRUE (editor.step (9).isEnabled());
    EXPECT_FALSE (editor.step (10).isEnabled());
    EXPECT_EQ (row.rightPanel.stepSizeSlider.getValue(), 9.0);

    // Dropped between two steps: nothing changes.
    mouse.press (bench.getLocalPoint (&flag, juce::Point<int> (6, 6)).toFloat());
    mouse.dragTo ({ 168.0f + 57 * 3 + 2 + 6, 54.0f });
    waitForDrop (row);
    mouse.release();
    EXPECT_EQ ((int) prop (p, "B_a"), 9);
    EXPECT_EQ (flag.getX(), 168 + 57 * 10 - 12);
    closeTransaction (p);

    // Undo moves the knob, the steps and the flag back.
    EXPECT_TRUE (p.undoManager.undo());
    deliver();
    EXPECT_EQ ((int) prop (p, "B_a"), 4);
    EXPECT_EQ (row.rightPanel.stepSizeSlider.getValue(), 4.0);
    EXPECT_FALSE (editor.step (5).isEnabled());
    EXPECT_EQ (flag.getRight(), 168 + 57 * 5);
}

TEST_F (LaneRows, PressingInTheRowMarginDragsTheFlag)
{
    auto& row = bench.pitch;
    row.handleCommandMessage (1000 + 15);
    ASSERT_EQ (row.stepSizeFlag.getX(), 168 + 57 * 16 - 12);

    GuiBench::SyntheticMouse mouse (bench);
    const auto margin = row.getPosition().toFloat() + juce::Point<float> (1200.0f, 30.0f);
    mouse.press (margin);
    ASSERT_EQ (mouse.componentUnderMouse(), &row);
    mouse.dragTo (margin.translated (-57.0f * 4, 0.0f)); // the flag moves by the mouse's movement
    waitForDrop (row);
    mouse.release();
    EXPECT_EQ ((int) prop (p, "C_a"), 11);
}

TEST_F (LaneRows, TheFlagStandsAtTheLastStepFromTheFirstLayout)
{
    // No pointer has been over the row yet: a drag pressed in its margin moves the flag from the
    // lane's last step all the same.
    auto& row = bench.pitch;
    EXPECT_EQ (row.stepSizeFlag.getRight(), 168 + 57 * 16);

    GuiBench::SyntheticMouse mouse (bench);
    const auto margin = row.getPosition().toFloat() + juce::Point<float> (1200.0f, 30.0f);
    mouse.press (margin);
    mouse.dragTo (margin.translated (-57.0f * 6, 0.0f));
    waitForDrop (row);
    mouse.release();
    EXPECT_EQ ((int) prop (p, "C_a"), 9);
}

TEST_F (LaneRows, StepLockTogglesShowWithTheFlagInLockMode)
{
    auto& row = bench.velocity;
    auto& editor = row.stepPanel.editor;
    auto& pointer = bench.pointer;
    const auto inside = row.getPosition() + juce::Point<int> (500, 30);
    const auto outside = row.getPosition() + juce::Point<int> (1150, 30);
    pointer = inside;

    auto locksVisible = [&] {
        int n = 0;
        for (int i = 0; i < 16; ++i)
            n += editor.lock (i).isVisible() ? 1 : 0;
        return n;
    };

    GuiBench::SyntheticMouse mouse (bench);

    // Lock mode off: the flag shows on entering the steps, the toggles never do.
    mouse.moveTo (stepCentre (row, 5));
    deliver();
    EXPECT_TRUE (row.stepSizeFlag.isVisible());
    EXPECT_EQ (locksVisible(), 0);
    mouse.leave();
    pointer = outside;
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! row.stepSizeFlag.isVisible(); }, 1000));

    // Lock mode on: all sixteen toggles appear (those past the last step stay disabled) and go
    // when the hover watch finds the pointer outside the steps.
    p.mainTree.setProperty ("A_x", true, nullptr);
    row.rightPanel.setStepSizeValue (7.0);
    pointer = inside;
    mouse.moveTo (stepCentre (row, 5));
    deliver();
    EXPECT_EQ (locksVisible(), 16);
    EXPECT_FALSE (editor.lock (8).isEnabled());

    // While a button is held anywhere (a bar dragged out of the row), they stay.
    pointer = outside.translated (0, 60);
    mouse.press (stepCentre (row, 5));
    TestEnvironment::pumpMessages (250);
    EXPECT_EQ (locksVisible(), 16);
    mouse.release();

    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return locksVisible() == 0; }, 1000));
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! row.stepSizeFlag.isVisible(); }, 1000));
}

TEST_F (LaneRows, TheFlagFadesInToItsRestingOpacity)
{
    auto& flag = bench.hold.stepSizeFlag;
    flag.setVisible (false);
    bench.hold.handleCommandMessage (1000 + 15);
    ASSERT_TRUE (flag.isVisible());

    GuiBench::tickTimer (flag, 1);
    EXPECT_EQ (flag.getTriangleColour().getAlpha(), 18); // 0.7 x 0.1 x 255
    EXPECT_EQ (flag.getLineColour().getAlpha(), 26);     // 0.1 x 255

    EXPECT_EQ (GuiBench::tickUntilStopped (flag), 10);                                             // ten visible steps, the eleventh stops
    EXPECT_EQ (flag.getTriangleColour(), juce::Colour (0xffffafe4).withAlpha ((juce::uint8) 178)); // 0.7 x 255
    EXPECT_EQ (flag.getLineColour(), juce::Colour (0xff0d0d0d));

    flag.startFade (true);
    GuiBench::tickUntilStopped (flag);
    EXPECT_FALSE (flag.isVisible());
}

TEST_F (LaneRows, TheDiceRandomisesWithinTheRangeAndSkipsLockedSteps)
{
    for (int i = 0; i < 16; ++i)
        p.mainTree.setProperty ("F_c" + juce::String (i), 0.9, nullptr);

    p.mainTree.setProperty ("F_f", 0.5, nullptr); // the range may be stored upside down
    p.mainTree.setProperty ("F_g", 0.2, nullptr);
    p.mainTree.setProperty ("F_d3", 1, nullptr);
    p.mainTree.setProperty ("A_x", 1, nullptr);
    bench.velocity.rightPanel.setStepSizeValue (11.0);

    EXPECT_EQ (bench.velocity.stepPanel.getRandomRange(), std::make_pair (0.2, 0.5));

    GuiBench::SyntheticMouse mouse (bench);
    auto& dice = bench.velocity.rightPanel.diceButton;
    mouse.click (bench.getLocalPoint (&dice, dice.getLocalBounds().getCentre()).toFloat());

    for (int i = 0; i < 16; ++i)
    {
        const auto v = (double) prop (p, "F_c" + juce::String (i));

        if (i == 3 || i > 11)
            EXPECT_DOUBLE_EQ (v, 0.9) << i;
        else
            EXPECT_TRUE (v >= 0.2 && v < 0.5) << i << ": " << v;
    }

    // Gate lane: density 0 changes nothing.
    p.mainTree.setProperty ("B_d", 0.0, nullptr);
    bench.gate.rightPanel.diceButton.onClick();
    EXPECT_EQ (stepsOn (bench.gate.stepPanel.editor), 0);
}

TEST_F (LaneRows, CcStepsAreDrawnOnTheWholeControllerRange)
{
    p.mainTree.setProperty ("K_f", 0.5, nullptr);
    p.mainTree.setProperty ("K_g", 0.6, nullptr);
    bench.cc.randomizeSteps (0, 1.0f);

    for (int i = 0; i < 16; ++i)
    {
        const auto v = (double) prop (p, "K_c" + juce::String (i));
        EXPECT_EQ (v, std::floor (v)) << i;
        EXPECT_TRUE (v >= std::round (0.5 * 127) && v <= std::round (0.6 * 127)) << i << ": " << v;
    }

    bench.cc.randomizeSteps (1, 100.0f);
    EXPECT_EQ ((double) prop (p, "K_c5"), 100.0);
}

TEST_F (LaneRows, RightClickSetsTheLaneDefaultAlsoAfterAStateLoad)
{
    GuiBench::SyntheticMouse mouse (bench);

    // Puts a known value into velocity step 2, right-clicks it and returns what it holds then.
    auto rightClickStep = [&] {
        p.mainTree.setProperty ("F_c2", 0.1, nullptr);
        deliver(); // the bar takes the tree's value asynchronously
        mouse.press (stepCentre (bench.velocity, 2), GuiBench::rightButton);
        mouse.release();
        return (double) prop (p, "F_c2");
    };

    // No "F_e" in the tree: the velocity lane's own default.
    p.mainTree.removeProperty ("F_e", nullptr);
    EXPECT_NEAR (rightClickStep(), 0.79, 1.0e-6);

    // A state whose default is 0.5, loaded as a host restores a project.
    p.mainTree.setProperty ("F_e", 0.5, nullptr);
    const auto state = host.getState();
    p.mainTree.setProperty ("F_e", 0.3, nullptr);
    EXPECT_NEAR (rightClickStep(), 0.3, 1.0e-6);

    host.setState (state);
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return std::abs ((double) prop (p, "F_e") - 0.5) < 1.0e-6; }));
    deliver();
    ASSERT_NEAR ((double) prop (p, "F_e"), 0.5, 1.0e-6);
    EXPECT_NEAR (rightClickStep(), 0.5, 1.0e-6);

    // An undone default change reaches the bars too.
    letProcessorStart (p);
    p.mainTree.setProperty ("F_e", 0.25, &p.undoManager);
    closeTransaction (p);
    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_NEAR (rightClickStep(), 0.5, 1.0e-6);

    // Text that is not a number makes 0 the default.
    p.mainTree.setProperty ("F_e", "loud", nullptr);
    EXPECT_NEAR (rightClickStep(), 0.0, 1.0e-6);
}

TEST_F (LaneRows, ThePlayingStepIsTakenFromTheMailbox)
{
    auto& gate = bench.gate.stepPanel.editor;
    auto& velocity = bench.velocity.stepPanel.editor;

    p.globalData.postPlayStep (5, Lanes::RowId::gate);
    p.globalData.postPlayStep (9, Lanes::RowId::velocity);
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return gate.getCurrentStep() == 5; }, 500));
    EXPECT_TRUE (gate.step (5).playing);
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return velocity.getCurrentStep() == 9; }, 500));
    EXPECT_TRUE (velocity.bar (9).playing);

    // Only the latest of several posts between two polls shows.
    p.globalData.postPlayStep (6, Lanes::RowId::gate);
    p.globalData.postPlayStep (7, Lanes::RowId::gate);
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return gate.getCurrentStep() == 7; }, 500));
    EXPECT_FALSE (gate.step (5).playing);
    EXPECT_FALSE (gate.step (6).playing);

    // Anything but a step of the sixteen is taken and dropped; the highlight stays.
    for (int bad : { 16, -1, 1000 })
    {
        p.globalData.postPlayStep (bad, Lanes::RowId::gate);
        ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! p.globalData.hasNewPlayStep (Lanes::RowId::gate); }, 500));
        EXPECT_EQ (gate.getCurrentStep(), 7) << bad;
        EXPECT_TRUE (gate.step (7).playing) << bad;
    }

    // A disabled gate row (MIDI-trigger advance) shows no playing step at once.
    bench.gate.setEnabled (false);
    EXPECT_EQ (gate.getCurrentStep(), -1);
    EXPECT_FALSE (gate.step (7).playing);
}

TEST (StepPanel, KeepsAPostedStepUntilItIsLaidOut)
{
    HostHarness host;
    auto& p = host.processor();
    VeloStepPanel panel (p.globalData);
    panel.setAttachment (p.mainTree, Lanes::RowId::velocity);

    p.globalData.postPlayStep (12, Lanes::RowId::velocity);
    TestEnvironment::pumpMessages (100);
    EXPECT_TRUE (p.globalData.hasNewPlayStep (Lanes::RowId::velocity));
    EXPECT_EQ (panel.editor.getCurrentStep(), -1);

    panel.setSize (912, 68);
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return panel.editor.getCurrentStep() == 12; }, 500));

    // Outside a lane row the random range is the whole range.
    EXPECT_EQ (panel.getRandomRange(), std::make_pair (0.0, 1.0));
}

TEST (StepPanel, DestroyedWithinHalfASecondNeverReadsItsDefault)
{
    HostHarness host;
    auto& p = host.processor();

    struct Counting : public PitchStepPanel
    {
        using PitchStepPanel::PitchStepPanel;
        void applyDefaultValue() override { ++(*count); }
        int* count = nullptr;
    };

    int kept = 0, dropped = 0;
    Counting survivor (p.globalData);
    survivor.count = &kept;

    {
        Counting early (p.globalData);
        early.count = &dropped;
    }

    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return kept == 1; }));
    TestEnvironment::pumpMessages (50);
    EXPECT_EQ (kept, 1);
    EXPECT_EQ (dropped, 0);
}

TEST_F (LaneRows, FollowTheEngineWhileTheHostPlays)
{
    host.prepare (48000.0, 512);
    auto* gateLane = p.globalData.laneForRowId (Lanes::RowId::gate);
    ASSERT_NE (gateLane, nullptr);

    std::set<int> shown;

    // Half a second of 120 bpm in blocks, the GUI taking its turns in between as the message
    // thread does: each block's last step is the one the row shows at the next poll.
    for (int block = 0; block < 48; ++block)
    {
        host.processBlock (512);
        const auto posted = gateLane->playStep.load();
        ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! p.globalData.hasNewPlayStep (Lanes::RowId::gate); }, 500));

        auto& editor = bench.gate.stepPanel.editor;
        EXPECT_EQ (editor.getCurrentStep(), posted) << "block " << block;
        EXPECT_TRUE (editor.step (posted).playing);
        shown.insert (posted);
    }

    EXPECT_GE (shown.size(), 4u) << "the highlight moves on with the engine";
}
