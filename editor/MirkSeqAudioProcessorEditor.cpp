#include "MirkSeqAudioProcessorEditor.h"

namespace
{
    constexpr int undoRefreshIntervalMs = 300;
}

MirkSeqAudioProcessorEditor::MirkSeqAudioProcessorEditor (MirkSeqAudioProcessor& p, GlobalData& model,
                                                          juce::ValueTree tree, juce::UndoManager& undo)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p),
      globalData (model),
      mainTree (tree),
      undoManager (undo)
{
    const auto scale = juce::jmax (PluginSettingState::minScaleFactor, audioProcessor.scaleFactor);
    setSize (juce::roundToInt (baseWidth * scale), juce::roundToInt (baseHeight * scale));
}

MirkSeqAudioProcessorEditor::~MirkSeqAudioProcessorEditor()
{
    stopTimer();
}

void MirkSeqAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff27282c));
}

void MirkSeqAudioProcessorEditor::resized() {}

void MirkSeqAudioProcessorEditor::handleCommandMessage (int commandId)
{
    switch (commandId)
    {
        case EditorCommandId::reloadMainTree:
            mainTree = audioProcessor.mainTree;
            stepLockMode = (double) mainTree.getProperty (SeqIds::stepLockMode, 0.0) > 0.0;
            break;

        case EditorCommandId::startUndoRefresh:
            startTimer (undoRefreshIntervalMs);
            break;

        case EditorCommandId::refreshFromState:
        case EditorCommandId::checkLaneLengths:
        default:
            break; // the main panel that acts on these comes with the lane rows
    }
}

void MirkSeqAudioProcessorEditor::timerCallback()
{
    undoVisible = undoManager.canUndo();
    redoVisible = undoManager.canRedo();
}

//==============================================================================
juce::AudioProcessorEditor* MirkSeqAudioProcessor::createEditor()
{
    return new MirkSeqAudioProcessorEditor (*this, globalData, mainTree, undoManager);
}
