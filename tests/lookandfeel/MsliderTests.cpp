/*
 * Drives an Mslider step editor with a synthetic mouse and checks what each gesture stores in the
 * host's main value tree: plain sweeps, Alt and Ctrl drags, right clicks, the wheel, inactive
 * bars, tooltips, hover and edit marks, shifting, randomising, undo and the playing-step
 * highlight. ValueRowFixture owns the host and one step row, seeds step values straight into the
 * tree and reads them back, so most checks go through the stored properties rather than the bars
 * themselves. Pointer positions come from the fixture's column and height helpers, and expected
 * values from the same height-to-value rule, so the tests assume the bars keep that geometry.
 */
#include "gui/GuiBench.h"
#include "gui/StepEditorStandIns.h"
#include "gui/StepRows.h"
#include "harness/HostHarness.h"
#include "lookandfeel/StyleProperties.h"

#include <gtest/gtest.h>

using namespace GuiBench;

namespace
{
    // Owns a test host and one step row of the chosen kind on that host's processor; tests reach
    // the row's bar editor, its tree and its stored step values through the helpers below.
    struct ValueRowFixture
    {
        // Velocity is the default kind. The history is emptied only after the row exists, so the
        // undo test can expect nothing left to undo once its own two edits are taken back.
        explicit ValueRowFixture (StepRows::Kind kind = StepRows::Kind::velocity)
            : row (host.processor(), kind)
        {
            StandIns::startWithEmptyHistory (host.processor());
        }

        // bars() is dereferenced without a check, so every test relies on the row having created
        // its bar editor.
        Mslider& editor() { return *row.bars(); }
        juce::ValueTree tree() { return host.processor().mainTree; }
        // Reads the tree property the row names for that step and converts it to double; a missing
        // property converts to 0.
        double value (int step) { return (double) tree().getProperty (row.stepProperty (step)); }

        // Values go to steps 0, 1, 2 and on in list order, and later steps keep what they had.
        // Pending messages are then delivered so the editor reflects the new values before a test
        // sends mouse events.
        void setValues (std::initializer_list<double> values)
        {
            int i = 0;
            for (auto v : values)
                tree().setProperty (row.stepProperty (i++), v, nullptr);
            dispatchPendingMessages();
        }

        // Maps a step to the centre of its column, 57 px apart with a 29 px offset: step 3 lands
        // at x 200, step 15 at x 884.
        static juce::Point<float> at (int step, float y) { return { 57.0f * step + 29.0f, y }; }

        /** The value at a pointer height: the share of the 68 px bar below the pointer. */
        static double valueAt (float y) { return juce::jlimit (0.0, 1.0, 1.0 - y / 68.0); }

        // Declared before row so it is constructed first: row's constructor takes
        // host.processor().
        HostHarness host;
        StepRows::Row row;
    };
}

TEST (Mslider, SweepSetsEachBarToThePointerHeight)
{
    ValueRowFixture f;
    f.setValues ({ 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5 });
    SyntheticMouse mouse (f.editor());

    // A press at height 34 gives valueAt (34) = 1 - 34/68 = 0.5, so the press alone leaves bar 3
    // unchanged.
    mouse.press (f.at (3, 34.0f));
    // Column 4 is visited twice, at heights 10 then 12; the expected list keeps only valueAt (12)
    // ≈ 0.824, so the last height within a column wins.
    const std::pair<int, float> path[] = { { 3, 20.0f }, { 4, 10.0f }, { 4, 12.0f }, { 5, 30.0f }, { 6, 50.0f }, { 7, 60.0f }, { 8, 5.0f } };
    for (auto [step, y] : path)
        mouse.dragTo (f.at (step, y));
    mouse.release();

    // Bars 0 to 2, 9 and 10 lie outside the sweep and keep 0.5; bar 3 expects valueAt (20) ≈ 0.706
    // and bar 8 valueAt (5) ≈ 0.926. The 0.02 tolerance is a little wider than one pixel's worth
    // of value, 1/68 ≈ 0.015.
    const double expected[] = { 0.5, 0.5, 0.5, ValueRowFixture::valueAt (20.0f), ValueRowFixture::valueAt (12.0f),
                                ValueRowFixture::valueAt (30.0f), ValueRowFixture::valueAt (50.0f),
                                ValueRowFixture::valueAt (60.0f), ValueRowFixture::valueAt (5.0f), 0.5, 0.5 };
    for (int i = 0; i < 11; ++i)
        EXPECT_NEAR (f.value (i), expected[i], 0.02) << "bar " << i;

    // A fast sweep that skips a column leaves it alone; above the row sets the maximum, below it
    // the minimum, and past the last column bar 15 keeps being edited.
    mouse.press (f.at (9, 34.0f));
    mouse.dragTo (f.at (11, -30.0f));
    mouse.dragTo (f.at (12, 200.0f));
    // x 1000 is far past the centre of the last column, step 15 at x 884.
    mouse.dragTo ({ 1000.0f, -5.0f });
    mouse.release();
    // Tolerance 1e-9 rather than 0.02: the skipped bar must be untouched, not merely close.
    EXPECT_NEAR (f.value (10), 0.5, 1.0e-9);
    EXPECT_DOUBLE_EQ (f.value (11), 1.0);
    EXPECT_DOUBLE_EQ (f.value (12), 0.0);
    EXPECT_DOUBLE_EQ (f.value (15), 1.0);
}

