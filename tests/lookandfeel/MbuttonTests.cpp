#include "gui/GuiBench.h"
#include "gui/StepEditorStandIns.h"
#include "gui/StepRows.h"
#include "harness/HostHarness.h"
#include "lookandfeel/StyleProperties.h"

#include <gtest/gtest.h>

using namespace GuiBench;

namespace
{
    /** A gate (or slide) row inside the editor window, as the lane row will hold it. */
    struct GateRowFixture
    {
        explicit GateRowFixture (StepRows::Kind kind = StepRows::Kind::gate)
            : row (host.processor(), kind), window (host.processor())
        {
            window.addAndMakeVisible (laneRow);
            laneRow.setBounds (168, 48, StepRows::rowWidth, StepRows::switchRowHeight);
            laneRow.addAndMakeVisible (row.editor());
            row.editor().setTopLeftPosition (0, 0);
            StandIns::startWithEmptyHistory (host.processor());
        }

        Mbutton& editor() { return *row.switches(); }
        juce::ValueTree tree() { return host.processor().mainTree; }

        bool isOn (int step) { return tree().getProperty (row.stepProperty (step)).toString().getIntValue() > 0; }
        bool lockOn (int step) { return tree().getProperty (row.lockProperty (step)).toString().getIntValue() > 0; }

        void setSteps (std::initializer_list<int> on)
        {
            for (int i = 0; i < 16; ++i)
                tree().setProperty (row.stepProperty (i), false, nullptr);
            for (auto i : on)
                tree().setProperty (row.stepProperty (i), true, nullptr);
            dispatchPendingMessages(); // bound toggles follow on the next turn of the loop
        }

        std::vector<int> stepsOn()
        {
            std::vector<int> on;
            for (int i = 0; i < 16; ++i)
                if (isOn (i))
                    on.push_back (i);
            return on;
        }

        /** The centre of step i's column, at the given height. */
        static juce::Point<float> at (int step, float y = 26.0f) { return { 57.0f * step + 29.0f, y }; }

        HostHarness host;
        StepRows::Row row;
        StandIns::Editor window;
        StandIns::LaneRow laneRow;
    };

    using Steps = std::vector<int>;
}

TEST (Mbutton, PressAndDragPaintsStepsWhateverThePointerHeight)
{
    GateRowFixture f;
    SyntheticMouse mouse (f.editor());

    mouse.press (f.at (3));
    EXPECT_EQ (f.stepsOn(), (Steps { 3 }));

    for (auto [step, y] : { std::pair { 4, -40.0f }, { 5, 100.0f }, { 6, 2.0f }, { 7, 51.0f } })
        mouse.dragTo (f.at (step, y));
    mouse.dragTo (f.at (5, 30.0f)); // back over a step painted in this drag: stays on
    mouse.release();
    EXPECT_EQ (f.stepsOn(), (Steps { 3, 4, 5, 6, 7 }));

    // A press on an on step switches it off, and the drag switches off what it crosses.
    mouse.press (f.at (5));
    mouse.dragTo (f.at (6, 10.0f));
    mouse.dragTo (f.at (9, 40.0f)); // a fast drag skips 7 and 8
    mouse.release();
    EXPECT_EQ (f.stepsOn(), (Steps { 3, 4, 7 }));
}

