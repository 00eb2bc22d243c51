/*
 * A sixteen-step on/off editor whose steps take no clicks, so this component routes every mouse
 * event itself. It finds the step under the pointer by its bounds, toggles or paints it through
 * setStep, and forwards enter and exit so each step's hover follows the pointer. setAttachment
 * binds each step and its lock toggle to the tree through the shared attacher. setLastStep sets
 * which steps are enabled; disabled steps are never found under the pointer, and randomise and
 * shift work only on steps 0..lastStep. hoveredStep, dragState and rightDrag carry one gesture
 * from press to release.
 */
#include "Mbutton.h"

#include "RealtimeModifiers.h"
#include "StepEditorRow.h"
#include "StyleProperties.h"

Mbutton::Mbutton()
{
    for (int i = 0; i < numSteps; ++i)
    {
        auto& s = stepButtons[(size_t) i];
        addAndMakeVisible (s);
        // Clicks fall through to this component, which is why stepAt and the mouse handlers below
        // exist.
        s.setInterceptsMouseClicks (false, false);
        s.setButtonText (juce::String (i + 1));
        s.setLookAndFeel (&stepLook.get());
        s.setClickingTogglesState (true);
        s.setColour (juce::TextButton::buttonColourId, juce::Colour (MirkSeq_ColorTheme::gateStepColour));
        s.setColour (juce::TextButton::buttonOnColourId, juce::Colour (MirkSeq_ColorTheme::gateStepColour));
        s.setColour (juce::TextButton::textColourOffId, juce::Colour (MirkSeq_ColorTheme::gateStepColour));
        s.setColour (juce::TextButton::textColourOnId, juce::Colour (MirkSeq_ColorTheme::gateStepMarkOnColour));
        s.getProperties().set (StyleProperties::bgc, StyleProperties::colourText (juce::Colour (MirkSeq_ColorTheme::stepBaseColour)));
        // Each step is tagged with its index under StyleProperties::index.
        s.getProperties().set (StyleProperties::index, i);
    }

    lockButtons.addTo (*this);
}

Mbutton::~Mbutton()
{
    // Detaches the shared look from each step before the steps are destroyed.
    for (auto& s : stepButtons)
        s.setLookAndFeel (nullptr);
}

double Mbutton::laneDefault (int type) noexcept
{
    // A right press compares the result with 0.5. For example, type 4 gives 0.79 and turns the
    // step on, while types 0 and 1 give 0.26 and unknown types give 0.0, turning it off.
    switch (type)
    {
        case 0:
        case 1: return 0.26;
        case 2:
        case 12: return 1.0;
        case 4: return 0.79;
        case 6: return 2.0;
        case 7: return 12.0;
        default: return 0.0;
    }
}

void Mbutton::setAttachment (juce::ValueTree tree, const juce::String& prefix, int type)
{
    laneTree = tree;
    laneType = type;

    for (int i = 0; i < numSteps; ++i)
    {
        auto& s = stepButtons[(size_t) i];
        // Each step binds to the prefix plus its index: "B_c" gives "B_c0" to "B_c15".
        attacher->attachButton (tree, prefix + juce::String (i), s);
        s.setLookAndFeel (&stepLook.get());

        // Only lane type 3 marks its steps with the isgate property.
        if (laneType == 3)
            s.getProperties().set (StyleProperties::isgate, 1);
    }

    lockButtons.bind (*attacher, tree, prefix, juce::Colour (MirkSeq_ColorTheme::gateStepColour), theme->lockOffColour);
}

void Mbutton::setLastStep (int n)
{
    // For example, n = 20 becomes 15 and n = -3 becomes 0, so at least step 0 stays enabled.
    lastStep = juce::jlimit (0, numSteps - 1, n);

    for (int i = 0; i < numSteps; ++i)
        stepButtons[(size_t) i].setEnabled (i <= lastStep);

    lockButtons.setActive (lastStep);
}

void Mbutton::setStep (AniStepButton& s, bool on)
{
    // The change is sent with notification, so the button's listeners hear it as they would a
    // click.
    s.setToggleState (on, juce::sendNotification);
}

void Mbutton::randomiseSteps (bool reset, float amount)
{
    const auto lockRule = StepEditorLayout::stepLockModeOn (laneTree);
    // Lock toggles count only while the lane tree's step-lock mode is on.
    const auto locked = [&] (int i) { return lockRule && lockButtons.isOn (i); };

    if (reset)
    {
        // A reset sets every unlocked active step to the same state: on when amount is above 0.5.
        for (int i = 0; i <= lastStep; ++i)
            if (! locked (i))
                setStep (stepButtons[(size_t) i], amount > 0.5f);
        return;
    }

    random.setSeedRandomly();

    for (int i = 0; i <= lastStep; ++i)
    {
        if (locked (i))
            continue;

        // Each unlocked step is redrawn with chance amount: 1.0 redraws every step, and 0.3
        // redraws about three in ten.
        if (amount >= random.nextFloat())
        {
            // The first step of each beat is on a little more often than the others.
            const auto on = i % 4 == 0 ? random.nextFloat() > 0.4f : random.nextBool();
            setStep (stepButtons[(size_t) i], on);
        }
    }
}

