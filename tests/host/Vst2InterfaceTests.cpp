#include "Vst2TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    class Vst2Interface : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE (Vst2TestEnvironment::entryPoint(), nullptr);
            std::string error;
            ASSERT_TRUE (host.open (Vst2TestEnvironment::entryPoint(), error)) << error;
            effect = host.getEffect();
        }

        /** Every event is a whole, short MIDI message inside the block it came with. */
        static void expectWellFormed (const std::vector<ReceivedEvent>& events)
        {
            for (const auto& event : events)
            {
                SCOPED_TRACE ("event at sample " + std::to_string (event.sample));
                EXPECT_EQ (event.type, kVstMidiType);
                EXPECT_EQ (event.byteSize, (int) sizeof (VstMidiEvent));
                EXPECT_GE (event.deltaFrames, 0);
                EXPECT_LT (event.deltaFrames, event.blockSize);
                ASSERT_FALSE (event.bytes.empty());
                EXPECT_GE (event.bytes[0], 0x80);
                EXPECT_LT (event.bytes[0], 0xf0) << "channel messages only";
                EXPECT_EQ ((int) event.bytes.size(), midiMessageLength (event.bytes[0]));

                for (size_t i = 1; i < event.bytes.size(); ++i)
                    EXPECT_LT (event.bytes[i], 0x80) << "data byte " << i;
            }
        }

        static bool contains (const std::vector<ReceivedEvent>& events, const std::vector<std::uint8_t>& bytes)
        {
            return std::any_of (events.begin(), events.end(), [&] (const ReceivedEvent& e) { return e.bytes == bytes; });
        }

        /** Every output sample of the last block is exactly zero. */
        void expectSilentBlock (int numSamples)
        {
            for (int channel = 0; channel < effect->numOutputs; ++channel)
            {
                const auto& out = host.getOutput (channel);
                const auto loud = std::find_if (out.begin(), out.begin() + numSamples, [] (float s) { return s != 0.0f; });
                EXPECT_EQ (loud, out.begin() + numSamples)
                    << "channel " << channel << " sample " << (loud - out.begin()) << " holds " << *loud;
            }
        }

        Vst2Host host;
        AEffect* effect = nullptr;
    };

    /** The demo pattern of tools/vure-host/demo.davedade, step by step: clock 1/16, chromatic
        scale, the gate lane on these steps and the pitch lane at these notes. */
    constexpr bool demoGate[16] = { 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1 };
    constexpr int demoPitch[16] = { 48, 52, 55, 60, 55, 52, 48, 52, 55, 60, 64, 60, 55, 52, 50, 48 };

    /** Loads the demo pattern into a prepared host and plays it from the start, straight after the
        load: the next block plays a loaded state, whatever the plug-in's message thread has still
        to do. */
    std::vector<ReceivedEvent> playDemo (Vst2Host& host, int blockSize, std::int64_t totalSamples)
    {
        std::vector<std::uint8_t> chunk;
        std::string error;
        EXPECT_TRUE (readStateChunk (Vst2TestEnvironment::demoStatePath(), chunk, error)) << error;
        host.setChunk (chunk);

        host.prepare (48000.0, blockSize);
        host.transport = {};

        for (std::int64_t done = 0; done < totalSamples; done += blockSize)
            host.processBlock ((int) std::min<std::int64_t> (blockSize, totalSamples - done));

        return host.received;
    }

    const char* const parameterNames[] = {
        "Device Power", "Master Clock", "Master Length", "Swing", "Global Octave", "Global TP",
        "Advance Mode", "Velo Row Min", "Velo Row Max", "CC Row CC Numb", "CC Row Min", "CC Row Max"
    };
}

