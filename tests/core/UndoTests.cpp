#include "StateTestSupport.h"

#include <thread>

using namespace StateTest;

namespace
{
    /** The quiet time after which an edit closes its undo step. */
    constexpr int quietPeriodMs = 50;

    /** Ten edits of one step through the undo manager, as a control drag makes them. Returns -1
        when the machine stalled so long that the edits were not spaced as asked. */
    int undoStepsForEditsSpacedByOnce (int milliseconds)
    {
        HostHarness host;
        auto& p = host.processor();
        letUndoTimersRun (p);
        p.undoManager.clearUndoHistory();

        auto last = juce::Time::getMillisecondCounterHiRes();
        auto longestGap = 0.0;

        for (int i = 1; i <= 10; ++i)
        {
            const auto now = juce::Time::getMillisecondCounterHiRes();

            if (i > 1)
                longestGap = juce::jmax (longestGap, now - last);

            last = now;
            p.mainTree.setProperty ("C_c0", i / 20.0, &p.undoManager);
            TestEnvironment::pumpMessages (milliseconds);

            // Past the quiet period the timer closes the step; the timer thread of a loaded
            // machine may do so late, and the next edit waits for it.
            if (milliseconds > quietPeriodMs)
                letUndoTimersRun (p);
        }

        if (milliseconds < quietPeriodMs && longestGap >= 45.0)
            return -1;

        letUndoTimersRun (p);

        int steps = 0;

        while (p.undoManager.canUndo() && steps < 20)
        {
            p.undo();
            ++steps;
        }

        EXPECT_FALSE (p.mainTree.hasProperty ("C_c0"));
        return steps;
    }

    int undoStepsForEditsSpacedBy (int milliseconds)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
            if (const auto steps = undoStepsForEditsSpacedByOnce (milliseconds); steps >= 0)
                return steps;

        ADD_FAILURE() << "the machine never kept the edits " << milliseconds << " ms apart";
        return -1;
    }
}

TEST (UndoGrouping, EditsCloserThanFiftyMillisecondsMakeOneStep)
{
    EXPECT_EQ (undoStepsForEditsSpacedBy (20), 1);
}

TEST (UndoGrouping, EditsFurtherApartMakeOneStepEach)
{
    EXPECT_EQ (undoStepsForEditsSpacedBy (80), 10);
}

TEST (UndoGrouping, StateLoadsAndNewPresetClearTheHistory)
{
    HostHarness host;
    auto& p = host.processor();
    letUndoTimersRun (p);

    const auto editTwice = [&p] {
        p.mainTree.setProperty ("C_c2", 0.1, &p.undoManager);
        TestEnvironment::pumpMessages (80);
        p.mainTree.setProperty ("C_c2", 0.2, &p.undoManager);
        TestEnvironment::pumpMessages (80);
        ASSERT_TRUE (p.undoManager.canUndo());
    };

    editTwice();
    host.setState (readFixture ("state/golden.blob"));
    EXPECT_FALSE (p.undoManager.canUndo());

    // Whatever the load's own changes recorded meanwhile, the history is cleared again 100 ms on.
    letUndoTimersRun (p);
    EXPECT_FALSE (p.undoManager.canUndo());

    editTwice();
    p.initPreset();
    letUndoTimersRun (p);
    EXPECT_FALSE (p.undoManager.canUndo());
}

namespace
{
    /** What an attachment of the editor does for one edit of a parameter. */
    void editAsTheEditorDoes (MirkSeqAudioProcessor& p, const juce::String& id, float plainValue)
    {
        auto* parameter = p.parameterState.getParameter (id);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        parameter->endChangeGesture();
    }

    float plainValueOf (MirkSeqAudioProcessor& p, const juce::String& id)
    {
        auto* parameter = p.parameterState.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }
}

TEST (UndoGrouping, HostAutomationStaysOutOfTheHistoryAndTheEditorsGesturesAreIn)
{
    HostHarness host;
    auto& p = host.processor();
    letUndoTimersRun (p);
    p.undoManager.clearUndoHistory();

    // Five seconds of automation of every parameter, as a host sends it: nothing is recorded, on
    // this thread or on another.
    for (int i = 0; i < 500; ++i)
    {
        host.setParameter ("A_d", (float) (i % 100) / 100.0f);
        host.setParameter ("A_f", (float) (i % 50) / 50.0f - 0.5f);

        if (i % 50 == 0)
            TestEnvironment::pumpMessages (10);
    }

    std::thread automation ([&host] {
        for (int i = 0; i < 200; ++i)
            host.setParameter ("F_h", (float) (i % 10) / 20.0f);
    });
    automation.join();
    TestEnvironment::pumpMessages (100);

    EXPECT_FALSE (p.undoManager.canUndo());
    EXPECT_EQ (p.undoManager.getNumActionsInCurrentTransaction(), 0);

    // The editor's edit of Swing is undoable; the automation of Master Length meanwhile is not
    // undone with it.
    host.setParameter ("A_f", 0.0f);
    editAsTheEditorDoes (p, "A_f", 0.5f);
    TestEnvironment::pumpMessages (100);
    host.setParameter ("A_d", 0.2f);
    TestEnvironment::pumpMessages (100);

    ASSERT_TRUE (p.undoManager.canUndo());
    p.undo();
    EXPECT_FLOAT_EQ (plainValueOf (p, "A_f"), 0.0f);
    EXPECT_FLOAT_EQ (plainValueOf (p, "A_d"), 0.2f);
    EXPECT_FLOAT_EQ (p.globalData.swing.get(), 0.0f) << "the undo reached the model";
    EXPECT_FALSE (p.undoManager.canUndo());

    p.redo();
    EXPECT_FLOAT_EQ (plainValueOf (p, "A_f"), 0.5f);
}

TEST (UndoGrouping, AnUndoNeverReachesAcrossAPatternSwitchByMidi)
{
    HostHarness host;
    host.prepare (48000.0, 512);
    auto& p = host.processor();
    letUndoTimersRun (p);
    p.mainTree.setProperty ("Y_b", 1, nullptr);

    // Pattern 3 holds 0.4 on the first pitch step; pattern 0, shown, is edited with a control.
    p.mainTree.getChildWithName ("snapmain").getChildWithName ("snap4").setProperty ("C_stp1", 0.4, nullptr);
    p.globalData.loadSnapshotIntoPattern (p.mainTree.getChildWithName ("snapmain").getChildWithName ("snap4"), 3);
    p.undoManager.clearUndoHistory();
    p.mainTree.setProperty ("C_c0", 0.9, &p.undoManager);
    TestEnvironment::pumpMessages (100);

    // A note selects pattern 3; the editor follows.
    juce::MidiBuffer input;
    input.addEvent (juce::MidiMessage::noteOn (1, 27, (juce::uint8) 100), 0);
    host.processBlock (512, input);
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&p] { return p.globalData.shownPattern.get() == 3; }));
    TestEnvironment::pumpMessages (50);

    p.undo();
    TestEnvironment::pumpMessages (50);
    EXPECT_FLOAT_EQ ((float) (double) p.mainTree.getProperty ("C_c0"), 0.4f);
    EXPECT_FLOAT_EQ (p.globalData.laneC.stepValue[3][0].get(), 0.4f);
    EXPECT_FLOAT_EQ (p.globalData.laneC.stepValue[0][0].get(), 0.9f) << "pattern 0 keeps its edit";
}
