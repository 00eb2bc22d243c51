/*
 * Drives the processor through a HostHarness and checks four things: the fixed answers it gives a
 * host, which bus layouts it accepts, the shape of the state tree it builds when new, and that a
 * block played with the transport stopped comes back silent and without MIDI. Each test makes its
 * own harness, so no state carries over from one test to the next.
 */
#include "harness/HostHarness.h"

#include <gtest/gtest.h>

namespace
{
    // Builds one bus per list entry, in list order; an empty list leaves that side with no buses,
    // which the "no output bus" case relies on.
    juce::AudioProcessor::BusesLayout layoutOf (std::initializer_list<juce::AudioChannelSet> inputs,
                                                std::initializer_list<juce::AudioChannelSet> outputs)
    {
        juce::AudioProcessor::BusesLayout layout;

        for (const auto& set : inputs)
            layout.inputBuses.add (set);

        for (const auto& set : outputs)
            layout.outputBuses.add (set);

        return layout;
    }
}

TEST (Processor, AnswersTheHostsFixedQuestions)
{
    HostHarness host;
    auto& p = host.processor();

    EXPECT_EQ (p.getName(), "Varnex Vure");
    EXPECT_TRUE (p.hasEditor());
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_TRUE (p.isMidiEffect());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (5), juce::String());

    // Only one program exists, so switching to program 3 and renaming program 0 are both ignored:
    // the current program stays 0 and its name stays empty.
    p.setCurrentProgram (3);
    p.changeProgramName (0, "renamed");
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), juce::String());

    EXPECT_EQ (p.getBusCount (true), 0);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
}

TEST (Processor, SupportsOnlyNoInputAndAStereoOutput)
{
    HostHarness host;
    auto& p = host.processor();
    using Set = juce::AudioChannelSet;

    struct Case
    {
        juce::AudioProcessor::BusesLayout layout;
        bool supported;
        const char* what;
    };

    // A disabled input counts the same as no input bus. Any active input, a non-stereo output or a
    // missing output bus is refused.
    const Case cases[] = {
        { layoutOf ({}, { Set::stereo() }), true, "no input, stereo out" },
        { layoutOf ({ Set::disabled() }, { Set::stereo() }), true, "disabled input, stereo out" },
        { layoutOf ({ Set::mono() }, { Set::stereo() }), false, "mono input" },
        { layoutOf ({ Set::stereo() }, { Set::stereo() }), false, "stereo input" },
        { layoutOf ({}, { Set::mono() }), false, "mono out" },
        { layoutOf ({}, { Set::create5point1() }), false, "six-channel out" },
        { layoutOf ({}, {}), false, "no output bus" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (p.isBusesLayoutSupported (c.layout), c.supported) << c.what;
}

TEST (Processor, BuildsTheFreshMainTree)
{
    HostHarness host;
    const auto& tree = host.processor().mainTree;

    EXPECT_EQ (tree.getType().toString(), "maintree");
    // Properties and children are checked by index, so the order in which the processor adds them
    // matters, not just that they are there.
    ASSERT_EQ (tree.getNumProperties(), 1);
    EXPECT_EQ (tree.getPropertyName (0).toString(), "roworder");
    EXPECT_EQ (tree.getProperty ("roworder"), juce::var (juce::String()));

    ASSERT_EQ (tree.getNumChildren(), 2);
    const auto snapMain = tree.getChild (0);
    EXPECT_EQ (snapMain.getType().toString(), "snapmain");
    ASSERT_EQ (snapMain.getNumChildren(), 12);

    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (snapMain.getChild (i).getType().toString(), "snap" + juce::String (i + 1));
        EXPECT_EQ (snapMain.getChild (i).getNumProperties(), 0);
        EXPECT_EQ (snapMain.getChild (i).getNumChildren(), 0);
    }

    const auto scale = tree.getChild (1);
    EXPECT_EQ (scale.getType().toString(), "scaletree");
    ASSERT_EQ (scale.getNumProperties(), 13);

    const char* expectedOrder[] = { "Z_e1", "Z_e2", "Z_e3", "Z_e4", "Z_e5", "Z_e6", "Z_e7",
                                    "Z_f1", "Z_f2", "Z_f3", "Z_f4", "Z_f5", "Z_g" };

    for (int i = 0; i < 13; ++i)
        EXPECT_EQ (scale.getPropertyName (i).toString(), expectedOrder[i]);

    // Types are checked as well as values: a double 0.0 stored where an int is expected would fail
    // isInt even though it compares equal.
    EXPECT_TRUE (scale.getProperty ("Z_e1").isInt());
    EXPECT_EQ ((int) scale.getProperty ("Z_f5"), 1);
    EXPECT_TRUE (scale.getProperty ("Z_g").isDouble());
    EXPECT_EQ ((double) scale.getProperty ("Z_g"), 0.0);
}

TEST (Processor, ReturnsSilenceAndOnlyGeneratedMidi)
{
    HostHarness host;
    host.prepare (48000.0, 512);

    host.audio.setSize (2, 512);

    // Both channels are filled with 0.5, so a zero magnitude afterwards shows the processor
    // cleared the buffer rather than passing the input through.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            host.audio.setSample (ch, i, 0.5f);

    juce::MidiBuffer input;
    // Incoming controller and pitch-wheel events must not be echoed: with the transport stopped,
    // the output holds no events at all.
    input.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 3);
    input.addEvent (juce::MidiMessage::pitchWheel (1, 1000), 5);

    host.playHead.state.playing = false;
    const auto out = host.processBlock (512, input);

    EXPECT_EQ (out.getNumEvents(), 0);
    EXPECT_EQ (host.audio.getMagnitude (0, 512), 0.0f);
}