TEST (Mbutton, RightPressSetsTheLaneDefaultOnlyInsideTheEditorAndRightDragsPaintNothing)
{
    GateRowFixture f;
    f.setSteps ({ 1, 2, 3, 4, 5 });
    SyntheticMouse mouse (f.editor());

    mouse.press (f.at (0)); // left: on, and the drag state "on"
    mouse.release();
    mouse.press (f.at (2), rightButton);
    mouse.dragTo (f.at (3));
    mouse.dragTo (f.at (4));
    mouse.release();
    EXPECT_EQ (f.stepsOn(), (Steps { 0, 1, 3, 4, 5 })) << "the gate default is off; the right drag painted nothing";

    // A quick right click, whose release the window system has taken before the press is
    // handled, is a right press all the same: an off step stays off.
    mouse.quickClick (f.at (7), rightButton);
    EXPECT_FALSE (f.isOn (7));

    // The right press left the drag state alone: a press in the 1 px gap of a column finds no
    // step, and a drag from it paints with the state of the last left press.
    mouse.press ({ 57.0f * 8, 26.0f });
    mouse.dragTo (f.at (9));
    mouse.dragTo (f.at (10));
    mouse.release();
    EXPECT_EQ (f.stepsOn(), (Steps { 0, 1, 3, 4, 5, 9, 10 }));

    // Outside the editor window a right press does nothing.
    f.laneRow.removeChildComponent (&f.row.editor());
    mouse.press (f.at (3), rightButton);
    mouse.release();
    EXPECT_TRUE (f.isOn (3));

    // The lane defaults by RowId; a step goes on where the default is above 0.5.
    for (auto [type, value] : { std::pair { 0, 0.26 }, { 1, 0.26 }, { 2, 1.0 }, { 12, 1.0 }, { 4, 0.79 }, { 6, 2.0 }, { 7, 12.0 }, { 3, 0.0 }, { 8, 0.0 }, { 5, 0.0 }, { 13, 0.0 } })
        EXPECT_DOUBLE_EQ (Mbutton::laneDefault (type), value) << "RowId " << type;
}

TEST (Mbutton, AReleasedStepKeepsItsHoverOnlyWhileThePointerStaysOnIt)
{
    GateRowFixture f;
    SyntheticMouse mouse (f.editor());
    auto& editor = f.editor();

    mouse.click (f.at (3));
    EXPECT_TRUE (editor.step (3).hovered) << "the pointer is still on it";

    // The pointer's next move lands two steps away, as after a quick move.
    mouse.moveTo (f.at (5));
    EXPECT_FALSE (editor.step (3).hovered);
    EXPECT_TRUE (editor.step (5).hovered);

    // The same after a drag: the last step painted is the one released.
    mouse.press (f.at (6));
    mouse.dragTo (f.at (8, 10.0f));
    mouse.release();
    mouse.moveTo (f.at (12));
    EXPECT_FALSE (editor.step (8).hovered);

    // Both fade out to the resting look.
    for (int i : { 3, 8 })
    {
        tickUntilStopped (editor.step (i));
        EXPECT_EQ (StyleProperties::readString (editor.step (i), StyleProperties::bgc, {}), "ff27282c") << i;
    }
}

TEST (Mbutton, StepsAfterTheLastStepIgnoreTheMouse)
{
    GateRowFixture f;
    f.editor().setLastStep (7);
    SyntheticMouse mouse (f.editor());

    mouse.press (f.at (6));
    mouse.dragTo (f.at (8));
    mouse.dragTo (f.at (12));
    mouse.release();
    mouse.press (f.at (10));
    mouse.release();
    EXPECT_EQ (f.stepsOn(), (Steps { 6 }));

    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (f.editor().step (i).isEnabled(), i <= 7) << i;
        EXPECT_EQ (f.editor().lock (i).isEnabled(), i <= 7) << i;
    }

    f.editor().setLastStep (99);
    EXPECT_EQ (f.editor().getLastStep(), 15) << "clamped";
}

TEST (Mbutton, ShiftRotatesActiveStepsWithTheirLocks)
{
    GateRowFixture f;
    f.editor().setLastStep (3);
    f.setSteps ({ 0, 9 });
    f.tree().setProperty (f.row.lockProperty (0), true, nullptr);
    dispatchPendingMessages();

    f.editor().shiftSteps (1);
    EXPECT_EQ (f.stepsOn(), (Steps { 1, 9 })) << "right; step 9 lies after the last step";
    EXPECT_FALSE (f.lockOn (0));
    EXPECT_TRUE (f.lockOn (1)) << "the lock moves with its step";

    f.setSteps ({ 0 });
    f.editor().shiftSteps (0);
    EXPECT_EQ (f.stepsOn(), (Steps { 3 })) << "left: step 0 wraps to the last active step";
}

