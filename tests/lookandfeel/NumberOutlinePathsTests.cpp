// The number outline tables: the form of every entry, the label each entry shows and where its
// glyphs sit, the index rules of the readers, and a contact sheet of all 343 labels.
//
// Where the glyphs of a label must sit is recomputed here from the face's own data, written down
// below by hand: the metrics of Manrope Light as its hmtx and glyf tables give them, and the pair
// kerning of its GPOS 'kern' feature as HarfBuzz applies it.

#include "lookandfeel/NumberOutlineDrawing.h"
#include "lookandfeel/NumberOutlinePaths.h"
#include "lookandfeel/StepNumberOutlines.h"

#include "VureAssets.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

// Checks at compile time that each table is an array of constant character pointers of exactly
// 201, 14 and 128 entries, matching the label ranges below: -100 to +100, the 14 division names,
// and 0 to 127.
static_assert (std::is_same_v<decltype (SignedValueOutlines), const char* const[201]> && std::is_same_v<decltype (ClockDivisionOutlines), const char* const[14]> && std::is_same_v<decltype (MidiValueOutlines), const char* const[128]>,
               "the tables are constant character data, built by no code when the library loads");

namespace
{
    //==============================================================================================
    // The face and the frame.

    struct GlyphFacts
    {
        char character;
        int advance;    // font units
        int contours;   // outer contour first, then its counters
        int xMin, xMax; // bounds of all points, on- and off-curve, font units
        int yMin, yMax;
    };

    // One row per character a label can use; factsOf searches it linearly and uses the first
    // matching row.
    constexpr GlyphFacts manropeLight[] = {
        { '0', 1188, 2, 140, 1048, -30, 1470 },
        { '1', 748, 1, 120, 508, 0, 1440 },
        { '2', 1123, 1, 100, 1023, 0, 1470 },
        { '3', 1087, 1, 80, 967, -29, 1440 },
        { '4', 1167, 1, 100, 1067, 0, 1440 },
        { '5', 1150, 1, 100, 1050, -30, 1440 },
        { '6', 1241, 2, 140, 1107, -30, 1470 },
        { '7', 983, 1, 80, 883, 0, 1440 },
        { '8', 1139, 3, 120, 1019, -30, 1470 },
        { '9', 1241, 2, 134, 1101, -30, 1470 }, // the 6 turned by half a circle
        { '+', 1157, 1, 120, 1037, 262, 1178 },
        { '-', 840, 1, 120, 720, 578, 683 },
        { '/', 744, 1, 120, 624, 0, 1440 }, // the backslash mirrored
    };

    // An ordered pair: the value goes between first and second, and the reversed pair is looked up
    // separately.
    struct KernPair
    {
        char first, second;
        int value;
    };

    // Every non-zero pair that occurs in a label; all other pairs of labels kern by 0.
    constexpr KernPair manropeLightKerning[] = {
        { '2', '4', -40 },
        { '4', '4', 35 },
        { '4', '9', -10 },
        { '5', '2', -58 },
        { '6', '1', -30 },
        { '6', '9', -10 },
        { '7', '4', -80 },
        { '7', '7', 67 },
        { '9', '7', -33 },
        { '-', '3', -80 },
        { '-', '4', 43 },
    };

    // A glyph 1440 font units tall is 1440 × 0.018 = 25.92 units tall in the stored outlines.
    constexpr double unitsPerEm = 2000.0;
    constexpr double emInOutlineUnits = 36.0;
    constexpr double fontUnit = emInOutlineUnits / unitsPerEm; // 0.018
    // 20 font units, added after the last glyph too, so a label's measured width carries trailing
    // tracking.
    constexpr double tracking = 0.01 * unitsPerEm;             // after every glyph
    // Both are in outline units: the baseline's y and the x that labels are centred on.
    constexpr double baselineY = 23.936;
    constexpr double centreX = 37.0;

    // Throws std::logic_error for a character with no row; Google Test catches it and fails the
    // current test.
    const GlyphFacts& factsOf (juce::juce_wchar c)
    {
        for (auto& facts : manropeLight)
            if (facts.character == c)
                return facts;
        throw std::logic_error ("no such glyph");
    }

    // Every pair not listed kerns by 0.
    int kerningOf (juce::juce_wchar first, juce::juce_wchar second)
    {
        for (auto& pair : manropeLightKerning)
            if (pair.first == first && pair.second == second)
                return pair.value;
        return 0;
    }

    //==============================================================================================
    // The tables and their labels.

    struct TableView
    {
        const char* name;
        const char* const* entries;
        int size;
        // Labels wider than this, in outline units, are squeezed to exactly this width.
        double widthLimit;
        // Maps an entry's index to the text that entry must show.
        std::function<juce::String (int)> labelFor;
    };

