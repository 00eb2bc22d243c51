#include "LabelOutlineBuilder.h"

#include <algorithm>
#include <cmath>

namespace
{
    std::vector<std::uint8_t> bytesOf (const juce::MemoryBlock& block)
    {
        auto* start = static_cast<const std::uint8_t*> (block.getData());
        return { start, start + block.getSize() };
    }
}

LabelOutlineBuilder::LabelOutlineBuilder (const juce::MemoryBlock& fontData)
    : sfnt (bytesOf (fontData)),
      typeface (juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize()))
{
    // JUCE would apply a legacy kerning table on its own, and the face's GPOS kerning is added on
    // top of the layout below: with both, pairs would be kerned twice.
    if (sfnt.hasTable ("kern"))
        throw SfntFace::FaceError ("the face has a legacy 'kern' table, which JUCE applies itself");

    // JUCE measures a font by ascent plus descent; the height that makes one em span emSize.
    const auto faceHeightUnits = (double) (sfnt.ascender() - sfnt.descender());
    const auto fontHeight = emSize * faceHeightUnits / sfnt.unitsPerEm();

    if (typeface == nullptr || std::abs (typeface->getAscent() - sfnt.ascender() / faceHeightUnits) > 1.0e-4)
        throw SfntFace::FaceError ("JUCE reads other vertical metrics from the face than expected");

    // A contour that begins between two off-curve points starts at their midpoint; where that has
    // half units the construction rounds it down, JUCE keeps it. No label glyph of the faces used
    // so far begins so, and a face whose glyphs do is refused rather than drawn differently.
    for (auto c : juce::String ("0123456789+-/"))
    {
        juce::Path glyph;
        typeface->getOutlineForGlyph ((int) c, glyph);
        for (juce::Path::Iterator it (glyph); it.next();)
        {
            if (it.elementType != juce::Path::Iterator::startNewSubPath)
                continue;

            const auto x = it.x1 * faceHeightUnits, y = it.y1 * faceHeightUnits;
            if (std::abs (x - std::round (x)) > 1.0e-2 || std::abs (y - std::round (y)) > 1.0e-2)
                throw SfntFace::FaceError (std::string ("a contour of '") + (char) c + "' starts between two half units");
        }
    }

    labelFont = juce::Font (typeface)
                    .withHeight ((float) fontHeight)
                    .withExtraKerningFactor ((float) (trackingPerEm * sfnt.unitsPerEm() / faceHeightUnits));
}

LabelOutlineBuilder::Placement LabelOutlineBuilder::place (const juce::String& label, double widthLimit) const
{
    Placement placement;
    const auto tracking = trackingPerEm * sfnt.unitsPerEm();

    std::vector<int> glyphs;
    for (auto c : label)
        glyphs.push_back (sfnt.glyphForCharacter ((std::uint32_t) c));

    double pen = 0;
    for (size_t k = 0; k < glyphs.size(); ++k)
    {
        placement.pens.push_back (pen);
        pen += sfnt.advanceWidth (glyphs[k]) + tracking;

        if (k + 1 < glyphs.size())
        {
            placement.kerning.push_back (sfnt.pairKerning (glyphs[k], glyphs[k + 1]));
            pen += placement.kerning.back();
        }
    }

    placement.span = pen;
    placement.width = unitScale() * placement.span;
    placement.squeeze = placement.width > widthLimit ? widthLimit / placement.width : 1.0;
    placement.startX = std::max (0.0, centreX - placement.squeeze * placement.width / 2.0);
    return placement;
}

juce::String LabelOutlineBuilder::outlineText (const juce::String& label, double widthLimit) const
{
    const auto placement = place (label, widthLimit);
    const auto xScale = placement.squeeze * unitScale();

    // Squeezing scales every horizontal distance about the label's start: JUCE's horizontal scale
    // takes the advances, the tracking and the glyph shapes; the kerning is scaled below.
    const auto font = labelFont.withHorizontalScale ((float) placement.squeeze);

    juce::GlyphArrangement arrangement;
    arrangement.addLineOfText (font, label, (float) placement.startX, (float) baselineY);

    const auto count = arrangement.getNumGlyphs();
    if (count != label.length())
        throw SfntFace::FaceError ("JUCE laid out another number of glyphs than the label has");

    for (int k = 1; k < count; ++k)
        arrangement.moveRangeOfGlyphs (k, count - k, (float) (xScale * placement.kerning[(size_t) k - 1]), 0.0f);

    // JUCE's pens, now kerned, must be the construction's pens: anything else means that the
    // framework read other advances or kerning than the face's own.
    for (int k = 0; k < count; ++k)
    {
        const auto expected = placement.startX + xScale * placement.pens[(size_t) k];
        if (std::abs (arrangement.getGlyph (k).getLeft() - expected) > 1.0e-3)
            throw SfntFace::FaceError ("JUCE placed glyph " + std::to_string (k) + " of " + label.toStdString()
                                       + " elsewhere than the face's metrics say");
    }

    juce::Path outline;
    arrangement.createPath (outline);
    return outline.toString();
}
