#pragma once

#include "VoCLAF_Base.h"

#include <array>

/** The value-box looks: rotary sliders drawn as boxes that show their value (as text, a number
    outline or an icon) with small chevrons whose opacity follows the hover fade. The panels give
    the sliders a rotary drag style and no text box; each look overrides drawRotarySlider only and
    draws within the slider's own bounds, ignoring the position and angle arguments.

    Every look reads juce::Slider::textBoxTextColourId (the "text colour", often the lane colour)
    and the property "fade" (0..1, written by AniSlider, 0 when absent); the value text is
    Slider::getTextFromValue, so the panel's text function and suffix apply. Shared instances: hold
    a juce::SharedResourcePointer to the look and install it with setLookAndFeel.
*/

/** The numerals 1 to 16 of the step-size boxes: the step-number outlines, decoded once. The value
    text's integer n picks numeral n, clamped to 1..16. Disabled boxes draw nothing. */
class VoCLAF_StepSizeLook : public VoCLAF_Base
{
public:
    VoCLAF_StepSizeLook();

    /** Entry i is the outline of the numeral i + 1. */
    std::array<juce::Path, 16> numeralPaths;

protected:
    /** The numeral for the slider's value text, fitted into a box at x with the given full width
        (2 less for the narrow 1 and 11), height and vertical centre. */
    juce::Path numeralFor (juce::Slider&, float x, float width, float height, float centreY) const;
};

/** The lane-length box of a lane's right panel: the numeral (text colour at alpha 0.8) between an
    up chevron 5 below the top and a down chevron 5 above the bottom (text colour at alpha "fade"). */
class VoCLAF_StepSizebox : public VoCLAF_StepSizeLook
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

/** The all-lanes length knob of the gate section header: the numeral between a left and a right
    chevron, all in the text colour at alpha 0.25 + 0.75 "fade". */
class VoCLAF_StepSizebox2 : public VoCLAF_StepSizeLook
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

/** The all-lanes length knob of the main panel's top bar: a rounded hover background in the text
    colour at alpha 0.09 "fade", then the numeral and the left and right chevrons in 0xffcccccc. On
    72 x 32: numeral box (20.75, 9.75, 30.5, 12.5), chevrons in (4, 8, 12, 16) and (56, 8, 12, 16). */
class VoCLAF_StepSizebox3 : public VoCLAF_StepSizeLook
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

/** The global sequencer knobs. The property "prmid" (-1 when absent) picks a number outline: 0 the
    clock divisions, 1 swing -100..+100, 2 length 0..100, 4 octave -2..+2, 5 transpose -12..+12;
    any other value (3 included) shows the value text in 36-point "Light". The value is drawn in
    the text colour (0xff464646 when disabled) left of a 20-pixel strip holding the up-down
    chevrons, shown only when enabled, at alpha "fade". */
class VoCLAF_CtrlBox : public VoCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

/** The CC-number box of a lane header: the value text in 18-point "Light" (0xff464646 when
    disabled, but still shown) left of an 18-pixel strip with the up-down chevrons (enabled only). */
class VoCLAF_CtrlBoxCc : public VoCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

/** The play-direction box of a lane header: a white hover fill at alpha 0.08 "fade" (also when
    disabled), then, when enabled, the direction icon of the value 0..5 in the text colour at full
    alpha (arrows stroked, the two random kinds filled); other values show no icon. */
class VoCLAF_Dirbox : public VoCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

/** The lane menu's value boxes: 20-point "Regular" value text at the bottom of the box (text
    colour at alpha 0.8) and the up-down chevrons at alpha 0.3 + 0.63 "fade"; nothing when
    disabled. */
class VoCLAF_Numbox2 : public VoCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};

/** The pattern panel's export-length box: a rounded fill in juce::Slider::backgroundColourId (also
    when disabled), then, when enabled, 13-point "Regular" value text between 24-pixel margins and
    the up-down chevrons at alpha 0.8 "fade". */
class VoCLAF_Barbox : public VoCLAF_Base
{
public:
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override;
};
