/*
 * Checks that GlobalData turns each property identifier into exactly the field it names, starts
 * with the expected lane defaults, clamps and debounces what it is given, and passes play steps
 * through a per-row mailbox without losing the last one. everyField flattens the whole model,
 * including every lane, pattern and step, into a map from a readable name to a double.
 * changedFields compares two such snapshots. Together they let a test assert the complete set of
 * fields that one updateFromProperty call touched. Every case builds a fresh GlobalData, so no
 * case inherits state from the one before it.
 */
#include "core/GlobalData.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
    /** Every value of the model, by a readable name, so a test can see exactly what one change
        touched. */
    std::map<std::string, double> everyField (GlobalData& m)
    {
        // A std::map keyed by name makes the snapshot independent of insertion order, so two
        // snapshots and a row's expected map compare directly with ==.
        std::map<std::string, double> f;

        f["sampleRate"] = m.sampleRate;
        f["maxBlockSize"] = m.maxBlockSize;
        f["hostBpm"] = m.hostBpm;
        f["inverseBpm"] = m.inverseBpm;
        f["currentPattern"] = m.currentPattern;
        f["previousPattern"] = m.previousPattern;
        f["liveCycleCount"] = m.liveCycleCount;
        f["offlineCycleCount"] = m.offlineCycleCount;
        f["power"] = m.power;
        f["masterLength"] = m.masterLength;
        f["swing"] = m.swing;
        f["stepLengthSamples"] = m.stepLengthSamples;
        f["swingRatio"] = m.swingRatio;
        f["oddStep"] = m.oddStep;
        f["advanceMode"] = m.advanceMode;
        f["midiTrigPending"] = m.midiTrigPending;
        f["masterClock"] = m.masterClock;
        f["globalOctave"] = m.globalOctave;
        f["globalTranspose"] = m.globalTranspose;
        f["midiPatternSelect"] = m.midiPatternSelect;
        f["midiPatternBase"] = m.midiPatternBase;
        f["midiTrigSampleTime"] = m.midiTrigSampleTime;
        f["patternChangePending"] = m.patternChangePending;
        f["shownPattern"] = m.shownPattern;
        f["root"] = m.scaleData.root;
        f["rootShift"] = m.scaleData.rootShift;
        f["transposeOrder"] = m.scaleData.transposeOrder;
        f["scaleChanged"] = m.scaleData.scaleChanged;

        // laneForLetter's result is dereferenced without a null check, so every letter that
        // letterForIndex yields for 0..Lanes::count-1 must map to a lane.
        for (int i = 0; i < Lanes::count; ++i)
        {
            const auto letter = Lanes::letterForIndex (i);
            const std::string L (1, letter);
            auto* lane = m.laneForLetter (letter);

            f[L + ".active"] = lane->active;
            f[L + ".ccNumber"] = lane->ccNumber;
            f[L + ".rangeMin"] = lane->rangeMin;
            f[L + ".rangeMax"] = lane->rangeMax;

            for (int p = 0; p < Lanes::numPatterns; ++p)
            {
                // The keys carry bracketed indices: "C.step[0][5]" is lane C, pattern 0, step 5,
                // which is the form the identifier table below expects.
                const auto P = "[" + std::to_string (p) + "]";
                f[L + ".lastStep" + P] = lane->lastStep[p];
                f[L + ".direction" + P] = lane->direction[p];

                for (int s = 0; s < Lanes::numSteps; ++s)
                {
                    const auto S = "[" + std::to_string (s) + "]";
                    f[L + ".step" + P + S] = lane->getStepAsFloat (p, s);
                    f[L + ".lock" + P + S] = lane->stepLock[p][s];
                }
            }
        }

        return f;
    }

    std::map<std::string, double> changedFields (const std::map<std::string, double>& before,
                                                 const std::map<std::string, double>& after)
    {
        std::map<std::string, double> changed;

        // before.at throws on a missing name, but both snapshots come from everyField, so their
        // key sets are the same. Only fields whose values differ are kept, each with its new
        // value.
        for (const auto& [name, value] : after)
            if (before.at (name) != value)
                changed[name] = value;

        return changed;
    }
}

