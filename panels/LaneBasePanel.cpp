/*
 * Lays out a lane row (left panel, step area, right panel, over one rounded background) and runs
 * the step-size flag, a small triangle at the right edge of the lane's last step that sets the
 * lane length. Presses on the flag and in the row both go to the row's ComponentDragger, which
 * moves the flag under the flag's constrainer; a timer restarted by each drag event commits the
 * constrainer's snapped step to the right panel once the pointer rests. A second timer watches the
 * pointer and fades the flag and the step locks out once it leaves the step columns. The flag
 * fades itself in or out by 0.1 per tick on its own timer.
 */
#include "LaneBasePanel.h"

#include "lookandfeel/RealtimeModifiers.h"

namespace
{
    constexpr int flagSize = MyConstrainer::flagSize;

    // Clamps to 0..255 before rounding; 0.5 gives roundToInt (127.5) = 128.
    juce::uint8 alphaByte (float alpha)
    {
        if (alpha <= 0.0f)
            return 0;

        if (alpha >= 1.0f)
            return 255;

        return (juce::uint8) juce::roundToInt (alpha * 255.0f);
    }

    const juce::Colour lineColour { 0xff0d0d0d };
}

//==============================================================================
StepSizeFlag::StepSizeFlag (LaneBasePanel& ownerRow)
    : owner (ownerRow)
{
    setTooltip ("Adjust the amount of steps in the corresponding lane to create polyrhythms and non-linearities.");

    // Both shapes start fully transparent; only a fade tick or a hover raises their alpha.
    triangle.setFill (juce::Colour (0x00dddddd));
    line.setFill (juce::Colour (0x000d0d0d));
    addAndMakeVisible (triangle);
    addAndMakeVisible (line);
    setSize (flagSize, flagSize);
}

StepSizeFlag::~StepSizeFlag()
{
    stopTimer();
}

void StepSizeFlag::setFlagColour (juce::Colour colour)
{
    flagColour = colour;
    // Alpha 0 until the next fade tick or hover writes it, so a new colour never flashes at full
    // strength.
    triangle.setFill (colour.withAlpha ((juce::uint8) 0));
    line.setFill (lineColour.withAlpha ((juce::uint8) 0));
}

void StepSizeFlag::startFade (bool fadeOut)
{
    fadingOut = fadeOut;

    // A fade-in shows the flag at once; a fade-out hides it only when its timer completes.
    if (! fadeOut)
        setVisible (true);

    fadeProgress = 0.0f;
    startTimer (fadeIntervalMs);
}

float StepSizeFlag::currentStrength() const noexcept
{
    const auto t = fadingOut ? 1.0f - fadeProgress : fadeProgress;
    // The clamp holds the strength just inside 0..1 once progress overshoots: ten float additions
    // of 0.1 pass 1.0, so a fade-out ends near 0.0000001, not below zero.
    return juce::jlimit (0.0000001f, 0.9999999f, t);
}

void StepSizeFlag::fillShapes (float strength)
{
    const auto highlighted = dragging || pointerOver;
    // Under the pointer or while dragged the triangle shows the full fade strength, otherwise
    // restingOpacity times it; the line always follows the fade.
    triangle.setFill (flagColour.withAlpha (alphaByte (highlighted ? strength : restingOpacity * strength)));
    line.setFill (lineColour.withAlpha (alphaByte (strength)));
}

void StepSizeFlag::timerCallback()
{
    // The check runs before the increment, so the tick after progress reaches 1 stops the timer
    // and, for a fade-out, hides the flag.
    if (fadeProgress >= 1.0f)
    {
        stopTimer();

        if (fadingOut)
            setVisible (false);

        return;
    }

    fadeProgress += 0.1f;
    fillShapes (currentStrength());
}

juce::Colour StepSizeFlag::getTriangleColour() const
{
    return triangle.getFill().colour;
}

juce::Colour StepSizeFlag::getLineColour() const
{
    return line.getFill().colour;
}

void StepSizeFlag::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    juce::Path shape;
    shape.startNewSubPath (0.0f, 0.0f);
    shape.lineTo (w, 0.0f);
    shape.lineTo (w, h);
    shape.closeSubPath();
    triangle.setPath (shape);

    juce::Path edge;
    edge.addLineSegment ({ 0.0f, 0.0f, w, h }, 0.5f);
    line.setPath (edge);
}

