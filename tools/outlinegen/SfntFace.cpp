/*
 * Reads a TrueType font held in memory and answers the few lookups the outline tool needs: glyph
 * ids through the Unicode character map, advance widths, name strings and GPOS pair kerning. The
 * constructor runs its parsing steps in a fixed order. The table directory comes first because
 * every later step finds its table through the tag map it fills. Only absolute offsets are kept
 * (the chosen cmap subtable and the kern lookups), and each query walks the raw bytes again from
 * them. Every byte is read through u8, so a read past the data throws FaceError, and so does any
 * malformed or unsupported structure.
 */
#include "SfntFace.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace
{
    // GPOS lookup types: 2 is pair adjustment, and 9 is an extension that wraps a subtable of
    // another type behind a 32-bit offset.
    constexpr std::uint16_t lookupTypePair = 2;
    constexpr std::uint16_t lookupTypeExtension = 9;

    // ValueFormat bits: a value record holds one 16-bit field for each set bit, in bit order.
    constexpr int valueXPlacement = 0x0001;
    constexpr int valueYPlacement = 0x0002;
    constexpr int valueXAdvance = 0x0004;
    constexpr int valueYAdvance = 0x0008;

    // Size in bytes of one value record, two bytes per set bit among the low eight. Format 0x0005
    // (XPlacement and XAdvance) gives 4. Format 0 gives 0, so a pair record is then just the
    // second glyph id.
    int valueRecordSize (int format)
    {
        int fields = 0;
        for (int bit = 0; bit < 8; ++bit)
            if ((format & (1 << bit)) != 0)
                ++fields;
        return 2 * fields;
    }

    // The four raw bytes of a tag. Callers read a later byte of the same record through u16 or u32
    // first, because this indexes the data directly.
    std::string tagAt (const std::uint8_t* p)
    {
        return std::string (reinterpret_cast<const char*> (p), 4);
    }
}

// Order matters: readMetrics, findUnicodeCmap and findKernLookups find their tables through the
// map that readTableDirectory fills. A step that throws leaves no object behind.
SfntFace::SfntFace (std::vector<std::uint8_t> fontData) : data (std::move (fontData))
{
    readTableDirectory();
    readMetrics();
    findUnicodeCmap();
    findKernLookups();
}

// The one checked read. All wider reads are built from it, so a truncated font throws here instead
// of reading past the vector.
std::uint8_t SfntFace::u8 (std::uint32_t offset) const
{
    if (offset >= data.size())
        throw FaceError ("font data ends early");
    return data[offset];
}

// Big-endian, as every sfnt field is.
std::uint16_t SfntFace::u16 (std::uint32_t offset) const
{
    return (std::uint16_t) ((u8 (offset) << 8) | u8 (offset + 1));
}

std::uint32_t SfntFace::u32 (std::uint32_t offset) const
{
    return ((std::uint32_t) u16 (offset) << 16) | u16 (offset + 2);
}

bool SfntFace::hasTable (const char* tag) const
{
    return tables.count (tag) != 0;
}

std::uint32_t SfntFace::tableOffset (const char* tag) const
{
    auto found = tables.find (tag);
    if (found == tables.end())
        throw FaceError (std::string ("the face has no '") + tag + "' table");
    return found->second.first;
}

// The offset table is 12 bytes, with the table count at 4. Each 16-byte record after it holds the
// tag, a checksum, the offset at 8 and the length at 12. Checksums are not read, and a tag seen
// twice keeps the later record.
void SfntFace::readTableDirectory()
{
    const auto version = u32 (0);
    if (version != 0x00010000 && version != 0x74727565) // TrueType outlines only: 1.0 or 'true'
        throw FaceError ("not a TrueType font file");

    const auto count = u16 (4);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto record = 12 + 16 * i;
        // Reading the last field proves that all 16 bytes of the record exist, so tagAt on the
        // record start stays inside the data.
        u32 (record + 12); // bounds check of the whole record
        const auto offset = u32 (record + 8);
        const auto length = u32 (record + 12);
        // Widened to 64 bits so that offset + length cannot wrap around and pass the check.
        if ((std::uint64_t) offset + length > data.size())
            throw FaceError ("a table lies outside the font data");
        tables[tagAt (&data[record])] = { offset, length };
    }
}

