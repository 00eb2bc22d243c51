#include "AnimatedControls.h"

#include "StyleProperties.h"

void HoverFade::start (juce::Component& control, juce::Timer& timer, bool out, int fadeRate)
{
    if (! control.isEnabled())
        return;

    fadingOut = out ? 1 : 0;
    progress = 0.0f;
    runTimer (timer, fadeRate);
}

void HoverFade::runTimer (juce::Timer& timer, int fadeRate)
{
    if (fadeRate > 0)
        timer.startTimer (1000 / fadeRate);
    else
        timer.stopTimer();
}

bool HoverFade::tick (juce::Timer& timer, float& value)
{
    if (progress >= 1.0f)
    {
        timer.stopTimer();
        return false;
    }

    progress += 0.1f;
    const auto f = juce::jlimit (0.0f, maximum, progress);
    value = fadingOut != 0 ? 1.0f - f : f;
    return true;
}

//==============================================================================
AniButton::AniButton()
    : juce::TextButton (juce::String())
{
    getProperties().set (StyleProperties::fade, 0.0);
}

AniButton::~AniButton() = default;

void AniButton::mouseEnter (const juce::MouseEvent&)
{
    fade.start (*this, *this, false, theme->fadeRate);
}

void AniButton::mouseExit (const juce::MouseEvent&)
{
    fade.start (*this, *this, true, theme->fadeRate);
}

void AniButton::enablementChanged()
{
    stopTimer();
    fade.progress = 0.0f;
    getProperties().set (StyleProperties::fade, 0.0);
    setColour (juce::TextButton::buttonOnColourId, colourOn);
    setColour (juce::TextButton::buttonColourId, colourOff);

    // The framework's own handling: the button leaves a pressed or hovered state it can no longer
    // be in, and repaints. The looks draw a disabled button differently (a dimmed icon, no lock
    // toggle at all) and the colours above change nothing for a button at rest, so without it a
    // button that the code enables or disables (undo and redo after an edit) keeps its old look.
    juce::TextButton::enablementChanged();
}

void AniButton::timerCallback()
{
    float v = 0.0f;

    if (! fade.tick (*this, v))
    {
        // A button that was clicked keeps its over state until the fade-out ends.
        if (fade.fadingOut == 1)
            setState (juce::Button::buttonNormal);
        return;
    }

    getProperties().set (StyleProperties::fade, (double) v);
    setColour (juce::TextButton::buttonOnColourId, colourOn.brighter (v * amountOn));
    setColour (juce::TextButton::buttonColourId, colourOff.brighter (v * amountOff));
}

//==============================================================================
template <typename ControlBase>
template <typename... Args>
AniStepControl<ControlBase>::AniStepControl (Args&&... args)
    : ControlBase (std::forward<Args> (args)...)
{
    publishBackground (baseColour);
}

template <typename ControlBase>
void AniStepControl<ControlBase>::publishBackground (juce::Colour colour)
{
    this->getProperties().set (StyleProperties::bgc, StyleProperties::colourText (colour));

    // The step looks cover the whole control with this colour: while it is opaque, nothing
    // behind the step needs painting when the step changes.
    this->setOpaque (colour.isOpaque());
}

template <typename ControlBase>
void AniStepControl<ControlBase>::mouseEnter (const juce::MouseEvent&)
{
    if (! this->isEnabled())
        return;

    if (hovered)
    {
        // The step value editor forwards repeated entries while the pointer moves over the bars.
        if constexpr (std::is_base_of_v<juce::Slider, ControlBase>)
            this->repaint();
        return;
    }

    hovered = true;

    if (! playing)
        fade.start (*this, *this, false, theme->fadeRate);
}

template <typename ControlBase>
void AniStepControl<ControlBase>::mouseExit (const juce::MouseEvent&)
{
    if (! this->isEnabled() || ! hovered)
        return;

    hovered = false;

    if (! playing)
        fade.start (*this, *this, true, theme->fadeRate);
}

template <typename ControlBase>
void AniStepControl<ControlBase>::timerCallback()
{
    float v = 0.0f;

    if (! fade.tick (*this, v))
        return;

    this->getProperties().set (StyleProperties::fade, (double) v);
    publishBackground (baseColour.brighter (v * amount));
    fadeTicked (v);
    this->repaint();
}

