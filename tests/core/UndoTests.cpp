#include "StateTestSupport.h"

using namespace StateTest;

namespace
{
    /** Ten edits of one step through the undo manager, as a control drag makes them. Returns -1
        when the machine stalled so long that the edits were not spaced as asked. */
    int undoStepsForEditsSpacedByOnce (int milliseconds)
    {
        HostHarness host;
        auto& p = host.processor();
        TestEnvironment::pumpMessages (200);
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
        }

        if (milliseconds < 50 && longestGap >= 45.0)
            return -1;

        TestEnvironment::pumpMessages (100);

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
    TestEnvironment::pumpMessages (200);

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
    TestEnvironment::pumpMessages (150);
    EXPECT_FALSE (p.undoManager.canUndo());

    editTwice();
    p.initPreset();
    TestEnvironment::pumpMessages (150);
    EXPECT_FALSE (p.undoManager.canUndo());
}