// unitsPerEm is at byte 18 of 'head'; ascender, descender and numberOfHMetrics are at bytes 4, 6
// and 34 of 'hhea'. A zero metric count would leave advanceWidth no record to fall back on.
void SfntFace::readMetrics()
{
    const auto head = tableOffset ("head");
    unitsPerEmValue = u16 (head + 18);

    const auto hhea = tableOffset ("hhea");
    ascenderValue = s16 (hhea + 4);
    descenderValue = s16 (hhea + 6);
    horizontalMetricsCount = u16 (hhea + 34);

    if (unitsPerEmValue <= 0 || ascenderValue <= descenderValue || horizontalMetricsCount == 0)
        throw FaceError ("implausible face metrics");
}

void SfntFace::findUnicodeCmap()
{
    const auto cmap = tableOffset ("cmap");
    const auto count = u16 (cmap + 2);

    // Full-repertoire format 12 first, then the BMP format 4, as text engines choose.
    int bestRank = 0;
    // Encoding records are 8 bytes: platform, encoding, and a 32-bit subtable offset relative to
    // the cmap. Among Unicode subtables of format 4 or 12, the first one listed at the higher rank
    // is kept, because the rank must grow to replace it.
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto record = cmap + 4 + 8 * i;
        const auto platform = u16 (record);
        const auto encoding = u16 (record + 2);
        const auto subtable = cmap + u32 (record + 4);
        const auto format = u16 (subtable);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));

        if (! unicode || (format != 4 && format != 12))
            continue;

        const int rank = format == 12 ? 2 : 1;
        if (rank > bestRank)
        {
            bestRank = rank;
            unicodeCmap = subtable;
        }
    }

    if (bestRank == 0)
        throw FaceError ("the face has no Unicode character map");
}

// hmtx starts with numberOfHMetrics records of 4 bytes, the advance first. With 3 long metrics,
// glyph 10 reads record 2.
int SfntFace::advanceWidth (int glyph) const
{
    // Glyphs past the last long metric share its advance (monospaced tails).
    const auto index = (std::uint32_t) std::min (glyph, horizontalMetricsCount - 1);
    return u16 (tableOffset ("hmtx") + 4 * index);
}

// Glyph 0, the missing glyph, counts as unmapped from either subtable format and throws.
int SfntFace::glyphForCharacter (std::uint32_t character) const
{
    int glyph = 0;

    if (u16 (unicodeCmap) == 12)
    {
        // Format 12 keeps its group count at 12 and its 12-byte groups (first char, last char,
        // first glyph) from 16, searched in order. With a group 0x30..0x39 starting at glyph 17,
        // U+0035 maps to 17 + 5 = 22.
        const auto groups = u32 (unicodeCmap + 12);
        for (std::uint32_t i = 0; i < groups; ++i)
        {
            const auto group = unicodeCmap + 16 + 12 * i;
            if (character >= u32 (group) && character <= u32 (group + 4))
            {
                glyph = (int) (u32 (group + 8) + (character - u32 (group)));
                break;
            }
        }
    }
    else if (character <= 0xffff)
    {
        // Format 4 covers only the BMP, so a character above U+FFFF leaves glyph 0 and throws. The
        // arrays follow segCountX2 at 6: end codes at 14, a 2-byte pad, then start codes, deltas
        // and range offsets, each segCount entries long.
        const std::uint32_t segments = u16 (unicodeCmap + 6) / 2u;
        const auto ends = unicodeCmap + 14;
        const auto starts = ends + 2 * segments + 2;
        const auto deltas = starts + 2 * segments;
        const auto rangeOffsets = deltas + 2 * segments;

        for (std::uint32_t s = 0; s < segments; ++s)
        {
            // End codes ascend, so the first segment whose end reaches the character is the only
            // one that can hold it. If that segment starts above the character, no later segment
            // holds it either.
            if (character > u16 (ends + 2 * s))
                continue;

            const auto start = u16 (starts + 2 * s);
            if (character < start)
                break;

            const auto delta = u16 (deltas + 2 * s);
            const auto rangeOffset = u16 (rangeOffsets + 2 * s);

            if (rangeOffset == 0)
            {
                // Delta arithmetic is modulo 65536: character 0x41 with delta 0xFFE0 gives (0x41 +
                // 0xFFE0) & 0xFFFF = 0x21.
                glyph = (int) ((character + delta) & 0xffffu);
            }
            else
            {
                // The range offset counts bytes from its own slot, so the glyph array entry is
                // found relative to rangeOffsets + 2 * s. A zero entry there means unmapped and
                // gets no delta.
                const auto raw = u16 (rangeOffsets + 2 * s + rangeOffset + 2 * (character - start));
                glyph = raw == 0 ? 0 : (int) ((raw + delta) & 0xffffu);
            }
            break;
        }
    }

    if (glyph == 0)
        throw FaceError ("the face has no glyph for U+" + std::to_string (character));

    return glyph;
}

