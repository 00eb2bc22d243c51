/*
 * Wraps the two step editors for the lane rows: SliderStepPanel holds an Mslider for valued lanes
 * and ButtonStepPanel holds an Mbutton for on/off lanes. Each concrete lane panel picks its tree
 * prefix, lane type, default, range and bar text, then calls bindEditor. That call binds the
 * editor and starts the base class's playing-step poll, so no step is highlighted before binding.
 * The slider panel also listens to the bound tree so the bars' reset value follows the lane
 * default.
 */
#include "StepPanels.h"

#include "core/GlobalData.h"
#include "core/NumberText.h"

//==============================================================================
SliderStepPanel::SliderStepPanel (GlobalData& model, int laneRowId)
    : StepPanelBase (model, laneRowId),
      editor (model)
{
    addAndMakeVisible (editor);
}

SliderStepPanel::~SliderStepPanel()
{
    watchedTree.removeListener (this);
}

void SliderStepPanel::bindEditor (juce::ValueTree& tree, const juce::String& prefix, int laneType, float defaultValue,
                                  juce::NormalisableRange<double> range,
                                  std::function<juce::String (double)> valueText)
{
    editor.setAttachment (tree, prefix, laneType, defaultValue, range);

    for (int i = 0; i < 16; ++i)
        editor.bar (i).textFromValueFunction = valueText;

    // A second bind detaches from the earlier tree first, so only one tree is watched.
    watchedTree.removeListener (this);
    watchedTree = tree;
    watchedTree.addListener (this);

    // Polling starts only here, after the editor has a tree.
    startTimer (pollIntervalMs);
}

void SliderStepPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A listener also hears changes in child trees, so both the tree and the property are checked.
    if (tree == watchedTree && property == editor.defaultValueId)
        applyDefaultValue();
}

void SliderStepPanel::applyDefaultValue()
{
    // Read from the editor's own lane tree, with its fallback when the property is absent.
    const auto stored = editor.laneTree.getProperty (editor.defaultValueId, editor.fallbackDefault);
    const auto value = NumberText::readDouble (stored.toString());

    // Alt plus double-click on any bar returns it to this value.
    for (int i = 0; i < 16; ++i)
        editor.bar (i).setDoubleClickReturnValue (true, value, juce::ModifierKeys::altModifier);
}

void SliderStepPanel::randomizeSteps (int resetToDefault, float amount)
{
    editor.randomiseSteps (resetToDefault != 0, amount, getRandomRange());
}

void SliderStepPanel::shiftSteps (int direction)
{
    editor.shiftSteps (direction);
}

void SliderStepPanel::setCurrentStep (int step)
{
    editor.setCurrentStep (step);
}

void SliderStepPanel::resized()
{
    editor.setBounds (getLocalBounds());
    layoutStepRects();
}

//==============================================================================
ButtonStepPanel::ButtonStepPanel (GlobalData& model, int laneRowId)
    : StepPanelBase (model, laneRowId)
{
    addAndMakeVisible (editor, -1);
}

void ButtonStepPanel::bindEditor (juce::ValueTree& tree, const juce::String& prefix, int laneType)
{
    editor.setAttachment (tree, prefix, laneType);
    startTimer (pollIntervalMs);
}

void ButtonStepPanel::randomizeSteps (int resetToDefault, float amount)
{
    editor.randomiseSteps (resetToDefault != 0, amount);
}

void ButtonStepPanel::shiftSteps (int direction)
{
    editor.shiftSteps (direction);
}

void ButtonStepPanel::setCurrentStep (int step)
{
    editor.setCurrentStep (step);
}

void ButtonStepPanel::resized()
{
    layoutStepRects();

    // The editor is sized only once the sixteen step rectangles exist.
    if (stepRects.size() == 16)
        editor.setBounds (getLocalBounds());
}

//==============================================================================
PitchStepPanel::PitchStepPanel (GlobalData& model)
    : SliderStepPanel (model, Lanes::RowId::pitchC)
{
    editor.setStepName ("Pitch ");
    editor.setTooltip ("Adjust the pitch. Notes can only be heard when a gate step is active.");
}

void PitchStepPanel::setAttachment (juce::ValueTree& tree, int index)
{
    auto* scale = &globalData.scaleData;
    // Any index other than 1 binds lane C. The bars show note names for their 0..1 values.
    bindEditor (tree, index == 1 ? "D_c" : "C_c", index, 0.26f, { 0.0, 1.0 },
                [scale] (double v) { return scale->valueToNoteText (v); });
}

VeloStepPanel::VeloStepPanel (GlobalData& model)
    : SliderStepPanel (model, Lanes::RowId::velocity)
{
    editor.setStepName ("Velocity");
    editor.setTooltip ("Adjust the velocity. Global settings apply when the lane is disabled.");
}

void VeloStepPanel::setAttachment (juce::ValueTree& tree, int index)
{
    // Text is the value on a 0..127 scale, rounded down: 0.79 shows 100 and 1.0 shows 127.
    bindEditor (tree, "F_c", index, 0.79f, { 0.0, 1.0 },
                [] (double v) { return juce::String ((int) std::floor (v * 127.0)); });
}

CcStepPanel::CcStepPanel (GlobalData& model)
    : SliderStepPanel (model, Lanes::RowId::cc1)
{
    editor.setStepName ("CC --");
    editor.setTooltip ("Adjust the corresponding Midi CC value.");
}

void CcStepPanel::setAttachment (juce::ValueTree& tree, int index)
{
    // Only the letter is clamped to K..M. The lane type below takes the index as given.
    const auto letter = juce::String::charToString ((juce::juce_wchar) ('K' + juce::jlimit (0, 2, index)));
    // A step of 1 keeps CC values whole from 0 to 127.
    bindEditor (tree, letter + "_c", index + Lanes::RowId::cc1, 0.0f, { 0.0, 127.0, 1.0 },
                [] (double v) { return juce::String ((int) std::floor (v)); });
}

void CcStepPanel::randomizeSteps (int resetToDefault, float amount)
{
    // CC bars hold whole numbers 0..127 while the lane's range is kept in 0..1: a drawn value is
    // taken onto 0..127 (the bars round it). A reset value already comes in 0..127.
    auto range = getRandomRange();

    // A drawn value is scaled onto 0..127, e.g. range (0.25, 0.5) becomes (31.75, 63.5).
    if (resetToDefault == 0)
        range = { range.first * 127.0, range.second * 127.0 };

    editor.randomiseSteps (resetToDefault != 0, amount, range);
}

OnOffStepPanel::OnOffStepPanel (GlobalData& model)
    : ButtonStepPanel (model, Lanes::RowId::gate)
{
    editor.setTooltip ("Enable steps to generate notes according to the pitch correspondence.");
}

void OnOffStepPanel::setAttachment (juce::ValueTree& tree, int index)
{
    bindEditor (tree, "B_c", index);
}

void OnOffStepPanel::enablementChanged()
{
    // Passing -1 clears the highlight while the row cannot show a playing step.
    if (! isEnabled())
        editor.setCurrentStep (-1);
}

SlideStepPanel::SlideStepPanel (GlobalData& model)
    : ButtonStepPanel (model, Lanes::RowId::slide)
{
    editor.setTooltip ("Enable steps to hold note until the next active gate.");
}

void SlideStepPanel::setAttachment (juce::ValueTree& tree, int index)
{
    // Hold lane J. The gate row above uses lane B.
    bindEditor (tree, "J_c", index);
}
