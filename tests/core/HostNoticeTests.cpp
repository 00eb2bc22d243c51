#include "StateTestSupport.h"
#include "core/PendingEditNotice.h"
#include "harness/HostNotices.h"

#include <thread>

using namespace StateTest;

namespace
{

    /** A gate step turned over, as its bound button does it. */
    void turnAStep (MirkSeqAudioProcessor& p)
    {
        setMain (p, "B_c3", (int) p.mainTree.getProperty ("B_c3", 0) > 0 ? 0 : 1);
    }
}

TEST (HostNotices, TheHostsOwnRequestsTellItNothing)
{
    HostHarness host;
    auto& p = host.processor();
    host.setState (loadedGlobalsState());
    HostNotices notices (p);

    // A save writes the lanes shown into their snapshot: the same state, kept elsewhere.
    p.mainTree.setProperty ("C_c3", 0.5, nullptr);
    selectPattern (p, 2);
    ASSERT_TRUE (HostNotices::waitUntilToldAll (p));
    notices.reset();
    const auto saved = host.getState();
    EXPECT_FALSE (HostNotices::isOnItsWay (p));

    // A state the host sets, on its message thread and on another one; an edit not yet told is
    // not told after the host replaced it.
    turnAStep (p);
    EXPECT_TRUE (HostNotices::isOnItsWay (p));
    host.setState (loadedGlobalsState());
    std::thread ([&] { host.setState (saved); }).join();

    EXPECT_TRUE (waitForTimers (p, { ProcessorTimerId::postReload, ProcessorTimerId::postRefresh, ProcessorTimerId::postUndoButtons,
                                     ProcessorTimerId::clearUndoHistory, ProcessorTimerId::tellHostAboutEdits }));
    EXPECT_EQ (notices.count(), 0);
    EXPECT_EQ (host.getState(), saved);
}

TEST (HostNotices, APatternSelectedByIncomingNotesIsTheHostsOwnButOneChosenByTheUserIsTold)
{
    HostHarness host;
    auto& p = host.processor();
    host.prepare (48000.0, 256);
    host.playHead.state.playing = false;
    host.setState (loadedGlobalsState());
    setMain (p, "Y_b", 1);
    ASSERT_TRUE (HostNotices::waitUntilToldAll (p));
    HostNotices notices (p);

    // The state shows pattern 4 (index 3); the note selects pattern 8.
    ASSERT_EQ ((int) p.mainTree.getProperty ("Y_a"), 3);
    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 24 + 7, (juce::uint8) 100), 10);
    host.processBlock (256, notes);

    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&p] { return (int) p.mainTree.getProperty ("Y_a") == 7; }));
    letPatternSwitchHappen (p);
    EXPECT_EQ (p.globalData.shownPattern.get(), 7);
    EXPECT_FALSE (HostNotices::isOnItsWay (p));
    EXPECT_EQ (notices.count(), 0);

    // The same switch from the pattern buttons.
    selectPattern (p, 5);
    EXPECT_TRUE (HostNotices::waitUntilToldAll (p));
    EXPECT_EQ (notices.count(), 1);
}

TEST (HostNotices, ANoticeTakenBeforeItsTimeIsNotSentAgain)
{
    HostHarness host;
    auto& p = host.processor();
    host.setState (loadedGlobalsState());
    ASSERT_TRUE (HostNotices::waitUntilToldAll (p));
    HostNotices notices (p);

    // Nothing waits: nothing to take.
    EXPECT_FALSE (takePendingEditNotice (p));

    // Two edits share the one notice; whoever takes it sends it, and the wait ends with it.
    turnAStep (p);
    turnAStep (p);
    ASSERT_TRUE (HostNotices::isOnItsWay (p));
    EXPECT_TRUE (takePendingEditNotice (p));
    EXPECT_FALSE (HostNotices::isOnItsWay (p));
    EXPECT_FALSE (takePendingEditNotice (p));
    TestEnvironment::pumpMessages (400);
    EXPECT_EQ (notices.count(), 0);

    // The next edit waits for a notice of its own.
    turnAStep (p);
    EXPECT_TRUE (HostNotices::waitUntilToldAll (p));
    EXPECT_EQ (notices.count(), 1);
}
