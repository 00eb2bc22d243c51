/*
 * Checks the processor's host-facing parameters through HostHarness. It covers their count, order,
 * names and group, their ranges and defaults, and the texts they show and read back. It checks how
 * plain values reach the model in globalData, including from another thread. It also covers reset
 * to defaults, VoParamBase::versionToNumber, and the undo history at its ends and at its size
 * limit. Each test builds its own harness.
 */
#include "harness/HostHarness.h"

#include <gtest/gtest.h>

namespace
{
    // Parallel with names: entry i of each gives the id and the name of the parameter the host
    // sees at index i.
    const char* const hostOrder[] = { "A_a", "A_b", "A_d", "A_f", "A_h", "A_i", "A_g", "F_h", "F_i", "K_y", "K_h", "K_i" };
    const char* const names[] = { "Device Power", "Master Clock", "Master Length", "Swing", "Global Octave", "Global TP",
                                  "Advance Mode", "Velo Row Min", "Velo Row Max", "CC Row CC Numb", "CC Row Min", "CC Row Max" };

    // Reports a test failure for an id the parameter state does not know; callers pass only ids
    // from the tables here.
    juce::RangedAudioParameter& parameter (MirkSeqAudioProcessor& p, const char* id)
    {
        auto* param = p.parameterState.getParameter (id);
        EXPECT_NE (param, nullptr) << id;
        return *param;
    }

    // getText takes the normalised 0..1 value, so the plain value is converted first, e.g. 7 for
    // "A_b" on 0..13 becomes 7/13.
    juce::String textAt (MirkSeqAudioProcessor& p, const char* id, float plainValue, int maximumLength = 1024)
    {
        auto& param = parameter (p, id);
        return param.getText (param.convertTo0to1 (plainValue), maximumLength);
    }
}

TEST (Parameters, HostSeesTwelveInOrderInOneGroup)
{
    HostHarness host;
    auto& p = host.processor();
    const auto& params = p.getParameters();

    ASSERT_EQ (params.size(), 12);

    // Exactly the ids that RangesAndDefaults gives an interval of 1; the other six have interval 0
    // and are continuous.
    const juce::StringArray discrete { "A_a", "A_b", "A_h", "A_i", "A_g", "K_y" };

    for (int i = 0; i < 12; ++i)
    {
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->getParameterID(), hostOrder[i]);
        EXPECT_EQ (param->getName (100), names[i]);
        // The index must equal the position in getParameters(), so hostOrder is also the order in
        // which the host addresses them.
        EXPECT_EQ (param->getParameterIndex(), i);
        EXPECT_TRUE (param->isAutomatable()) << hostOrder[i];
        EXPECT_FALSE (param->isBoolean()) << hostOrder[i];
        EXPECT_EQ (param->isDiscrete(), discrete.contains (hostOrder[i])) << hostOrder[i];
        // No parameter has a unit label; units such as "%" or " oct" appear in the value texts
        // instead, as ValueTexts shows.
        EXPECT_EQ (param->getLabel(), juce::String());
    }

    // getSubgroups (false) lists only direct subgroups, so one "global" group directly holding all
    // twelve means the tree is a single flat level.
    const auto& groups = p.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 1);
    EXPECT_EQ (groups[0]->getID(), "global");
    EXPECT_EQ (groups[0]->getName(), "Global");
    EXPECT_EQ (groups[0]->getParameters (false).size(), 12);
}

TEST (Parameters, RangesAndDefaults)
{
    HostHarness host;
    auto& p = host.processor();

    struct Row
    {
        const char* id;
        float start, end, interval, defaultValue;
    };
    // Each row lists the id, then start, end, interval and default, all in plain units. The
    // default is checked twice: once as the host reads it and once as the parameter's normalised
    // default converted back, e.g. 0.5 for "A_d" on 0..1.
    const Row rows[] = {
        { "A_a", 0, 1, 1, 1 },
        { "A_b", 0, 13, 1, 7 },
        { "A_d", 0, 1, 0, 0.5f },
        { "A_f", -1, 1, 0, 0 },
        { "A_h", 0, 4, 1, 2 },
        { "A_i", 0, 24, 1, 12 },
        { "A_g", 0, 2, 1, 0 },
        { "F_h", 0, 1, 0, 0 },
        { "F_i", 0, 1, 0, 1 },
        { "K_y", 0, 128, 1, 0 },
        { "K_h", 0, 1, 0, 0 },
        { "K_i", 0, 1, 0, 1 },
    };

    for (const auto& row : rows)
    {
        const auto range = p.parameterState.getParameterRange (row.id);
        EXPECT_EQ (range.start, row.start) << row.id;
        EXPECT_EQ (range.end, row.end) << row.id;
        EXPECT_EQ (range.interval, row.interval) << row.id;
        // Skew 1 without symmetric skew makes the mapping linear: plain = start + normalised ×
        // (end − start), so "A_f" at normalised 0.25 is −1 + 0.25 × 2 = −0.5.
        EXPECT_EQ (range.skew, 1.0f) << row.id;
        EXPECT_FALSE (range.symmetricSkew) << row.id;
        EXPECT_FLOAT_EQ (host.getParameter (row.id), row.defaultValue) << row.id;
        auto& param = parameter (p, row.id);
        EXPECT_FLOAT_EQ (param.convertFrom0to1 (param.getDefaultValue()), row.defaultValue) << row.id;
    }
}