    // Built once on first use and kept for the whole run. Signed labels are i - 100 with a plus
    // for positives: index 0 gives -100, 100 gives 0, 101 gives +1 and 200 gives +100.
    const std::vector<TableView>& allTables()
    {
        static const char* const divisions[] = { "1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12",
                                                 "1/16", "1/24", "1/32", "1/48", "1/64", "1/96", "1/128" };
        static const std::vector<TableView> tables = {
            { "SignedValueOutlines", SignedValueOutlines, 201, 74.0,
              [] (int i) { return (i > 100 ? "+" : "") + juce::String (i - 100); } },
            { "ClockDivisionOutlines", ClockDivisionOutlines, 14, 82.0, [] (int i) { return juce::String (divisions[i]); } },
            { "MidiValueOutlines", MidiValueOutlines, 128, 74.0, [] (int i) { return juce::String (i); } },
        };
        return tables;
    }

    // Runs check on every entry of every table, 343 in all, with the table name, index and label
    // attached to any failure it reports.
    template <typename Check>
    void forEveryEntry (Check&& check)
    {
        for (auto& table : allTables())
            for (int i = 0; i < table.size; ++i)
            {
                SCOPED_TRACE (juce::String (table.name) + "[" + juce::String (i) + "] " + table.labelFor (i));
                check (table, i);
            }
    }

    //==============================================================================================
    // Sub-paths of a restored entry.

    struct SubPath
    {
        juce::Path path;
        juce::Rectangle<float> bounds; // of all points, control points included
        bool closed = false;
    };

    // Restores the text with juce::Path and rebuilds it one sub-path at a time from the iterator,
    // so each contour can be measured and filled on its own. An element before the first start or
    // after a close is reported as a failure and ends the split early.
    std::vector<SubPath> subPathsOf (const char* entry)
    {
        juce::Path whole;
        whole.restoreFromString (juce::StringRef (entry));

        std::vector<SubPath> result;
        for (juce::Path::Iterator it (whole); it.next();)
        {
            using E = juce::Path::Iterator::PathElementType;
            if (it.elementType == E::startNewSubPath)
            {
                result.emplace_back();
                result.back().path.startNewSubPath (it.x1, it.y1);
                continue;
            }

            if (result.empty() || result.back().closed)
            {
                ADD_FAILURE() << "an element outside a sub-path";
                return result;
            }

            auto& current = result.back().path;
            if (it.elementType == E::lineTo)
                current.lineTo (it.x1, it.y1);
            else if (it.elementType == E::quadraticTo)
                current.quadraticTo (it.x1, it.y1, it.x2, it.y2);
            else if (it.elementType == E::cubicTo)
                current.cubicTo (it.x1, it.y1, it.x2, it.y2, it.x3, it.y3);
            else
            {
                // Start, line, quadratic and cubic are handled above, so any other element type is
                // a close.
                current.closeSubPath();
                result.back().closed = true;
            }
        }

        // Bounds are taken once per sub-path after all of them are rebuilt.
        for (auto& sub : result)
            sub.bounds = sub.path.getBounds();
        return result;
    }

    // Positive when the sub-path runs clockwise as seen on screen (y down).
    double signedArea (const juce::Path& path)
    {
        double area = 0;
        // Curves are flattened into lines at 0.001 tolerance; each line adds x1·y2 - x2·y1, and
        // half the sum is the signed area.
        juce::PathFlatteningIterator it (path, {}, 0.001f);
        while (it.next())
            area += (double) it.x1 * it.y2 - (double) it.x2 * it.y1;
        return area / 2.0;
    }

    //==============================================================================================
    // Where the construction puts a label's glyphs, recomputed from the face's data.

    struct ExpectedGlyph
    {
        juce::juce_wchar character;
        double left, right, top, bottom;
    };

    struct ExpectedLabel
    {
        std::vector<ExpectedGlyph> glyphs;
        double squeeze = 1;
        double spanStart = 0, spanEnd = 0;
    };

    // Walks the label with a pen in font units: each glyph starts at the current pen, which then
    // moves by its advance, the tracking and the kerning to the next character. For the label 1:
    // the pen ends at 748 + 20 = 768, width 0.018 × 768 = 13.824, start 37 - 6.912 = 30.088, left
    // edge 30.088 + 0.018 × 120 = 32.248, right 39.232, top 23.936 - 25.92 = -1.984, matching
    // MidiValueOutlines[1].
    ExpectedLabel expectedPlacement (const juce::String& label, double widthLimit)
    {
        std::vector<double> pens;
        double pen = 0;
        for (int k = 0; k < label.length(); ++k)
        {
            pens.push_back (pen);
            pen += factsOf (label[k]).advance + tracking;
            if (k + 1 < label.length())
                pen += kerningOf (label[k], label[k + 1]);
        }

        ExpectedLabel expected;
        // The width includes the trailing tracking, so centring uses the pen's advance and not the
        // ink's extent.
        const auto width = fontUnit * pen;
        // Only labels wider than the limit are scaled, and only horizontally: the x positions take
        // the factor, the top and bottom below do not.
        expected.squeeze = width > widthLimit ? widthLimit / width : 1.0;
        // Centred on x 37 unless that would start left of 0. A squeezed signed label is 74 wide
        // and starts at 37 - 37 = 0; a squeezed division label is 82 wide, would start at -4, and
        // is clamped to 0, ending at 82.
        expected.spanStart = std::max (0.0, centreX - expected.squeeze * width / 2.0);
        expected.spanEnd = expected.spanStart + expected.squeeze * width;

        for (int k = 0; k < label.length(); ++k)
        {
            auto& facts = factsOf (label[k]);
            const auto x = [&] (double fx) { return expected.spanStart + expected.squeeze * fontUnit * (pens[(size_t) k] + fx); };
            // Outline y grows downwards, so top comes from yMax and bottom from yMin, each
            // measured from the baseline.
            expected.glyphs.push_back ({ label[k], x (facts.xMin), x (facts.xMax),
                                         baselineY - fontUnit * facts.yMax, baselineY - fontUnit * facts.yMin });
        }
        return expected;
    }