TEST (Mbutton, ResetAndRandomiseHonourLocksOnlyInStepLockMode)
{
    GateRowFixture f;
    f.setSteps ({ 2 });
    f.tree().setProperty (f.row.lockProperty (2), true, nullptr);
    f.tree().setProperty (f.row.lockProperty (5), true, nullptr);
    dispatchPendingMessages();

    for (auto lockMode : { 1, 0 })
    {
        f.tree().setProperty ("A_x", lockMode, nullptr);
        f.setSteps ({ 2 });

        f.editor().randomiseSteps (true, 0.79f);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (f.isOn (i), lockMode == 0 || i != 5) << "reset on, A_x " << lockMode << ", step " << i;

        f.editor().randomiseSteps (true, 0.26f);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (f.isOn (i), lockMode == 1 && i == 2) << "reset off, A_x " << lockMode << ", step " << i;
    }

    // Amount 0 re-draws practically nothing; locked steps keep their state under any amount.
    f.tree().setProperty ("A_x", true, nullptr);
    f.setSteps ({ 2 });
    for (int run = 0; run < 50; ++run)
    {
        f.editor().randomiseSteps (false, 1.0f);
        EXPECT_TRUE (f.isOn (2));
        EXPECT_FALSE (f.isOn (5));
    }
    f.setSteps ({ 0, 1 });
    f.editor().randomiseSteps (false, 0.0f);
    EXPECT_EQ (f.stepsOn(), (Steps { 0, 1 }));
}

TEST (Mbutton, RandomiseStatisticsOverManyRuns)
{
    GateRowFixture f;
    constexpr int runs = 400;
    int onBeat = 0, offBeat = 0;

    for (int run = 0; run < runs; ++run)
    {
        f.editor().randomiseSteps (false, 1.0f);
        for (int i = 0; i < 16; ++i)
            (i % 4 == 0 ? onBeat : offBeat) += f.isOn (i) ? 1 : 0;
    }

    // Steps 1, 5, 9, 13 on screen are on with probability 0.6 and the others with 0.5: each
    // figure is more than five standard deviations from the other's.
    EXPECT_NEAR (onBeat / (4.0 * runs), 0.6, 0.06);
    EXPECT_NEAR (offBeat / (12.0 * runs), 0.5, 0.04);
}

TEST (Mbutton, BindingSetsGateMarksLockColoursAndHidesLocks)
{
    GateRowFixture gate;
    GateRowFixture slide (StepRows::Kind::slide);
    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;

    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (StyleProperties::readInt (gate.editor().step (i), StyleProperties::isgate, 0), 1);
        EXPECT_FALSE (slide.editor().step (i).getProperties().contains (StyleProperties::isgate));
        EXPECT_EQ (StyleProperties::readInt (gate.editor().step (i), StyleProperties::index, -1), i);
        EXPECT_EQ (gate.editor().step (i).getButtonText(), juce::String (i + 1));
        EXPECT_TRUE (gate.tree().hasProperty ("B_c" + juce::String (i)));
        EXPECT_TRUE (gate.tree().hasProperty ("B_d" + juce::String (i)));
        EXPECT_TRUE (slide.tree().hasProperty ("J_d" + juce::String (i)));
        EXPECT_FALSE (gate.editor().lock (i).isVisible());
        EXPECT_EQ (gate.editor().lock (i).findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffffafe4));
        EXPECT_EQ (gate.editor().lock (i).findColour (juce::TextButton::buttonColourId), theme->lockOffColour);
        EXPECT_EQ (gate.editor().lock (i).getBounds(), juce::Rectangle<int> (57 * i + 47, 42, 8, 8));
        EXPECT_EQ (gate.editor().step (i).getBounds(), juce::Rectangle<int> (57 * i + 1, 0, 56, 52));
    }

    gate.editor().setStepLocksVisible (true);
    EXPECT_TRUE (gate.editor().lock (15).isVisible());
}

