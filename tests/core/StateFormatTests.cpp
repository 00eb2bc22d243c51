#include "StateTestSupport.h"

using namespace StateTest;

namespace
{
    /** The scenario that tests/fixtures/state/make_golden.py replays on its model of the stored
        form: several patterns with edited lanes, parameters moved, a scale, and a preset name that
        needs escaping. Keep the two in step. */
    void goldenScenario (HostHarness& host)
    {
        auto& p = host.processor();

        host.setParameter ("A_b", 3.0f);
        host.setParameter ("A_f", 0.25f);
        host.setParameter ("A_d", 0.75f);
        host.setParameter ("F_i", 0.5f);
        host.setParameter ("K_y", 5.0f);

        selectPattern (p, 0);
        setMain (p, "C_c3", 0.5);
        setMain (p, "B_c0", 1);
        setMain (p, "H_c2", 3);
        setMain (p, "C_a", 7);
        setMain (p, "F_b", 2);
        setMain (p, "B_d5", 1);

        selectPattern (p, 2);
        setMain (p, "D_c0", 0.75);
        setMain (p, "O_c5", 2);
        setMain (p, "K_d4", 1);
        setMain (p, "G_a", 3);

        auto scale = p.mainTree.getChildWithName ("scaletree");

        for (auto* flag : { "Z_e2", "Z_f1", "Z_f3" })
            scale.setProperty (flag, 0, nullptr);

        setMain (p, "Z_d", 3);
        setMain (p, "Z_b", 2);
        setMain (p, "Z_e", 1);

        p.setPresetName (juce::String::fromUTF8 ("Bass & \"Lead\" <\xc3\x96> 'x'"));
    }
}

TEST (StateFormat, HostBlobMatchesTheHandWrittenFixture)
{
    HostHarness host;
    goldenScenario (host);

    const auto expected = readFixture ("state/golden.blob");
    ASSERT_GT (expected.getSize(), 9u);

    const auto actual = host.getState();
    EXPECT_TRUE (actual == expected) << firstDifference (actual, expected);
}

TEST (StateFormat, PresetFileMatchesTheHandWrittenFixture)
{
    HostHarness host;
    goldenScenario (host);
    ScratchFolder scratch;

    const auto file = scratch.folder.getChildFile ("Bass.davedade");
    ASSERT_TRUE (host.processor().writeStateFile (file, host.processor().getPresetName()));

    juce::MemoryBlock actual;
    file.loadFileAsData (actual);
    const auto expected = readFixture ("state/golden.davedade");

    EXPECT_TRUE (actual == expected) << firstDifference (actual, expected);
}

TEST (StateFormat, BlobLayoutIsMagicLengthSingleLineTextAndZero)
{
    HostHarness host;
    const auto blob = host.getState();
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());

    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");

    const auto n = (size_t) bytes[4] | ((size_t) bytes[5] << 8) | ((size_t) bytes[6] << 16) | ((size_t) bytes[7] << 24);
    EXPECT_EQ (blob.getSize(), 8 + n + 1);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = textOf (blob);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <DAVEDADE pluginVersion=\"1.0\" pname=\"\">"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.endsWith ("</DAVEDADE>"));
}

TEST (StateFormat, RoundTripsThroughFreshProcessorsAreByteExact)
{
    juce::MemoryBlock first;

    {
        HostHarness host;
        goldenScenario (host);
        first = host.getState();
    }

    // The stored form read back and written again, through the blob and through the preset file.
    {
        HostHarness fresh;
        fresh.setState (first);
        const auto second = fresh.getState();
        EXPECT_TRUE (second == first) << firstDifference (second, first);
    }

    {
        HostHarness fresh;
        ScratchFolder scratch;
        const auto file = scratch.folder.getChildFile ("Round trip.davedade");

        HostHarness writer;
        writer.setState (first);
        ASSERT_TRUE (writer.processor().writeStateFile (file, writer.processor().getPresetName()));

        EXPECT_EQ (fresh.processor().loadStateFile (file), MirkSeqAudioProcessor::StateFileResult::loaded);
        const auto second = fresh.getState();
        EXPECT_TRUE (second == first) << firstDifference (second, first);
    }

    // The fixtures themselves, loaded into a fresh processor, come back unchanged.
    {
        HostHarness fresh;
        const auto fixture = readFixture ("state/golden.blob");
        fresh.setState (fixture);
        const auto again = fresh.getState();
        EXPECT_TRUE (again == fixture) << firstDifference (again, fixture);
    }
}

TEST (StateFormat, RestoresTreesParametersAndName)
{
    HostHarness host;
    host.setState (readFixture ("state/golden.blob"));
    auto& p = host.processor();

    EXPECT_EQ (p.getPresetName(), juce::String::fromUTF8 ("Bass & \"Lead\" <\xc3\x96> 'x'"));
    EXPECT_EQ (host.getParameter ("A_b"), 3.0f);
    EXPECT_EQ (host.getParameter ("A_f"), 0.25f);
    EXPECT_EQ (p.globalData.masterClock.get(), 3);
    EXPECT_EQ ((int) p.mainTree.getProperty ("Y_a"), 2);

    // Pattern 0's edits are in the records although pattern 2 is shown.
    EXPECT_EQ (recordStep (p, 'C', 0, 3), 0.5f);
    EXPECT_EQ (recordStep (p, 'B', 0, 0), 1.0f);
    EXPECT_EQ (p.globalData.laneC.lastStep[0].get(), 7);
    EXPECT_EQ (p.globalData.laneF.direction[0].get(), 2);
    EXPECT_EQ (p.globalData.laneB.stepLock[0][5].get(), 1);

    // Pattern 2 is shown and played.
    EXPECT_EQ (p.globalData.shownPattern.get(), 2);
    EXPECT_EQ (p.globalData.currentPattern.get(), 2);
    EXPECT_EQ (recordStep (p, 'D', 2, 0), 0.75f);
    EXPECT_EQ (p.globalData.laneG.lastStep[2].get(), 3);
    EXPECT_EQ ((double) p.mainTree.getProperty ("D_c0"), 0.75);

    const auto scale = p.mainTree.getChildWithName ("scaletree");
    EXPECT_EQ ((int) scale.getProperty ("Z_e2"), 0);
    EXPECT_EQ ((int) scale.getProperty ("Z_e3"), 1);
}