    // The sub-paths of an entry split into its glyphs, by the contour counts of the label's characters.
    std::vector<std::vector<SubPath>> glyphGroups (const juce::String& label, const std::vector<SubPath>& subPaths)
    {
        std::vector<std::vector<SubPath>> groups;
        size_t next = 0;
        for (auto c : label)
        {
            groups.emplace_back();
            // Hands out sub-paths in order, each character taking as many as its contour count; if
            // they run out, the last groups come back short or empty.
            for (int n = 0; n < factsOf (c).contours && next < subPaths.size(); ++n)
                groups.back().push_back (subPaths[next++]);
        }
        return groups;
    }

    // Two parent steps up from the running executable.
    juce::File buildFolder()
    {
        // The test binary lives in <build>/tests.
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getParentDirectory();
    }
}

//==================================================================================================

TEST (NumberOutlinePaths, EveryEntryHasTheTextFormOfAClosedPath)
{
    // Checks the text form token by token: only move, line, quadratic and close letters, single
    // spaces, and short plain decimals, the subset the restore comparison at the end also covers.
    forEveryEntry ([] (const TableView& table, int i) {
        const juce::String entry (table.entries[i]);
        ASSERT_TRUE (entry.isNotEmpty());
        EXPECT_TRUE (entry.containsOnly ("0123456789-. mlqz")) << entry;
        EXPECT_TRUE (entry.startsWith ("m ")) << entry;
        EXPECT_TRUE (entry.endsWith (" z")) << entry;

        // Splitting on single spaces and joining again gives the original back only if no other
        // white space is used.
        const auto tokens = juce::StringArray::fromTokens (entry, " ", "");
        EXPECT_EQ (tokens.joinIntoString (" "), entry);
        EXPECT_FALSE (tokens.contains ("")) << "no doubled, leading or trailing spaces";

        // A letter only where the kind of element changes, followed by whole points of its kind.
        juce::String letter;
        int coordinates = 0;
        // Called when a letter ends the previous run: a move needs exactly one point (2 numbers),
        // a line run whole points, a quadratic run whole control-and-end pairs (4 numbers each); z
        // takes none.
        auto checkRunEnded = [&] {
            const int perElement = letter == "q" ? 4 : 2;
            if (letter == "m")
            {
                EXPECT_EQ (coordinates, 2) << entry;
            }
            else if (letter == "l" || letter == "q")
            {
                EXPECT_TRUE (coordinates > 0 && coordinates % perElement == 0) << entry;
            }
        };

        for (auto& token : tokens)
        {
            if (token == "m" || token == "l" || token == "q" || token == "z")
            {
                checkRunEnded();
                // A run can hold several elements of one kind, so the same letter twice in a row
                // is never needed and must not appear.
                EXPECT_NE (token, letter) << "a letter repeated in " << entry;
                if (token == "m")
                {
                    EXPECT_TRUE (letter.isEmpty() || letter == "z") << "every sub-path is closed before the next";
                }
                else
                {
                    EXPECT_NE (letter, "z") << "a closed sub-path is followed by m or by the end";
                }
                letter = token;
                coordinates = 0;
                continue;
            }

            // No exponent, no plus, no trailing zeros or point, a leading zero below 1, no -0.
            EXPECT_NE (letter, "z") << "numbers after z in " << entry;
            ++coordinates;
            // All leading minus signs are trimmed here, which is why a doubled minus is checked on
            // the token itself.
            const auto digits = token.trimCharactersAtStart ("-");
            const auto whole = digits.upToFirstOccurrenceOf (".", false, false);
            const auto fraction = digits.fromFirstOccurrenceOf (".", false, false);
            EXPECT_TRUE (whole.isNotEmpty() && whole.containsOnly ("0123456789")) << token;
            EXPECT_TRUE (whole == "0" || ! whole.startsWith ("0")) << token;
            EXPECT_FALSE (token.startsWith ("--")) << token;
            if (digits.contains ("."))
            {
                // Up to three decimals with no trailing zero: 0.5 and 23.936 pass, 0.50 and 1.2345
                // fail.
                EXPECT_TRUE (fraction.length() >= 1 && fraction.length() <= 3 && fraction.containsOnly ("0123456789")
                             && ! fraction.endsWith ("0"))
                    << token;
            }
            EXPECT_NE (token, "-0") << entry;
        }
        // The last letter seen must be z, so every entry ends closed.
        EXPECT_EQ (letter, "z");
    });
}

