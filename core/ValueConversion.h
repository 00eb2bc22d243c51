#pragma once

#include "NumberText.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

/** Number readings of tree values and safe float-to-int conversions.

    Tree values may be numbers or, after a state load, the text of the XML attribute; every reader
    goes through the text so that both read alike. Values from files and hosts can be anything, so
    nothing here may overflow or hit undefined behaviour on a non-finite or huge input.
*/
namespace ValueConversion
{
    /** Truncates toward zero; NaN reads as 0 and values beyond the int range saturate. */
    inline int truncToInt (double value) noexcept
    {
        if (! (value == value))
            return 0;

        if (value >= (double) std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();

        if (value <= (double) std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();

        return (int) value;
    }

    /** Rounds down (floor), with the same saturation as truncToInt. */
    inline int floorToInt (double value) noexcept
    {
        return truncToInt (value == value ? std::floor (value) : value);
    }

    /** The leading integer of a text: optional blanks and sign, then decimal digits up to the first
        other character; 0 when there are none. Saturates instead of overflowing. */
    inline int leadingInteger (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer();

        while (p.isWhitespace())
            ++p;

        bool negative = false;

        if (*p == '-' || *p == '+')
        {
            negative = (*p == '-');
            ++p;
        }

        long long magnitude = 0;

        for (;;)
        {
            const auto c = *p;

            if (c < '0' || c > '9')
                break;

            if (magnitude <= (long long) std::numeric_limits<int>::max())
                magnitude = magnitude * 10 + (c - '0');

            ++p;
        }

        const auto signedValue = negative ? -magnitude : magnitude;
        return (int) juce::jlimit<long long> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), signedValue);
    }

    inline int leadingInteger (const juce::var& value) { return leadingInteger (value.toString()); }

    /** The text of a value read as a float: a decimal number with optional exponent, 0 when unreadable. */
    inline float readFloat (const juce::var& value) { return NumberText::readFloat (value.toString()); }

    /** The text of a value read as a double. */
    inline double readDouble (const juce::var& value) { return NumberText::readDouble (value.toString()); }
}
