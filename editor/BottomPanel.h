#pragma once

#include "ScalePanel.h"

#include "panels/PatternPanel.h"
#include "panels/SeqCtrlPanel.h"

#include "lookandfeel/MirkSeq_ColorTheme.h"

/** The band under the lane rows while it is shown: the global sequencer controls, the scale
    section and the pattern section side by side. It exists only while shown, so each showing binds
    afresh to the current tree and parameters. */
class BottomPanel : public juce::Component
{
public:
    BottomPanel (juce::AudioProcessorValueTreeState& parameters, GlobalData& model, juce::ValueTree mainTree,
                 juce::UndoManager& undoManager);

    void resized() override;

private:
    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;

public:
    SeqCtrlPanel seqCtrlPanel;
    ScalePanel scalePanel;
    PatternPanel patternPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BottomPanel)
};
