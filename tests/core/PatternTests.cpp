/*
 * Checks pattern switching, clearing and copying, using helpers from StateTestSupport. In these
 * tests an edit made with setMain lands in the main tree, which holds the pattern shown. Snapshots
 * under "snapmain" hold the stored patterns, and recordStep reads a step by lane letter, pattern
 * and step index. A "Y_a" change schedules a deferred switch that letPatternSwitchHappen lets run.
 * The tests check which pattern each edit ends up in around that window. Untouched patterns read
 * 0.26 on lane C, 1.0 on lane E and 15 for "H_a".
 */
#include "StateTestSupport.h"

using namespace StateTest;

namespace
{
    // Reads the main tree's value for the pattern currently shown, which may differ from the
    // pattern the engine plays.
    float treeStep (MirkSeqAudioProcessor& p, const char* id)
    {
        return (float) p.mainTree.getProperty (id);
    }

    // Snapshot step ids count from 1 while main-tree ids count from 0, as the tests pair them:
    // "C_c0" with "C_stp1", "C_c2" with "C_stp3", "D_c3" with "D_stp4".
    float snapStep (MirkSeqAudioProcessor& p, int pattern, const char* id)
    {
        return (float) snapshot (p, pattern).getProperty (id);
    }
}

TEST (PatternSwitch, StoresThePatternLeftAndShowsTheNewOne)
{
    HostHarness host;
    auto& p = host.processor();

    selectPattern (p, 5);
    setMain (p, "F_c1", 0.3);
    selectPattern (p, 2);
    setMain (p, "C_c0", 0.5);
    setMain (p, "H_a", 9);

    selectPattern (p, 5);

    // Leaving pattern 2 stored its edits in its snapshot, "C_c0" as "C_stp1" and "H_a" as
    // "H_size".
    EXPECT_EQ (snapStep (p, 2, "C_stp1"), 0.5f);
    EXPECT_EQ ((int) snapshot (p, 2).getProperty ("H_size"), 9);
    EXPECT_FLOAT_EQ (treeStep (p, "F_c1"), 0.3f); // the main tree shows "snap6"
    // Pattern 5 never had "C_c0" or "H_a" edited, so the tree shows the untouched 0.26 and 15.
    EXPECT_FLOAT_EQ (treeStep (p, "C_c0"), 0.26f);
    EXPECT_EQ ((int) p.mainTree.getProperty ("H_a"), 15);
    EXPECT_EQ (p.globalData.currentPattern.get(), 5);
    EXPECT_EQ (p.globalData.shownPattern.get(), 5);
}

TEST (PatternSwitch, BackAndForthLosesNoEdit)
{
    HostHarness host;
    auto& p = host.processor();

    selectPattern (p, 0);
    setMain (p, "C_c0", 0.1);
    selectPattern (p, 1);
    setMain (p, "C_c0", 0.2);
    selectPattern (p, 0);
    EXPECT_FLOAT_EQ (treeStep (p, "C_c0"), 0.1f);
    setMain (p, "C_c1", 0.11);
    selectPattern (p, 1);
    EXPECT_FLOAT_EQ (treeStep (p, "C_c0"), 0.2f);
    selectPattern (p, 0);

    EXPECT_FLOAT_EQ (treeStep (p, "C_c0"), 0.1f);
    EXPECT_FLOAT_EQ (treeStep (p, "C_c1"), 0.11f);
    // Besides the main tree, the per-pattern records must hold each edit under the pattern it was
    // made on: 0.11 on pattern 0, 0.2 on pattern 1.
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 0, 1), 0.11f);
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 1, 0), 0.2f);
}

TEST (PatternSwitch, EditsInsideTheSwitchWindowStayWithThePatternShown)
{
    HostHarness host;
    auto& p = host.processor();
    selectPattern (p, 1);

    setMain (p, "Y_a", 4);     // the button; the snapshot swap follows 10 ms later
    setMain (p, "C_c2", 0.33); // the editor still shows pattern 1

    // Before the swap, the edit belongs to pattern 1, which is still shown, while pattern 4 keeps
    // its untouched 0.26.
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 1, 2), 0.33f);
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 4, 2), 0.26f);

    letPatternSwitchHappen (p);

    // After the swap the edit is in pattern 1's snapshot, and the tree shows pattern 4's untouched
    // value.
    EXPECT_FLOAT_EQ (snapStep (p, 1, "C_stp3"), 0.33f);
    EXPECT_FLOAT_EQ (treeStep (p, "C_c2"), 0.26f);
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 4, 2), 0.26f);
}

