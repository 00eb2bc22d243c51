#pragma once

#include "GlobalData.h"
#include "MainEngine.h"
#include "MidiFileGenerator.h"
#include "MidiInQueue.h"
#include "PluginSettingState.h"
#include "QuietPeriod.h"
#include "StateRequestQueue.h"
#include "StateXml.h"
#include "StoredMainTree.h"
#include "TreeMirror.h"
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
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlockBypassed;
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

    /** Loads "Default.varnextemp" from the preset folder when it is there; true when a state was
        loaded. Timer 9 starts in every case. */
    bool loadDefaultStateFile();
    void initPreset();
    void readRowOrder (std::vector<int>& order);

    /** The preset name is part of the saved state: a new one is an edit the host hears of. */
    void setPresetName (const juce::String& name) override;

    /** The default state file: "Default.varnextemp" in the preset folder (an invalid file when the
        preset folder setting names no absolute path). */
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

    /** Built before the generator that keeps a reference to it, and destroyed after it. */
    GlobalData globalData;
    MidiFileGenerator midiFileGenerator;
    int copySourceIndex = -1;

    //==============================================================================
    // Persistence: state files and state requests from any thread.
    // (These members belong together: the host may ask for or restore the state on any thread, and
    // everything that makes that safe is here.)

    enum class StateFileResult
    {
        refused,
        notAState,
        loaded
    };

    /** Reads a preset or default state file through the safe reader and applies it. A file that
        cannot be read or is refused changes nothing at all; an element that is not a state runs
        the closing steps of a load but leaves the state as it is. */
    StateFileResult loadStateFile (const juce::File& file);

    /** Writes the current state as a preset text file with the given "pname", whole or not at all.
        The target need not exist; missing folders are created. On failure, failure (when given)
        says why. */
    bool writeStateFile (const juce::File& target, const juce::String& storedPresetName,
                         StateXml::WriteFailure* failure = nullptr);

    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex) override;

protected:
    void undoableEditMade() override;

private:
    /** Follows the parameter state tree (which the framework may replace) into its mirror. */
    class ParameterTreeFollower : public juce::ValueTree::Listener
    {
    public:
        explicit ParameterTreeFollower (MirkSeqAudioProcessor& p) : owner (p) {}
        void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
        void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override;
        void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override;
        void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override;
        void valueTreeRedirected (juce::ValueTree& tree) override;

    private:
        MirkSeqAudioProcessor& owner;
    };

    /** Called once by the constructor, before the main-tree listener is registered. */
    void startStateMirrors();
    void stopStateMirrors();

    static bool isMessageThreadOrLocked();
    void applyQueuedStates();
    /** Writes the host blob from the mirrors, never touching the live trees; any thread. Returns
        true when it handed out the pending state instead (only when pendingStateWins). */
    std::unique_ptr<juce::XmlElement> stateFromCopies (bool pendingStateWins);

    //==============================================================================
    // Loading a state comes in two halves. The engine's half takes the state at once, on whatever
    // thread the host loads it, so the next block plays it: the parameters, and from the stored
    // main tree the lane records, lane settings, pattern and scale. The trees' half puts the same
    // state into the main tree and the parameter tree on the message thread, later when the host
    // loaded it elsewhere; meanwhile the main tree's changes do not reach the model, so the trees
    // catch up without changing what plays. Both halves start from a LoadedState, made without
    // touching the live trees.

    std::unique_ptr<LoadedState> prepareLoadedState (std::unique_ptr<juce::XmlElement> element);
    void playLoadedState (LoadedState& loaded);
    void makePendingForm (LoadedState& loaded);
    void showLoadedState (LoadedState& loaded);

    /** The live scale as a load finds it: the newest state still on its way to the trees, or the
        trees as the mirror holds them. Any thread. */
    StoredMainTree::LiveScale getLiveScale();

    /** The parameter tree as a stored one leaves it: the live tree's children with the stored
        values (defaults where there are none), and the stored tree's own properties. Any thread. */
    juce::ValueTree parameterTreeFrom (const juce::ValueTree& stored);

    /** Sets the parameters to the values of a tree made by parameterTreeFrom (any thread). */
    void applyParameterValues (const juce::ValueTree& parameters);

    /** Message thread: the parameter tree takes a loaded state's form without setting any parameter. */
    void showParameterTree (const juce::ValueTree& parameters);

    /** Under stateLock: values the parameters still hold as loaded are written in their stored form. */
    void keepStoredParameterForms (juce::ValueTree& parameters) const;

    /** Brings the parameter part of a state element up to the parameters' current values. */
    void refreshParameterValues (juce::XmlElement& state) const;
    void storeShownLanes (juce::ValueTree tree);
    void storePattern (juce::ValueTree tree, int pattern);
    void refreshParameterValues (juce::ValueTree parameters) const;

    /** Guards the mirrors and the lane records as one: the message thread holds it while it changes
        the main tree together with the model, another thread while it copies. Nothing done under
        it may call the host or wait for another thread. */
    juce::CriticalSection stateLock;
    TreeMirror mainTreeMirror;
    TreeMirror parameterTreeMirror;
    ParameterTreeFollower parameterTreeFollower { *this };
    bool applyingQueuedStates = false;
    StateRequestQueue stateRequests { [this] { applyQueuedStates(); } };

    /** Serialises loads that hosts make on several threads at once. */
    juce::CriticalSection loadLock;

    /** States whose engine half has played and whose trees' half has not run yet. While there are
        any, main-tree changes do not reach the model. */
    std::atomic<int> treesBehindEngine { 0 };

    /** The main tree of the newest state still on its way to the trees (under stateLock). */
    juce::ValueTree newestLoadedTree;

    /** The parameter values of the last state the trees took, as stored (under stateLock). */
    juce::NamedValueSet storedParameterForms;

    //==============================================================================
    // Telling the host about edits. A host learns of a parameter change from the parameter; of
    // any other change of the saved state (a step, a lane setting, a pattern, the scale, a preset
    // loaded from the editor) only when it is told, and a host that is not told neither marks its
    // project as modified nor asks to save it, and the change is lost.

    /** Asks for a notice to the host (message thread): edits in quick succession share one. */
    void tellHostStateEdited();

    /** Sends the notice; processor timer tellHostAboutEdits. */
    void sendEditNoticeToHost();

    /** Takes the notice still waiting to be sent (PendingEditNotice.h). */
    bool takePendingEditNotice();
    friend bool takePendingEditNotice (juce::AudioProcessor&);

    /** Set while the main tree changes for a reason other than the user's edit: a load (which tells
        the host itself when it is not the host's own), a save, a pattern switch's bookkeeping, a
        switch that the host's own MIDI made. Message thread. */
    bool holdingEditNotices = false;

    void scanMidiInput (const juce::MidiBuffer& incoming);
    void drainMidiInQueue();
    void postCommandToEditor (int commandId);

    /** Timer 7 closes an undo transaction once the main tree has been quiet this long. */
    QuietPeriod treeEditsQuiet { 50 };

    /** The generated events of one block; storage reserved in prepareToPlay. */
    juce::MidiBuffer generatedMidi;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MirkSeqAudioProcessor)
};
