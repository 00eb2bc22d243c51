/*
 * Turns the values of the pattern buttons and the global sequencer value boxes into indices of the
 * outline tables, then parses and fills the chosen entry. forPatternButton and forCtrlBox only
 * pick a text and clamp every index into its table. restore reads that text into a juce::Path
 * without a string per token, and fill closes the result, fits it into the box through StoredPaths
 * and paints it in one colour. Nothing is cached, so every paint parses the entry again.
 */
#include "NumberOutlineDrawing.h"

#include "NumberOutlinePaths.h"
#include "StoredPaths.h"

#include "core/ValueConversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
    // The value truncated toward zero and clamped, without ever converting a double that does not
    // fit into an int (which is undefined); a value that is not a number gives the low end.
    int truncatedAndClamped (double value, int low, int high)
    {
        const auto truncated = std::trunc (value);
        // The comparison is negated so that NaN, which compares false, also lands on low; for
        // example -0.7 truncates to 0, and 250.9 with a high of 200 gives 200.
        if (! (truncated >= low))
            return low;
        if (truncated >= high)
            return high;
        return (int) truncated;
    }
}

const char* NumberOutlineDrawing::forPatternButton (const juce::String& buttonText)
{
    return MidiValueOutlines[juce::jlimit (0, 12, ValueConversion::leadingInteger (buttonText))];
}

const char* NumberOutlineDrawing::forCtrlBox (int prmid, double value)
{
    switch (prmid)
    {
        case clockKnob: return ClockDivisionOutlines[truncatedAndClamped (value, 0, 13)];
        // A swing of 0.25 gives 100 + 25 = 125, the entry of +25; a swing of -0.4 gives 60, the
        // entry of -40.
        case swingKnob: return SignedValueOutlines[truncatedAndClamped (100.0 + std::trunc (value * 100.0), 0, 200)];
        case lengthKnob: return MidiValueOutlines[truncatedAndClamped (value * 100.0, 0, 100)];
        // These are offsets into the signed table, whose entry is value + 100: octave 0..4 draws
        // -2..+2, and transpose 0..24 draws -12..+12.
        case octaveKnob: return SignedValueOutlines[98 + truncatedAndClamped (value, 0, 4)];
        case transposeKnob: return SignedValueOutlines[88 + truncatedAndClamped (value, 0, 24)];
        default: return nullptr;
    }
}

juce::Path NumberOutlineDrawing::restore (const char* entry)
{
    juce::Path path;
    auto* t = entry;

    auto nextToken = [&t] {
        while (*t == ' ' || *t == '\t' || *t == '\n' || *t == '\r')
            ++t;
        const auto* start = t;
        while (*t != 0 && *t != ' ' && *t != '\t' && *t != '\n' && *t != '\r')
            ++t;
        return std::pair { start, t };
    };

    auto numberIn = [] (std::pair<const char*, const char*> token) {
        auto [first, last] = token;
        // std::from_chars rejects a leading plus sign, so it is skipped. A token that fails to
        // parse, or the empty token returned past the end, reads 0.
        if (first != last && *first == '+')
            ++first;
        double value = 0.0;
        if (std::from_chars (first, last, value).ec != std::errc())
            value = 0.0;
        return (float) value;
    };

    // The same grammar as restoreFromString: a letter sets the kind of segment and the count of
    // numbers that follow; numbers without a new letter repeat the last kind.
    char marker = 'm';
    int count = 2;
    float values[6] {};

    for (;;)
    {
        const auto token = nextToken();
        if (token.first == token.second)
            break;

        int first = 0;
        switch (*token.first)
        {
            case 'm':
            case 'l':
                marker = *token.first;
                count = 2;
                break;
            case 'q':
                marker = 'q';
                count = 4;
                break;
            case 'c':
                marker = 'c';
                count = 6;
                break;
            case 'z':
                marker = 'z';
                count = 0;
                break;
            case 'a': path.setUsingNonZeroWinding (false); continue;
            // A bare number repeats the last kind: it fills the first slot and the loop below
            // reads the rest, so "m 1 2 l 3 4 5 6" gives one move and two lines.
            default: values[first++] = numberIn (token); break;
        }

        for (int i = first; i < count; ++i)
            values[i] = numberIn (nextToken());

        switch (marker)
        {
            case 'm': path.startNewSubPath (values[0], values[1]); break;
            case 'l': path.lineTo (values[0], values[1]); break;
            case 'q': path.quadraticTo (values[0], values[1], values[2], values[3]); break;
            case 'c': path.cubicTo (values[0], values[1], values[2], values[3], values[4], values[5]); break;
            default: path.closeSubPath(); break;
        }
    }

    return path;
}

void NumberOutlineDrawing::fill (juce::Graphics& g, const char* entry, juce::Rectangle<float> box, juce::Colour colour)
{
    auto outline = restore (entry);
    outline.closeSubPath();

    g.setColour (colour);
    g.fillPath (StoredPaths::fittedInto (outline, box));
}