TEST (Mslider, AltGivesTheDefaultAndCtrlDragsFinely)
{
    ValueRowFixture f;
    // Bars 1 to 3 start at 0.1, well away from the 0.79 default; bars 4 and 5 start at 0.5 for the
    // Ctrl part.
    f.setValues ({ 0.1, 0.1, 0.1, 0.1, 0.5, 0.5 });
    SyntheticMouse mouse (f.editor());

    // Alt alone: every bar pressed or entered returns to the default ("F_e" missing: 0.79).
    mouse.keys = juce::ModifierKeys::altModifier;
    // Heights 60 and 5 would give about 0.118 and 0.926 in a plain drag; with Alt the height plays
    // no part.
    mouse.press (f.at (1, 60.0f));
    mouse.dragTo (f.at (2, 60.0f));
    mouse.dragTo (f.at (3, 5.0f));
    mouse.release();
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR (f.value (i), 0.79, 1.0e-6) << i;
    // Bar 0 was neither pressed nor entered, so it keeps 0.1.
    EXPECT_NEAR (f.value (0), 0.1, 1.0e-9);

    // Ctrl: relative and fine; the press does not jump to the pointer.
    mouse.keys = juce::ModifierKeys::ctrlModifier;
    // At height 10 a plain press would jump bar 4 to about 0.853.
    mouse.press (f.at (4, 10.0f));
    EXPECT_NEAR (f.value (4), 0.5, 1.0e-9);
    mouse.dragTo (f.at (4, 4.0f));
    const auto afterFine = f.value (4);
    mouse.release();
    EXPECT_GT (afterFine, 0.5);
    // A 6 px upward drag: an absolute drag would give valueAt (4) ≈ 0.941, a rise of about 0.441,
    // and the fine drag must rise by less.
    EXPECT_LT (afterFine - 0.5, ValueRowFixture::valueAt (4.0f) - 0.5) << "finer than an absolute drag";

    // A bar entered during a fine drag starts its own fine drag at its own value.
    mouse.press (f.at (4, 30.0f));
    // An absolute drag to height 20 would give about 0.706; the check brackets bar 5 between its
    // own 0.5 and 0.6.
    mouse.dragTo (f.at (5, 25.0f));
    mouse.dragTo (f.at (5, 20.0f));
    mouse.release();
    EXPECT_GT (f.value (5), 0.5);
    EXPECT_LT (f.value (5), 0.6);
}