TEST (NumberOutlinePaths, EveryEntryRestoresToOneToSevenClosedSubPathsAndWritesBackUnchanged)
{
    // Seven sub-paths is reached by -88 and +88: one contour for the sign and three for each 8.
    forEveryEntry ([] (const TableView& table, int i) {
        const auto subPaths = subPathsOf (table.entries[i]);
        EXPECT_GE (subPaths.size(), 1u);
        EXPECT_LE (subPaths.size(), 7u);
        for (auto& sub : subPaths)
            EXPECT_TRUE (sub.closed);

        juce::Path restored;
        restored.restoreFromString (juce::StringRef (table.entries[i]));
        // With no even-odd prefix in the text, the restored path uses non-zero winding, which the
        // counter test depends on.
        EXPECT_TRUE (restored.isUsingNonZeroWinding());
        // Writing the restored path back must give the very same text, so each entry is already in
        // the form juce::Path::toString writes.
        EXPECT_EQ (restored.toString(), juce::String (table.entries[i]));
    });
}

TEST (NumberOutlinePaths, ZeroIsTheSameTextInTheSignedAndTheValueTable)
{
    // Index 100 of the signed table is the label 0, the same as index 0 of the value table.
    EXPECT_STREQ (SignedValueOutlines[100], MidiValueOutlines[0]);
    EXPECT_STRNE (SignedValueOutlines[99], SignedValueOutlines[101]) << "-1 and +1 differ in their sign";
}

// Each entry shows its own label: its sub-paths split into the label's glyphs by their contour
// counts, and each glyph's bounds are where the construction puts that glyph of the face, with
// kerning, tracking, centring on x = 37 and the squeeze of labels wider than their table's limit.
TEST (NumberOutlinePaths, EveryEntryShowsItsLabelWhereTheConstructionPutsIt)
{
    constexpr double tolerance = 0.0011; // three decimals, and single precision

    forEveryEntry ([] (const TableView& table, int i) {
        const auto label = table.labelFor (i);
        const auto expected = expectedPlacement (label, table.widthLimit);
        const auto subPaths = subPathsOf (table.entries[i]);

        int contours = 0;
        for (auto c : label)
            contours += factsOf (c).contours;
        // Equal totals make every group full before front() is read below.
        ASSERT_EQ ((int) subPaths.size(), contours);

        const auto groups = glyphGroups (label, subPaths);
        for (size_t k = 0; k < groups.size(); ++k)
        {
            // A glyph's box is the union of its contours' bounds, control points included, which
            // is what the face's xMin to yMax also measure.
            auto bounds = groups[k].front().bounds;
            for (auto& sub : groups[k])
                bounds = bounds.getUnion (sub.bounds);

            const auto& glyph = expected.glyphs[k];
            SCOPED_TRACE (juce::String ("glyph ") + juce::String::charToString (glyph.character));
            EXPECT_NEAR (bounds.getX(), glyph.left, tolerance);
            EXPECT_NEAR (bounds.getRight(), glyph.right, tolerance);
            EXPECT_NEAR (bounds.getY(), glyph.top, tolerance);
            EXPECT_NEAR (bounds.getBottom(), glyph.bottom, tolerance);
        }

        // Holds for every label, squeezed or not.
        EXPECT_LE (expected.spanEnd, table.widthLimit + 1.0e-9);
        if (expected.squeeze < 1.0)
        {
            EXPECT_NEAR (expected.spanStart, 0.0, 1.0e-9);
            EXPECT_NEAR (expected.spanEnd, table.widthLimit, 1.0e-9);
        }
    });
}

TEST (NumberOutlinePaths, OnlyTheWidestSignedAndDivisionLabelsAreSqueezed)
{
    std::vector<juce::String> squeezed;
    forEveryEntry ([&] (const TableView& table, int i) {
        // Decided from the face data alone: +100 measures 1177 + 768 + 1208 + 1208 = 4361 font
        // units, 78.498 outline units, over 74; -100 measures 4044, 72.792, under it; 1/128
        // measures 4602, 82.836, just over 82.
        if (expectedPlacement (table.labelFor (i), table.widthLimit).squeeze < 1.0)
            squeezed.push_back (table.labelFor (i));
    });

    // In this face the minus is narrower than the plus, so -100 still fits.
    EXPECT_EQ (squeezed, (std::vector<juce::String> { "+100", "1/128" }));
}

TEST (NumberOutlinePaths, CountersRunAgainstTheirOuterContour)
{
    forEveryEntry ([] (const TableView& table, int i) {
        const auto label = table.labelFor (i);
        for (auto& glyph : glyphGroups (label, subPathsOf (table.entries[i])))
        {
            // A counter runs against its outer contour exactly when the product of their signed
            // areas is negative; the outer contour must also enclose more than one square unit.
            const auto outer = signedArea (glyph.front().path);
            EXPECT_GT (std::abs (outer), 1.0);
            for (size_t c = 1; c < glyph.size(); ++c)
                EXPECT_LT (signedArea (glyph[c].path) * outer, 0.0) << "a counter that non-zero filling would fill";
        }
    });
}

