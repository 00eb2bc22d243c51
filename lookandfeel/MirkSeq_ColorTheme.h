#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The editor's shared colours and the rate of its hover fades.

    One instance per process while anything holds it (juce::SharedResourcePointer); the values are
    fixed when it is made, so readers on the message thread need no lock.
*/
struct MirkSeq_ColorTheme
{
    MirkSeq_ColorTheme();

    /** Dark fill of panel backgrounds and of the panels' button colours. */
    const juce::Colour panelColour { 0xff121212 };

    /** Lane colours; LaneColourRule picks one by RowId. */
    const std::array<juce::Colour, 6> laneColours { { juce::Colour (0xffffafe4), juce::Colour (0xffedaf91),
                                                      juce::Colour (0xffffe484), juce::Colour (0xfff6c481),
                                                      juce::Colour (0xfff6c481), juce::Colour (0xffffe484) } };

    /** A step-lock toggle that is off: 0xff3d4147 brightened by 0.1 at alpha 0.45 (0x734e5257). */
    const juce::Colour lockOffColour;

    /** Ticks per second of every hover fade. */
    const int fadeRate = 45;

    //==============================================================================
    // Colours and sizes of the step editors and their looks, kept here rather than in the code
    // that draws them.

    /** Background of a step (button or bar) at rest, and of a lane row. */
    static constexpr juce::uint32 stepBaseColour = 0xff27282c;

    /** Hover brightening of a step before and after it has once been the playing step, and the
        brightening while it plays. */
    static constexpr float stepHoverAmount = 0.045f;
    static constexpr float stepHoverAmountAfterPlay = 0.048f;
    static constexpr float stepPlayAmount = 0.133f;

    /** A step-lock toggle's colours before binding, and its hover brightening once bound. */
    static constexpr juce::uint32 lockButtonColour = 0xff37393c;
    static constexpr juce::uint32 lockTextOffColour = 0xff909090;
    static constexpr juce::uint32 lockTextOnColour = 0xff1a1c1f;
    static constexpr float lockHoverAmountOn = 0.2f;
    static constexpr float lockHoverAmountOff = 0.07f;

    /** The gate and slide lanes' step toggles: circle and mark colours. */
    static constexpr juce::uint32 gateStepColour = 0xffffafe4;
    static constexpr juce::uint32 gateStepMarkOnColour = 0xff202121;
    static constexpr juce::uint32 disabledCircleColour = 0xff383b41;
    static constexpr juce::uint32 disabledMarkOnColour = 0xff1f2024;
    static constexpr juce::uint32 disabledMarkOffColour = 0xff373a40;

    /** Step value bars: a disabled bar and the value text where it lies over the bar. */
    static constexpr juce::uint32 disabledBarColour = 0xff373a40;
    static constexpr juce::uint32 barValueTextColour = 0xff2c2e33;

    /** Popup menus, call-out boxes and the editor's background. */
    static constexpr juce::uint32 popupBackgroundColour = 0xff40434a;
    static constexpr juce::uint32 popupHighlightColour = 0x14dce8ff;
    static constexpr juce::uint32 popupTextColour = 0xb2ffffff;
    static constexpr juce::uint32 popupInactiveTextColour = 0x40ffffff;
    static constexpr juce::uint32 separatorDarkColour = 0x33000000;
    static constexpr juce::uint32 separatorLightColour = 0x40ffffff;
    static constexpr juce::uint32 callOutShadowColour = 0x33000000;
    static constexpr juce::uint32 editorBackgroundColour = 0xff0d0d0d;

    /** Width of one step column of the step editors; sixteen make the 912 px row. */
    static constexpr int stepWidth = 57;
    static constexpr int numSteps = 16;

    //==============================================================================
    // Fixed colours of the control looks (value boxes, buttons, labels, menu boxes). Everything
    // else they draw in takes the colour ids the panels set on the controls.

    /** Labels: alpha of the text of an enabled and of a disabled name or caption label, of the
        information sign, and the side bars of the MIDI map captions. */
    static constexpr juce::uint8 labelEnabledAlpha = 0xff;
    static constexpr juce::uint8 labelDisabledAlpha = 0x61;
    static constexpr juce::uint8 infoSignAlpha = 0xe6;
    static constexpr juce::uint32 midiMapLabelBarColour = 0xffd0d0d0;

    /** Value boxes: the value of a disabled global knob or CC box, and the numeral and chevrons
        of the main panel's all-lanes length knob. */
    static constexpr juce::uint32 disabledValueTextColour = 0xff464646;
    static constexpr juce::uint32 stepSizeKnobColour = 0xffcccccc;

    /** Text and toggle buttons: the off text of a disabled lane-menu button; the "Scale Lock"
        text on and off; a disabled MIDI pattern-select toggle's background and marks; the pressed
        settings toggle, scale preset button and generate button; a pattern number that is off. */
    static constexpr juce::uint32 disabledButtonTextColour = 0xff909090;
    static constexpr juce::uint32 scaleLockTextOnColour = 0xff1a1b1e;
    static constexpr juce::uint32 scaleLockTextOffColour = 0xa6ffffff;
    static constexpr juce::uint32 disabledKeyButtonColour = 0x0affffff;
    static constexpr juce::uint32 disabledKeyMarkColour = 0x4cffffff;
    static constexpr juce::uint32 pressedSettingsColour = 0xb2ffffff;
    static constexpr juce::uint32 pressedScalePresetColour = 0x14ffffff;
    static constexpr juce::uint32 pressedGenerateColour = 0x80ffffff;
    static constexpr juce::uint32 patternNumberOffColour = 0xb2ffffff;

    /** Icon buttons: the veil over a chosen direction, the backdrop of a toggled-on randomise or
        menu button, the top bar's pressed bar, its marks (enabled, disabled, toggled on) and a
        step-lock button that is off. */
    static constexpr juce::uint32 activeDirectionVeilColour = 0x26ffffff;
    static constexpr juce::uint32 iconButtonOnBackdropColour = 0xff3b3f45;
    static constexpr juce::uint32 pressedTopBarColour = 0x26ffffff;
    static constexpr juce::uint32 topBarMarkColour = 0xb2ffffff;
    static constexpr juce::uint32 disabledTopBarMarkColour = 0x33ffffff;
    static constexpr juce::uint32 topBarMarkOnColour = 0xff616263;
    static constexpr juce::uint32 stepLockOffColour = 0xff505050;

    /** Menu boxes: the fill while a mouse button is held on one, and the popup background colour
        id of their look, transparent so the list's window shows its rounded corners. */
    static constexpr juce::uint32 heldMenuBoxColour = 0xff27282c;
    static constexpr juce::uint32 transparentPopupColour = 0x0040434a;

    JUCE_DECLARE_NON_COPYABLE (MirkSeq_ColorTheme)
};

/** The colour of a lane's controls, by RowId: pitch "C" entry 1, pitch "D" entry 2, pitch
    probability entry 3, velocity, octave and transpose entry 4, the CC lanes entry 5, every other
    RowId (gate, step length, slide, chance, ratchet, anything out of range) entry 0. */
juce::Colour LaneColourRule (const MirkSeq_ColorTheme& theme, int rowId) noexcept;
