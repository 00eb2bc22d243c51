#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

/** The few facts of a TrueType face that the outline construction needs and that JUCE's font
    code does not hand out: glyph ids, the face's vertical metrics in font units, its version text,
    and its OpenType pair kerning.

    JUCE's FreeType typeface lays text out with the legacy 'kern' table only, so the GPOS kerning
    that current faces carry has to be read here and applied by the construction itself. Any
    malformed or missing structure throws FaceError: the tables must never be made from a face
    that was only half understood.
*/
class SfntFace
{
public:
    struct FaceError : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    explicit SfntFace (std::vector<std::uint8_t> fontData);

    int unitsPerEm() const noexcept { return unitsPerEmValue; }

    /** hhea ascender and descender (the descender negative), which FreeType, and so JUCE, takes as
        the face's ascent and descent. */
    int ascender() const noexcept { return ascenderValue; }
    int descender() const noexcept { return descenderValue; }

    bool hasTable (const char* tag) const;

    /** The advance width of a glyph in font units (hmtx). */
    int advanceWidth (int glyph) const;

    /** The glyph id of a character through the Unicode character map; throws when unmapped. */
    int glyphForCharacter (std::uint32_t character) const;

    /** The name table's string with the given id (5: version), or an empty string. */
    std::string nameString (int nameId) const;

    /** The pair kerning between two adjacent glyphs in font units: the XAdvance adjustments of the
        first glyph that the lookups of the feature 'kern' make for the pair, summed over the
        lookups; within one lookup the first subtable that applies decides. Throws when a lookup
        would move anything but the first glyph's advance, which the construction does not model. */
    int pairKerning (int firstGlyph, int secondGlyph) const;

private:
    std::vector<std::uint8_t> data;
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> tables; // tag -> offset, length
    int unitsPerEmValue = 0;
    int ascenderValue = 0;
    int descenderValue = 0;
    int horizontalMetricsCount = 0;
    std::uint32_t unicodeCmap = 0;
    std::vector<std::uint32_t> kernLookups; // absolute offsets of the lookup tables

    std::uint8_t u8 (std::uint32_t offset) const;
    std::uint16_t u16 (std::uint32_t offset) const;
    std::int16_t s16 (std::uint32_t offset) const { return (std::int16_t) u16 (offset); }
    std::uint32_t u32 (std::uint32_t offset) const;
    std::uint32_t tableOffset (const char* tag) const;

    void readTableDirectory();
    void readMetrics();
    void findUnicodeCmap();
    void findKernLookups();

    int coverageIndex (std::uint32_t coverage, int glyph) const;
    int glyphClass (std::uint32_t classDef, int glyph) const;

    struct PairValue
    {
        bool applies = false;
        int firstAdvance = 0;
    };

    PairValue pairPosition (std::uint32_t subtable, int firstGlyph, int secondGlyph) const;
    PairValue readValuePair (std::uint32_t record, int format1, int format2) const;
};