// Name records are 12 bytes from byte 6, with the name id at 6, the length at 8 and an offset at
// 10 into the storage area whose offset is at 4. The first Unicode or Windows record with the id
// is returned at once. The first Macintosh record is kept only as the fallback, and with neither
// the result is empty.
std::string SfntFace::nameString (int nameId) const
{
    const auto name = tableOffset ("name");
    const auto count = u16 (name + 2);
    const auto strings = name + u16 (name + 4);

    std::string fallback;

    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto record = name + 6 + 12 * i;
        if (u16 (record + 6) != nameId)
            continue;

        const auto platform = u16 (record);
        const auto length = u16 (record + 8);
        const auto start = strings + u16 (record + 10);

        if (platform == 3 || platform == 0)
        {
            // UTF-16BE; the version text is ASCII, anything else is replaced.
            std::string text;
            // Two bytes per character, so an odd trailing byte is dropped. A unit outside
            // printable ASCII, such as 0x00E9, becomes '?'.
            for (std::uint32_t k = 0; k + 1 < length; k += 2)
            {
                const auto unit = u16 (start + k);
                text += (unit >= 0x20 && unit < 0x7f) ? (char) unit : '?';
            }
            return text;
        }

        if (platform == 1 && fallback.empty())
            for (std::uint32_t k = 0; k < length; ++k)
            {
                const auto c = u8 (start + k);
                fallback += (c >= 0x20 && c < 0x7f) ? (char) c : '?';
            }
    }

    return fallback;
}

