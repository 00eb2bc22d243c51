#pragma once

#include "ScaleType1Panel.h"

/** The frame of the scale section in the bottom panel: a rounded background behind the section,
    which gets the whole area. */
class ScalePanel : public juce::Component
{
public:
    ScalePanel (juce::AudioProcessorValueTreeState& parameters, GlobalData& model, juce::ValueTree mainTree,
                juce::UndoManager& undoManager);

    void resized() override;

    /** After a state load: the section takes up the loaded scale and shows it. The loaded pitch
        lanes stay exactly as stored. */
    void refreshFromState();

    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;
    juce::DrawablePath background;
    ScaleType1Panel type1Panel;
    juce::ValueTree mainTree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalePanel)
};