TEST (Mslider, RightPressSetsTheLaneDefaultAndRightDragsDoNothing)
{
    {
        ValueRowFixture f (StepRows::Kind::velocity);
        f.setValues ({ 0.2, 0.2, 0.2, 0.2 });
        SyntheticMouse mouse (f.editor());
        // A left press at height 60 would give about 0.118; the right press must ignore the
        // height.
        mouse.press (f.at (0, 60.0f), rightButton);
        mouse.dragTo (f.at (1, 10.0f));
        mouse.dragTo (f.at (2, 10.0f));
        mouse.release();
        EXPECT_NEAR (f.value (0), 0.79, 1.0e-6) << "velocity bound while F_e was missing";
        // Bars 1 and 2 were entered during the right drag and keep 0.2.
        EXPECT_DOUBLE_EQ (f.value (1), 0.2);
        EXPECT_DOUBLE_EQ (f.value (2), 0.2);

        // A quick right click (the window system has taken its release before the press is
        // handled) sets the default too, not the pointer's height.
        mouse.quickClick (f.at (3, 10.0f), rightButton);
        EXPECT_NEAR (f.value (3), 0.79, 1.0e-6);
    }
    {
        HostHarness host;
        // C_e is set before the pitch row exists; the right click on step 6 must then store that
        // 0.4 into C_c6.
        host.processor().mainTree.setProperty ("C_e", 0.4, nullptr);
        StepRows::Row row (host.processor(), StepRows::Kind::pitch);
        SyntheticMouse mouse (row.editor());
        mouse.click (ValueRowFixture::at (6, 5.0f), rightButton);
        EXPECT_NEAR ((double) host.processor().mainTree.getProperty ("C_c6"), 0.4, 1.0e-9);
    }
    {
        ValueRowFixture f (StepRows::Kind::cc);
        // One CC step holds 90; a right click must store 0 there, not the 0.79 the velocity row
        // uses.
        f.setValues ({ 90.0 });
        SyntheticMouse mouse (f.editor());
        mouse.click (f.at (0, 5.0f), rightButton);
        EXPECT_DOUBLE_EQ (f.value (0), 0.0);
    }
}