template <typename ControlBase>
void AniStepControl<ControlBase>::holdAtFullStrength()
{
    stopTimer();
    this->getProperties().set (StyleProperties::fade, 1.0);
    publishBackground (baseColour.brighter (amount));
    heldAtFullStrength (playing);
    this->repaint();
}

template <typename ControlBase>
void AniStepControl<ControlBase>::setPlayHighlight (bool on)
{
    playing = on;
    amount = on ? MirkSeq_ColorTheme::stepPlayAmount : MirkSeq_ColorTheme::stepHoverAmountAfterPlay;

    if (on || hovered)
    {
        holdAtFullStrength();
        return;
    }

    // The highlight leaves a step that is not hovered: it fades out from the play brightness.
    fade.fadingOut = 1;
    fade.progress = 0.0f;
    HoverFade::runTimer (*this, theme->fadeRate);
}

template class AniStepControl<juce::TextButton>;
template class AniStepControl<juce::Slider>;

AniStepButton::AniStepButton()
    : AniStepControl<juce::TextButton> (juce::String())
{
    getProperties().set (StyleProperties::fade, 0.0);
}

//==============================================================================
AniSlider::AniSlider()
{
    getProperties().set (StyleProperties::fade, 0.0);
}

AniSlider::~AniSlider() = default;

void AniSlider::mouseEnter (const juce::MouseEvent&)
{
    fade.start (*this, *this, false, theme->fadeRate);
}

void AniSlider::mouseExit (const juce::MouseEvent&)
{
    fade.start (*this, *this, true, theme->fadeRate);
}

void AniSlider::timerCallback()
{
    float v = 0.0f;

    if (! fade.tick (*this, v))
        return;

    getProperties().set (StyleProperties::fade, (double) v);
    setColour (juce::Slider::backgroundColourId, baseColour.brighter (v * amount));
}

//==============================================================================
AniStepSlider::AniStepSlider() = default;

void AniStepSlider::fadeTicked (float strength)
{
    setColour (juce::Slider::thumbColourId, thumbBaseColour.withAlpha (0.5f + strength * 0.2f));
}

void AniStepSlider::heldAtFullStrength (bool whilePlaying)
{
    setColour (juce::Slider::thumbColourId,
               whilePlaying ? thumbBaseColour : thumbBaseColour.withAlpha ((juce::uint8) 0xb2));
}

//==============================================================================
AniCombo::AniCombo() = default;
AniCombo::~AniCombo() = default;

void AniCombo::mouseEnter (const juce::MouseEvent&)
{
    fade.start (*this, *this, false, theme->fadeRate);
}

void AniCombo::mouseExit (const juce::MouseEvent&)
{
    fade.start (*this, *this, true, theme->fadeRate);
}

void AniCombo::timerCallback()
{
    float v = 0.0f;

    if (fade.tick (*this, v))
        setColour (juce::ComboBox::backgroundColourId, baseColour.brighter (v * amount));
}

//==============================================================================
VoBgComp::VoBgComp (juce::Colour colour)
    : fillColour (colour)
{
    // Not buffered in an image: the framework draws a cached image back through a mask as large
    // as the whole image, on every frame that repaints any part of it (a playing step, 50 times a
    // second), while a fill touches only the pixels that changed.
    setOpaque (true);
}

void VoBgComp::setCoveredArea (juce::RectangleList<float> area)
{
    covered.clear();

    // The whole pixels inside each area: a partly covered pixel at an edge still needs the
    // background under it.
    for (auto r : area)
    {
        const auto left = (int) std::ceil (r.getX()), top = (int) std::ceil (r.getY());
        const auto right = (int) std::floor (r.getRight()), bottom = (int) std::floor (r.getBottom());

        if (right > left && bottom > top)
            covered.addWithoutMerging ({ left, top, right - left, bottom - top });
    }
}

void VoBgComp::paint (juce::Graphics& g)
{
    const auto clip = g.getClipBounds();

    for (auto r : covered)
        if (r.intersects (clip))
            g.excludeClipRegion (r);

    if (! g.isClipEmpty())
        g.fillAll (fillColour);
}
