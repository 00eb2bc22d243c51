#pragma once

#include "SfntFace.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Turns a number label into the text of its filled outline, in the frame that every entry of
    the number outline tables shares.

    The frame: one em of the face spans 36 units, the baseline lies at y = 23.936 (y grows
    downwards), and a label's span (its advances, pair kerning and tracking, the tracking after
    the last glyph included) is centred on x = 37. A label wider than its table's limit is squeezed
    horizontally about its start to exactly the limit and starts at x = 0. After every glyph the pen
    moves a further 1/100 em.

    JUCE's own typeface, glyph layout and path code do the work: the face is made with
    Typeface::createSystemTypefaceFor, the label is laid out in a GlyphArrangement and written with
    Path::toString. JUCE only reads a face's legacy 'kern' table, so the face's GPOS pair kerning is
    read by SfntFace and applied here by moving the glyphs.
*/
class LabelOutlineBuilder
{
public:
    static constexpr double emSize = 36.0;
    static constexpr double baselineY = 23.936;
    static constexpr double centreX = 37.0;
    static constexpr double trackingPerEm = 0.01;

    /** Where a label's glyphs go: pen positions and span in font units, the squeeze factor and
        the start in outline units. */
    struct Placement
    {
        std::vector<double> pens;
        std::vector<int> kerning; // kerning[k] between glyph k and k + 1
        double span = 0;
        double width = 0;
        double squeeze = 1;
        double startX = 0;
    };

    /** Throws SfntFace::FaceError for a face the construction cannot use. */
    explicit LabelOutlineBuilder (const juce::MemoryBlock& fontData);

    const SfntFace& face() const noexcept { return sfnt; }

    Placement place (const juce::String& label, double widthLimit) const;

    /** The entry text for one label: the Path::toString form of its outline. */
    juce::String outlineText (const juce::String& label, double widthLimit) const;

    /** Outline units per font unit. */
    double unitScale() const noexcept { return emSize / sfnt.unitsPerEm(); }

private:
    SfntFace sfnt;
    juce::Typeface::Ptr typeface;
    juce::Font labelFont;
};