TEST (Parameters, ValueTexts)
{
    HostHarness host;
    auto& p = host.processor();

    struct Row
    {
        const char* id;
        float value;
        const char* text;
    };
    // Some rows sit between whole steps, and the expected texts round those down. "A_f" at −0.004
    // is −0.4 % and shows "-1%", while 0.004 shows "0%". "A_d" at 0.999 shows "99", and "F_h" at
    // 0.5 is 63.5 of 127 and shows "63". For "K_y", plain 0 shows "CC --" and plain 1 shows "CC
    // 0".
    const Row rows[] = {
        { "A_b", 0, "1/1" },
        { "A_b", 7, "1/16" },
        { "A_b", 13, "1/128" },
        { "A_b", 4, "1/6" },
        { "A_b", 12, "1/96" },
        { "A_g", 0, "Clock" },
        { "A_g", 1, "Gate" },
        { "A_g", 2, "Midi Trig" },
        { "A_a", 0, "OFF" },
        { "A_a", 1, "ON" },
        { "A_f", -1, "-100%" },
        { "A_f", 0, "0%" },
        { "A_f", 1, "100%" },
        { "A_f", -0.004f, "-1%" },
        { "A_f", 0.004f, "0%" },
        { "A_d", 0, "0" },
        { "A_d", 0.5f, "50" },
        { "A_d", 1, "100" },
        { "A_d", 0.999f, "99" },
        { "A_h", 0, "-2 oct" },
        { "A_h", 2, "0 oct" },
        { "A_h", 4, "2 oct" },
        { "A_i", 0, "-12" },
        { "A_i", 12, "0" },
        { "A_i", 24, "12" },
        { "F_h", 0, "0" },
        { "F_h", 0.5f, "63" },
        { "F_h", 1, "127" },
        { "F_i", 0, "0" },
        { "F_i", 0.5f, "63" },
        { "F_i", 1, "127" },
        { "K_h", 0, "0" },
        { "K_h", 0.5f, "63" },
        { "K_h", 1, "127" },
        { "K_i", 0, "0" },
        { "K_i", 0.5f, "63" },
        { "K_i", 1, "127" },
        { "K_y", 0, "CC --" },
        { "K_y", 1, "CC 0" },
        { "K_y", 128, "CC 127" },
    };

    for (const auto& row : rows)
    {
        EXPECT_EQ (textAt (p, row.id, row.value), row.text) << row.id << " at " << row.value;
        // A maximum length of 2 is expected to leave texts such as "1/128" or "Midi Trig" whole.
        EXPECT_EQ (textAt (p, row.id, row.value, 2), row.text) << row.id << " with a short maximum length";
    }

    // The framework never passes a value between the steps of "A_a", but the text function itself
    // reads exactly 0.5 as off.
    const auto& profiles = p.profiles;
    EXPECT_EQ (profiles.textFunctions[0](0.5f, 10), "OFF");
    EXPECT_EQ (profiles.textFunctions[0](0.51f, 10), "ON");
    // Values outside a parameter's range are expected to clamp: −3 shows the first division, 99
    // the last, and 7 for "A_g" the last mode.
    EXPECT_EQ (profiles.textFunctions[1](-3.0f, 10), "1/1");
    EXPECT_EQ (profiles.textFunctions[1](99.0f, 10), "1/128");
    EXPECT_EQ (profiles.textFunctions[6](7.0f, 10), "Midi Trig");
}

TEST (Parameters, EveryShownTextReadsBackAsTheSameText)
{
    // A host that lets the user type a value hands the text back to the parameter: every text a
    // parameter can show must come back showing the same.
    HostHarness host;
    auto& p = host.processor();
    int checked = 0;

    for (auto* parameter : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const auto steps = ranged->getNumSteps();
        // Discrete parameters are sampled once per step and continuous ones at 4001 evenly spaced
        // points k/4000. For a discrete range of 0..13, k/13 lands on each plain value in turn.
        const auto count = ranged->isDiscrete() ? steps : 4001;
        juce::StringArray shown;

        for (int k = 0; k < count; ++k)
            shown.addIfNotAlreadyThere (ranged->getText ((float) k / (float) (count - 1), 0));

        for (const auto& text : shown)
        {
            const auto value = ranged->getValueForText (text);
            // The value goes through setValueNotifyingHost and is read back with getValue(), so
            // the check covers what the parameter stored after any snapping, not only what
            // getValueForText returned.
            ranged->setValueNotifyingHost (value);
            EXPECT_EQ (ranged->getText (ranged->getValue(), 0), text) << ranged->getParameterID();
            ++checked;
        }
    }

    // The total across all twelve parameters must exceed 700, so the sampling cannot silently find
    // too few texts to test.
    EXPECT_GT (checked, 700);
}

