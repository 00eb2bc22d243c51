#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Common base of the value-tree data models (GlobalData, ScaleData): a tree listener whose
    callbacks do nothing unless a model overrides them. */
class VoDataModelBase : public juce::ValueTree::Listener
{
public:
    ~VoDataModelBase() override = default;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override {}
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override {}
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override {}
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged (juce::ValueTree&) override {}
    void valueTreeRedirected (juce::ValueTree&) override {}
};
