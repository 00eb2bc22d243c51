#include "StateTestSupport.h"

using namespace StateTest;

namespace
{
    /** Ten edits of one step through the undo manager, as a control drag makes them. */
    int undoStepsForEditsSpacedBy (int milliseconds)
    {
        HostHarness host;
        auto& p = host.processor();
        TestEnvironment::pumpMessages (200);
        p.undoManager.clearUndoHistory();

        for (int i = 1; i <= 10; ++i)
        {
            p.mainTree.setProperty ("C_c0", i / 20.0, &p.undoManager);
            TestEnvironment::pumpMessages (milliseconds);
        }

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

    const auto editTwice = [&p]
    {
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