TEST (Parameters, TypedTextsAndNumbersMeanWhatTheyShow)
{
    HostHarness host;
    auto& p = host.processor();

    struct Row
    {
        const char* id;
        const char* typed;
        const char* shows;
    };
    // Typed texts may leave out or add units, vary case and spacing, or fall outside the range.
    // "250" for "A_d" clamps to 100 and "33.5" shows 33. For "K_y" a bare number is the CC number:
    // "0" shows "CC 0", which is plain value 1 in ValueTexts.
    const Row rows[] = {
        { "A_a", "ON", "ON" },
        { "A_a", "off", "OFF" },
        { "A_a", "0", "OFF" },
        { "A_a", "1", "ON" },
        { "A_b", "1/16", "1/16" },
        { "A_b", "1/3", "1/3" },
        { "A_b", "32", "1/32" },
        { "A_b", " 1 / 128 ", "1/128" },
        { "A_d", "75", "75" },
        { "A_d", "12%", "12" },
        { "A_d", "0", "0" },
        { "A_d", "33.5", "33" },
        { "A_d", "250", "100" },
        { "A_f", "50%", "50%" },
        { "A_f", "-25", "-25%" },
        { "A_f", "-1%", "-1%" },
        { "A_f", "0", "0%" },
        { "A_h", "0 oct", "0 oct" },
        { "A_h", "-2", "-2 oct" },
        { "A_h", "1oct", "1 oct" },
        { "A_i", "+5", "5" },
        { "A_i", "-12", "-12" },
        { "A_i", "0", "0" },
        { "A_g", "Gate", "Gate" },
        { "A_g", "midi trig", "Midi Trig" },
        { "A_g", "Clock", "Clock" },
        { "F_h", "63", "63" },
        { "F_i", "100", "100" },
        { "K_h", "1", "1" },
        { "K_i", "126", "126" },
        { "K_y", "CC 37", "CC 37" },
        { "K_y", "CC --", "CC --" },
        { "K_y", "0", "CC 0" },
        { "K_y", "127", "CC 127" },
    };

    for (const auto& row : rows)
    {
        auto* parameter = p.parameterState.getParameter (row.id);
        parameter->setValueNotifyingHost (parameter->getValueForText (row.typed));
        EXPECT_EQ (parameter->getText (parameter->getValue(), 0), row.shows) << row.id << " typed \"" << row.typed << "\"";
    }

    // A text that means nothing to a parameter leaves it where it is.
    for (const auto* junk : { "lots", "", "1/5", "Fast", "CC x", "5-" })
    {
        // before is read for each id, so the check holds whatever value the earlier rows left
        // behind.
        for (const auto* id : { "A_f", "A_b", "A_g", "K_y" })
        {
            auto* parameter = p.parameterState.getParameter (id);
            const auto before = parameter->getText (parameter->getValue(), 0);
            parameter->setValueNotifyingHost (parameter->getValueForText (junk));
            EXPECT_EQ (parameter->getText (parameter->getValue(), 0), before) << id << " typed \"" << junk << "\"";
        }
    }
}

TEST (Parameters, ModelReceivesPlainValuesAndDefaults)
{
    HostHarness host;
    auto& model = host.processor().globalData;

    // The constructor delivered every default once.
    EXPECT_TRUE (model.power.get());
    // The model holds plain values, e.g. the plain default 7 of "A_b", not its normalised form
    // 7/13.
    EXPECT_EQ (model.masterClock.get(), 7);
    EXPECT_FLOAT_EQ (model.masterLength.get(), 0.5f);
    EXPECT_FLOAT_EQ (model.swing.get(), 0.0f);
    EXPECT_EQ (model.globalOctave.get(), 2);
    EXPECT_EQ (model.globalTranspose.get(), 12);
    EXPECT_EQ (model.advanceMode.get(), 0);
    EXPECT_FLOAT_EQ (model.laneF.rangeMin.get(), 0.0f);
    EXPECT_FLOAT_EQ (model.laneF.rangeMax.get(), 1.0f);
    EXPECT_EQ (model.ccLanes[0].ccNumber.get(), 0);
    EXPECT_FLOAT_EQ (model.ccLanes[0].rangeMin.get(), 0.0f);
    EXPECT_FLOAT_EQ (model.ccLanes[0].rangeMax.get(), 1.0f);

    // The harness sets plain values, and the model must receive them unscaled; "F_h" is checked
    // with a tolerance because 0.2 passes through a normalised float on the way.
    host.setParameter ("A_b", 3);
    host.setParameter ("A_f", -0.25f);
    host.setParameter ("A_i", 24);
    host.setParameter ("K_y", 11);
    host.setParameter ("F_h", 0.2f);
    host.setParameter ("A_a", 0);

    EXPECT_EQ (model.masterClock.get(), 3);
    EXPECT_FLOAT_EQ (model.swing.get(), -0.25f);
    EXPECT_EQ (model.globalTranspose.get(), 24);
    EXPECT_EQ (model.ccLanes[0].ccNumber.get(), 11);
    EXPECT_NEAR (model.laneF.rangeMin.get(), 0.2f, 1e-6f);
    EXPECT_FALSE (model.power.get());
}

