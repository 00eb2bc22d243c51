#pragma once

#include "MirkSeq_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The hover fade that every animated control runs: a progress from 0 to 1 in steps of 0.1 on a
    timer at the theme's fade rate (45 ticks a second: 22 ms), ten visible ticks, the eleventh stops
    the timer. The control brightens its colours by the fade value times its amount. */
struct HoverFade
{
    /** The largest float below 1: the strongest fade a control shows. */
    static constexpr float maximum = 0.99999988f;

    int fadingOut = 0;
    float progress = 0.0f;

    /** Starts a fade in (out = false) or out. A disabled component does not fade; a rate of 0 or
        less stops the timer instead. */
    void start (juce::Component& control, juce::Timer& timer, bool out, int fadeRate);

    /** Restarts the timer at the rate's interval, or stops it for a rate of 0 or less. */
    static void runTimer (juce::Timer& timer, int fadeRate);

    /** One timer tick. Returns false, having stopped the timer, once the fade is complete;
        otherwise sets value to the fade's strength now (0..1, falling when fading out). */
    bool tick (juce::Timer& timer, float& value);
};

//==============================================================================
/** A text button whose two button colours brighten while the mouse is over it: the general
    button of all panels (the step-lock toggles, pattern, icon and text buttons). The owner sets
    colourOn, colourOff, amountOn, amountOff and, normally, the two colour ids to the same bases. */
class AniButton : public juce::TextButton,
                  public juce::Timer
{
public:
    AniButton();
    ~AniButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void timerCallback() override;

    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;
    juce::Colour colourOn, colourOff;
    float amountOn = 0.0f, amountOff = 0.0f;
    HoverFade fade;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniButton)
};

//==============================================================================
/** What the two step controls share: a hover fade that publishes the step's look as the
    properties "fade" and "bgc", and the play highlight, which holds the step at full brightness
    and suppresses hover fades while it plays. The hover amount is 0.045 until the step has once
    been the playing step and 0.048 after that; while playing it is 0.133. */
template <typename ControlBase>
class AniStepControl : public ControlBase,
                       public juce::Timer
{
public:
    ~AniStepControl() override = default;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;

    /** Marks or unmarks the control as the step now playing. */
    void setPlayHighlight (bool on);

    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;
    juce::Colour baseColour { MirkSeq_ColorTheme::stepBaseColour };
    float amount = MirkSeq_ColorTheme::stepHoverAmount;
    HoverFade fade;
    bool hovered = false;
    bool playing = false;

protected:
    template <typename... Args>
    explicit AniStepControl (Args&&... args);

    /** Called after every fade tick with the fade's strength. */
    virtual void fadeTicked (float) {}

    /** Called when the look is held at full strength: as the playing step, or hovered after it. */
    virtual void heldAtFullStrength (bool whilePlaying) { juce::ignoreUnused (whilePlaying); }

private:
    void holdAtFullStrength();

    /** Writes "bgc", the colour the step looks fill the whole control with. */
    void publishBackground (juce::Colour);

    JUCE_DECLARE_NON_COPYABLE (AniStepControl)
};

/** A step toggle of the step on/off editor. */
class AniStepButton : public AniStepControl<juce::TextButton>
{
public:
    AniStepButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniStepButton)
};

extern template class AniStepControl<juce::TextButton>;
extern template class AniStepControl<juce::Slider>;

//==============================================================================
/** A slider whose background colour brightens while the mouse is over it: the panels' value
    boxes and knobs. The owner sets baseColour, amount and the background colour id. */
class AniSlider : public juce::Slider,
                  public juce::Timer
{
public:
    AniSlider();
    ~AniSlider() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;

    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;
    juce::Colour baseColour;
    float amount = 0.0f;
    HoverFade fade;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniSlider)
};

//==============================================================================
/** The base of a step value bar: like AniStepButton, with a thumb colour that grows more opaque
    with the fade. The owner sets thumbBaseColour (the lane colour). */
class AniStepSlider : public AniStepControl<juce::Slider>
{
public:
    AniStepSlider();

    juce::Colour thumbBaseColour;

private:
    void fadeTicked (float strength) override;
    void heldAtFullStrength (bool whilePlaying) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniStepSlider)
};

//==============================================================================
/** A combo box whose background colour brightens while the mouse is over it. */
class AniCombo : public juce::ComboBox,
                 public juce::Timer
{
public:
    AniCombo();
    ~AniCombo() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;

    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;
    juce::Colour baseColour;
    float amount = 0.0f;
    HoverFade fade;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniCombo)
};

//==============================================================================
/** An opaque component filled with one colour: the editor's background behind all panels. */
class VoBgComp : public juce::Component
{
public:
    explicit VoBgComp (juce::Colour colour);

    void paint (juce::Graphics&) override;

    /** Areas (in this component's coordinates) that components in front of it always paint
        whole; they are left out when it paints. The framework leaves out opaque siblings by
        itself, but not what lies inside a scaled sibling such as the editor's main panel. Only
        the whole pixels inside each area are left out: a pixel that an area covers in part still
        needs the background under it. */
    void setCoveredArea (juce::RectangleList<float> area);

private:
    juce::Colour fillColour;
    juce::RectangleList<int> covered;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoBgComp)
};
