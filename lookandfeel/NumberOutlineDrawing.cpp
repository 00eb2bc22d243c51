#include "NumberOutlineDrawing.h"

#include "NumberOutlinePaths.h"
#include "StoredPaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    // The value truncated toward zero and clamped, without ever converting a double that does not
    // fit into an int (which is undefined); a value that is not a number gives the low end.
    int truncatedAndClamped (double value, int low, int high)
    {
        const auto truncated = std::trunc (value);
        if (! (truncated >= low))
            return low;
        if (truncated >= high)
            return high;
        return (int) truncated;
    }
}

int NumberOutlineDrawing::leadingInteger (const juce::String& text)
{
    auto t = text.getCharPointer();
    while (t.isWhitespace())
        ++t;

    bool negative = false;
    if (*t == '-' || *t == '+')
    {
        negative = *t == '-';
        ++t;
    }

    // Saturating instead of overflowing, so that any long run of digits still counts as large.
    constexpr long long saturation = std::numeric_limits<int>::max();
    long long value = 0;
    for (; t.isDigit(); ++t)
        value = std::min (saturation, value * 10 + (*t - '0'));

    return (int) (negative ? -value : value);
}

const char* NumberOutlineDrawing::forPatternButton (const juce::String& buttonText)
{
    return MidiValueOutlines[juce::jlimit (0, 12, leadingInteger (buttonText))];
}

const char* NumberOutlineDrawing::forCtrlBox (int prmid, double value)
{
    switch (prmid)
    {
        case clockKnob: return ClockDivisionOutlines[truncatedAndClamped (value, 0, 13)];
        case swingKnob: return SignedValueOutlines[truncatedAndClamped (100.0 + std::trunc (value * 100.0), 0, 200)];
        case lengthKnob: return MidiValueOutlines[truncatedAndClamped (value * 100.0, 0, 100)];
        case octaveKnob: return SignedValueOutlines[98 + truncatedAndClamped (value, 0, 4)];
        case transposeKnob: return SignedValueOutlines[88 + truncatedAndClamped (value, 0, 24)];
        default: return nullptr;
    }
}

void NumberOutlineDrawing::fill (juce::Graphics& g, const char* entry, juce::Rectangle<float> box, juce::Colour colour)
{
    juce::Path outline;
    outline.restoreFromString (juce::StringRef (entry));
    outline.closeSubPath();

    g.setColour (colour);
    g.fillPath (StoredPaths::fittedInto (outline, box));
}
