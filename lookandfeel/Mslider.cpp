/*
 * A sixteen-bar step value editor. MsliderSlider is a vertical bar slider with a cheaper paint and
 * colour-change path, and it updates its mousedown style flag asynchronously after each value
 * change. Mslider owns sixteen of these bars, which take no clicks, so it routes every mouse and
 * wheel event itself. find picks the bar whose column holds a point, moves the mouseover and
 * mousedown flags onto it, and forwards enter and exit; callers then store the result in
 * hoveredSlider. setAttachment binds each bar and its lock to the tree; setLastStep sets how far
 * randomise and shift reach.
 */
#include "Mslider.h"

#include "RealtimeModifiers.h"
#include "StepEditorRow.h"
#include "StyleProperties.h"
#include "core/NumberText.h"

namespace
{
    void setFlag (juce::Component& c, const juce::Identifier& name, int value)
    {
        // The flags are int component properties, which StyleProperties::readInt reads back.
        c.getProperties().set (name, value);
    }
}

MsliderSlider::MsliderSlider() = default;

MsliderSlider::~MsliderSlider()
{
    // Drops an update still queued by valueChanged, so it does not run after the slider is gone.
    cancelPendingUpdate();
}

void MsliderSlider::valueChanged()
{
    // Value changes are deferred: several changes before the message loop runs give one
    // handleAsyncUpdate.
    triggerAsyncUpdate();
}

void MsliderSlider::paint (juce::Graphics& g)
{
    // The framework's own paint also outlines a bar slider in its text-box outline colour, which
    // the bar look makes transparent: an outline that draws nothing, at the cost of a fill.
    if (! findColour (juce::Slider::textBoxOutlineColourId).isTransparent())
    {
        juce::Slider::paint (g);
        return;
    }

    auto& look = getLookAndFeel();
    // The three positions are pixel positions of the value, the minimum and the maximum, as
    // drawLinearSlider expects.
    const auto area = look.getSliderLayout (*this).sliderBounds;
    look.drawLinearSlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                           getPositionOfValue (getValue()), getPositionOfValue (getMinimum()),
                           getPositionOfValue (getMaximum()), getSliderStyle(), *this);
}

void MsliderSlider::colourChanged()
{
    // The framework's slider sets itself up again from its look on every colour change, for the
    // text box and buttons a bar does not have; the fades change the thumb colour 45 times a
    // second, and all a bar needs then is a repaint.
    if (getTextBoxPosition() == juce::Slider::NoTextBox && getSliderStyle() != juce::Slider::IncDecButtons)
        repaint();
    else
        juce::Slider::colourChanged();
}

void MsliderSlider::handleAsyncUpdate()
{
    // After a value change, mousedown becomes 1 only while the bar's mouseover flag is 1;
    // otherwise it is cleared to 0.
    setFlag (*this, StyleProperties::mousedown,
             StyleProperties::readInt (*this, StyleProperties::mouseover, 0) == 1 ? 1 : 0);
}