// Whole texts worked out by hand from the face's points.
TEST (NumberOutlinePaths, SimpleLabelsHaveTheirWholeText)
{
    // The 1 as traced in expectedPlacement: left 32.248, right 39.232, top -1.984, bottom on the
    // baseline at 23.936.
    EXPECT_STREQ (MidiValueOutlines[1],
                  "m 37.144 23.936 l 39.232 23.936 39.232 -1.984 37.144 -1.984 32.248 0.932 32.248 3.308 37.144 0.374 z");
    // The 7: width 0.018 × (983 + 20) = 18.054, so it starts at 37 - 9.027 = 27.973 and its left
    // edge sits at 27.973 + 0.018 × 80 = 29.413.
    EXPECT_STREQ (MidiValueOutlines[7],
                  "m 31.915 23.936 l 34.147 23.936 43.867 0.068 43.867 -1.984 29.413 -1.984 29.413 0.068 41.635 0.068 z");
    // The -1 spans 860 + 768 = 1628 font units, 29.304 outline units, starting at 22.348: the
    // minus begins at 24.508 and the 1 at 22.348 + 0.018 × (860 + 120) = 39.988.
    EXPECT_STREQ (SignedValueOutlines[99],
                  "m 24.508 13.532 l 35.308 13.532 35.308 11.642 24.508 11.642 z m 44.884 23.936 l 46.972 23.936 46.972 -1.984 "
                  "44.884 -1.984 39.988 0.932 39.988 3.308 44.884 0.374 z");
    // The 1/1: the second 1 sits 768 + 764 = 1532 font units, 27.576 outline units, right of the
    // first, from 23.356 to 50.932.
    EXPECT_STREQ (ClockDivisionOutlines[0],
                  "m 23.356 23.936 l 25.444 23.936 25.444 -1.984 23.356 -1.984 18.46 0.932 18.46 3.308 23.356 0.374 z "
                  "m 39.196 -1.984 l 41.356 -1.984 34.444 23.936 32.284 23.936 z "
                  "m 50.932 23.936 l 53.02 23.936 53.02 -1.984 50.932 -1.984 46.036 0.932 46.036 3.308 50.932 0.374 z");
}

//==================================================================================================
// The readers' index rules.

TEST (NumberOutlineDrawing, PatternButtonsDrawTheirNumberClampedToTwelve)
{
    using NumberOutlineDrawing::forPatternButton;

    // The expected indices read as: a leading integer is taken, with white space and a plus sign
    // allowed before it and anything after it ignored; text that starts otherwise reads as 0; the
    // result is held in 0 to 12, even for digit runs too long for an int.
    const std::pair<const char*, int> cases[] = {
        { "1", 1 },
        { "12", 12 },
        { "13", 12 },
        { "127", 12 },
        { "99999999999999999999", 12 },
        { "0", 0 },
        { "-3", 0 },
        { "-99999999999999999999", 0 },
        { "abc", 0 },
        { "", 0 },
        { " 5", 5 },
        { "+7", 7 },
        { "7x", 7 },
        { "x7", 0 },
    };

    for (auto& [text, index] : cases)
        EXPECT_EQ (forPatternButton (text), MidiValueOutlines[index]) << "text \"" << text << "\"";
}

TEST (NumberOutlineDrawing, ValueBoxesPickTheirTableAndEntry)
{
    using namespace NumberOutlineDrawing;
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        int prmid;
        double value;
        const char* const* table;
        int index;
    };

    // The expected indices give each control's rule: clock values are truncated and held in 0 to
    // 13; swing is scaled by 100, truncated towards zero and offset by 100, so ±0.0099 both land
    // on 100; length is scaled by 100 and truncated, so 0.29, whose product is 28.999… in double,
    // shows 28; octave is offset by 98 and held at 102 at most; transpose is offset by 88.
    const Case cases[] = {
        { clockKnob, 0.0, ClockDivisionOutlines, 0 },
        { clockKnob, 7.0, ClockDivisionOutlines, 7 },
        { clockKnob, 13.9, ClockDivisionOutlines, 13 },
        { clockKnob, 40.0, ClockDivisionOutlines, 13 },
        { clockKnob, -0.5, ClockDivisionOutlines, 0 },
        { clockKnob, -3.0, ClockDivisionOutlines, 0 },

        { swingKnob, -1.0, SignedValueOutlines, 0 },
        { swingKnob, 1.0, SignedValueOutlines, 200 },
        { swingKnob, 0.0099, SignedValueOutlines, 100 },
        { swingKnob, -0.0099, SignedValueOutlines, 100 },
        { swingKnob, 0.01, SignedValueOutlines, 101 },
        { swingKnob, -0.5, SignedValueOutlines, 50 },
        { swingKnob, 3.0, SignedValueOutlines, 200 },

        { lengthKnob, 1.0, MidiValueOutlines, 100 },
        { lengthKnob, 0.29, MidiValueOutlines, 28 },
        { lengthKnob, 0.0, MidiValueOutlines, 0 },
        { lengthKnob, 1.7, MidiValueOutlines, 100 },
        { lengthKnob, -0.2, MidiValueOutlines, 0 },

        { octaveKnob, 0.0, SignedValueOutlines, 98 },
        { octaveKnob, 4.0, SignedValueOutlines, 102 },
        { octaveKnob, 2.0, SignedValueOutlines, 100 },
        { octaveKnob, 9.0, SignedValueOutlines, 102 },

        { transposeKnob, 12.0, SignedValueOutlines, 100 },
        { transposeKnob, 0.0, SignedValueOutlines, 88 },
        { transposeKnob, 24.0, SignedValueOutlines, 112 },
        { transposeKnob, 13.99, SignedValueOutlines, 101 },

        // Values no control should hold still draw an entry of the right table.
        { clockKnob, nan, ClockDivisionOutlines, 0 },
        { clockKnob, inf, ClockDivisionOutlines, 13 },
        { swingKnob, -inf, SignedValueOutlines, 0 },
        { lengthKnob, 1.0e300, MidiValueOutlines, 100 },
    };

    for (auto& c : cases)
        EXPECT_EQ (forCtrlBox (c.prmid, c.value), c.table[c.index]) << "prmid " << c.prmid << ", value " << c.value;

    // Any other control id gets nullptr instead of an outline.
    for (int prmid : { -1, 3, 6, 1000 })
        EXPECT_EQ (forCtrlBox (prmid, 0.5), nullptr) << "prmid " << prmid << " draws its value as text";
}