// A face without GPOS, or without a default language system under DFLT or latn, keeps an empty
// lookup list, and pairKerning then returns 0 for every pair.
void SfntFace::findKernLookups()
{
    if (! hasTable ("GPOS"))
        return;

    const auto gpos = tableOffset ("GPOS");
    // The GPOS header has a 4-byte version, then 16-bit offsets of the script, feature and lookup
    // lists, each relative to the start of the table.
    const auto scriptList = gpos + u16 (gpos + 4);
    const auto featureList = gpos + u16 (gpos + 6);
    const auto lookupList = gpos + u16 (gpos + 8);

    // The default language of the default script, else of Latin: labels are digits and signs.
    std::uint32_t langSys = 0;
    for (const char* wanted : { "DFLT", "latn" })
    {
        const auto scripts = u16 (scriptList);
        for (std::uint32_t i = 0; i < scripts && langSys == 0; ++i)
        {
            // Script records are 6 bytes: a tag and an offset. The loop stops at the first script
            // that yields a default language system.
            const auto record = scriptList + 2 + 6 * i;
            u16 (record + 4);
            if (tagAt (&data[record]) != wanted)
                continue;
            const auto script = scriptList + u16 (record + 4);
            // The default LangSys offset is the script table's first field. Zero means the script
            // has none, and the search goes on.
            if (const auto defaultLangSys = u16 (script); defaultLangSys != 0)
                langSys = script + defaultLangSys;
        }
        if (langSys != 0)
            break;
    }

    if (langSys == 0)
        return;

    // The std::set drops a lookup that two features name and sorts the indices ascending, which is
    // lookup-list order.
    std::set<std::uint16_t> lookupIndices;
    const auto featureCount = u16 (featureList);
    const auto indexCount = u16 (langSys + 4);

    for (std::uint32_t i = 0; i < indexCount; ++i)
    {
        const auto featureIndex = u16 (langSys + 6 + 2 * i);
        if (featureIndex >= featureCount)
            throw FaceError ("GPOS language refers to a missing feature");

        // Feature records are 6 bytes, like script records. Only features tagged 'kern' count;
        // their lookup count is at 2 and the indices start at 4.
        const auto record = featureList + 2 + 6 * featureIndex;
        u16 (record + 4);
        if (tagAt (&data[record]) != "kern")
            continue;

        const auto feature = featureList + u16 (record + 4);
        const auto count = u16 (feature + 2);
        for (std::uint32_t k = 0; k < count; ++k)
            lookupIndices.insert (u16 (feature + 4 + 2 * k));
    }

    // Lookups apply in lookup-list order, whichever feature names them.
    const auto lookupCount = u16 (lookupList);
    for (auto index : lookupIndices)
    {
        if (index >= lookupCount)
            throw FaceError ("GPOS feature refers to a missing lookup");
        // Stored as absolute offsets so that pairKerning need not walk the lists again.
        kernLookups.push_back (lookupList + u16 (lookupList + 2 + 2 * index));
    }
}

// Returns the coverage index or -1. Format 1 lists glyphs, and a glyph's index is its position.
// Format 2 lists 6-byte ranges (start, end, first index), so with the range 40..49 starting at
// index 7, glyph 43 gives 10.
int SfntFace::coverageIndex (std::uint32_t coverage, int glyph) const
{
    const auto format = u16 (coverage);
    const auto count = u16 (coverage + 2);

    if (format == 1)
    {
        for (std::uint32_t i = 0; i < count; ++i)
            if (u16 (coverage + 4 + 2 * i) == glyph)
                return (int) i;
        return -1;
    }

    if (format == 2)
    {
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const auto range = coverage + 4 + 6 * i;
            const auto start = u16 (range);
            if (glyph >= start && glyph <= u16 (range + 2))
                return u16 (range + 4) + (glyph - start);
        }
        return -1;
    }

    throw FaceError ("unknown coverage format");
}

// Glyphs outside the definition get class 0. Format 1 holds one class per glyph from a start
// glyph; format 2 holds 6-byte ranges of start, end and class.
int SfntFace::glyphClass (std::uint32_t classDef, int glyph) const
{
    const auto format = u16 (classDef);

    if (format == 1)
    {
        const auto start = u16 (classDef + 2);
        const auto count = u16 (classDef + 4);
        if (glyph >= start && glyph < start + count)
            return u16 (classDef + 6 + 2 * (std::uint32_t) (glyph - start));
        return 0;
    }

    if (format == 2)
    {
        const auto count = u16 (classDef + 2);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const auto range = classDef + 4 + 6 * i;
            if (glyph >= u16 (range) && glyph <= u16 (range + 2))
                return u16 (range + 4);
        }
        return 0;
    }

    throw FaceError ("unknown class definition format");
}