TEST (GlobalData, FreshModelHoldsTheLaneDefaults)
{
    GlobalData m;

    // Each pair gives the value that every step of every pattern of that lane must read back in a
    // fresh model.
    const std::pair<char, float> defaults[] = { { 'B', 0 }, { 'C', 0.26f }, { 'D', 0.26f }, { 'E', 1 }, { 'F', 0.79f }, { 'G', 0.5f }, { 'H', 2 }, { 'I', 12 }, { 'J', 0 }, { 'K', 0 }, { 'L', 0 }, { 'M', 0 }, { 'N', 1 }, { 'O', 0 } };

    for (const auto& [letter, value] : defaults)
    {
        auto* lane = m.laneForLetter (letter);
        ASSERT_NE (lane, nullptr);

        // The loops hard-code 12 patterns of 16 steps. ASSERT_EQ on each step stops at the first
        // wrong step instead of reporting up to 192 failures.
        for (int p = 0; p < 12; ++p)
        {
            // A fresh lane's last step is 15, so all 16 steps are in play.
            EXPECT_EQ (lane->lastStep[p].get(), 15) << letter;
            EXPECT_EQ (lane->direction[p].get(), 0) << letter;

            for (int s = 0; s < 16; ++s)
            {
                ASSERT_EQ (lane->getStepAsFloat (p, s), value) << letter << " pattern " << p << " step " << s;
                ASSERT_EQ (lane->stepLock[p][s].get(), 0);
            }
        }

        EXPECT_FALSE (lane->active.get());
    }

    EXPECT_EQ (m.currentPattern.get(), 0);
    // previousPattern starts at -1. The pattern-change test shows it becoming 0 once a change is
    // made.
    EXPECT_EQ (m.previousPattern.get(), -1);
    EXPECT_EQ ((int) m.patternSwitch.getValue(), 0);
    EXPECT_FALSE (m.midiFileBusy);
    EXPECT_FALSE (m.midiFileReady);
}

TEST (GlobalData, EachIdentifierChangesExactlyItsField)
{
    struct Row
    {
        const char* id;
        float value;
        std::map<std::string, double> expected;
    };

    // Each row gives an identifier, a value, and the exact set of fields that must differ
    // afterwards; an empty set means the call must change nothing. Worked cases: "H_c0" 3.9 reads
    // back as 3. "G_z" 0.5 leaves active unset, while 0.51 sets it. "J_c2" -0.7 leaves lane J at
    // its default 0. "Z_d" 3 gives root 2 and also raises scaleChanged. "Z_b" 2 gives
    // transposeOrder 1.
    const Row rows[] = {
        { "A_a", 0.0f, { { "power", 0 } } },
        { "A_a", 0.6f, {} },
        { "A_b", 3.0f, { { "masterClock", 3 } } },
        { "A_d", 0.25f, { { "masterLength", 0.25 } } },
        { "A_f", -0.5f, { { "swing", -0.5 } } },
        { "A_g", 2.0f, { { "advanceMode", 2 } } },
        { "A_h", 4.0f, { { "globalOctave", 4 } } },
        { "A_i", 20.0f, { { "globalTranspose", 20 } } },
        { "B_a", 7.0f, { { "B.lastStep[0]", 7 } } },
        { "C_b", 2.0f, { { "C.direction[0]", 2 } } },
        { "C_c5", 0.7f, { { "C.step[0][5]", 0.7f } } },
        { "C_c15", 0.3f, { { "C.step[0][15]", 0.3f } } },
        { "H_c0", 3.9f, { { "H.step[0][0]", 3 } } },
        { "J_c2", -0.7f, {} },
        { "B_d3", 1.0f, { { "B.lock[0][3]", 1 } } },
        { "D_d12", 2.0f, { { "D.lock[0][12]", 2 } } },
        { "F_h", 0.2f, { { "F.rangeMin", 0.2f } } },
        { "F_i", 0.8f, { { "F.rangeMax", 0.8f } } },
        { "N_h", 0.1f, { { "N.rangeMin", 0.1f } } },
        { "K_y", 5.0f, { { "K.ccNumber", 5 } } },
        { "M_y", 7.0f, { { "M.ccNumber", 7 } } },
        { "L_z", 1.0f, { { "L.active", 1 } } },
        { "G_z", 0.5f, {} },
        { "G_z", 0.51f, { { "G.active", 1 } } },
        { "Y_b", 1.0f, { { "midiPatternSelect", 1 } } },
        { "Z_d", 3.0f, { { "root", 2 }, { "scaleChanged", 1 } } },
        { "Z_b", 2.0f, { { "transposeOrder", 1 } } },
        { "Z_e", 1.0f, { { "rootShift", 1 }, { "scaleChanged", 1 } } },
    };

    // A fresh model per row keeps one row's change out of the next row's before snapshot.
    for (const auto& row : rows)
    {
        GlobalData m;
        const auto before = everyField (m);
        m.updateFromProperty (row.id, row.value);
        EXPECT_EQ (changedFields (before, everyField (m)), row.expected) << row.id << " = " << row.value;
    }
}