TEST (NumberOutlineDrawing, AnOutlineFillsItsBoxAndNothingInABoxWithoutArea)
{
    // Only pixels with alpha above 128 count, so faint anti-aliased edges do not widen the bounds.
    auto inkBounds = [] (const juce::Image& image) {
        juce::Rectangle<int> ink;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 128)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
        return ink;
    };

    // Fitted into a box without area, the 1 would land where it is stored (x 32 to 39, inside this
    // image): it must not show at all.
    for (auto box : { juce::Rectangle<float> (10.0f, 10.0f, 0.0f, 20.0f), juce::Rectangle<float> (10.0f, 10.0f, 20.0f, 0.0f),
                      juce::Rectangle<float> (10.0f, 10.0f, -5.0f, 20.0f) })
    {
        // Each box has zero width, zero height or a negative width; after the 5 px shift the
        // stored 1, from y -1.984 to 23.936, would still land inside this 80 × 40 image.
        juce::Image image (juce::Image::ARGB, 80, 40, true, juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::translation (0.0f, 5.0f));
            NumberOutlineDrawing::fill (g, MidiValueOutlines[1], box, juce::Colours::white);
        }
        EXPECT_TRUE (inkBounds (image).isEmpty()) << "box " << box.toString();
    }

    // Fitted: proportions kept, centred in the box.
    juce::Image fitted (juce::Image::ARGB, 80, 40, true, juce::SoftwareImageType());
    {
        juce::Graphics g (fitted);
        // Label 10 into an 80 × 20 box: height is the limiting side, so the ink runs from y 10 to
        // 30, centred at x 40, and with proportions kept it stays under 40 px wide.
        NumberOutlineDrawing::fill (g, MidiValueOutlines[10], { 0.0f, 10.0f, 80.0f, 20.0f }, juce::Colours::white);
    }
    const auto fittedInk = inkBounds (fitted);
    EXPECT_NEAR (fittedInk.getY(), 10, 1);
    EXPECT_NEAR (fittedInk.getBottom(), 30, 1);
    EXPECT_NEAR (fittedInk.getCentreX(), 40, 1);
    EXPECT_LT (fittedInk.getWidth(), 40);
}

//==================================================================================================

TEST (EmbeddedTypeface, TheTextFaceLoadsFromTheBinaryResources)
{
    // Creates a typeface from the font data compiled into the binary; a null face means that data
    // could not be read as a font.
    auto face = juce::Typeface::createSystemTypefaceFor (VureAssets::ManropeRegular_ttf,
                                                         (size_t) VureAssets::ManropeRegular_ttfSize);
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), "Manrope");
    EXPECT_EQ (face->getStyle(), "Regular");

    juce::Path digits;
    face->getOutlineForGlyph ('8', digits);
    EXPECT_FALSE (digits.isEmpty());
}

//==================================================================================================
// The contact sheet: every label drawn where it is stored, 16 to a row, with the frame's guides
// (baseline, centre line x = 37, the table's width limit), written to
// <build>/contact-sheets/number-outlines.png. The checks read the drawing back: counters are empty,
// figures stand upright, the solidus leans forward.

namespace
{
    constexpr int columns = 16;
    constexpr float tileScale = 2.4f;
    constexpr float frameLeft = -2.0f, frameRight = 86.0f, frameTop = -8.0f, frameBottom = 32.0f;
    constexpr int captionHeight = 14;
    // (86 - -2) × 2.4 = 211.2, truncated to 211 px per tile.
    constexpr int tileWidth = (int) ((frameRight - frameLeft) * tileScale);
    // 40 × 2.4 = 96 px of frame plus the 14 px caption: 110 px.
    constexpr int tileHeight = (int) ((frameBottom - frameTop) * tileScale) + captionHeight;
    constexpr int headingHeight = 28;