//==============================================================================
TEST_F (Vst2Interface, IsAMidiEffectWithNoInputAndAStereoOutput)
{
    EXPECT_EQ (effect->magic, kEffectMagic);
    EXPECT_EQ (effect->numInputs, 0);
    EXPECT_EQ (effect->numOutputs, 2);
    EXPECT_EQ (effect->numPrograms, 1);
    EXPECT_EQ (effect->numParams, 12);

    EXPECT_NE (effect->flags & effFlagsCanReplacing, 0) << "processReplacing";
    EXPECT_NE (effect->flags & effFlagsProgramChunks, 0) << "state travels as a chunk";
    EXPECT_NE (effect->flags & effFlagsHasEditor, 0);
    EXPECT_EQ (effect->flags & effFlagsIsSynth, 0) << "a MIDI effect, not an instrument";
    EXPECT_EQ (effect->flags & effFlagsCanDoubleReplacing, 0);
    EXPECT_NE (effect->processReplacing, nullptr);

    EXPECT_EQ (effect->uniqueID, (VstInt32) CCONST ('V', 'v', 'u', 'r'));
    EXPECT_EQ (effect->version, 0x10000) << "1.0.0";
    EXPECT_EQ (effect->initialDelay, 0);
    EXPECT_EQ (host.dispatch (effGetVstVersion), 2400);
}

TEST_F (Vst2Interface, NamesItselfAndItsMaker)
{
    EXPECT_EQ (host.getText (effGetEffectName), "Varnex Vure");
    EXPECT_EQ (host.getText (effGetProductString), "Varnex Vure");
    EXPECT_EQ (host.getText (effGetVendorString), "Tolmar");
    EXPECT_EQ (host.dispatch (effGetVendorVersion), 0x10000);
}

