// The scale model: note lists and their hand-over to the audio thread, value-to-pitch and
// value-to-text conversions, the enable mask, settings from the dispatcher, and the pitch-lane
// requantise.

#include "EngineTestSupport.h"

#include <thread>

using namespace EngineTest;

namespace
{
    const char* const flagIds[12] = { "Z_e1", "Z_f1", "Z_e2", "Z_f2", "Z_e3", "Z_e4",
                                      "Z_f3", "Z_e5", "Z_f4", "Z_e6", "Z_f5", "Z_e7" };

    /** A ScaleData over its own scale tree, with the given pitch classes enabled, rebuilt and
        taken over as the audio thread would. */
    struct Scale
    {
        explicit Scale (std::initializer_list<int> enabled, bool allWhenEmpty = false)
        {
            for (int p = 0; p < 12; ++p)
                tree.setProperty (flagIds[p], 0, nullptr);

            for (auto p : enabled)
                tree.setProperty (flagIds[p], 1, nullptr);

            if (allWhenEmpty)
                tree.removeAllProperties (nullptr);

            data.setScaleTree (tree);
            data.rebuildNoteLists();
            data.swapNoteLists();
        }

        ScaleData data;
        juce::ValueTree tree { "scaletree" };
    };

    const std::initializer_list<int> cMajor { 0, 2, 4, 5, 7, 9, 11 };
}

TEST (ScaleData, ConvertsValuesToPitchesAndNames)
{
    Scale chromatic ({}, true);
    auto& d = chromatic.data;
    EXPECT_EQ (d.valueToPitch (0.0, 0), 24);
    EXPECT_EQ (d.valueToPitch (1.0, 0), 71);
    EXPECT_EQ (d.valueToNoteText (0.0), "C0");
    EXPECT_EQ (d.valueToNoteText (0.26), "C1");
    EXPECT_EQ (d.valueToNoteText (1.0), "B3");

    for (int k = 0; k < 48; ++k)
        EXPECT_EQ (d.valueToPitch ((k + 1) / 48.0, 0), 24 + k) << k;

    Scale major (cMajor);
    auto& m = major.data;
    EXPECT_EQ (m.valueToPitch (0.5, 0), 47);
    EXPECT_EQ (m.valueToNoteText (0.5), "B1");

    // Root D without shift: the scale transposed to D, counted from C (C# is its lowest note);
    // with shift: the scale as stored, moved up to D.
    m.updateFromProperty ('d', 3.0f);
    EXPECT_EQ (m.valueToPitch (0.0, 0), 25);
    m.updateFromProperty ('e', 1.0f);
    EXPECT_EQ (m.valueToPitch (0.0, 0), 26);

    // Root B with shift.
    m.updateFromProperty ('d', 12.0f);
    EXPECT_EQ (m.valueToPitch (1.0, 0), 82);
    EXPECT_EQ (m.valueToNoteText (1.0), "A#4");

    // Transposition before the scale moves by scale steps, after it by semitones.
    m.updateFromProperty ('d', 1.0f);
    m.updateFromProperty ('e', 0.0f);
    struct Case
    {
        int order;
        int transpose;
        int expected;
    };
    const Case cases[] = { { 1, -3, 19 }, { 2, -3, 21 }, { 1, 1, 26 }, { 2, 1, 25 }, { 1, -14, 0 } };

    for (const auto& c : cases)
    {
        m.updateFromProperty ('b', (float) c.order);
        EXPECT_EQ (m.valueToPitch (0.0, c.transpose), c.expected) << c.order << ", " << c.transpose;
    }

    // Values no slider makes are held to 0..1.
    EXPECT_EQ (d.valueToPitch (std::numeric_limits<double>::quiet_NaN(), 0), 24);
    EXPECT_EQ (d.valueToPitch (7.0, 0), 71);
    EXPECT_EQ (d.valueToPitch (-3.0, 0), 24);
    EXPECT_EQ (scaleValueToPitch (0.26, { 0, 2, 4, 5, 7, 9, 11 }), 36);
    EXPECT_EQ (scaleValueToPitch (0.5, {}), 0);
}

