#pragma once

#include "VoCLAF_Base.h"

#include <array>

/** The look of a step toggle of the step on/off editor: the step's background ("bgc"), a 32 px
    circle in the button colour (filled when on, outlined when off, more opaque with "fade"), and
    the step number (gate lane, "isgate" 1) or the slide arrow as its mark. */
class VoCLAF_StepGateButton2 : public VoCLAF_Base
{
public:
    VoCLAF_StepGateButton2();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    static constexpr float circleSize = 32.0f;

    /** The arrow, fitted once into (18, 18, 20, 16). */
    juce::Path arrowPath;

    /** The outlines of "1" to "16". */
    std::array<juce::Path, 16> numberPaths;

private:
    /** What a step of one size draws, at one pixel scale: the look paints every step of a row 45
        times a second while their fades run, and outlining a stroke or fitting a number each time
        would cost more than filling it. Rebuilt when the size or the scale changes. */
    struct Shapes
    {
        float width = -1.0f, height = -1.0f, scale = -1.0f;
        juce::Path circle, circleOutline, arrowOutline;
        std::array<juce::Path, 32> numbers; // index, and 16 more for the narrow "1" and "11"
        std::array<bool, 32> numberFitted {};
    };

    Shapes& shapesFor (float width, float height, float scale);

    Shapes shapes;
};

/** The look of a step-lock toggle: an ellipse filling the button in its on or off colour, lighter
    while highlighted; nothing at all while disabled. */
class VoCLAF_StpLckButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** The look of a step value bar: the step's background ("bgc"), a bar from the bottom up to the
    value with rounded top corners (at least 1 px high), and, while the bar is hovered and edited
    ("mouseover" and "mousedown" 1), its value as text, inverted where it crosses the bar's top. */
class VoCLAF_MSlider : public VoCLAF_Base
{
public:
    VoCLAF_MSlider();

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;

    static constexpr float valuePointHeight = 18.0f;
};