TEST (Parameters, AutomationFromAnotherThreadReachesTheModel)
{
    HostHarness host;
    auto& model = host.processor().globalData;

    std::thread automation ([&host] {
        // Each of the fourteen values 0..13 is set in order on a separate thread; after join the
        // model must hold the last one, 13, without any message pumping by the test.
        for (int i = 0; i <= 13; ++i)
            host.setParameter ("A_b", (float) i);
    });
    automation.join();

    EXPECT_EQ (model.masterClock.get(), 13);
}

TEST (Parameters, ResetToDefaults)
{
    HostHarness host;
    auto& p = host.processor();

    host.setParameter ("A_b", 3);
    host.setParameter ("F_i", 0.2f);
    ASSERT_EQ (p.globalData.masterClock.get(), 3);

    // Reset must restore both what the host reads (7 for "A_b", 1 for "F_i") and what the model
    // holds.
    p.resetParametersToDefaults();

    EXPECT_FLOAT_EQ (host.getParameter ("A_b"), 7.0f);
    EXPECT_FLOAT_EQ (host.getParameter ("F_i"), 1.0f);
    EXPECT_EQ (p.globalData.masterClock.get(), 7);
    EXPECT_FLOAT_EQ (p.globalData.laneF.rangeMax.get(), 1.0f);
}

TEST (Parameters, VersionToNumber)
{
    struct Case
    {
        const char* text;
        double number;
    };
    const Case cases[] = { { "1.0.0", 1.0 }, { "1.2.3", 1.23 }, { "0.8.5", 0.85 }, { "1.2.15", 1.215 }, { "2.5", 2.05 }, { "7", 1.0 }, { "", 1.0 }, { "1.2.3.4", 1.0 } };

    for (const auto& c : cases)
        EXPECT_NEAR (VoParamBase::versionToNumber (c.text), c.number, 1e-12) << c.text;
}

TEST (Parameters, UndoAndRedoAtTheEndsChangeNothing)
{
    HostHarness host;
    auto& p = host.processor();
    p.undoManager.clearUndoHistory();

    // With the history cleared, undo and redo at either end must be harmless no-ops.
    p.undo();
    p.redo();
    EXPECT_FALSE (p.undoManager.canUndo());
    EXPECT_FALSE (p.undoManager.canRedo());

    // The property change gets a transaction of its own, so one undo removes it entirely, and redo
    // right after finds nothing to redo.
    p.undoManager.beginNewTransaction();
    p.mainTree.setProperty ("A_x", 1, &p.undoManager);
    p.redo();
    EXPECT_EQ ((int) p.mainTree.getProperty ("A_x"), 1);

    p.undo();
    EXPECT_FALSE (p.mainTree.hasProperty ("A_x"));
    // A second undo past the start of the history must leave the tree as it is.
    p.undo();
    EXPECT_FALSE (p.mainTree.hasProperty ("A_x"));
}

TEST (Parameters, UndoHistoryKeepsTheThirtyNewestTransactions)
{
    HostHarness host;
    auto& p = host.processor();
    p.undoManager.clearUndoHistory();

    // Every transaction is far larger than 200 units in all, so only the minimum of 30 survive.
    for (int i = 0; i < 45; ++i)
    {
        p.undoManager.beginNewTransaction();

        for (int k = 0; k < 16; ++k)
            p.mainTree.setProperty ("C_c" + juce::String (k), (double) i, &p.undoManager);
    }

    int undone = 0;

    while (p.undoManager.canUndo())
    {
        p.undoManager.undo();
        ++undone;
    }

    // Of the 45 transactions, numbers 15 to 44 survive. Undoing all of them restores the state
    // left by transaction 14, so "C_c0" reads 14.
    EXPECT_EQ (undone, 30);
    EXPECT_EQ ((double) p.mainTree.getProperty ("C_c0"), 14.0);
}
