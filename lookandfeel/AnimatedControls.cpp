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
AniStepButton::AniStepButton()
    : juce::TextButton (juce::String())
{
    getProperties().set (StyleProperties::fade, 0.0);
    getProperties().set (StyleProperties::bgc, StyleProperties::colourText (baseColour));
}

AniStepButton::~AniStepButton() = default;

void AniStepButton::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled() || hovered)
        return;

    hovered = true;

    if (! playing)
        fade.start (*this, *this, false, theme->fadeRate);
}

void AniStepButton::mouseExit (const juce::MouseEvent&)
{
    if (! isEnabled() || ! hovered)
        return;

    hovered = false;

    if (! playing)
        fade.start (*this, *this, true, theme->fadeRate);
}

void AniStepButton::timerCallback()
{
    float v = 0.0f;

    if (! fade.tick (*this, v))
        return;

    getProperties().set (StyleProperties::fade, (double) v);
    getProperties().set (StyleProperties::bgc, StyleProperties::colourText (baseColour.brighter (v * amount)));
    repaint();
}

void AniStepButton::showAtFullStrength()
{
    stopTimer();
    getProperties().set (StyleProperties::fade, 1.0);
    getProperties().set (StyleProperties::bgc, StyleProperties::colourText (baseColour.brighter (amount)));
    repaint();
}

void AniStepButton::setPlayHighlight (bool on)
{
    playing = on;

    if (on)
    {
        amount = MirkSeq_ColorTheme::stepPlayAmount;
        showAtFullStrength();
        return;
    }

    amount = MirkSeq_ColorTheme::stepHoverAmountAfterPlay;

    if (! hovered)
    {
        fade.fadingOut = 1;
        fade.progress = 0.0f;
        HoverFade::runTimer (*this, theme->fadeRate);
        return;
    }

    showAtFullStrength();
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
AniStepSlider::AniStepSlider()
{
    getProperties().set (StyleProperties::bgc, StyleProperties::colourText (baseColour));
}

AniStepSlider::~AniStepSlider() = default;

void AniStepSlider::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    if (hovered)
    {
        // The step value editor forwards repeated entries while the pointer moves over the bars.
        repaint();
        return;
    }

    hovered = true;

    if (! playing)
        fade.start (*this, *this, false, theme->fadeRate);
}

void AniStepSlider::mouseExit (const juce::MouseEvent&)
{
    if (! isEnabled() || ! hovered)
        return;

    hovered = false;

    if (! playing)
        fade.start (*this, *this, true, theme->fadeRate);
}

void AniStepSlider::timerCallback()
{
    float v = 0.0f;

    if (! fade.tick (*this, v))
        return;

    getProperties().set (StyleProperties::fade, (double) v);
    getProperties().set (StyleProperties::bgc, StyleProperties::colourText (baseColour.brighter (v * amount)));
    setColour (juce::Slider::thumbColourId, thumbBaseColour.withAlpha (0.5f + v * 0.2f));
    repaint();
}

void AniStepSlider::setPlayHighlight (bool on)
{
    playing = on;

    if (on)
    {
        amount = MirkSeq_ColorTheme::stepPlayAmount;
        stopTimer();
        getProperties().set (StyleProperties::fade, 1.0);
        getProperties().set (StyleProperties::bgc, StyleProperties::colourText (baseColour.brighter (amount)));
        setColour (juce::Slider::thumbColourId, thumbBaseColour);
        repaint();
        return;
    }

    amount = MirkSeq_ColorTheme::stepHoverAmountAfterPlay;

    if (! hovered)
    {
        fade.fadingOut = 1;
        fade.progress = 0.0f;
        HoverFade::runTimer (*this, theme->fadeRate);
        return;
    }

    stopTimer();
    getProperties().set (StyleProperties::fade, 1.0);
    getProperties().set (StyleProperties::bgc, StyleProperties::colourText (baseColour.brighter (amount)));
    setColour (juce::Slider::thumbColourId, thumbBaseColour.withAlpha ((juce::uint8) 0xb2));
    repaint();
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
    setOpaque (true);
    setBufferedToImage (true);
}

void VoBgComp::paint (juce::Graphics& g)
{
    g.fillAll (fillColour);
}