TEST_F (Vst2Interface, TakesAndSendsMidi)
{
    struct Case
    {
        const char* ability;
        VstIntPtr answer;
    };

    const Case cases[] = {
        { "receiveVstEvents", 1 },
        { "receiveVstMidiEvent", 1 },
        { "sendVstEvents", 1 },
        { "sendVstMidiEvent", 1 },
        { "receiveVstTimeInfo", 1 },
        { "noSuchAbility", 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (host.canDo (c.ability), c.answer) << c.ability;
}

TEST_F (Vst2Interface, ListsTwelveParametersWithNamesAndDefaultTexts)
{
    // Host order, the value each starts at (normalised) and the text shown for it.
    struct Case
    {
        float value;
        const char* text;
    };

    const Case defaults[12] = {
        { 1.0f, "ON" },
        { 7.0f / 13.0f, "1/16" },
        { 0.5f, "50" },
        { 0.5f, "0%" },
        { 0.5f, "0 oct" },
        { 0.5f, "0" },
        { 0.0f, "Clock" },
        { 0.0f, "0" },
        { 1.0f, "127" },
        { 0.0f, "CC --" },
        { 0.0f, "0" },
        { 1.0f, "127" },
    };

    ASSERT_EQ (host.getNumParameters(), 12);

    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE ("parameter " + std::to_string (i));
        EXPECT_EQ (host.getParameterName (i), parameterNames[i]);
        EXPECT_NEAR (host.getParameter (i), defaults[i].value, 1.0e-6f);
        EXPECT_EQ (host.getParameterDisplay (i), defaults[i].text);
        EXPECT_EQ (host.getParameterLabel (i), "");
        EXPECT_EQ (host.dispatch (effCanBeAutomated, i), 1);
    }
}

TEST_F (Vst2Interface, ShowsTheValueTextsOfHostValues)
{
    struct Case
    {
        int index;
        float value;
        const char* text;
    };

    const Case cases[] = {
        { 0, 0.0f, "OFF" },
        { 0, 1.0f, "ON" },
        { 1, 0.0f, "1/1" },
        { 1, 7.0f / 13.0f, "1/16" },
        { 1, 1.0f, "1/128" },
        { 1, 3.0f / 13.0f, "1/4" },
        { 2, 0.0f, "0" },
        { 2, 0.5f, "50" },
        { 2, 1.0f, "100" },
        { 2, 0.999f, "99" },
        { 3, 0.0f, "-100%" },
        { 3, 0.5f, "0%" },
        { 3, 1.0f, "100%" },
        { 3, 0.498f, "-1%" },
        { 3, 0.502f, "0%" }, // swing -0.004 and 0.004 round down
        { 4, 0.0f, "-2 oct" },
        { 4, 0.5f, "0 oct" },
        { 4, 1.0f, "2 oct" },
        { 5, 0.0f, "-12" },
        { 5, 0.5f, "0" },
        { 5, 1.0f, "12" },
        { 6, 0.0f, "Clock" },
        { 6, 0.5f, "Gate" },
        { 6, 1.0f, "Midi Trig" },
        { 7, 0.0f, "0" },
        { 7, 0.5f, "63" },
        { 7, 1.0f, "127" },
        { 8, 0.0f, "0" },
        { 8, 0.5f, "63" },
        { 8, 1.0f, "127" },
        { 9, 0.0f, "CC --" },
        { 9, 1.0f / 128.0f, "CC 0" },
        { 9, 1.0f, "CC 127" },
        { 10, 0.0f, "0" },
        { 10, 0.5f, "63" },
        { 10, 1.0f, "127" },
        { 11, 0.0f, "0" },
        { 11, 0.5f, "63" },
        { 11, 1.0f, "127" },
    };

    for (const auto& c : cases)
    {
        host.setParameter (c.index, c.value);
        EXPECT_EQ (host.getParameterDisplay (c.index), c.text) << parameterNames[c.index] << " at " << c.value;
    }
}

TEST_F (Vst2Interface, TypedTextsByNumberMeanWhatTheyShow)
{
    // effString2Parameter, sent by its number: the host hands over what the user typed.
    struct Case
    {
        int index;
        const char* typed;
        const char* shows;
    };
    const Case cases[] = {
        { 3, "50%", "50%" },
        { 4, "0 oct", "0 oct" },
        { 1, "1/16", "1/16" },
        { 6, "Gate", "Gate" },
        { 0, "OFF", "OFF" },
        { 0, "ON", "ON" },
        { 2, "25", "25" },
        { 5, "-3", "-3" },
        { 9, "CC 74", "CC 74" },
    };

    for (const auto& c : cases)
    {
        std::string text = c.typed;
        EXPECT_EQ (host.dispatch (27, c.index, 0, text.data()), 1);
        EXPECT_EQ (host.getParameterDisplay (c.index), c.shows) << parameterNames[c.index] << " typed " << c.typed;
    }
}

TEST_F (Vst2Interface, TypedNumbersWithLongExponentsReadAsJustBeyondTheRange)
{
    // A number whose exponent has more digits than any double needs reads as an infinity or a
    // zero with its sign: an infinity is no value and leaves the parameter as it was (shown first,
    // as typed before), a zero is one. Exponents of 2^32 and a little more must not wrap around to
    // small ones, on either build.
    struct Case
    {
        int index;
        const char* before;
        std::string typed;
        const char* shows;
    };
    const std::string zeros (400, '0');
    const Case cases[] = {
        { 3, "0%", "0.5e99999999999%", "0%" },
        { 3, "0%", "0.5e4294967297%", "0%" },
        { 3, "30%", "-0.5e-99999999999%", "0%" },
        { 2, "50", "1e4294967297", "50" },
        { 2, "50", "25" + zeros + "e-400", "25" },
        { 4, "0 oct", "-2e4294967296 oct", "0 oct" },
        { 4, "0 oct", "1" + zeros + "e-400 oct", "1 oct" },
        { 9, "CC --", "CC 1e4294967296", "CC --" },
        { 9, "CC --", "CC 7e1", "CC 70" },
        { 0, "ON", "1e-4294967295", "OFF" },
    };

    for (const auto& c : cases)
    {
        std::string before = c.before, typed = c.typed;
        EXPECT_EQ (host.dispatch (27, c.index, 0, before.data()), 1);
        ASSERT_EQ (host.getParameterDisplay (c.index), c.before) << parameterNames[c.index];
        EXPECT_EQ (host.dispatch (27, c.index, 0, typed.data()), 1);
        EXPECT_EQ (host.getParameterDisplay (c.index), c.shows) << parameterNames[c.index] << " typed " << c.typed.substr (0, 60);
    }
}

TEST_F (Vst2Interface, SnapsSteppedParametersToTheirSteps)
{
    host.setParameter (1, 0.52f); // 6.76 of 0..13
    EXPECT_FLOAT_EQ (host.getParameter (1), 7.0f / 13.0f);
    EXPECT_EQ (host.getParameterDisplay (1), "1/16");

    host.setParameter (9, 0.3f); // 38.4 of 0..128
    EXPECT_FLOAT_EQ (host.getParameter (9), 38.0f / 128.0f);
    EXPECT_EQ (host.getParameterDisplay (9), "CC 37");
}

TEST_F (Vst2Interface, HasExactlyOneProgram)
{
    EXPECT_EQ (host.dispatch (effGetProgram), 0);
    host.dispatch (effSetProgram, 0, 3);
    EXPECT_EQ (host.dispatch (effGetProgram), 0);

    EXPECT_EQ (host.getText (effGetProgramName), "");
    char name[64] = "untouched";
    EXPECT_EQ (host.dispatch (effGetProgramNameIndexed, 0, -1, name), 1);
    EXPECT_STREQ (name, "");

    std::strcpy (name, "untouched");
    EXPECT_EQ (host.dispatch (effGetProgramNameIndexed, 5, -1, name), 0) << "program 5 does not exist";
}

TEST_F (Vst2Interface, ChunkIsTheStateBlob)
{
    const auto chunk = host.getChunk();
    ASSERT_GT (chunk.size(), 9u);

    const std::string magic (chunk.begin(), chunk.begin() + 4);
    EXPECT_EQ (magic, "VC2!");

    const auto length = (std::uint32_t) chunk[4] | ((std::uint32_t) chunk[5] << 8)
                        | ((std::uint32_t) chunk[6] << 16) | ((std::uint32_t) chunk[7] << 24);
    EXPECT_EQ (length, chunk.size() - 9);
    EXPECT_EQ (chunk.back(), 0);

    const std::string text (chunk.begin() + 8, chunk.end() - 1);
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <DAVEDADE ", 0), 0u) << text.substr (0, 80);
    EXPECT_EQ (text.find ('\n'), std::string::npos) << "one line";

    const auto params = text.find ("<mainparams");
    const auto tree = text.find ("<maintree");
    ASSERT_NE (params, std::string::npos);
    ASSERT_NE (tree, std::string::npos);
    EXPECT_LT (params, tree);
}

TEST_F (Vst2Interface, ChunkRoundTripRestoresTheState)
{
    // A fresh instance has not yet written its live lane values into its tree; the first load
    // does, with their defaults. From then on a state goes round unchanged.
    host.setChunk (host.getChunk());
    const auto original = host.getChunk();
    ASSERT_FALSE (original.empty());

    EXPECT_EQ (host.setChunk (original), 0);
    EXPECT_EQ (host.getChunk(), original) << "same bytes back";

    // A changed state differs, and setting the original chunk brings the values back.
    host.setParameter (1, 0.0f);
    host.setParameter (3, 1.0f);
    host.setParameter (9, 1.0f);
    const auto changed = host.getChunk();
    EXPECT_NE (changed, original);

    host.setChunk (original);
    EXPECT_EQ (host.getParameterDisplay (1), "1/16");
    EXPECT_EQ (host.getParameterDisplay (3), "0%");
    EXPECT_EQ (host.getParameterDisplay (9), "CC --");
    EXPECT_EQ (host.getChunk(), original);

    // And into a second, fresh instance: it takes on the changed state and reports the same bytes.
    Vst2Host second;
    std::string error;
    ASSERT_TRUE (second.open (Vst2TestEnvironment::entryPoint(), error)) << error;
    second.setChunk (changed);
    EXPECT_EQ (second.getParameterDisplay (1), "1/1");
    EXPECT_EQ (second.getParameterDisplay (3), "100%");
    EXPECT_EQ (second.getParameterDisplay (9), "CC 127");
    EXPECT_EQ (second.getChunk(), changed);
}

TEST_F (Vst2Interface, IgnoresChunksThatAreNoState)
{
    host.setParameter (1, 0.0f);
    const auto before = host.getChunk();

    const std::vector<std::vector<std::uint8_t>> junk = {
        { 'V', 'C', '2', '!' },                                                // too short
        { 'V', 'C', '2', '!', 0, 0, 0, 0, '<', 'a', '/', '>', 0 },             // length 0
        { 'V', 'C', '2', '!', 0xff, 0xff, 0xff, 0xff, '<', 'a', '/', '>', 0 }, // negative length
        { 'X', 'C', '2', '!', 4, 0, 0, 0, '<', 'a', '/', '>', 0 },             // other magic
        { 'V', 'C', '2', '!', 6, 0, 0, 0, 'n', 'o', ' ', 'x', 'm', 'l', 0 },   // not XML
        std::vector<std::uint8_t> (100, 0xab),
    };

    for (const auto& chunk : junk)
    {
        host.setChunk (chunk);
        EXPECT_EQ (host.getParameterDisplay (1), "1/1");
        EXPECT_EQ (host.getChunk(), before) << "after a junk chunk of " << chunk.size() << " bytes";
    }
}

TEST_F (Vst2Interface, ProcessesABlockWithTimeInfoAndMidiIn)
{
    constexpr int blockSize = 512;
    host.prepare (48000.0, blockSize);
    host.transport.playing = true;
    host.transport.tempo = 120.0;
    host.transport.ppqPosition = 0.0;

    // A note the sequencer would never play itself: channel 16, note 127, velocity 1.
    const std::vector<std::uint8_t> noteOn { 0x9f, 0x7f, 0x01 }, noteOff { 0x8f, 0x7f, 0x00 };
    host.sendMidi (10, noteOn);
    host.processBlock (blockSize);

    EXPECT_GT (host.timeRequests.load(), 0) << "the plug-in follows the host's transport";
    expectSilentBlock (blockSize);

    // Two bars at 120 BPM, the note released on the way.
    for (int block = 1; block * blockSize < 4 * 48000; ++block)
    {
        if (block == 40)
            host.sendMidi (100, noteOff);

        host.processBlock (blockSize);
        expectSilentBlock (blockSize);
    }

    expectWellFormed (host.received);
    EXPECT_FALSE (contains (host.received, noteOn)) << "incoming MIDI is not passed through";
    EXPECT_FALSE (contains (host.received, noteOff)) << "incoming MIDI is not passed through";
    EXPECT_EQ (host.eventsOutsideProcessing.load(), 0);

    for (size_t i = 1; i < host.received.size(); ++i)
        EXPECT_LE (host.received[i - 1].sample, host.received[i].sample) << "events in time order";
}

TEST_F (Vst2Interface, ProcessesWithoutTimeInfoAndWhileStopped)
{
    constexpr int blockSize = 256;
    host.prepare (44100.0, blockSize);

    host.transport.reportsTime = false;
    for (int i = 0; i < 20; ++i)
    {
        host.processBlock (blockSize);
        expectSilentBlock (blockSize);
    }

    host.transport.reportsTime = true;
    host.transport.playing = false;
    for (int i = 0; i < 20; ++i)
    {
        host.processBlock (i % 2 == 0 ? blockSize : 37); // hosts also send short blocks
        expectSilentBlock (i % 2 == 0 ? blockSize : 37);
    }

    // A transport that reports playing but no position, then starts at a negative position.
    host.transport.playing = true;
    host.transport.ppqValid = false;
    for (int i = 0; i < 10; ++i)
        host.processBlock (blockSize);

    host.transport.ppqValid = true;
    host.transport.ppqPosition = -1.0;
    for (int i = 0; i < 40; ++i)
        host.processBlock (blockSize);

    expectWellFormed (host.received);
    EXPECT_EQ (host.eventsOutsideProcessing.load(), 0);
}

TEST_F (Vst2Interface, PlaysItsStepsInTimeWithTheHost)
{
    // Two bars of 4/4 at 120 BPM and 48 kHz; a 1/16 step lasts 6000 samples.
    constexpr double stepSamples = 6000.0;
    const auto events = playDemo (host, 512, 192000);
    expectWellFormed (events);

    int heldNote = -1;
    int noteOns = 0;

    for (const auto& event : events)
    {
        SCOPED_TRACE ("event at sample " + std::to_string (event.sample));
        const auto status = event.bytes[0];
        ASSERT_EQ (event.bytes.size(), 3u) << "notes only: the demo's CC lane is off";

        if (status == 0x90 && event.bytes[2] > 0)
        {
            ++noteOns;
            // A note starts on a step whose gate is on, at that step's pitch.
            const auto step = (std::int64_t) std::llround (event.sample / stepSamples);
            EXPECT_NEAR ((double) event.sample, step * stepSamples, 32.0);
            EXPECT_TRUE (demoGate[step % 16]) << "step " << step % 16 << " is off";
            EXPECT_EQ (event.bytes[1], demoPitch[step % 16]) << "step " << step % 16;
            EXPECT_GT (event.bytes[2], 0);

            // One note at a time: the demo has no slides, so a note ends before the next starts.
            EXPECT_EQ (heldNote, -1) << "note " << heldNote << " still sounds";
            heldNote = event.bytes[1];
        }
        else
        {
            EXPECT_EQ (status, 0x80) << "note-offs on channel 1";
            EXPECT_EQ (event.bytes[1], heldNote) << "a note-off for the sounding note";
            heldNote = -1;
        }
    }

    // Every gated step of the two bars played.
    EXPECT_EQ (noteOns, 2 * (int) std::count (std::begin (demoGate), std::end (demoGate), true));
}

TEST_F (Vst2Interface, PlaysTheSameWhateverTheBlockSize)
{
    const auto reference = playDemo (host, 512, 96000);

    for (const int blockSize : { 37, 1024, 4096 })
    {
        SCOPED_TRACE ("blocks of " + std::to_string (blockSize));
        Vst2Host other;
        std::string error;
        ASSERT_TRUE (other.open (Vst2TestEnvironment::entryPoint(), error)) << error;
        const auto events = playDemo (other, blockSize, 96000);

        ASSERT_EQ (events.size(), reference.size());

        for (size_t i = 0; i < events.size(); ++i)
        {
            EXPECT_EQ (events[i].bytes, reference[i].bytes) << "event " << i;
            EXPECT_NEAR ((double) events[i].sample, (double) reference[i].sample, 2.0) << "event " << i;
        }
    }
}

//==============================================================================
// Hosts send these opcodes by number; fst 0.122 knows no numbers for them, and a client built
// against its placeholders ignores them. The build's copy of the header gives them their numbers.
static_assert (audioMasterIOChanged == 13 && audioMasterUpdateDisplay == 42, "host opcodes by their numbers");
static_assert (effSetBypass == 44 && effGetTailSize == 52 && effKeysRequired == 57
                   && effGetNumMidiInputChannels == 78 && effGetNumMidiOutputChannels == 79,
               "plug-in opcodes by their numbers");

TEST_F (Vst2Interface, AnswersTheOpcodesHostsSendByNumber)
{
    EXPECT_EQ (host.dispatch (78), 16) << "MIDI input channels";
    EXPECT_EQ (host.dispatch (79), 16) << "MIDI output channels";
    EXPECT_EQ (host.dispatch (52), 0) << "no tail";
    EXPECT_EQ (host.dispatch (57), 0) << "the editor needs no keys";
    EXPECT_EQ (host.canDo ("bypass"), 1);
}

TEST_F (Vst2Interface, BypassByNumberEndsTheNotesAndPassesNothing)
{
    // The demo plays a note from sample 0; the host bypasses the plug-in while it sounds.
    constexpr int blockSize = 512;
    playDemo (host, blockSize, 2 * blockSize);
    ASSERT_EQ (host.received.size(), 1u);
    ASSERT_EQ (host.received[0].bytes[0], 0x90);
    const auto sounding = host.received[0].bytes[1];

    host.dispatch (44, 0, 1);
    host.received.clear();
    host.sendMidi (3, { 0x90, 0x3c, 0x64 });
    host.sendMidi (4, { 0xb0, 0x07, 0x40 });

    // Four steps go by bypassed: the sounding note ends at once, then nothing.
    for (int block = 2; block < 50; ++block)
        host.processBlock (blockSize);

    ASSERT_EQ (host.received.size(), 1u);
    EXPECT_EQ (host.received[0].sample, 2 * blockSize);
    EXPECT_EQ (host.received[0].bytes, (std::vector<std::uint8_t> { 0x80, sounding, 0x00 }));

    // Back from the bypass: the demo plays on from its next step, exactly as an instance that was
    // never bypassed, and every note ends.
    host.dispatch (44, 0, 0);
    host.received.clear();

    for (int block = 50; block < 400; ++block)
        host.processBlock (blockSize);

    host.transport.playing = false;
    host.processBlock (blockSize);

    Vst2Host reference;
    std::string error;
    ASSERT_TRUE (reference.open (Vst2TestEnvironment::entryPoint(), error)) << error;
    const auto expected = playDemo (reference, blockSize, 400 * blockSize);

    std::vector<ReceivedEvent> expectedOns, playedOns;
    const auto noteOnsFrom = [] (const std::vector<ReceivedEvent>& events, std::vector<ReceivedEvent>& ons) {
        for (const auto& event : events)
            if (event.sample >= 50 * blockSize && event.bytes[0] == 0x90)
                ons.push_back (event);
    };
    noteOnsFrom (expected, expectedOns);
    noteOnsFrom (host.received, playedOns);

    ASSERT_EQ (playedOns.size(), expectedOns.size());
    ASSERT_FALSE (playedOns.empty());
    EXPECT_GE (playedOns[0].sample, 36000 - 32) << "nothing before the next gated step";

    for (size_t i = 0; i < playedOns.size(); ++i)
    {
        EXPECT_EQ (playedOns[i].sample, expectedOns[i].sample) << i;
        EXPECT_EQ (playedOns[i].bytes, expectedOns[i].bytes) << i;
    }

    int balance = 0;

    for (const auto& event : host.received)
        balance += (event.bytes[0] == 0x90 && event.bytes[2] > 0) ? 1 : -1;

    EXPECT_EQ (balance, 0) << "every note-on has its note-off";
}

TEST_F (Vst2Interface, PlaysAStateLoadedOnTheHostsThreadFromTheFirstBlock)
{
    // tests/fixtures/state/loaded-globals.davedade: pattern 4 shown, clock 1/16, Global TP +2 and
    // Global Octave +1 as parameters (the main tree keeps stale copies at the defaults), C major,
    // transposition after the scale, gates on the even steps picking scale notes 0, 2, 4, 7, 9, 11,
    // 14 and 16 from C1. The host thread is not the plug-in's message thread; nothing is idle
    // between the load and the first block.
    const int scaleNote[] = { 0, 4, 7, 12, 16, 19, 24, 28 };
    std::vector<std::uint8_t> chunk;
    std::string error;
    ASSERT_TRUE (readStateChunk (VURE_LOADED_GLOBALS_STATE, chunk, error)) << error;

    for (const int blockSize : { 512, 4096, 0 }) // 0: random sizes
    {
        SCOPED_TRACE ("blocks of " + std::to_string (blockSize));
        Vst2Host fresh;
        ASSERT_TRUE (fresh.open (Vst2TestEnvironment::entryPoint(), error)) << error;
        fresh.prepare (48000.0, 4096);
        fresh.transport = {};
        fresh.setChunk (chunk);

        std::uint32_t seed = 12345;

        for (std::int64_t done = 0; done < 192000;)
        {
            seed = seed * 1664525u + 1013904223u;
            const auto n = (int) std::min<std::int64_t> (blockSize > 0 ? blockSize : 1 + (int) ((seed >> 8) % 700), 192000 - done);
            fresh.processBlock (n);
            done += n;
        }

        fresh.transport.playing = false;
        fresh.processBlock (64);

        std::vector<ReceivedEvent> ons;
        int balance = 0;

        for (const auto& event : fresh.received)
        {
            const auto isOn = event.bytes[0] == 0x90 && event.bytes[2] > 0;
            balance += isOn ? 1 : -1;

            if (isOn)
                ons.push_back (event);
        }

        ASSERT_EQ (ons.size(), 16u);
        EXPECT_EQ (balance, 0) << "every note ends";

        for (size_t i = 0; i < ons.size(); ++i)
        {
            const auto step = 2 * (int) i;
            EXPECT_NEAR ((double) ons[i].sample, 6000.0 * step, 8.0) << i;
            EXPECT_EQ (ons[i].bytes[1], 24 + scaleNote[(step % 16) / 2] + 2 + 12) << i;
        }
    }
}

TEST_F (Vst2Interface, AStateTheHostSetsIsNotReportedBackToIt)
{
    // Hosts take a parameter report (audioMasterAutomate, 0) for the user's edit, and a display
    // update (audioMasterUpdateDisplay, 42) for a change of the project: a state they set
    // themselves must bring back neither, or every project opens marked as modified.
    static_assert (audioMasterAutomate == 0, "host opcodes by their numbers");

    host.setParameter (1, 0.0f);
    host.setParameter (3, 1.0f);
    host.setParameter (5, 0.75f);
    host.setParameter (9, 1.0f);
    const auto changed = host.getChunk();

    Vst2Host fresh;
    std::string error;
    ASSERT_TRUE (fresh.open (Vst2TestEnvironment::entryPoint(), error)) << error;
    fresh.setChunk (changed);
    EXPECT_EQ (fresh.getParameterDisplay (1), "1/1");
    EXPECT_EQ (fresh.getParameterDisplay (3), "100%");
    EXPECT_EQ (fresh.getParameterDisplay (5), "6");
    EXPECT_EQ (fresh.getParameterDisplay (9), "CC 127");

    // What the plug-in does after the load on its own message thread (the trees, the editor's
    // commands, the undo history) sends nothing either.
    fresh.idle (1000);

    for (const auto& call : fresh.getHostCalls())
    {
        EXPECT_NE (call.opcode, 0) << "a report of parameter " << call.index;
        EXPECT_NE (call.opcode, 42) << "a display update " << call.milliseconds << " ms after opening";
    }

    EXPECT_EQ (fresh.automationCalls.load(), 0);
}

TEST_F (Vst2Interface, TheEditorHasTheSizeItKeepsWhenTheHostFirstAsks)
{
    // A host sizes its window from effEditGetRect when it opens the editor and may not let a
    // later request change it: the first answer must be the size the editor keeps while it starts
    // up, the global settings that a state shows ("A_z" 0, also when missing) counted in.
    struct Case
    {
        const char* name;
        std::string statePath; // empty: a new plug-in
        bool settled;          // the host idled after setting the state
        int height;
    };

    const Case cases[] = {
        { "a new plug-in", {}, true, 574 },
        { "the demo pattern, its settings shown", Vst2TestEnvironment::demoStatePath(), true, 574 },
        { "a state with the settings hidden", VURE_SETTINGS_HIDDEN_STATE, true, 413 },
        { "the settings hidden by a state set just before", VURE_SETTINGS_HIDDEN_STATE, false, 413 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Vst2Host fresh;
        std::string error;
        ASSERT_TRUE (fresh.open (Vst2TestEnvironment::entryPoint(), error)) << error;

        if (! c.statePath.empty())
        {
            std::vector<std::uint8_t> chunk;
            ASSERT_TRUE (readStateChunk (c.statePath, chunk, error)) << error;
            fresh.setChunk (chunk);

            if (c.settled)
                fresh.idle (100);
        }

        auto editorSize = [&fresh] { return fresh.getEditorSize().value_or (std::pair (0, 0)); };

        EXPECT_EQ (editorSize(), std::pair (1205, c.height)) << "when the host first asks";

        // The editor's start-up: laid out at 10 ms, the bottom panel at 100 ms, the undo poll at
        // 200 ms, the processor's first commands at 500 ms.
        fresh.idle (700);
        EXPECT_EQ (editorSize(), std::pair (1205, c.height)) << "once the editor has started";

        fresh.dispatch (effEditClose);
    }
}