// Walks the first value record in bit order and keeps only XAdvance, stepping over device-table
// fields. A non-zero placement or YAdvance throws, and so does any second value format.
SfntFace::PairValue SfntFace::readValuePair (std::uint32_t record, int format1, int format2) const
{
    PairValue value;
    value.applies = true;

    auto field = record;
    for (int bit = 0; bit < 8; ++bit)
    {
        if ((format1 & (1 << bit)) == 0)
            continue;

        const auto v = s16 (field);
        field += 2;

        if ((1 << bit) == valueXAdvance)
            value.firstAdvance = v;
        else if (((1 << bit) == valueXPlacement || (1 << bit) == valueYPlacement || (1 << bit) == valueYAdvance) && v != 0)
            throw FaceError ("the face's kerning moves a glyph, not only an advance");
        // Device tables only act on hinted sizes; an unscaled layout ignores them.
    }

    if (format2 != 0)
        throw FaceError ("the face's kerning adjusts the second glyph of a pair");

    return value;
}

// Subtable header: format, coverage offset at 2, and the two value formats at 4 and 6. An
// uncovered first glyph gives a value that does not apply, so pairKerning tries the next subtable.
SfntFace::PairValue SfntFace::pairPosition (std::uint32_t subtable, int firstGlyph, int secondGlyph) const
{
    const auto format = u16 (subtable);
    const auto coverage = subtable + u16 (subtable + 2);
    const int valueFormat1 = u16 (subtable + 4);
    const int valueFormat2 = u16 (subtable + 6);
    const auto recordSize = (std::uint32_t) (valueRecordSize (valueFormat1) + valueRecordSize (valueFormat2));

    const auto covered = coverageIndex (coverage, firstGlyph);
    if (covered < 0)
        return {};

    if (format == 1)
    {
        if (covered >= u16 (subtable + 8))
            throw FaceError ("pair set missing");

        // Format 1 keeps its pair set count at 8 and its offsets from 10, indexed by coverage
        // index. Each pair record is the second glyph id followed by both value records.
        const auto pairSet = subtable + u16 (subtable + 10 + 2 * (std::uint32_t) covered);
        const auto count = u16 (pairSet);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const auto record = pairSet + 2 + i * (2 + recordSize);
            if (u16 (record) == secondGlyph)
                return readValuePair (record + 2, valueFormat1, valueFormat2);
        }
        return {}; // not this subtable's pair: the next subtable may have it
    }

    if (format == 2)
    {
        const auto classDef1 = subtable + u16 (subtable + 8);
        const auto classDef2 = subtable + u16 (subtable + 10);
        const auto class1Count = u16 (subtable + 12);
        const auto class2Count = u16 (subtable + 14);
        const auto class1 = (std::uint32_t) glyphClass (classDef1, firstGlyph);
        const auto class2 = (std::uint32_t) glyphClass (classDef2, secondGlyph);

        if (class1 >= class1Count || class2 >= class2Count)
            return {};

        // A covered first glyph settles the pair here, even with a zero value.
        const auto record = subtable + 16 + (class1 * class2Count + class2) * recordSize;
        return readValuePair (record, valueFormat1, valueFormat2);
    }

    throw FaceError ("unknown pair positioning format");
}

// Each kern lookup adds at most one adjustment, because the first of its subtables that applies
// ends that lookup. Lookup header: type, flag, subtable count at 4, offsets from 6.
int SfntFace::pairKerning (int firstGlyph, int secondGlyph) const
{
    int total = 0;

    for (auto lookup : kernLookups)
    {
        const auto type = u16 (lookup);
        const auto count = u16 (lookup + 4);

        for (std::uint32_t i = 0; i < count; ++i)
        {
            auto subtable = lookup + u16 (lookup + 6 + 2 * i);
            auto subtableType = type;

            // An extension subtable gives the real type at 2 and a 32-bit offset at 4, relative to
            // the extension subtable itself.
            if (type == lookupTypeExtension)
            {
                subtableType = u16 (subtable + 2);
                subtable += u32 (subtable + 4);
            }

            if (subtableType != lookupTypePair)
                throw FaceError ("the face kerns with a lookup other than pair positioning");

            const auto value = pairPosition (subtable, firstGlyph, secondGlyph);
            if (value.applies)
            {
                total += value.firstAdvance;
                break;
            }
        }
    }

    return total;
}