TEST (GlobalData, IdentifiersOutsideTheTableChangeNothing)
{
    // These identifiers are unknown or malformed: a wrong letter, a missing or extra suffix, a
    // step index past 15 or not a number, a negative index, and the empty string. Each is sent 1.0
    // and must leave every field unchanged.
    const char* ids[] = {
        "A_x",
        "A_y",
        "A_z",
        "A_q",
        "A_ab",
        "X_b",
        "roworder",
        "",
        "A",
        "A_",
        "Q_a",
        "P_c1",
        "B_d",
        "B_dir",
        "B_size",
        "C_stp3",
        "C_stpl3",
        "C_e",
        "C_f",
        "C_g",
        "C_s",
        "C_c16",
        "C_c99",
        "C_c",
        "C_cx",
        "C_c1x",
        "C_c123",
        "C_d-1",
        "C_q",
        "C_x5",
        "C_j",
        "Z_e3",
        "Z_f2",
        "Z_g",
        "Z_q",
        "Z_dd",
        "Y_c",
        "Y_ab",
    };

    for (const auto* id : ids)
    {
        GlobalData m;
        const auto before = everyField (m);
        m.updateFromProperty (id, 1.0f);
        EXPECT_TRUE (changedFields (before, everyField (m)).empty()) << "'" << id << "' changed the model";
    }
}

TEST (GlobalData, LastStepEnteringARecordIsClamped)
{
    GlobalData m;
    // 40 clamps to 15 and -3 to 0. Below, NaN ends at 0 and +infinity at 15, so non-finite input
    // still yields a step in 0..15.
    m.updateFromProperty ("B_a", 40.0f);
    EXPECT_EQ (m.laneB.lastStep[0].get(), 15);
    m.updateFromProperty ("B_a", -3.0f);
    EXPECT_EQ (m.laneB.lastStep[0].get(), 0);
    m.updateFromProperty ("C_a", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (m.laneC.lastStep[0].get(), 0);
    m.updateFromProperty ("C_a", std::numeric_limits<float>::infinity());
    EXPECT_EQ (m.laneC.lastStep[0].get(), 15);
}

TEST (GlobalData, PatternChangeIsClampedAndDebounced)
{
    GlobalData m;
    int flips = 0;

    // Counts how often patternSwitch notifies its listeners, which is what shows whether two quick
    // changes were merged into one switch.
    struct Counter : juce::Value::Listener
    {
        explicit Counter (int& c) : count (c) {}
        void valueChanged (juce::Value&) override { ++count; }
        int& count;
    } counter (flips);

    m.patternSwitch.addListener (&counter);

    // 13 lies past the last pattern and clamps to 11. previousPattern takes the pattern shown
    // before, 0, and a change is marked pending.
    m.updateFromProperty ("Y_a", 13.0f);
    const auto firstChange = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (m.currentPattern.get(), 11);
    EXPECT_EQ (m.previousPattern.get(), 0);
    EXPECT_TRUE (m.patternChangePending.get());

    TestEnvironment::pumpMessages (5);
    // Records whether the second change comes within 9 ms of the first. Only then are the
    // single-switch checks below valid.
    const auto secondChangeInTime = juce::Time::getMillisecondCounterHiRes() - firstChange < 9.0;
    // 2.9 truncates to pattern 2. previousPattern stays 0 because no switch has been shown yet.
    m.updateFromProperty ("Y_a", 2.9f);
    EXPECT_EQ (m.currentPattern.get(), 2);
    EXPECT_EQ (m.previousPattern.get(), 0) << "the main tree still holds the first pattern";

    // Waits for the first notification, then pumps 40 more messages so that a second, late switch
    // would have time to show up in flips.
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return flips > 0; }));
    TestEnvironment::pumpMessages (40);

    // A machine too busy to make the second change within the 10 ms sees two switches, which is
    // right for changes that far apart.
    if (secondChangeInTime)
    {
        EXPECT_EQ (flips, 1);
        EXPECT_EQ ((int) m.patternSwitch.getValue(), 1);
    }

    // The listener must be removed before counter goes out of scope at the end of the test.
    m.patternSwitch.removeListener (&counter);
}