TEST (ScaleData, FindsTheNearestScaleNoteAcrossTheOctave)
{
    struct Case
    {
        std::initializer_list<int> enabled;
        int nearest[12];
    };
    const Case cases[] = {
        { { 0, 2 }, { 0, 2, 2, 2, 2, 2, 2, 12, 12, 12, 12, 12 } },
        { { 11 }, { -1, -1, -1, -1, -1, 11, 11, 11, 11, 11, 11, 11 } },
        { {}, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
    };

    for (const auto& c : cases)
    {
        Scale s (c.enabled);
        for (int p = 0; p < 12; ++p)
            EXPECT_EQ (s.data.nearestEnabled[p], c.nearest[p]) << p;
    }

    // No flag set: chromatic lists and a full mask. C major with root D: D major.
    Scale none ({});
    bool mask[12];
    none.data.getNoteEnableMask (mask);
    EXPECT_TRUE (std::all_of (mask, mask + 12, [] (bool b) { return b; }));
    EXPECT_EQ (none.data.getNumScaleNotes(), 12);

    Scale major (cMajor);
    major.data.updateFromProperty ('d', 3.0f);
    major.data.getNoteEnableMask (mask);
    const bool dMajor[12] = { false, true, true, false, true, false, true, true, false, true, false, true };
    EXPECT_TRUE (std::equal (mask, mask + 12, dMajor));
    EXPECT_EQ (major.data.noteLists[2], (std::vector<int> { 1, 2, 4, 6, 7, 9, 11 }));
}

TEST (ScaleData, ReadsFlagsAndSettingsAsStoredTextOrNumbers)
{
    juce::ValueTree tree ("scaletree");
    tree.setProperty ("Z_e1", 1, nullptr);   // C: set
    tree.setProperty ("Z_f1", 0.5, nullptr); // C#: not 1
    tree.setProperty ("Z_e2", 2, nullptr);   // D: not 1
    tree.setProperty ("Z_f2", "1", nullptr); // D#: text "1" is 1
    tree.setProperty ("Z_e3", "x", nullptr); // E: text that is no number
    tree.setProperty ("Z_e4", 1.0, nullptr); // F: "1.0" leads with 1
                                             // the rest missing: set
    ScaleData data;
    data.setScaleTree (tree);
    bool flags[12];
    data.readNoteFlags (flags);
    const bool expected[12] = { true, false, false, true, false, true, true, true, true, true, true, true };
    EXPECT_TRUE (std::equal (flags, flags + 12, expected));

    // Ids outside the combo boxes' ranges are clamped; "Z_g" and others change nothing.
    data.updateFromProperty ('d', 0.0f);
    EXPECT_EQ (data.root.get(), 0);
    data.updateFromProperty ('d', 40.0f);
    EXPECT_EQ (data.root.get(), 11);
    data.updateFromProperty ('b', 7.0f);
    EXPECT_EQ (data.transposeOrder.get(), 1);
    data.updateFromProperty ('b', std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (data.transposeOrder.get(), 0);
    data.scaleChanged = false;
    data.updateFromProperty ('g', 1.0f);
    EXPECT_FALSE (data.scaleChanged.get());
    data.updateFromProperty ('e', 0.7f);
    EXPECT_TRUE (data.rootShift.get());
    EXPECT_TRUE (data.scaleChanged.get());

    // Without a scale tree a rebuild changes nothing.
    ScaleData orphan;
    orphan.rebuildNoteLists();
    EXPECT_FALSE (orphan.newListsPending.load());
}

TEST (ScaleData, FlagChangesRebuildOnceAfterTheyStop)
{
    HostHarness host;
    auto& scale = host.processor().globalData.scaleData;
    auto tree = host.processor().mainTree.getChildWithName ("scaletree");

    // A new scale tree rebuilds 100 ms later; every flag change restarts a 30 ms wait, so a burst
    // of changes leads to one rebuild after the last.
    EXPECT_EQ (scale.getTimerInterval (0), 100);
    tree.setProperty ("Z_e3", 0, nullptr);
    EXPECT_EQ (scale.getTimerInterval (0), 30);

    for (auto id : { "Z_f1", "Z_f2", "Z_f3", "Z_f4", "Z_f5" })
    {
        tree.setProperty (id, 0, nullptr);
        EXPECT_TRUE (scale.isTimerRunning (0));
    }

    // Other main-tree properties with "e" or "f" as field letter restart it too; "Z_g" does not.
    scale.stopTimer (0);
    host.processor().mainTree.setProperty ("C_e", 1, nullptr);
    EXPECT_TRUE (scale.isTimerRunning (0));
    scale.stopTimer (0);
    tree.setProperty ("Z_g", 1.0, nullptr);
    EXPECT_FALSE (scale.isTimerRunning (0));

    // The rebuild waits for the audio thread; the first block takes the lists.
    scale.rebuildNoteLists();
    EXPECT_TRUE (scale.newListsPending.load());
    EXPECT_EQ (scale.noteLists[0].size(), 12u);

    host.prepare (48000.0, 512);
    setUpStepLanes (host);
    scale.scaleChanged = false;
    setTree (host, "C_c0", 0.5);
    const auto out = messagesOf (host.processBlock (512));
    EXPECT_FALSE (scale.newListsPending.load());
    EXPECT_TRUE (scale.scaleChanged.get());
    EXPECT_EQ (scale.getNumScaleNotes(), 6); // C D G A B and F: E and the sharps cleared
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (out[0].getNoteNumber(), scaleValueToPitch (0.5, { 0, 2, 5, 7, 9, 11 }));
}

TEST (ScaleData, TheAudioThreadNeverWaitsForTheListLock)
{
    Scale scale (cMajor);
    auto& d = scale.data;

    scale.tree.setProperty ("Z_f1", 1, nullptr);
    d.rebuildNoteLists();

    std::atomic<bool> holding { false }, release { false };
    std::thread holder ([&] {
        const juce::ScopedLock sl (d.noteListLock);
        holding = true;
        while (! release)
            std::this_thread::yield();
    });

    while (! holding)
        std::this_thread::yield();

    d.swapNoteLists(); // the lock is taken: try again later
    EXPECT_TRUE (d.newListsPending.load());
    EXPECT_EQ (d.noteLists[0].size(), 7u);

    release = true;
    holder.join();

    d.swapNoteLists();
    EXPECT_FALSE (d.newListsPending.load());
    EXPECT_EQ (d.noteLists[0].size(), 8u);
}

TEST (ScaleData, RequantisingKeepsThePitchLanesSoundingTheSame)
{
    HostHarness host;
    auto& p = host.processor();
    auto& model = p.globalData;
    const float values[] = { 0.26f, 0.5f, 1.0f, 0.0f };
    const float converted[] = { 0.2708333f, 0.49999994f, 0.99999982f, 0.0f };

    for (int i = 0; i < 4; ++i)
    {
        setTree (host, "C_c" + juce::String (i), values[i]);
        model.laneD.setField (i, values[i], 5);
    }

    // Twelve notes or none: nothing changes and no timer starts.
    p.requantisePitchLanes ({});
    p.requantisePitchLanes ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 });
    EXPECT_EQ (model.laneC.stepValue[0][0].get(), 0.26f);
    EXPECT_FALSE (p.isTimerRunning (ProcessorTimerId::rereadPitchLanes));

    p.requantisePitchLanes ({ 0, 2, 4, 5, 7, 9, 11 });
    EXPECT_TRUE (p.isTimerRunning (ProcessorTimerId::rereadPitchLanes));

    Scale chromatic ({}, true);
    const int semitones[] = { 12, 23, 47, 0 };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ (model.laneC.stepValue[0][i].get(), converted[i]) << i;
        EXPECT_FLOAT_EQ (model.laneD.stepValue[5][i].get(), converted[i]) << i;
        EXPECT_FLOAT_EQ ((float) p.mainTree.getProperty ("C_c" + juce::String (i)), converted[i]) << i;
        EXPECT_EQ (chromatic.data.valueToPitch (converted[i], 0) - 24, semitones[i]) << i;
    }

    // Timer 12 reads the lanes back from the main tree.
    model.laneC.setField (1, 0.9f, 0);
    TestEnvironment::pumpMessagesUntil ([&] { return ! p.isTimerRunning (ProcessorTimerId::rereadPitchLanes); });
    EXPECT_FLOAT_EQ (model.laneC.stepValue[0][1].get(), converted[1]);
}