void Mbutton::shiftSteps (int direction)
{
    const auto n = lastStep + 1;

    std::vector<bool> states;
    for (int i = 0; i < n; ++i)
        states.push_back (stepButtons[(size_t) i].getToggleState());

    StepEditorLayout::rotateByOne (states, direction);

    for (int i = 0; i < n; ++i)
        setStep (stepButtons[(size_t) i], states[(size_t) i]);

    // The locks rotate over the same n steps, so each lock stays with the step value it guarded.
    lockButtons.rotate (n, direction);
}

void Mbutton::setCurrentStep (int s)
{
    // The old highlight is cleared before the index changes; otherwise it would stay lit.
    if (currentStep != -1)
        stepButtons[(size_t) currentStep].setPlayHighlight (false);

    currentStep = juce::jlimit (-1, numSteps - 1, s);

    if (currentStep >= 0)
        stepButtons[(size_t) currentStep].setPlayHighlight (true);
}

void Mbutton::setStepLocksVisible (bool visible)
{
    lockButtons.setVisible (visible);
}

//==============================================================================
AniStepButton* Mbutton::stepAt (juce::Point<int> position)
{
    // Returns the first step whose bounds hold the point. If that step is disabled or hidden, the
    // result is nullptr and no later step is tried.
    for (auto& s : stepButtons)
        if (s.getBounds().contains (position))
            return s.isEnabled() && s.isVisible() ? &s : nullptr;

    return nullptr;
}

void Mbutton::mouseMove (const juce::MouseEvent& e)
{
    auto* s = stepAt (e.getPosition());

    // When no step is hovered, a step just released may still show hover, so releasedHover is told
    // where the pointer now is.
    if (hoveredStep == nullptr)
        leaveReleasedStep (s, e);

    // Exit and enter are sent only when the pointer moves to a different step, or off all steps.
    if (s == hoveredStep)
        return;

    if (hoveredStep != nullptr)
        hoveredStep->mouseExit (e);

    if (s != nullptr)
        s->mouseEnter (e);

    hoveredStep = s;
}

void Mbutton::mouseEnter (const juce::MouseEvent& e)
{
    hoveredStep = stepAt (e.getPosition());

    if (hoveredStep != nullptr)
        hoveredStep->mouseEnter (e);

    // Every entry into the editor posts the show-step flag together with the current last step.
    StepEditorMessages::postShowStepFlag (*this, lastStep);
}

void Mbutton::mouseExit (const juce::MouseEvent& e)
{
    if (hoveredStep != nullptr)
    {
        hoveredStep->mouseExit (e);
        hoveredStep = nullptr;
        return;
    }

    // With no step hovered, only a released step can still be lit; nullptr reports that the
    // pointer is on no step.
    leaveReleasedStep (nullptr, e);
}

void Mbutton::mouseDown (const juce::MouseEvent& e)
{
    auto* s = stepAt (e.getPosition());

    if (hoveredStep == nullptr)
        leaveReleasedStep (s, e);

    hoveredStep = s;
    // rightDrag is stored here so the drag that follows knows how this gesture began.
    rightDrag = RealtimeModifiers::isRightPress (e);

    if (s == nullptr)
        return;

    if (rightDrag)
    {
        // The default is applied only inside the editor window; the press otherwise does nothing.
        if (StepEditorMessages::insideEditorWindow (*this))
            setStep (*s, laneDefault (laneType) > 0.5);
        return;
    }

    // The state painted by the drag is the opposite of the pressed step's state. Pressing an on
    // step turns it and every step swept afterwards off.
    dragState = ! s->getToggleState();
    setStep (*s, dragState);
}

void Mbutton::mouseDrag (const juce::MouseEvent& e)
{
    // A drag with the right button held paints nothing: a right press resets one step only.
    if (rightDrag || e.mods.isRightButtonDown())
        return;

    // The y is pinned to mid-height, so a drag above or below the row still crosses steps by x
    // alone.
    auto* s = stepAt ({ e.x, halfHeight });

    if (hoveredStep != nullptr && hoveredStep != s)
        hoveredStep->mouseExit (e);

    // Each newly crossed step is set once, when the pointer first reaches it; going back and forth
    // within one step does not set it again.
    if (s != nullptr && s != hoveredStep)
    {
        setStep (*s, dragState);
        s->mouseEnter (e);
    }

    hoveredStep = s;
}

void Mbutton::mouseUp (const juce::MouseEvent&)
{
    if (hoveredStep != nullptr)
        releasedHover.released (hoveredStep);

    hoveredStep = nullptr;
    rightDrag = false;
}

void Mbutton::leaveReleasedStep (AniStepButton* under, const juce::MouseEvent& e)
{
    releasedHover.pointerFound (under, [&e] (AniStepButton& released) { released.mouseExit (e); });
}

void Mbutton::resized()
{
    const auto h = getHeight();
    stepRects.clear();

    for (int i = 0; i < numSteps; ++i)
    {
        stepRects.addWithoutMerging (StepEditorLayout::column (i, h));
        stepButtons[(size_t) i].setBounds (StepEditorLayout::step (i, h));
    }

    lockButtons.layOut (h);

    // mouseDrag uses halfHeight to keep drag hit tests inside the row.
    halfHeight = h / 2;
}