    const juce::Colour background (0xff202226), ink (0xffe8e8e8), guide (0xff3a3d44), limitGuide (0xff7a4040),
        caption (0xff8a8f99);

    // Kept for each drawn entry so the checks after drawing can map that entry's own sub-path
    // bounds into sheet pixels with the same transform.
    struct Tile
    {
        const TableView* table;
        int index;
        juce::AffineTransform toImage;
    };
}

TEST (NumberOutlinePaths, ContactSheetOfAllLabels)
{
    std::vector<Tile> tiles;
    // Rows per table, rounded up: 201 gives 13, 14 gives 1, 128 gives 8, 22 rows in all; the sheet
    // is 16 × 211 = 3376 px wide and 22 × 110 + 3 × 28 = 2504 px tall.
    int rows = 0;
    for (auto& table : allTables())
        rows += (table.size + columns - 1) / columns;

    const int width = columns * tileWidth;
    const int height = rows * tileHeight + (int) allTables().size() * headingHeight;
    juce::Image sheet (juce::Image::RGB, width, height, true, juce::SoftwareImageType());

    auto textFace = juce::Typeface::createSystemTypefaceFor (VureAssets::ManropeRegular_ttf,
                                                             (size_t) VureAssets::ManropeRegular_ttfSize);
    const juce::Font captionFont = juce::Font (textFace).withHeight (12.0f);
    const juce::Font headingFont = juce::Font (textFace).withHeight (18.0f);

    {
        juce::Graphics g (sheet);
        g.fillAll (background);

        int y = 0;
        for (auto& table : allTables())
        {
            g.setColour (caption);
            g.setFont (headingFont);
            g.drawText (juce::String (table.name) + " (" + juce::String (table.size) + " labels, width limit "
                            + juce::String (table.widthLimit) + ")",
                        8, y, width - 16, headingHeight, juce::Justification::centredLeft);
            y += headingHeight;

            for (int i = 0; i < table.size; ++i)
            {
                const int x = (i % columns) * tileWidth;
                const int top = y + (i / columns) * tileHeight;
                // Moves the frame's corner (-2, -8) to the origin, scales by 2.4, then shifts to
                // the tile's place below its caption; the same transform draws the guides and the
                // outline.
                const auto transform = juce::AffineTransform::translation (-frameLeft, -frameTop)
                                           .scaled (tileScale)
                                           .translated ((float) x, (float) (top + captionHeight));
                tiles.push_back ({ &table, i, transform });

                auto frameLine = [&] (float x1, float y1, float x2, float y2) {
                    juce::Point<float> a (x1, y1), b (x2, y2);
                    g.drawLine ({ a.transformedBy (transform), b.transformedBy (transform) }, 1.0f);
                };

                // Guides at the baseline, at x 37 and at x 0, then the table's width limit in its
                // own colour.
                g.setColour (guide);
                frameLine (frameLeft, (float) baselineY, frameRight, (float) baselineY);
                frameLine ((float) centreX, frameTop, (float) centreX, frameBottom);
                frameLine (0.0f, frameTop, 0.0f, frameBottom);
                g.setColour (limitGuide);
                frameLine ((float) table.widthLimit, frameTop, (float) table.widthLimit, frameBottom);

                // Squeezed labels say so, in the colour of the limit they are pressed against.
                const auto squeeze = expectedPlacement (table.labelFor (i), table.widthLimit).squeeze;
                juce::String text = "[" + juce::String (i) + "] " + table.labelFor (i);
                if (squeeze < 1.0)
                    text << "  squeezed x" << juce::String (squeeze, 4);
                g.setColour (squeeze < 1.0 ? limitGuide.brighter (0.6f) : caption);
                g.setFont (captionFont);
                g.drawText (text, x + 4, top, tileWidth - 8, captionHeight, juce::Justification::centredLeft);

                juce::Path outline;
                outline.restoreFromString (juce::StringRef (table.entries[i]));
                outline.closeSubPath();
                g.setColour (ink);
                g.fillPath (outline, transform);
            }

            y += ((table.size + columns - 1) / columns) * tileHeight;
        }
    }

    // createDirectory also succeeds when the folder already exists.
    const auto folder = buildFolder().getChildFile ("contact-sheets");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("number-outlines.png");
    {
        // The image goes to a temporary file beside the target and is moved over it only after a
        // full write, so a failed write leaves any earlier sheet in place.
        juce::TemporaryFile temporary (file);
        {
            juce::FileOutputStream out (temporary.getFile());
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
        }
        ASSERT_TRUE (temporary.overwriteTargetFileWithTemporary());
    }
    std::cout << "contact sheet: " << file.getFullPathName() << std::endl;

    // Samples the nearest pixel and counts it as ink when its brightness exceeds 0.6.
    auto isInk = [&] (juce::Point<float> p) {
        return sheet.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y)).getBrightness() > 0.6f;
    };

    // Share of inked pixels on the integer grid inside an area; 0 for an area with no pixels.
    auto inkShare = [&] (juce::Rectangle<float> area) {
        int inked = 0, all = 0;
        for (int y = (int) area.getY(); y < (int) area.getBottom(); ++y)
            for (int x = (int) area.getX(); x < (int) area.getRight(); ++x, ++all)
                inked += isInk ({ (float) x, (float) y }) ? 1 : 0;
        return all == 0 ? 0.0 : (double) inked / all;
    };

    for (auto& tile : tiles)
    {
        const auto label = tile.table->labelFor (tile.index);
        SCOPED_TRACE (label);
        const auto groups = glyphGroups (label, subPathsOf (tile.table->entries[tile.index]));

        for (size_t k = 0; k < groups.size(); ++k)
        {
            const auto c = label[(int) k];
            // The outer contour's stored bounds, control points included, mapped into sheet
            // pixels.
            const auto box = groups[k].front().bounds.transformedBy (tile.toImage);

            // Every glyph is drawn, and the middle of each counter stays empty.
            EXPECT_GT (inkShare (box), 0.05) << juce::String::charToString (c);
            for (size_t n = 1; n < groups[k].size(); ++n)
                EXPECT_FALSE (isInk (groups[k][n].bounds.getCentre().transformedBy (tile.toImage)))
                    << "filled counter in " << juce::String::charToString (c);

            // Upright: the 7 has its bar at the top, the 1 its flag at the upper left; the solidus
            // climbs to the right.
            const auto top = box.withHeight (box.getHeight() * 0.08f);
            // The top and bottom strips are each 8% of the box's height.
            const auto bottom = box.withTrimmedTop (box.getHeight() * 0.92f);
            if (c == '7')
            {
                EXPECT_GT (inkShare (top), 0.6);
                EXPECT_LT (inkShare (bottom), 0.45);
            }
            if (c == '1')
            {
                // The upper-left corner, 30% wide and 15% high, must be more than a tenth inked.
                EXPECT_GT (inkShare (box.withSize (box.getWidth() * 0.3f, box.getHeight() * 0.15f)), 0.1);
            }
            if (c == '/')
            {
                // For the solidus: the right 40% of the top strip is inked, while the left 30% of
                // it and the right 30% of the bottom strip stay blank.
                EXPECT_GT (inkShare (top.withTrimmedLeft (top.getWidth() * 0.6f)), 0.3);
                EXPECT_EQ (inkShare (top.withWidth (top.getWidth() * 0.3f)), 0.0);
                EXPECT_EQ (inkShare (bottom.withTrimmedLeft (bottom.getWidth() * 0.7f)), 0.0);
            }
        }
    }
}

