/*  The state fuzzer: libFuzzer feeds host blobs and preset files to a real processor, for what
    only a whole processor reaches (the readers alone are the parsing fuzzer's). It stops when a
    refused input changes the state, or when the state an input left, saved, loaded and saved
    again, is not the same.
*/

#include "harness/TestEnvironment.h"
#include "core/MirkSeqAudioProcessor.h"
#include "core/StateXml.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    struct Fixture
    {
        Fixture()
        {
            home = TestEnvironment::isolateHomeFolder();
            juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            processor.reset (dynamic_cast<MirkSeqAudioProcessor*> (createPluginFilter()));
            presetFile = home.getChildFile ("fuzz.davedade");
        }

        juce::File home;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
        std::unique_ptr<MirkSeqAudioProcessor> processor;
        juce::File presetFile;
    };

    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    juce::MemoryBlock stateOf (MirkSeqAudioProcessor& p)
    {
        juce::MemoryBlock blob;
        p.getStateInformation (blob);
        return blob;
    }

    void runPendingMessages()
    {
        for (int i = 0; i < 64 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
    }

    /** A refused input must leave the state exactly as it was. */
    void expectUnchanged (const juce::MemoryBlock& before, MirkSeqAudioProcessor& p)
    {
        if (stateOf (p) != before)
            std::abort();
    }

    /** Whatever an input left, the state saved now, loaded and saved again is the same: a save
        is read back as it was written. */
    void expectSavedStateKeepsItsBytes (MirkSeqAudioProcessor& p)
    {
        const auto saved = stateOf (p);
        p.setStateInformation (saved.getData(), (int) saved.getSize());

        if (stateOf (p) != saved)
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& f = fixture();
    auto& p = *f.processor;

    // As a host blob.
    {
        const auto refused = StateXml::readBlob (data, size) == nullptr;
        const auto before = refused ? stateOf (p) : juce::MemoryBlock();
        p.setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));

        if (refused)
            expectUnchanged (before, p);
        else
            expectSavedStateKeepsItsBytes (p);
    }

    // As the text of a preset file.
    {
        f.presetFile.replaceWithData (data, size);
        const auto before = stateOf (p);

        if (p.loadStateFile (f.presetFile) == MirkSeqAudioProcessor::StateFileResult::refused)
            expectUnchanged (before, p);
        else
            expectSavedStateKeepsItsBytes (p);
    }

    runPendingMessages();
    return 0;
}