TEST (Mslider, InactiveBarsShowTheirValueButTakeNoEdits)
{
    ValueRowFixture f;
    // Bar 9 holds 100/127 + 1e-4, about 100.013 when scaled by 127; the tooltip below expects it
    // shown as 100.
    f.setValues ({ 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 100.0 / 127.0 + 1.0e-4 });
    // Last step 5: bars 0 to 5 are active and 6 to 15 are not, as the lock check at the end
    // confirms.
    f.editor().setLastStep (5);
    SyntheticMouse mouse (f.editor());

    mouse.moveTo (f.at (9, 30.0f));
    EXPECT_TRUE (f.editor().getTooltip().startsWith ("Velocity Value: 100_"));

    // Left drag, right click and wheel on inactive bar 9 are all tried before the single value
    // check.
    mouse.press (f.at (9, 5.0f));
    mouse.dragTo (f.at (9, 60.0f));
    mouse.release();
    mouse.click (f.at (9, 5.0f), rightButton);
    mouse.wheel (f.at (9, 30.0f), 1.0f);
    EXPECT_NEAR (f.value (9), 100.0 / 127.0 + 1.0e-4, 1.0e-9);

    // Sweeping from an active bar into the inactive ones edits only the active ones.
    mouse.press (f.at (4, 30.0f));
    mouse.dragTo (f.at (5, 30.0f));
    mouse.dragTo (f.at (6, 5.0f));
    mouse.release();
    // Bar 5, the last active one, follows the pointer to about 0.559; bar 6 keeps 0.1 although the
    // drag reached height 5 over it.
    EXPECT_NEAR (f.value (5), ValueRowFixture::valueAt (30.0f), 0.02);
    EXPECT_DOUBLE_EQ (f.value (6), 0.1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (f.editor().lock (i).isEnabled(), i <= 5);

    // A wheel step of 1.0 over active bar 2 must raise it.
    mouse.wheel (f.at (2, 30.0f), 1.0f);
    EXPECT_GT (f.value (2), 0.1) << "the wheel moves an active bar";
}

TEST (Mslider, TooltipNamesTheHoveredBar)
{
    ValueRowFixture f;
    f.setValues ({ 0.0, 100.0 / 127.0 + 1.0e-4 });
    SyntheticMouse mouse (f.editor());

    // Before any pointer movement the tooltip is empty.
    EXPECT_EQ (f.editor().getTooltip(), "");
    mouse.moveTo (f.at (1, 40.0f));
    EXPECT_EQ (f.editor().getTooltip(),
               "Velocity Value: 100_ Adjust the velocity. Global settings apply when the lane is disabled.");
    // The qualified call reaches the base class text, which must stay empty while the editor's own
    // getTooltip returns the hover text.
    EXPECT_EQ (f.editor().SettableTooltipClient::getTooltip(), "") << "the client's own text stays empty";

    mouse.press (f.at (1, 40.0f));
    mouse.release();
    EXPECT_EQ (f.editor().getTooltip(), "") << "empty after a release until the pointer moves";
    // A move of one pixel is enough to bring the text back.
    mouse.moveTo (f.at (1, 41.0f));
    EXPECT_TRUE (f.editor().getTooltip().startsWith ("Velocity Value: "));
}

TEST (Mslider, ShiftRandomiseAndReset)
{
    ValueRowFixture f;
    // Last step 2 is set before seeding, so the shifts rotate only bars 0 to 2 and bar 3 keeps 0.9
    // in place.
    f.editor().setLastStep (2);
    f.setValues ({ 0.1, 0.2, 0.3, 0.9 });
    f.tree().setProperty (f.row.lockProperty (0), true, nullptr);
    dispatchPendingMessages();

    // With argument 0 the active values move one place towards step 0 and the first wraps to the
    // end: 0.1, 0.2, 0.3 becomes 0.2, 0.3, 0.1, and the lock set on step 0 ends on step 2.
    f.editor().shiftSteps (0);
    EXPECT_NEAR (f.value (0), 0.2, 1.0e-9);
    EXPECT_NEAR (f.value (1), 0.3, 1.0e-9);
    EXPECT_NEAR (f.value (2), 0.1, 1.0e-9);
    EXPECT_NEAR (f.value (3), 0.9, 1.0e-9);
    EXPECT_TRUE (f.editor().lock (2).getToggleState()) << "the lock moved with its value";

    // Re-seeds and moves the lock back to step 0 for the other direction.
    f.setValues ({ 0.1, 0.2, 0.3 });
    f.tree().setProperty (f.row.lockProperty (2), false, nullptr);
    f.tree().setProperty (f.row.lockProperty (0), true, nullptr);
    dispatchPendingMessages();
    // Argument 1 rotates the other way: 0.1, 0.2, 0.3 becomes 0.3, 0.1, 0.2, and the lock goes
    // from step 0 to step 1.
    f.editor().shiftSteps (1);
    EXPECT_NEAR (f.value (0), 0.3, 1.0e-9);
    EXPECT_NEAR (f.value (1), 0.1, 1.0e-9);
    EXPECT_NEAR (f.value (2), 0.2, 1.0e-9);
    EXPECT_TRUE (f.editor().lock (1).getToggleState());

    // Randomise with amount 1: unlocked active bars land in [0.2, 0.5); locked ones keep their
    // value only in step-lock mode.
    f.editor().setLastStep (15);
    for (auto lockMode : { 1, 0 })
    {
        // A_x is written 1 and then 0; only in the run with 1 must the locked bar 1 keep 0.9.
        f.tree().setProperty ("A_x", lockMode, nullptr);
        f.setValues ({ 0.9, 0.9 });
        // Twenty runs, because a single random run could land inside the range by chance.
        for (int run = 0; run < 20; ++run)
        {
            f.editor().randomiseSteps (false, 1.0f, { 0.2, 0.5 });
            for (int i = 0; i < 16; ++i)
            {
                if (lockMode == 1 && i == 1)
                {
                    EXPECT_DOUBLE_EQ (f.value (i), 0.9);
                    continue;
                }
                EXPECT_GE (f.value (i), 0.2) << i;
                EXPECT_LT (f.value (i), 0.5) << i;
            }
        }
    }

    // With true the amount itself is written: bar 7 must equal the float 0.26f widened to double,
    // not 0.26.
    f.editor().randomiseSteps (true, 0.26f, { 0.0, 1.0 });
    EXPECT_DOUBLE_EQ (f.value (7), 0.26f);

    // A CC lane stores whole numbers: a reset to 0.79 stores 1.
    ValueRowFixture cc (StepRows::Kind::cc);
    // A fresh CC row with range 0 to 127; every one of its 16 steps must read exactly 1.
    cc.editor().randomiseSteps (true, 0.79f, { 0.0, 127.0 });
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ (cc.value (i), 1.0) << i;
}

TEST (Mslider, HoverAndEditMarksAndLeaving)
{
    ValueRowFixture f;
    SyntheticMouse mouse (f.editor());
    // Reads a bar's mouseover and mousedown style properties as a pair, 0 when unset.
    const auto flags = [&] (int i) {
        return std::pair { StyleProperties::readInt (f.editor().bar (i), StyleProperties::mouseover, 0),
                           StyleProperties::readInt (f.editor().bar (i), StyleProperties::mousedown, 0) };
    };

    mouse.moveTo (f.at (3, 30.0f));
    EXPECT_EQ (flags (3), std::pair (1, 0));
    mouse.press (f.at (3, 30.0f));
    mouse.dragTo (f.at (3, 20.0f));
    // The edit mark follows the value change, so pending messages are delivered before the marks
    // are read.
    dispatchPendingMessages();
    EXPECT_EQ (flags (3), std::pair (1, 1)) << "marked as edited once its value changed";

    // Moving into bar 4 clears both marks on bar 3 and sets both on bar 4.
    mouse.dragTo (f.at (4, 20.0f));
    dispatchPendingMessages();
    EXPECT_EQ (flags (3), std::pair (0, 0));
    EXPECT_EQ (flags (4), std::pair (1, 1));

    // Leaving the editor clears the marks on all 16 bars.
    mouse.leave();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (flags (i), std::pair (0, 0)) << i;

    // Randomise does not mark bars that are not under the pointer.
    f.editor().randomiseSteps (false, 1.0f, { 0.0, 1.0 });
    dispatchPendingMessages();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (flags (i).second, 0) << i;
}

TEST (Mslider, BindingColoursAndEveryEditIsOneUndoableStep)
{
    {
        ValueRowFixture pitch (StepRows::Kind::pitch);
        EXPECT_EQ (pitch.editor().getLaneColour(), juce::Colour (0xffedaf91));
        EXPECT_EQ (pitch.editor().bar (0).findColour (juce::Slider::thumbColourId), juce::Colour (0x80edaf91));
        EXPECT_EQ (pitch.editor().lock (0).findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffedaf91));
        ValueRowFixture cc (StepRows::Kind::cc);
        EXPECT_EQ (cc.editor().getLaneColour(), juce::Colour (0xffffe484));
        // Building a CC row leaves a K_d15 property in the main tree.
        EXPECT_TRUE (cc.tree().hasProperty ("K_d15"));

        HostHarness host;
        // An Mslider made directly on globalData rather than through a row, then bound to E_c with
        // row id 2.
        Mslider probability (host.processor().globalData);
        probability.setAttachment (host.processor().mainTree, "E_c", 2, 1.0f, { 0.0, 1.0 });
        EXPECT_EQ (probability.getLaneColour(), juce::Colour (0xffedaf91)) << "RowId 2 is coloured as 0";
    }

    ValueRowFixture f;
    auto& undo = f.host.processor().undoManager;
    SyntheticMouse mouse (f.editor());

    // A sweep over bars 4 to 8 at height 10, then a shift; each edit is closed into its own
    // transaction.
    mouse.press (f.at (3, 34.0f));
    for (int step = 4; step <= 8; ++step)
        mouse.dragTo (f.at (step, 10.0f));
    mouse.release();
    StandIns::closeUndoTransaction (f.host.processor());
    f.editor().shiftSteps (1);
    StandIns::closeUndoTransaction (f.host.processor());

    ASSERT_TRUE (undo.canUndo());
    // The first undo reverts the shift, so bar 4 is back at its swept value, valueAt (10) ≈ 0.853.
    undo.undo();
    EXPECT_NEAR (f.value (4), ValueRowFixture::valueAt (10.0f), 0.02);
    // The second undo takes back the whole sweep in one step, bar 3's press included: all 16 bars
    // return to 0.79, and nothing is left because the fixture emptied the history after building
    // the row.
    undo.undo();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR (f.value (i), 0.79, 1.0e-6) << i;
    EXPECT_FALSE (undo.canUndo());
}

TEST (Mslider, PlayingBarIsHighlightedFromTheMailbox)
{
    ValueRowFixture f;
    // The poll hands each step it reads from globalData to the editor; timerCallback is called by
    // hand, so no running timer is needed.
    StandIns::PlayStepPoll poll (f.host.processor().globalData, 4, [&] (int s) { f.editor().setCurrentStep (s); });

    f.host.processor().globalData.postPlayStep (6, 4);
    poll.timerCallback();
    EXPECT_EQ (f.editor().getCurrentStep(), 6);
    EXPECT_EQ (StyleProperties::readString (f.editor().bar (6), StyleProperties::bgc, {}), "ff404144");
    EXPECT_EQ (f.editor().bar (6).findColour (juce::Slider::thumbColourId), juce::Colour (0xfff6c481));

    // Posting step 7 moves the playing flag: bar 6 loses it and bar 7 gains it.
    f.host.processor().globalData.postPlayStep (7, 4);
    poll.timerCallback();
    EXPECT_FALSE (f.editor().bar (6).playing);
    EXPECT_TRUE (f.editor().bar (7).playing);
}
