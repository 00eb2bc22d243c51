#include "StepPanelBase.h"

#include "LaneBasePanel.h"
#include "RightCtrlPanel.h"

#include "core/GlobalData.h"
#include "lookandfeel/MirkSeq_ColorTheme.h"
#include "lookandfeel/StepEditorParts.h"

StepPanelBase::StepPanelBase (GlobalData& model, int laneRowId)
    : rowId (laneRowId),
      globalData (model)
{
    setOpaque (true);

    // The lane default may only be in the tree once the whole GUI has been bound; read it again
    // once things have settled.
    juce::Timer::callAfterDelay (defaultRefreshDelayMs, [safe = juce::Component::SafePointer<StepPanelBase> (this)] {
        if (safe != nullptr)
            safe->applyDefaultValue();
    });
}

StepPanelBase::~StepPanelBase()
{
    stopTimer();
}

juce::RectangleList<float> StepPanelBase::getStepAreas() const
{
    juce::RectangleList<float> areas;

    for (int i = 0; i < MirkSeq_ColorTheme::numSteps; ++i)
        areas.addWithoutMerging (StepEditorLayout::step (i, getHeight()).toFloat());

    return areas;
}

void StepPanelBase::paint (juce::Graphics& g)
{
    // The steps cover their own areas with their background; what is left is the line left of
    // each step.
    juce::RectangleList<float> uncovered (getLocalBounds().toFloat());
    uncovered.subtract (getStepAreas());

    g.setColour (juce::Colour (MirkSeq_ColorTheme::editorBackgroundColour));
    g.fillRectList (uncovered);
}

void StepPanelBase::layoutStepRects()
{
    stepRects.clearQuick();

    for (int i = 0; i < 16; ++i)
        stepRects.add ({ 57 * i, 0, 57, getHeight() });
}

std::pair<double, double> StepPanelBase::getRandomRange()
{
    if (auto* row = findParentComponentOfClass<LaneBasePanel>())
    {
        const auto a = row->rightPanel.rangeMinSlider.getValue();
        const auto b = row->rightPanel.rangeMaxSlider.getValue();
        return { juce::jmin (a, b), juce::jmax (a, b) };
    }

    return { 0.0, 1.0 };
}

void StepPanelBase::timerCallback()
{
    if (! globalData.hasNewPlayStep (rowId))
        return;

    // Before the first layout the step stays in the mailbox, so the first poll after it shows the
    // latest one.
    if (stepRects.size() != 16)
        return;

    const auto step = globalData.takePlayStep (rowId);

    // Only a step of the sixteen reaches the editor; anything else in the mailbox is dropped.
    if (step >= 0 && step < 16)
        setCurrentStep (step);
}
