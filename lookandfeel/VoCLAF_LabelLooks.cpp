/*
 * Draws the label looks: each drawLabel works out a text box and a colour from the label's size,
 * its textColourId, its enablement and its style properties, then hands the text to VoCLAF_Base's
 * glyph drawing. The tooltip line first splits its text with splitPieces and lays out one or two
 * columns. The helpers in the anonymous namespace are shared by VoCLAF_NameLabel, VoCLAF_Label and
 * VoCLAF_MidiMapLabel.
 */
#include "VoCLAF_LabelLooks.h"

#include "ButtonLookParts.h"
#include "IconDrawing.h"
#include "MirkSeq_ColorTheme.h"
#include "StyleProperties.h"

namespace
{
    // Dimmed labels keep their hue and get a fixed alpha rather than a multiplied one, so a panel's
    // text colour with a lower alpha still shows opaque while enabled.
    juce::Colour withEnablementAlpha (juce::Colour colour, const juce::Component& label)
    {
        return colour.withAlpha (label.isEnabled() ? MirkSeq_ColorTheme::labelEnabledAlpha
                                                   : MirkSeq_ColorTheme::labelDisabledAlpha);
    }

    using ButtonLookParts::boundsOf;

    // The text of VoCLAF_Label and VoCLAF_MidiMapLabel: "fontsize" of the area's height, in the
    // "fontface" style.
    void drawScaledCaption (juce::Graphics& g, juce::Label& label, juce::Rectangle<float> area, juce::Colour colour)
    {
        // Both VoCLAF_Label and VoCLAF_MidiMapLabel read the same "fontsize" and "fontface"
        // properties here, so one setting styles either look; for a 20-pixel label at the default
        // 0.6 the text is 12 high.
        VoCLAF_Base::drawGlyphTextScaled (
            g, label.getText(), StyleProperties::readString (label, StyleProperties::fontface, "Regular"), area,
            (float) StyleProperties::readDouble (label, StyleProperties::fontsize, VoCLAF_Label::defaultFontSize),
            colour, label.getJustificationType(), 0.0f);
    }
}

void VoCLAF_NameLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The half height uses integer division, so odd heights round down: for a label 25 high the
    // centre is 12 and the 18-high box runs from 3 to 21.
    const auto area = juce::Rectangle<float> (0.0f, (float) (label.getHeight() / 2) - pointHeight / 2.0f,
                                              (float) label.getWidth(), pointHeight);
    // The fixed enablement alpha is applied before the darkening, so a disabled name still gets
    // the 0.05 darkening on top of its dimmed alpha.
    const auto colour = withEnablementAlpha (label.findColour (juce::Label::textColourId), label).darker (0.05f);
    drawGlyphText (g, label.getText(), "Regular", area, colour, label.getJustificationType(), pointHeight);
}

void VoCLAF_Label::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawScaledCaption (g, label, boundsOf (label),
                       withEnablementAlpha (label.findColour (juce::Label::textColourId), label));
}

void VoCLAF_MidiMapLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto w = (float) label.getWidth(), h = (float) label.getHeight();
    // Clamped so that a label under 1 pixel high gets empty bars rather than a negative height.
    const auto barHeight = juce::jmax (0.0f, h - 1.0f);

    juce::Path bars;
    bars.addRectangle (0.5f, 0.5f, 1.0f, barHeight);
    bars.addRectangle (w - 1.0f, 0.5f, 1.0f, barHeight);
    g.setColour (juce::Colour (MirkSeq_ColorTheme::midiMapLabelBarColour));
    g.fillPath (bars);

    // The colour skips withEnablementAlpha, so a disabled caption keeps its text colour exactly.
    drawScaledCaption (g, label, boundsOf (label).reduced (0.5f), label.findColour (juce::Label::textColourId));
}

void VoCLAF_Label2::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // A negative "size" clamps to 0, giving an empty box instead of a flipped one; with a label 20
    // high and the default 12, the box spans 4 to 16.
    const auto boxHeight = (float) juce::jmax (0.0, StyleProperties::readDouble (label, StyleProperties::size, defaultBoxHeight));
    const auto area = juce::Rectangle<float> (0.0f, (float) label.getHeight() / 2.0f - boxHeight / 2.0f,
                                              (float) label.getWidth(), boxHeight);
    // This look reads "font", not "fontface" as VoCLAF_Label does.
    drawGlyphText (g, label.getText(), StyleProperties::readString (label, StyleProperties::font, "Regular"), area,
                   label.findColour (juce::Label::textColourId), label.getJustificationType(), pointHeight);
}

//==============================================================================
juce::StringArray VoCLAF_TooltipLabel::splitPieces (const juce::String& text)
{
    juce::StringArray pieces;
    // No pieces means drawLabel finds neither one nor two pieces and draws nothing.
    if (text.isEmpty())
        return pieces;

    juce::String piece;
    bool quoted = false;
    for (auto c : text)
    {
        // The quote is toggled before the "_" test and then appended like any other character:
        // "Rate_\"x_y\"" splits into "Rate" and "\"x_y\"".
        if (c == '"')
            quoted = ! quoted;

        if (c == '_' && ! quoted)
        {
            pieces.add (piece);
            piece.clear();
        }
        else
        {
            piece += juce::String::charToString (c);
        }
    }
    // The last piece is always added, so a trailing "_" gives an empty second piece: "Name_" draws
    // the name column and an empty right column.
    pieces.add (piece);
    return pieces;
}

void VoCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto pieces = splitPieces (label.getText());
    const auto colour = label.findColour (juce::Label::textColourId);
    const auto justification = label.getJustificationType();
    auto area = boundsOf (label);

    if (pieces.size() == 1)
    {
        drawGlyphText (g, pieces[0], "Regular", area, colour, justification, pointHeight);
        return;
    }

    // Zero pieces, or three or more, fall through to here and draw nothing.
    if (pieces.size() != 2)
        return;

    // On a label 400 wide the name takes 0 to 138 and the second piece starts at 154 with 246
    // left.
    const auto nameColumn = area.removeFromLeft (nameColumnWidth);
    area.removeFromLeft (columnGap);
    drawGlyphText (g, pieces[0], "Regular", nameColumn, colour, justification, pointHeight);
    drawGlyphText (g, pieces[1], "Regular", area, colour, justification, pointHeight);
}

juce::Font VoCLAF_TooltipLabel::getLabelFont (juce::Label& label)
{
    // drawLabel ignores this font and draws 13-point "Regular" glyphs regardless.
    return label.getFont();
}

//==============================================================================
void VoCLAF_InfoSvgLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The alpha is fixed whatever the label's enablement, and the label's text is never read.
    IconDrawing::fill (g, IconPaths::informationDisc, boundsOf (label).reduced (1.0f),
                       label.findColour (juce::Label::textColourId).withAlpha (MirkSeq_ColorTheme::infoSignAlpha));
}