//==============================================================================
Mslider::Mslider (GlobalData& model)
    : globalData (model)
{
    for (int i = 0; i < numSteps; ++i)
    {
        auto& b = stepSliders[(size_t) i];
        addAndMakeVisible (b);
        b.setName (juce::String (i + 1));
        b.setLookAndFeel (&barLook.get());
        b.setSliderStyle (juce::Slider::LinearBarVertical);
        b.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // The bars take no clicks, so Mslider forwards each press and drag to them.
        b.setInterceptsMouseClicks (false, false);
        // Velocity mode uses sensitivity 1.0, threshold 1 and offset 0.05; holding Ctrl or Alt
        // switches between velocity and normal dragging.
        b.setVelocityModeParameters (1.0, 1, 0.05, true,
                                     (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
        b.setColour (juce::Slider::thumbColourId, laneColour);
    }

    lockButtons.addTo (*this);
}

Mslider::~Mslider()
{
    // Detaches the shared bar look from every bar.
    for (auto& b : stepSliders)
        b.setLookAndFeel (nullptr);
}

double Mslider::currentLaneDefault() const
{
    // With no id set, the default given to setAttachment is used.
    if (defaultValueId.isNull())
        return fallbackDefault;

    // The tree stores the default as text; a missing property falls back to the default given to
    // setAttachment.
    return NumberText::readDouble (laneTree.getProperty (defaultValueId, fallbackDefault).toString());
}

void Mslider::setAttachment (juce::ValueTree tree, const juce::String& prefix, int type, float defaultValue,
                             juce::NormalisableRange<double> range)
{
    laneTree = tree;
    laneType = type;

    // The pitch lanes share one colour rule here: a lane bound as RowId 2 takes the first pitch colour.
    laneColour = LaneColourRule (*theme, laneType == 2 ? 0 : laneType);
    // Bars get the lane colour at half alpha as their thumb colour and keep the full colour in
    // thumbBaseColour.
    thumbColour = laneColour.withAlpha ((juce::uint8) 0x80);

    fallbackDefault = (double) defaultValue;
    // The last character is swapped for "e": "B_c" gives "B_e".
    defaultValueId = prefix.dropLastCharacters (1) + "e";
    // The default is read once here, so a later change to the tree's default applies only after
    // the next setAttachment.
    const auto laneDefault = currentLaneDefault();

    for (int i = 0; i < numSteps; ++i)
    {
        auto& b = stepSliders[(size_t) i];
        b.setColour (juce::Slider::thumbColourId, thumbColour);
        b.thumbBaseColour = laneColour;
        attacher->attachSlider (tree, prefix + juce::String (i), defaultValue, range, b);
        // Alt and double-click return the lane default; a right press in mouseDown applies the
        // same value.
        b.setDoubleClickReturnValue (true, laneDefault, juce::ModifierKeys::altModifier);
    }

    lockButtons.bind (*attacher, tree, prefix, laneColour, theme->lockOffColour);
}

void Mslider::setLastStep (int n)
{
    // Clamped so that at least bar 0 stays enabled: for example, 20 becomes 15.
    lastStep = juce::jlimit (0, numSteps - 1, n);

    for (int i = 0; i < numSteps; ++i)
        stepSliders[(size_t) i].setEnabled (i <= lastStep);

    lockButtons.setActive (lastStep);
}

void Mslider::randomiseSteps (bool reset, float amount, std::pair<double, double> range)
{
    const auto lockRule = StepEditorLayout::stepLockModeOn (laneTree);
    const auto locked = [&] (int i) { return lockRule && lockButtons.isOn (i); };

    if (reset)
    {
        // A reset writes amount itself as each unlocked active bar's value.
        for (int i = 0; i <= lastStep; ++i)
            if (! locked (i))
                stepSliders[(size_t) i].setValue ((double) amount, juce::sendNotification);
        return;
    }

    random.setSeedRandomly();

    for (int i = 0; i <= lastStep; ++i)
    {
        if (locked (i))
            continue;

        // An unlocked bar is redrawn with chance amount, to a value uniform between range.first
        // and range.second. With range (0, 1) and amount 0.3, about three bars in ten change.
        if (amount >= random.nextFloat())
            stepSliders[(size_t) i].setValue (range.first + random.nextDouble() * (range.second - range.first),
                                              juce::sendNotification);
    }
}

void Mslider::shiftSteps (int direction)
{
    const auto n = lastStep + 1;

    std::vector<double> values;
    for (int i = 0; i < n; ++i)
        values.push_back (stepSliders[(size_t) i].getValue());

    StepEditorLayout::rotateByOne (values, direction);

    for (int i = 0; i < n; ++i)
        stepSliders[(size_t) i].setValue (values[(size_t) i], juce::sendNotification);

    // The locks rotate with the values over the same n bars.
    lockButtons.rotate (n, direction);
}

void Mslider::setCurrentStep (int s)
{
    // The old highlight is cleared before the index changes; 40 clamps to 15 and -1 clears the
    // highlight.
    if (currentStep != -1)
        stepSliders[(size_t) currentStep].setPlayHighlight (false);

    currentStep = juce::jlimit (-1, numSteps - 1, s);

    if (currentStep >= 0)
        stepSliders[(size_t) currentStep].setPlayHighlight (true);
}

void Mslider::setStepLocksVisible (bool visible)
{
    lockButtons.setVisible (visible);
}

void Mslider::setStepName (const juce::String& name)
{
    stepName = name;
}

void Mslider::setTooltip (const juce::String& text)
{
    // The suffix keeps a leading space and follows the "_" in getTooltip.
    tooltipSuffix = " " + text;
}

juce::String Mslider::getTooltip()
{
    // The tooltip is empty unless a bar is hovered.
    if (hoveredSlider == nullptr)
        return {};

    // For example, stepName "Step", value text "0.50" and suffix " x" give "Step Value: 0.50_ x".
    return stepName + " Value: " + hoveredSlider->getTextFromValue (hoveredSlider->getValue()) + "_" + tooltipSuffix;
}

//==============================================================================
MsliderSlider* Mslider::find (juce::Point<int> position, const juce::MouseEvent& e)
{
    for (int r = 0; r < stepRects.getNumRectangles(); ++r)
    {
        // stepIndexOfRect maps each column rectangle to its bar index; resized fills the two lists
        // in step.
        if (! stepRects.getRectangle (r).contains (position))
            continue;

        auto* b = &stepSliders[(size_t) stepIndexOfRect[(size_t) r]];
        // Any released bar other than this one loses its hover first.
        leaveReleasedBar (b, e);

        if (hoveredSlider != nullptr)
        {
            setFlag (*hoveredSlider, StyleProperties::mouseover, 0);

            // The previous bar's mouseover flag is always cleared. It is fully exited and loses
            // mousedown only when the pointer has moved to a different bar.
            if (hoveredSlider != b)
            {
                setFlag (*hoveredSlider, StyleProperties::mousedown, 0);
                hoveredSlider->mouseExit (e);
                hoveredSlider->repaint();
            }
        }

        // A hidden bar is skipped, and the search goes on through later columns.
        if (b->isVisible())
        {
            setFlag (*b, StyleProperties::mouseover, 1);
            b->mouseEnter (e);
            return b;
        }
    }

    return nullptr;
}

void Mslider::leaveReleasedBar (MsliderSlider* next, const juce::MouseEvent& e)
{
    releasedHover.pointerFound (next, [this, &e] (MsliderSlider& released) {
        if (&released == hoveredSlider)
            return;

        setFlag (released, StyleProperties::mouseover, 0);
        setFlag (released, StyleProperties::mousedown, 0);
        released.mouseExit (e);
        released.repaint();
    });
}

juce::Point<int> Mslider::horizontalOnly (const juce::MouseEvent& e) const
{
    // Keeps x one pixel inside the first and last columns. A drag past either end therefore still
    // finds the end bar.
    return { juce::jlimit (minDragX, maxDragX, e.x), halfHeight };
}

void Mslider::mouseMove (const juce::MouseEvent& e)
{
    if (auto* b = find (horizontalOnly (e), e))
    {
        hoveredSlider = b;
        b->mouseEnter (e);
    }
}

void Mslider::mouseEnter (const juce::MouseEvent& e)
{
    if (auto* b = find (e.getPosition(), e))
        b->mouseEnter (e);

    StepEditorMessages::postShowStepFlag (*this, lastStep);
}

void Mslider::mouseExit (const juce::MouseEvent& e)
{
    // Bars are reset here directly, so releasedHover is emptied without exit callbacks.
    releasedHover.released (nullptr); // every bar's hover ends below

    if (hoveredSlider != nullptr)
    {
        setFlag (*hoveredSlider, StyleProperties::mouseover, 0);
        setFlag (*hoveredSlider, StyleProperties::mousedown, 0);
        hoveredSlider->mouseExit (e);
        hoveredSlider = nullptr;
    }

    for (auto& b : stepSliders)
    {
        setFlag (b, StyleProperties::mouseover, 0);
        setFlag (b, StyleProperties::mousedown, 0);
        // Each bar also gets mouseUp, so none is left mid-drag when the pointer leaves the editor.
        b.mouseUp (e);
        b.mouseExit (e);
    }
}

void Mslider::mouseDown (const juce::MouseEvent& e)
{
    if (hoveredSlider != nullptr)
        hoveredSlider->mouseUp (e);

    auto* b = find (e.getPosition(), e);
    hoveredSlider = b;

    if (b == nullptr)
        return;

    if (RealtimeModifiers::isRightPress (e))
    {
        // A right press sets the bar to its double-click value, the lane default; disabled bars
        // are left unchanged.
        if (b->isEnabled())
            b->setValue (b->getDoubleClickReturnValue(), juce::sendNotification);
        return;
    }

    // A left press is forwarded so the bar's own slider drag starts from here.
    b->mouseDown (e);
}

void Mslider::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    auto* b = find (horizontalOnly (e), e);

    if (b == nullptr)
        return;

    // On the same bar, the bar's own drag simply continues.
    if (b == hoveredSlider)
    {
        b->mouseDrag (e);
        return;
    }

    if (hoveredSlider != nullptr)
    {
        // A fine drag lets the pointer move unbounded; a bar that ends such a drag puts the pointer
        // back on itself, which would keep the sweep from ever reaching the next bar. Handed over
        // without that, the pointer stays where the hand put it (it is only moved when it had
        // been carried past the screen's edge).
        e.source.enableUnboundedMouseMovement (false, true);
        setFlag (*hoveredSlider, StyleProperties::mousedown, 0);
        // The old bar's drag ends and the new bar starts its own from the current point.
        hoveredSlider->mouseUp (e);
    }

    b->mouseDown (e);
    hoveredSlider = b;
}

void Mslider::mouseUp (const juce::MouseEvent& e)
{
    if (hoveredSlider == nullptr)
        return;

    setFlag (*hoveredSlider, StyleProperties::mousedown, 0);
    hoveredSlider->mouseUp (e);

    // If the pointer has left the editor, the bar is exited. Otherwise its hover is kept in
    // releasedHover until the pointer is found elsewhere.
    if (! isMouseOver (false))
    {
        setFlag (*hoveredSlider, StyleProperties::mouseover, 0);
        hoveredSlider->mouseExit (e);
    }
    else
    {
        releasedHover.released (hoveredSlider);
    }

    hoveredSlider->repaint();
    hoveredSlider = nullptr;
}

void Mslider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A bar that does not use a wheel event passes it to its parent, which is this editor: the
    // guard keeps that from coming back down.
    if (handlingWheel || e.mouseWasDraggedSinceMouseDown())
        return;

    auto* b = find (e.getPosition(), e);

    if (b == nullptr)
        return;

    // The wheel target becomes the hovered bar even if it is disabled; only enabled bars receive
    // the event.
    hoveredSlider = b;

    if (b->isEnabled())
    {
        const juce::ScopedValueSetter<bool> guard (handlingWheel, true);
        b->mouseWheelMove (e, wheel);
    }
}

void Mslider::resized()
{
    const auto h = getHeight();
    stepRects.clear();
    stepIndexOfRect.clear();

    for (int i = 0; i < numSteps; ++i)
    {
        stepRects.addWithoutMerging (StepEditorLayout::column (i, h));
        // Relayout clears every bar's mousedown flag.
        setFlag (stepSliders[(size_t) i], StyleProperties::mousedown, 0);
        stepSliders[(size_t) i].setBounds (StepEditorLayout::step (i, h));
        stepIndexOfRect.push_back (i);
    }

    lockButtons.layOut (h);

    halfHeight = h / 2;
    // These bounds let horizontalOnly hold drags inside the first and last columns.
    minDragX = stepRects.getRectangle (0).getX() + 1;
    maxDragX = stepRects.getRectangle (numSteps - 1).getRight() - 1;
}
