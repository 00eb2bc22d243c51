#pragma once

#include "VoCLAF_Base.h"

/** The label looks. Each replaces the framework's label drawing entirely: no background, outline
    or border, only its text (or icon) in the embedded face. They read the label's text, its
    justification and juce::Label::textColourId, and nothing else of the label unless said below.
    Shared instances: hold a juce::SharedResourcePointer to the look and install it with
    setLookAndFeel on the label.
*/

/** The lane-name label of a lane row's header: 18-point "Regular" text in a box 18 high centred
    on the label's integer half height. Its colour is the text colour made opaque (alpha 0x61 when
    the label is disabled) and darkened by 0.05. */
class VoCLAF_NameLabel : public VoCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr float pointHeight = 18.0f;
};

/** Description texts and captions (MIDI map window, MIDI export panel): the text fills the label's
    bounds at a height of "fontsize" (default 0.6) times the label's height, in the style named by
    "fontface" (default "Regular"); the text colour made opaque, alpha 0x61 when disabled. */
class VoCLAF_Label : public VoCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr double defaultFontSize = 0.6;
};

/** The MIDI map window's captions: a thin 0xffd0d0d0 bar at each side, and the text as
    VoCLAF_Label draws it ("fontsize", "fontface") inside the bounds reduced by half a pixel, in the
    text colour unchanged, whether enabled or not. */
class VoCLAF_MidiMapLabel : public VoCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

/** The scale section's captions: 13-point text in the style named by "font" (default "Regular"),
    justified inside a box "size" high (default 12, at least 0) centred vertically on the label; the
    text colour unchanged. */
class VoCLAF_Label2 : public VoCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr float pointHeight = 13.0f;
    static constexpr double defaultBoxHeight = 12.0;
};

/** The tooltip line. A tooltip may hold one "_" (outside double quotes): the part before it goes
    into a name column 138 wide, the part after it, after a 16-pixel gap, into the rest. A text
    without "_" fills the line; an empty text, or one with two or more "_", draws nothing. 13-point
    "Regular" in the text colour, the label's justification in both columns. getLabelFont answers
    the label's own font. */
class VoCLAF_TooltipLabel : public VoCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    /** The pieces the line draws: the text split at every "_" outside double quotes (the quotes
        stay in their piece); none for an empty text. */
    static juce::StringArray splitPieces (const juce::String& text);

    static constexpr float nameColumnWidth = 138.0f;
    static constexpr float columnGap = 16.0f;
    static constexpr float pointHeight = 13.0f;
};

/** The information sign left of the tooltip line: a disc with an italic "i" cut out, fitted into
    the label's bounds less 1 pixel on every side, in the text colour at alpha 0xe6 (also when
    disabled). The label's text is not drawn. */
class VoCLAF_InfoSvgLabel : public VoCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