void StepSizeFlag::mouseEnter (const juce::MouseEvent&)
{
    pointerOver = true;
    // A hover jumps to full strength at the current fade point without waiting for a tick.
    triangle.setFill (flagColour.withAlpha (alphaByte (currentStrength())));
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

void StepSizeFlag::mouseExit (const juce::MouseEvent&)
{
    pointerOver = false;

    // During a drag the highlight stays after the pointer leaves.
    if (! dragging)
        triangle.setFill (flagColour.withAlpha (alphaByte (restingOpacity * currentStrength())));

    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void StepSizeFlag::mouseDown (const juce::MouseEvent& e)
{
    // Forwarded in the row's coordinates, so the row's dragger moves the flag the same way whether
    // the press began on the flag or in the row.
    owner.mouseDown (e.getEventRelativeTo (&owner));
    dragging = true;
}

void StepSizeFlag::mouseDrag (const juce::MouseEvent& e)
{
    owner.mouseDrag (e.getEventRelativeTo (&owner));
}

void StepSizeFlag::mouseUp (const juce::MouseEvent& e)
{
    owner.mouseUp (e.getEventRelativeTo (&owner));
    dragging = false;
}

//==============================================================================
LaneBasePanel::LaneBasePanel (GlobalData& globalData, juce::ValueTree tree, bool hasRange, bool pitchLane)
    : rightPanel (globalData, hasRange, pitchLane),
      laneTree (tree)
{
    addAndMakeVisible (leftPanel);
    addAndMakeVisible (rightPanel);
    addAndMakeVisible (background);
    background.setFill (backgroundColour);
    background.toBack();
    // Clipped to its bounds like any other child, so that the opaque step panel in front of it
    // keeps it from being painted again whenever a step changes (the framework paints an
    // unclipped drawable wherever its bounds meet what is repainted, whatever covers it).
    background.setPaintingIsUnclipped (false);

    // A hidden child until a hover or a last-step command fades it in; on top so the step panel
    // cannot cover it.
    addChildComponent (stepSizeFlag);
    stepSizeFlag.setAlwaysOnTop (true);
    stepSizeFlag.setVisible (false);
}

LaneBasePanel::~LaneBasePanel()
{
    stopTimer (hoverWatchTimer);
    stopTimer (flagDropTimer);
}

void LaneBasePanel::setAttachment (juce::ValueTree& tree, juce::String lastStepId, juce::String directionId, int laneRowId)
{
    laneTree = tree;
    leftPanel.attachLane (tree, lastStepId, directionId, laneRowId);
    rightPanel.setAttachment (tree, laneLetter, laneRowId);
    stepSizeFlag.setFlagColour (LaneColourRule (*theme, laneRowId));
    setStepAttachment (tree, laneRowId);
}

void LaneBasePanel::setLaneName (juce::String name)
{
    leftPanel.nameLabel.setText (name, juce::dontSendNotification);
}

void LaneBasePanel::resized()
{
    // 8-pixel margins each side; jmax keeps the width non-negative on a row narrower than 16.
    auto inner = juce::Rectangle<int> (8, 0, juce::jmax (0, getWidth() - 16), juce::jmax (0, getHeight()));

    // Left panel up to 160, steps up to 912, a 1-pixel gap, then the right panel: a 1200-pixel row
    // gives 160, 912, 1 and 111.
    const auto leftArea = inner.removeFromLeft (juce::jmin (160, inner.getWidth()));
    const auto stepArea = inner.removeFromLeft (juce::jmin (912, inner.getWidth()));
    inner.removeFromLeft (juce::jmin (1, inner.getWidth()));
    const auto rightArea = inner;

    leftPanelArea = leftArea.toFloat();
    rightPanelArea = rightArea.toFloat();
    leftPanel.setBounds (leftArea);
    rightPanel.setBounds (rightArea);
    setStepPanelBounds (stepArea);

    // Sixteen columns of 57 px whatever the step area's width, so the flag's edges stay where the
    // step editor draws its steps.
    stepRects.clearQuick();

    for (int i = 0; i < 16; ++i)
        stepRects.add ({ stepArea.getX() + 57 * i, stepArea.getY(), 57, stepArea.getHeight() });

    auto& c = stepSizeFlag.constrainer;
    c.stepRects = stepRects;
    // The flag's right edge ranges from the first column's right edge to the last's; with the step
    // area at x 168 these are 225 and 1080.
    c.minX = stepRects.getFirst().getRight() - flagSize;
    c.maxX = juce::jmax (stepRects.getFirst().getRight(), stepRects.getLast().getRight()) - flagSize;
    c.flagY = stepRects.getFirst().getY();

    // The flag stands at the lane's last step from the first layout on, shown or not: a drag
    // pressed in the row's margin moves it from there (the first last-step change placed it
    // before there were any steps to place it against).
    placeFlag (stepSizeFlag.stepIndex, 0);

    updateBackgroundPath();
}

void LaneBasePanel::updateBackgroundPath()
{
    if (leftPanelArea.getWidth() <= 0.0f)
        return;

    // Radius 2, or half the side of a smaller area, on the chosen corners only.
    auto corners = [] (juce::Path& p, juce::Rectangle<float> r, bool tl, bool tr, bool bl, bool br) {
        const auto cx = juce::jmin (2.0f, r.getWidth() / 2.0f);
        const auto cy = juce::jmin (2.0f, r.getHeight() / 2.0f);
        p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), cx, cy, tl, tr, bl, br);
    };

    juce::Path path;

    // Shapes 1 to 3 round the row's outer top corners, bottom corners or both; any other value
    // rounds only the left panel's left corners.
    switch (backgroundShape)
    {
        case 1:
            corners (path, leftPanelArea, true, false, false, false);
            corners (path, rightPanelArea, false, true, false, false);
            break;
        case 2:
            corners (path, leftPanelArea, false, false, true, false);
            corners (path, rightPanelArea, false, false, false, true);
            break;
        case 3:
            corners (path, leftPanelArea, true, false, true, false);
            corners (path, rightPanelArea, false, true, false, true);
            break;
        default:
            corners (path, leftPanelArea, true, false, true, false);
            corners (path, rightPanelArea, false, false, false, false);
            break;
    }

    background.setPath (path);
}

