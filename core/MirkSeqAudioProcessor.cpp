/*
 * Builds an instance's main value tree, model links, engine and timers, tears them down again, and
 * gives the host its fixed answers. The constructor adds an empty row order, one snapshot child
 * per pattern and a scale tree to the main tree. It then registers listeners, loads the settings
 * and builds the main engine. The state mirrors start before the main-tree listener, and the
 * default state file loads with edit notices held. Four timers start last. The destructor stops
 * every timer before it unregisters anything.
 */
#include "MirkSeqAudioProcessor.h"
#include "HostIdentity.h"
#include "SnapshotTree.h"

namespace
{
    constexpr int startupPhaseMs = 3000;
    constexpr int laneLengthCheckRetryMs = 1000;

    /** How often the message thread looks for pattern selections that incoming notes queued. */
    constexpr int midiInputPollMs = 2;
}

MirkSeqAudioProcessor::MirkSeqAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      VoParamBase (globalData, *this),
      PluginSettingState(),
      midiFileGenerator (globalData)
{
    // Bindings made to this processor's main tree record into its own undo history, and only
    // while it lives.
    paramAttacher->setUndoManager (mainTree, &undoManager);

    // The row order starts as an empty string.
    mainTree.setProperty (rowOrderId, juce::String(), nullptr);

    juce::ValueTree snapMain (SeqIds::snapMain);

    // One snapshot child per pattern, each with its type named by SnapshotTree::nameOf.
    for (int p = 0; p < Lanes::numPatterns; ++p)
        snapMain.appendChild (juce::ValueTree (SnapshotTree::nameOf (p)), nullptr);

    mainTree.appendChild (snapMain, nullptr);

    juce::ValueTree scaleTree (SeqIds::scaleTree);

    // Sets the flags Z_e1 to Z_e7 and Z_f1 to Z_f5 to 1 each.
    for (int i = 1; i <= 7; ++i)
        scaleTree.setProperty ("Z_e" + juce::String (i), 1, nullptr);

    for (int i = 1; i <= 5; ++i)
        scaleTree.setProperty ("Z_f" + juce::String (i), 1, nullptr);

    scaleTree.setProperty (SeqIds::scaleLock, 0.0, nullptr);

    // The scale data receives both trees before scaleTree is appended as a child of mainTree.
    globalData.scaleData.setMainTree (mainTree);
    globalData.scaleData.setScaleTree (scaleTree);
    globalData.patternSwitch.addListener (this);
    mainTree.appendChild (scaleTree, nullptr);

    addParameterListeners();
    loadSettings();
    globalData.setParamStateTree (parameterState.state);

    // The engine is built only after the model holds the parameter state tree.
    mainEngine = std::make_unique<MainEngine> (globalData);
    mainEngine->alignStartToBeat = HostIdentity::alignsStartToBeat (HostIdentity::current());

    // The header requires the mirrors to start before mainTree has this listener.
    startStateMirrors();
    mainTree.addListener (this);

    {
        // The state an instance starts with is nothing the host should hear of.
        const juce::ScopedValueSetter<bool> starting (holdingEditNotices, true);
        // When this block ends, the setter puts holdingEditNotices back to its earlier value.
        loadDefaultStateFile();
    }

    startupPhase = true;

    startTimer (ProcessorTimerId::drainMidiInput, midiInputPollMs);
    startTimer (ProcessorTimerId::endStartupPhase, startupPhaseMs);
    startTimer (ProcessorTimerId::postUndoButtons, ProcessorTimerId::undoButtonsDelayMs);
    startTimer (ProcessorTimerId::postLaneLengthCheck, laneLengthCheckRetryMs);
}

MirkSeqAudioProcessor::~MirkSeqAudioProcessor()
{
    // Stops each id from 0 to highestId, started or not, so no callback runs while the listeners
    // below are removed.
    for (int id = 0; id <= ProcessorTimerId::highestId; ++id)
        stopTimer (id);

    mainTree.removeListener (this);
    stopStateMirrors();
    globalData.patternSwitch.removeListener (this);
    // Undoes the setUndoManager binding made in the constructor.
    paramAttacher->releaseUndoManager (&undoManager);
}

//==============================================================================
const juce::String MirkSeqAudioProcessor::getName() const { return "Varnex Vure"; }
double MirkSeqAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool MirkSeqAudioProcessor::acceptsMidi() const { return true; }
bool MirkSeqAudioProcessor::producesMidi() const { return true; }
bool MirkSeqAudioProcessor::isMidiEffect() const { return true; }
bool MirkSeqAudioProcessor::hasEditor() const { return true; }
int MirkSeqAudioProcessor::getNumPrograms() { return 1; }
int MirkSeqAudioProcessor::getCurrentProgram() { return 0; }
void MirkSeqAudioProcessor::setCurrentProgram (int) {}
const juce::String MirkSeqAudioProcessor::getProgramName (int) { return {}; }
void MirkSeqAudioProcessor::changeProgramName (int, const juce::String&) {}
void MirkSeqAudioProcessor::releaseResources() {}

bool MirkSeqAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    // An input bus with zero channels counts as no input.
    const auto noInput = layouts.inputBuses.isEmpty() || input.size() == 0;
    const auto stereoOutput = ! layouts.outputBuses.isEmpty() && layouts.getMainOutputChannelSet().size() == 2;
    return noInput && stereoOutput;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MirkSeqAudioProcessor();
}
