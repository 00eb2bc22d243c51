/*  The parsing fuzzer: libFuzzer feeds bytes to the readers that every stored form goes through
    (host blobs, preset and default state files, scale files, the settings file), without a
    processor: thousands of runs a second where the state fuzzer, which checks what a whole state
    does in a processor (saved and loaded again among it), makes a few dozen.

    Besides crashes, hangs and unbounded allocation under AddressSanitizer, it stops on a broken
    promise of the reader:
    - what it accepts stays within its limits (depth, elements, attributes) and holds no text;
    - a tree it accepts is written back and read again as the same tree, in the host blob or in
      the file form: whatever the plug-in loads, it can store and load again;
    - a state's main tree, as the loader makes it ready, has the values the engines read in their
      ranges and all twelve snapshots;
    - the values read from an accepted scale or settings file are in their ranges.
*/

#include "harness/TestEnvironment.h"
#include "core/PluginSettingState.h"
#include "core/SeqIds.h"
#include "core/SnapshotTree.h"
#include "core/StateXml.h"
#include "core/StoredMainTree.h"
#include "core/ValueConversion.h"
#include "editor/ScaleFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    struct Fixture
    {
        Fixture()
        {
            TestEnvironment::isolateHomeFolder();
            TestEnvironment::detachFromDisplay();
            juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

            PluginSettingState settings;
            settings.loadSettings();
            settingsFile = settings.getSettingsFile();
            settingsFile.getParentDirectory().createDirectory();
        }

        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
        juce::File settingsFile;
    };

    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    /** Depth counted from 1 at the root, elements counted across the whole tree. */
    void checkLimits (const juce::XmlElement& element, int depth, int& elements)
    {
        require (depth <= StateXml::maxDepth);
        require (++elements <= StateXml::maxElements);
        require (element.getNumAttributes() <= StateXml::maxAttributesPerElement);

        for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        {
            if (child->isTextElement())
                require (! child->getText().containsNonWhitespaceChars());
            else
                checkLimits (*child, depth + 1, elements);
        }
    }

    /** The tree written as a host blob or as a file (by the input's size, so that a run repeats),
        read back: the same tree. */
    void checkTreeRoundTrip (const juce::XmlElement& element, size_t inputSize)
    {
        const auto tree = juce::ValueTree::fromXml (element);
        const auto xml = tree.createXml();
        require (xml != nullptr);

        std::unique_ptr<juce::XmlElement> readBack;

        if (inputSize % 2 == 0)
        {
            juce::MemoryBlock blob;
            juce::AudioProcessor::copyXmlToBinary (*xml, blob);
            readBack = StateXml::readBlob (blob.getData(), blob.getSize());
        }
        else
        {
            juce::MemoryOutputStream file;
            xml->writeTo (file, juce::XmlElement::TextFormat());
            readBack = StateXml::readText (file.getData(), file.getDataSize());
        }

        require (readBack != nullptr);
        require (juce::ValueTree::fromXml (*readBack).isEquivalentTo (tree));
    }

    /** The ranges the engines rely on, as the loader promises them. */
    void checkLoadedMainTree (const juce::ValueTree& tree)
    {
        const auto inRange = [&tree] (const char* id, double lowest, double highest) {
            if (! tree.hasProperty (id))
                return;

            const auto value = ValueConversion::readDouble (tree.getProperty (id));
            require (std::isfinite (value) && value >= lowest && value <= highest);
        };

        inRange ("A_b", 0.0, 13.0);
        inRange ("A_d", 0.0, 1.0);
        inRange ("A_f", -1.0, 1.0);
        inRange ("A_g", 0.0, 2.0);
        inRange ("A_h", 0.0, 4.0);
        inRange ("A_i", 0.0, 24.0);

        const auto pattern = tree.getProperty (SeqIds::currentPattern);
        require (juce::isPositiveAndBelow (ValueConversion::leadingInteger (pattern), Lanes::numPatterns));
        require (ValueConversion::truncToInt (ValueConversion::readDouble (pattern)) == ValueConversion::leadingInteger (pattern));

        for (int p = 0; p < Lanes::numPatterns; ++p)
            require (SnapshotTree::in (tree, p).isValid());
    }

    /** A state's main tree loaded as a host or a preset hands it over. */
    void checkState (const juce::XmlElement& state, size_t inputSize)
    {
        const auto* stored = StateXml::findChild (state, SeqIds::mainTree);

        if (stored == nullptr)
            return;

        // The scale playing at the load: none (the start-up phase), an unlocked and a locked one.
        StoredMainTree::LiveScale live;
        live.locked = inputSize % 3 == 2;
        live.scaleTree = juce::ValueTree (SeqIds::scaleTree).setProperty ("Z_e2", 0, nullptr);
        live.root = 3;
        live.transposeOrder = 0;

        const auto version = StoredMainTree::versionOf (state);
        const auto withParameters = StateXml::findChild (state, SeqIds::mainParams) != nullptr;
        const auto* scale = inputSize % 3 == 0 ? nullptr : &live;

        const auto loaded = StoredMainTree::load (*stored, version, withParameters, scale);
        checkLoadedMainTree (loaded);
    }

    void checkScale (const juce::XmlElement& element)
    {
        const auto offsets = ScaleFile::offsetsIn (element);
        require (offsets.size() <= 12);

        for (size_t i = 0; i < offsets.size(); ++i)
        {
            require (offsets[i] >= 0 && offsets[i] <= 11);
            require (i == 0 || offsets[i - 1] < offsets[i]);
        }
    }

    /** The settings file as an instance reads it when it starts. */
    void checkSettings (const uint8_t* data, size_t size)
    {
        require (fixture().settingsFile.replaceWithData (data, size));

        PluginSettingState settings;
        settings.loadSettings();

        require (settings.scaleFactor >= PluginSettingState::minScaleFactor && settings.scaleFactor <= PluginSettingState::maxScaleFactor);
        require (juce::isPositiveAndBelow (settings.midiMapTransposeNote, 128));
        require (juce::isPositiveAndBelow (settings.midiMapPatternNote, 128));
        require (juce::File (settings.presetFolder.toString()).isDirectory()
                 || settings.presetFolder.toString() == PluginSettingState::getDefaultPresetFolder().getFullPathName());
    }

    void checkAccepted (const juce::XmlElement& element, size_t inputSize)
    {
        int elements = 0;
        checkLimits (element, 1, elements);
        checkTreeRoundTrip (element, inputSize);
        checkScale (element);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fixture();

    // As a host blob.
    if (auto element = StateXml::readBlob (data, size))
    {
        checkAccepted (*element, size);
        checkState (*element, size);
    }

    // As the bytes of a preset, default state, scale or settings file.
    if (auto element = StateXml::readText (data, size))
    {
        checkAccepted (*element, size);
        checkState (*element, size);

        if (element->hasTagName ("PROPERTIES"))
            checkSettings (data, size);
    }

    return 0;
}