void LaneBasePanel::placeFlag (int step, int yOffset)
{
    stepSizeFlag.stepIndex = step;
    // A step outside the laid-out columns uses an empty rectangle, placing the flag at x =
    // -flagSize.
    const auto r = juce::isPositiveAndBelow (step, stepRects.size()) ? stepRects[step] : juce::Rectangle<int>();
    stepSizeFlag.setBounds (r.getRight() - flagSize, r.getY() + yOffset, flagSize, flagSize);
}

void LaneBasePanel::showStepSizeFlag (int step)
{
    placeFlag (step, 1);

    if (! stepSizeFlag.isVisible())
        stepSizeFlag.startFade (false);

    startTimer (hoverWatchTimer, hoverWatchIntervalMs);
}

void LaneBasePanel::handleCommandMessage (int commandId)
{
    // A command 1000 + step carries the last step, so 1007 places the flag at step 7; commands
    // from 2000 up are ignored.
    if (commandId >= 2000)
        return;

    placeFlag (commandId - 1000, 0);

    // A hidden flag, or one still fading, fades in again; step locks show only when the lane's
    // "A_x" property reads as a positive integer.
    if (! stepSizeFlag.isVisible() || stepSizeFlag.isTimerRunning())
    {
        stepSizeFlag.startFade (false);

        if (laneTree.getProperty ("A_x").toString().getIntValue() > 0)
            showStepLocks (true);
    }

    startTimer (hoverWatchTimer, hoverWatchIntervalMs);
}

void LaneBasePanel::mouseDown (const juce::MouseEvent& e)
{
    // The dragger keeps the press offset within the flag, so the flag follows the pointer by that
    // offset.
    flagDragger.startDraggingComponent (&stepSizeFlag, e);
}

void LaneBasePanel::mouseDrag (const juce::MouseEvent& e)
{
    flagDragger.dragComponent (&stepSizeFlag, e, &stepSizeFlag.constrainer);
    // Each drag event restarts this timer, so the length is committed only after the pointer has
    // rested for flagDropDelayMs.
    startTimer (flagDropTimer, flagDropDelayMs);
}

void LaneBasePanel::timerCallback (int timerID)
{
    if (timerID == hoverWatchTimer)
        watchHover();
    else if (timerID == flagDropTimer)
        dropFlag();
}

void LaneBasePanel::dropFlag()
{
    stopTimer (flagDropTimer);
    // The constrainer's last snapped step; a value outside 0..15 commits nothing.
    const auto step = stepSizeFlag.constrainer.snappedStep;

    if (juce::isPositiveAndBelow (step, 16))
    {
        stepSizeFlag.stepIndex = step;
        rightPanel.setStepSizeValue ((double) step);
    }
}

void LaneBasePanel::watchHover()
{
    // pointerPosition, when set, stands in for the real mouse position.
    const auto m = pointerPosition != nullptr ? pointerPosition() : getMouseXYRelative();
    const auto first = stepRects.isEmpty() ? juce::Rectangle<int>() : stepRects.getFirst();
    const auto last = stepRects.size() < 16 ? juce::Rectangle<int>() : stepRects[15];
    // The watched band covers the sixteen columns with 1 pixel spare each side; before a full
    // layout both rectangles are empty and the band is -1 to 1.
    const auto left = juce::jmin (first.getX() - 1, last.getRight() + 1);
    const auto right = last.getRight() + 1;

    if (stepSizeFlag.dragging)
        return;

    if (m.x >= left && m.x < right && m.y >= 0 && m.y < getHeight())
        return;

    // While a step value is dragged out of the row, the flag and the locks stay.
    if (RealtimeModifiers::current().isAnyMouseButtonDown())
        return;

    // The pointer has left the band: fade the flag out, stop watching and hide the step locks.
    stepSizeFlag.startFade (true);
    stopTimer (hoverWatchTimer);
    showStepLocks (false);
}
