#pragma once

#include "core/MirkSeqAudioProcessor.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** The plug-in window: a fixed 1205 x 413 layout scaled by the settings' scale factor.

    It keeps its own handle of the processor's main tree and reacts to the command messages that
    the processor posts from its timers.
*/
class MirkSeqAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    private juce::Timer
{
public:
    MirkSeqAudioProcessorEditor (MirkSeqAudioProcessor& processor, GlobalData& model,
                                 juce::ValueTree mainTree, juce::UndoManager& undoManager);
    ~MirkSeqAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;

    static constexpr int baseWidth = 1205;
    static constexpr int baseHeight = 413;

    /** Whether the undo and redo buttons show, as the 300 ms refresh last found them. */
    bool isUndoAvailable() const noexcept { return undoVisible; }
    bool isRedoAvailable() const noexcept { return redoVisible; }
    bool isStepLockModeOn() const noexcept { return stepLockMode; }
    const juce::ValueTree& getMainTree() const noexcept { return mainTree; }

private:
    void timerCallback() override;

    MirkSeqAudioProcessor& audioProcessor;
    GlobalData& globalData;
    juce::ValueTree mainTree;
    juce::UndoManager& undoManager;

    bool undoVisible = false;
    bool redoVisible = false;
    bool stepLockMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MirkSeqAudioProcessorEditor)
};