TEST (Mbutton, LockTogglesAreClickedDirectly)
{
    GateRowFixture f;
    f.editor().setStepLocksVisible (true);
    SyntheticMouse mouse (f.editor());

    mouse.click ({ 57.0f * 3 + 51, 46.0f });
    EXPECT_TRUE (f.lockOn (3));
    EXPECT_FALSE (f.isOn (3)) << "the press went to the lock, not to the step";
    mouse.click ({ 57.0f * 3 + 51, 46.0f });
    EXPECT_FALSE (f.lockOn (3));
}

TEST (Mbutton, EveryEditIsOneUndoableStep)
{
    GateRowFixture f;
    auto& undo = f.host.processor().undoManager;
    SyntheticMouse mouse (f.editor());

    mouse.press (f.at (2));
    for (int step = 3; step <= 9; ++step)
        mouse.dragTo (f.at (step));
    mouse.release();
    StandIns::closeUndoTransaction (f.host.processor());

    f.editor().randomiseSteps (true, 0.79f);
    StandIns::closeUndoTransaction (f.host.processor());

    ASSERT_TRUE (undo.canUndo());
    undo.undo();
    EXPECT_EQ (f.stepsOn(), (Steps { 2, 3, 4, 5, 6, 7, 8, 9 })) << "the reset is undone in one step";
    undo.undo();
    EXPECT_TRUE (f.stepsOn().empty()) << "the whole drag is undone in one step";
    EXPECT_FALSE (undo.canUndo());
}

TEST (Mbutton, EnteringPostsTheLastStepFlagCommandToTheRow)
{
    GateRowFixture f;
    f.editor().setLastStep (11);
    SyntheticMouse mouse (f.window);

    mouse.moveTo ({ 168.0f + 57 * 4 + 20, 48.0f + 20 });
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! f.laneRow.commands.empty(); }));
    EXPECT_EQ (f.laneRow.commands, std::vector<int> { 1011 });

    // Hover follows the pointer: the step entered fades in, the one left fades out.
    EXPECT_TRUE (f.editor().step (4).hovered);
    mouse.moveTo ({ 168.0f + 57 * 5 + 20, 48.0f + 20 });
    EXPECT_FALSE (f.editor().step (4).hovered);
    EXPECT_TRUE (f.editor().step (5).hovered);
    tickTimer (f.editor().step (5), 10);
    EXPECT_EQ (StyleProperties::readString (f.editor().step (5), StyleProperties::bgc, {}), "ff303135");
}

TEST (Mbutton, PlayingStepIsHighlightedWithinOnePollOfTheMailbox)
{
    GateRowFixture f;
    f.setSteps ({ 0, 4, 8, 12 });
    StandIns::PlayStepPoll poll (f.host.processor().globalData, 3, [&] (int s) { f.editor().setCurrentStep (s); });

    f.host.prepare (48000.0, 512);
    while (! f.host.processor().globalData.hasNewPlayStep (3))
        f.host.processBlock (512);

    poll.timerCallback(); // one 40 ms poll
    const auto current = f.editor().getCurrentStep();
    ASSERT_GE (current, 0);
    EXPECT_EQ (StyleProperties::readString (f.editor().step (current), StyleProperties::bgc, {}), "ff404144");

    f.editor().setCurrentStep (-1);
    EXPECT_EQ (f.editor().getCurrentStep(), -1);
    EXPECT_FALSE (f.editor().step (current).playing);
    f.editor().setCurrentStep (40);
    EXPECT_EQ (f.editor().getCurrentStep(), 15) << "clamped";
    f.editor().setCurrentStep (-7);
    EXPECT_EQ (f.editor().getCurrentStep(), -1);
}
