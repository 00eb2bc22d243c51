#pragma once

#include "GlobalData.h"
#include "MainEngine.h"
#include "MidiFileGenerator.h"
#include "MidiInQueue.h"
#include "PluginSettingState.h"
#include "VoParamBase.h"

#include "lookandfeel/VoParamAttacher.h"

#include <vector>

/** The root object of the plug-in: one per instance in the host. It owns the parameters, the
    settings, the data model, both engines and the main value tree for its whole lifetime.
*/
class MirkSeqAudioProcessor : public juce::AudioProcessor,
                              public VoParamBase,
                              public PluginSettingState,
                              public juce::Value::Listener
{
public:
    MirkSeqAudioProcessor();
    ~MirkSeqAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // Timers and listeners.
    void timerCallback (int timerID) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    //==============================================================================
    // Patterns: the switch, and the snapshot operations of the pattern buttons.
    void valueChanged (juce::Value& value) override;
    void loadLanesFromCurrentSnapshot();
    void clearSnapshot (int pattern);
    void copySnapshot (int from, int to);
    void storeLane (juce::ValueTree snapshot, int pattern, int laneIndex);
    void loadLane (juce::ValueTree snapshot, int laneIndex);

    /** Rewrites the pitch lanes of all patterns so that they keep their pitches under the
        chromatic scale; scaleNotes is the ascending list of the scale's pitch classes. */
    void requantisePitchLanes (std::vector<int> scaleNotes);

    //==============================================================================
    // State and presets.
    juce::XmlElement createStateXml (const juce::String& presetName);
    void writeStateToXml (juce::XmlElement& element);

    /** Applies a state element. Returns false when the element is not a state element (the
        closing steps still run, so the editor reloads); the caller may then refuse to adopt it. */
    bool loadStateFromXml (const juce::XmlElement* element, const juce::String& presetName);

    void loadDefaultStateFile();
    void initPreset();
    void readRowOrder (std::vector<int>& order);

    /** The default state file: "Default.varnextemp" in the preset folder. */
    juce::File getDefaultStateFile() const;

    //==============================================================================
    juce::SharedResourcePointer<VoParamAttacher> paramAttacher;
    double lastSampleRate = 8000.0;
    juce::uint32 lastBlockSize = 16;
    std::unique_ptr<MainEngine> mainEngine;
    std::vector<int> rowOrder;
    juce::ValueTree mainTree { SeqIds::mainTree };
    juce::Identifier rowOrderId { SeqIds::rowOrder };
    MidiInQueue midiInQueue;
    MidiFileGenerator midiFileGenerator;
    GlobalData globalData;
    float laneDefaultValues[Lanes::count];
    int copySourceIndex = -1;

private:
    void scanMidiInput (const juce::MidiBuffer& incoming);
    void drainMidiInQueue();
    void postCommandToEditor (int commandId);
    juce::ValueTree getSnapshot (int pattern) const;
    int readCurrentPatternProperty() const;

    /** The generated events of one block; storage reserved in prepareToPlay. */
    juce::MidiBuffer generatedMidi;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MirkSeqAudioProcessor)
};
