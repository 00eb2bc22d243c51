/*
 * Defines the five lane rows' constructors, each passing its lane letter, RowId and two flags to
 * StepLaneRow. Gate and hold pass false for both flags, pitch passes true for both, and velocity
 * and CC pass true for the first only. Each setStepAttachment hands the tree to its step panel
 * with the index that panel edits.
 */
#include "LaneRows.h"

#include "core/SeqIds.h"

StepOnOffLanePanel::StepOnOffLanePanel (GlobalData& globalData, juce::ValueTree tree)
    : StepLaneRow (globalData, tree, false, false, "B", Lanes::RowId::gate)
{
}

void StepOnOffLanePanel::setStepAttachment (juce::ValueTree& tree, int laneRowId)
{
    stepPanel.setAttachment (tree, laneRowId);
}

SlideLanePanel::SlideLanePanel (GlobalData& globalData, juce::ValueTree tree)
    : StepLaneRow (globalData, tree, false, false, "J", Lanes::RowId::slide)
{
}

void SlideLanePanel::setStepAttachment (juce::ValueTree& tree, int laneRowId)
{
    stepPanel.setAttachment (tree, laneRowId);
}

PitchLanePanel::PitchLanePanel (GlobalData& globalData, juce::ValueTree tree)
    : StepLaneRow (globalData, tree, true, true, "C", Lanes::RowId::pitchC)
{
}

// laneRowId is ignored and the index comes from laneIndex, which starts at 0.
void PitchLanePanel::setStepAttachment (juce::ValueTree& tree, int)
{
    stepPanel.setAttachment (tree, laneIndex);
}

VeloLanePanel::VeloLanePanel (GlobalData& globalData, juce::ValueTree tree)
    : StepLaneRow (globalData, tree, true, false, "F", Lanes::RowId::velocity)
{
}

void VeloLanePanel::setStepAttachment (juce::ValueTree& tree, int laneRowId)
{
    stepPanel.setAttachment (tree, laneRowId);
}

CcLanePanel::CcLanePanel (GlobalData& globalData, juce::ValueTree tree)
    : StepLaneRow (globalData, tree, true, false, "K", Lanes::RowId::cc1)
{
    leftPanel.setCcFlag();
}

void CcLanePanel::setStepAttachment (juce::ValueTree& tree, int laneRowId)
{
    // The panel gets the offset from the first CC row, so RowId cc1 gives 0.
    stepPanel.setAttachment (tree, laneRowId - Lanes::RowId::cc1);
}

void CcLanePanel::setCcNumber (int ccNumberPlusOne)
{
    // A value of 0 means no CC number; 1 shows "CC 0" and 128 shows "CC 127".
    stepPanel.editor.setStepName (ccNumberPlusOne > 0 ? "CC " + juce::String (ccNumberPlusOne - 1) : juce::String ("CC --"));
}