TEST (GlobalData, LaneEditsLandInThePatternTheMainTreeHolds)
{
    GlobalData m;
    // Pattern 4 becomes current, but shownPattern is still 0.
    m.updateFromProperty ("Y_a", 4.0f);

    // Until the switch has shown pattern 4, the main tree still holds pattern 0.
    m.updateFromProperty ("C_c3", 0.9f);
    EXPECT_FLOAT_EQ (m.laneC.stepValue[0][3].get(), 0.9f);
    EXPECT_FLOAT_EQ (m.laneC.stepValue[4][3].get(), 0.26f);

    // Once shownPattern is 4, the same identifier writes into pattern 4 and leaves the 0.9 in
    // pattern 0 alone.
    m.shownPattern = 4;
    m.updateFromProperty ("C_c3", 0.1f);
    EXPECT_FLOAT_EQ (m.laneC.stepValue[4][3].get(), 0.1f);
    EXPECT_FLOAT_EQ (m.laneC.stepValue[0][3].get(), 0.9f);
}

TEST (GlobalData, PlayStepMailbox)
{
    GlobalData m;

    // Every one of the 14 rows starts with a pending flag and a step of 0. A take clears the flag
    // but keeps returning the last value.
    for (int row = 0; row < 14; ++row)
    {
        EXPECT_TRUE (m.hasNewPlayStep (row)) << row;
        EXPECT_EQ (m.takePlayStep (row), 0);
        EXPECT_FALSE (m.hasNewPlayStep (row));
        EXPECT_EQ (m.takePlayStep (row), 0);
    }

    // The arguments are step, then row. Row 4 is lane F, as the check of laneF.playStep shows.
    m.postPlayStep (7, 4);
    EXPECT_TRUE (m.hasNewPlayStep (4));
    EXPECT_EQ (m.laneF.playStep.load(), 7);
    EXPECT_EQ (m.takePlayStep (4), 7);
    EXPECT_FALSE (m.hasNewPlayStep (4));
    EXPECT_EQ (m.takePlayStep (4), 7);

    // RowIds 9, 10 and 11 are the three CC lanes; 3 is the gate lane "B", 0 the pitch lane "C".
    m.postPlayStep (9, 9);
    m.postPlayStep (10, 10);
    m.postPlayStep (11, 11);
    m.postPlayStep (3, 3);
    m.postPlayStep (2, 0);
    EXPECT_EQ (m.ccLanes[0].playStep.load(), 9);
    EXPECT_EQ (m.ccLanes[1].playStep.load(), 10);
    EXPECT_EQ (m.ccLanes[2].playStep.load(), 11);
    EXPECT_EQ (m.laneB.playStep.load(), 3);
    EXPECT_EQ (m.laneC.playStep.load(), 2);
    // Taking row 10 reads the second CC lane's step.
    EXPECT_EQ (m.takePlayStep (10), 10);

    // Rows 14 and -1 are out of range: the post is dropped, no flag is raised, and a take returns
    // 0.
    m.postPlayStep (5, 14);
    m.postPlayStep (5, -1);
    EXPECT_FALSE (m.hasNewPlayStep (14));
    EXPECT_FALSE (m.hasNewPlayStep (-1));
    EXPECT_EQ (m.takePlayStep (14), 0);
    EXPECT_EQ (m.takePlayStep (-1), 0);
}

TEST (GlobalData, PlayStepsPostedFromAnotherThreadAreNeverLost)
{
    GlobalData m;
    // Clears the flag a fresh model starts with, so the loop below only sees posts from the
    // thread.
    m.takePlayStep (4);

    std::atomic<bool> done { false };
    std::thread audio ([&] {
        for (int i = 0; i < 20000; ++i)
            m.postPlayStep (i % 16, 4);

        // A final post of 15 after the loop means the last value the reader takes must be 15,
        // however many earlier values it missed.
        m.postPlayStep (15, 4);
        done = true;
    });

    int last = -1;

    // The reader runs until the writer has finished and nothing is pending, so the final post
    // cannot slip past. Intermediate values may be overwritten, and only the last one is checked.
    while (! done || m.hasNewPlayStep (4))
        if (m.hasNewPlayStep (4))
            last = m.takePlayStep (4);

    // The join happens before the check, so the thread is finished when last is compared.
    audio.join();
    EXPECT_EQ (last, 15);
}