//==================================================================================================

namespace
{
    ::testing::AssertionResult samePath (const juce::Path& a, const juce::Path& b)
    {
        // Compares the winding rule first, then each element's type and all six coordinate fields,
        // naming the first element that differs.
        if (a.isUsingNonZeroWinding() != b.isUsingNonZeroWinding())
            return ::testing::AssertionFailure() << "winding rules differ";

        juce::Path::Iterator i (a), j (b);
        for (int n = 0;; ++n)
        {
            const auto more = i.next();
            // One path ending before the other is reported as a length difference at that element.
            if (more != j.next())
                return ::testing::AssertionFailure() << "lengths differ at element " << n;
            if (! more)
                return ::testing::AssertionSuccess();
            if (i.elementType != j.elementType || i.x1 != j.x1 || i.y1 != j.y1 || i.x2 != j.x2 || i.y2 != j.y2
                || i.x3 != j.x3 || i.y3 != j.y3)
                return ::testing::AssertionFailure() << "element " << n << " differs";
        }
    }

    juce::Path restoredByJuce (const char* text)
    {
        juce::Path p;
        p.restoreFromString (juce::StringRef (text));
        return p;
    }
}

TEST (NumberOutlineDrawing, RestoresEveryEntryExactlyAsThePathsOwnReaderDoes)
{
    // NumberOutlineDrawing::restore must build the same path as juce::Path::restoreFromString for
    // every table entry and for every StepNumberOutlines entry.
    for (auto& table : allTables())
        for (int i = 0; i < table.size; ++i)
            EXPECT_TRUE (samePath (NumberOutlineDrawing::restore (table.entries[i]), restoredByJuce (table.entries[i])))
                << table.name << " " << i;

    for (auto* entry : StepNumberOutlines)
        EXPECT_TRUE (samePath (NumberOutlineDrawing::restore (entry), restoredByJuce (entry)));

    // The rest of the grammar: the even-odd prefix, cubic segments, numbers that repeat the last
    // kind, a close followed by a number, tokens that are no number, runs of white space.
    for (auto* text : { "a m 0 0 l 1 1 2 0 z", "m 1 2 c 3 4 5 6 7 8 z m 1 1", "m 0 0 1 1 l 2 2 3 3", "m 0 0 z 5 l 1 1",
                        "m x 2 l 3 +4 q 1e1 -2.5 .5 7", "  m  0 0\tl 1 1\n", "", "q 1 2" })
        EXPECT_TRUE (samePath (NumberOutlineDrawing::restore (text), restoredByJuce (text))) << "\"" << text << "\"";
}