TEST (PatternSwitch, TwoQuickChangesMakeOneSwitchFromThePatternShown)
{
    HostHarness host;
    auto& p = host.processor();
    selectPattern (p, 0);
    setMain (p, "D_c3", 0.6);

    setMain (p, "Y_a", 3);
    // Both requests come before the swap runs. Only 7 ends up shown and pattern 3 gets no stored
    // snapshot, so the second request replaces the first rather than queuing behind it.
    setMain (p, "Y_a", 7);
    letPatternSwitchHappen (p);

    EXPECT_FLOAT_EQ (snapStep (p, 0, "D_stp4"), 0.6f);
    EXPECT_EQ (snapshot (p, 3).getNumProperties(), 0);
    EXPECT_EQ (p.globalData.shownPattern.get(), 7);
    EXPECT_FLOAT_EQ (treeStep (p, "D_c3"), 0.26f);
}

TEST (PatternSwitch, MidiNoteSwitchKeepsEditsMadeBeforeTheQueueIsDrained)
{
    HostHarness host;
    auto& p = host.processor();
    // Stopped transport at 48 kHz in blocks of 256 samples; "Y_b" is set to 1 before the note
    // arrives.
    host.prepare (48000.0, 256);
    host.playHead.state.playing = false;
    selectPattern (p, 2);
    setMain (p, "Y_b", 1);

    juce::MidiBuffer notes;
    // Note 33 (24 + 9) at sample 10 of the block is followed by currentPattern 9, as the next
    // check expects.
    notes.addEvent (juce::MidiMessage::noteOn (1, 24 + 9, (juce::uint8) 100), 10);
    host.processBlock (256, notes);

    // The audio thread moved the engine at once; the editor still shows pattern 2.
    EXPECT_EQ (p.globalData.currentPattern.get(), 9);
    setMain (p, "E_c5", 0.45);
    EXPECT_FLOAT_EQ (recordStep (p, 'E', 2, 5), 0.45f);
    EXPECT_FLOAT_EQ (recordStep (p, 'E', 9, 5), 1.0f);

    // Runs the message loop until the editor side has taken pattern 9 as shown, then lets the
    // deferred swap run.
    TestEnvironment::pumpMessagesUntil ([&p] { return p.globalData.shownPattern.get() == 9; });
    letPatternSwitchHappen (p);

    EXPECT_EQ ((int) (double) p.mainTree.getProperty ("Y_a"), 9);
    // The edit made while pattern 2 was still shown went into pattern 2's snapshot, and pattern 9
    // keeps its untouched 1.0.
    EXPECT_FLOAT_EQ (snapStep (p, 2, "E_stp6"), 0.45f);
    EXPECT_FLOAT_EQ (treeStep (p, "E_c5"), 1.0f);
    EXPECT_FLOAT_EQ (recordStep (p, 'E', 9, 5), 1.0f);
}

TEST (PatternSwitch, ALateSecondFlipDoesNotReloadAStaleSnapshot)
{
    HostHarness host;
    auto& p = host.processor();
    selectPattern (p, 3);
    setMain (p, "G_c4", 0.9);

    // As when two "Y_a" changes straddle the switch timer: the switch value flips once more.
    p.valueChanged (p.globalData.patternSwitch);

    // The extra flip must not replace the shown edit with pattern 3's stored, older snapshot.
    EXPECT_FLOAT_EQ (treeStep (p, "G_c4"), 0.9f);
    EXPECT_FLOAT_EQ (recordStep (p, 'G', 3, 4), 0.9f);
}

TEST (PatternSwitch, SaveInsideTheSwitchWindowKeepsTheEdits)
{
    juce::MemoryBlock saved;

    {
        HostHarness host;
        auto& p = host.processor();
        selectPattern (p, 0);
        setMain (p, "C_c3", 0.7);
        setMain (p, "Y_a", 6);
        // The state is taken before the switch timer has run.
        saved = host.getState();
    }

    HostHarness fresh;
    fresh.setState (saved);
    // The restored state keeps the edit under pattern 0 and reports 6 as the pattern shown.
    EXPECT_FLOAT_EQ (recordStep (fresh.processor(), 'C', 0, 3), 0.7f);
    EXPECT_EQ (fresh.processor().globalData.shownPattern.get(), 6);
}

TEST (PatternOperations, ClearResetsTheShownPatternAtOnceAndOthersQuietly)
{
    HostHarness host;
    auto& p = host.processor();
    selectPattern (p, 4);
    setMain (p, "C_c0", 0.8);
    selectPattern (p, 1);
    setMain (p, "B_c2", 1);
    setMain (p, "B_a", 5);

    // Clearing the shown pattern resets the tree at once ("B_c2" to 0, "B_a" to 15) along with the
    // model's step, and leaves its snapshot empty.
    p.clearSnapshot (1);
    EXPECT_EQ ((int) (double) p.mainTree.getProperty ("B_c2"), 0);
    EXPECT_EQ ((int) (double) p.mainTree.getProperty ("B_a"), 15);
    EXPECT_EQ (p.globalData.laneB.stepValue[1][2].get(), 0);
    EXPECT_EQ (snapshot (p, 1).getNumProperties(), 0);

    setMain (p, "B_c2", 1);
    // Pattern 4 is not shown, so clearing it empties its snapshot and record but leaves the tree's
    // "B_c2" at 1.
    p.clearSnapshot (4);
    EXPECT_EQ ((int) p.mainTree.getProperty ("B_c2"), 1);
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 4, 0), 0.26f);
    EXPECT_EQ (snapshot (p, 4).getNumProperties(), 0);
}

TEST (PatternOperations, ClearingTheTargetOfAPendingSwitchKeepsTheLanesShown)
{
    HostHarness host;
    auto& p = host.processor();
    selectPattern (p, 0);
    setMain (p, "C_c0", 0.8);

    setMain (p, "Y_a", 5);
    // Pattern 5 is the target of the pending switch; clearing it must not touch pattern 0, which
    // is still shown.
    p.clearSnapshot (5);
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 0, 0), 0.8f);

    letPatternSwitchHappen (p);
    EXPECT_FLOAT_EQ (snapStep (p, 0, "C_stp1"), 0.8f);
    EXPECT_FLOAT_EQ (treeStep (p, "C_c0"), 0.26f);
}

TEST (PatternOperations, CopyTakesTheLatestEditsAndReplacesTheShownPattern)
{
    HostHarness host;
    auto& p = host.processor();
    selectPattern (p, 0);

    setMain (p, "C_c0", 0.1);
    // A copy from the shown pattern takes the tree's current value, so pattern 3 gets 0.1 and
    // pattern 4, copied after the next edit, gets 0.2.
    p.copySnapshot (0, 3);
    setMain (p, "C_c0", 0.2);
    p.copySnapshot (0, 4);
    EXPECT_FLOAT_EQ (snapStep (p, 3, "C_stp1"), 0.1f);
    EXPECT_FLOAT_EQ (snapStep (p, 4, "C_stp1"), 0.2f);
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 3, 0), 0.1f);
    EXPECT_FLOAT_EQ (treeStep (p, "C_c0"), 0.2f); // a copy to another pattern leaves the editor alone

    // Paste onto the pattern shown: its lanes become the source's, unsaved edits included.
    setMain (p, "C_c1", 0.9);
    // Pasting onto shown pattern 0 replaces its lanes: "C_c1" loses the unsaved 0.9 for pattern
    // 3's untouched 0.26.
    p.copySnapshot (3, 0);
    EXPECT_FLOAT_EQ (treeStep (p, "C_c0"), 0.1f);
    EXPECT_FLOAT_EQ (treeStep (p, "C_c1"), 0.26f);
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 0, 1), 0.26f);
}

TEST (PatternOperations, CopyOntoThePatternAboutToBeShownLeavesTheShownLanesAlone)
{
    HostHarness host;
    auto& p = host.processor();
    selectPattern (p, 0);
    setMain (p, "C_c0", 0.4);
    p.copySnapshot (0, 8);
    setMain (p, "C_c0", 0.5);

    setMain (p, "Y_a", 2);
    // Pattern 2 is the target of the pending switch, so the copy waits in its snapshot, and the
    // tree keeps pattern 0's 0.5 until the swap.
    p.copySnapshot (8, 2);
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 0, 0), 0.5f);

    letPatternSwitchHappen (p);
    EXPECT_FLOAT_EQ (treeStep (p, "C_c0"), 0.4f);
    EXPECT_FLOAT_EQ (snapStep (p, 0, "C_stp1"), 0.5f);
}

TEST (PatternOperations, CopyFromAMissingSnapshotGivesAnEmptyPattern)
{
    HostHarness host;
    auto& p = host.processor();
    selectPattern (p, 0);
    setMain (p, "C_c0", 0.4);
    p.copySnapshot (0, 1);

    auto snapMain = p.mainTree.getChildWithName ("snapmain");
    // Removes the stored child for pattern 5, which is named "snap6" because snapshot names count
    // from 1. The copy that follows then has no source, and afterwards snapshot 5 exists again
    // while pattern 1 reads as empty.
    snapMain.removeChild (snapMain.getChildWithName ("snap6"), nullptr);

    p.copySnapshot (5, 1);
    EXPECT_TRUE (snapshot (p, 5).isValid());
    EXPECT_EQ (snapshot (p, 1).getNumProperties(), 0);
    EXPECT_FLOAT_EQ (recordStep (p, 'C', 1, 0), 0.26f);
}
