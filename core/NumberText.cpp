#include "NumberText.h"

#include <charconv>
#include <cstring>
#include <limits>

#if ! defined(_WIN32)
#include <clocale>
#include <cstdlib>
#include <locale.h>
#endif

namespace NumberText
{
    namespace
    {
        constexpr auto infinity = std::numeric_limits<double>::infinity();

        /** The C locale's blanks: a host may have set a locale whose blanks are more. */
        bool isBlank (juce::juce_wchar c) noexcept
        {
            return c == ' ' || (c >= 9 && c <= 13);
        }

        juce::CharPointer_UTF8 afterBlanks (juce::CharPointer_UTF8 text) noexcept
        {
            while (isBlank (*text))
                ++text;

            return text;
        }

        bool isEither (juce::juce_wchar c, char lower, char upper) noexcept
        {
            return c == (juce::juce_wchar) lower || c == (juce::juce_wchar) upper;
        }

        /** The double nearest to the short decimal the reader hands over, as the C library of
            each build reads it in the C locale; 0 for one without digits. */
        double nearestDouble (const char* decimal) noexcept
        {
#if defined(_WIN32)
            // Which C runtime serves a DLL, and so how it reads, is the system's choice (wine has
            // its own); the standard library's conversion is compiled into the plug-in and
            // rounds correctly everywhere.
            return nearestDoubleByCharconv (decimal);
#else
            static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", nullptr);
            return strtod_l (decimal, nullptr, cLocale);
#endif
        }

        /** Three digits of an exponent of at most 999. */
        char* writeExponent (long long exponent, char* destination) noexcept
        {
            *destination++ = (char) ('0' + exponent / 100);
            *destination++ = (char) ('0' + exponent / 10 % 10);
            *destination++ = (char) ('0' + exponent % 10);
            return destination;
        }
    }

    double readDouble (juce::CharPointer_UTF8& text) noexcept
    {
        // A double holds 17 significant digits; one more rounds the last one right.
        constexpr int maxSignificantDigits = 17 + 1;

        // Decimal exponents beyond these read as zero or infinity whatever the digits, as the
        // framework's reader has it ("0e400" reads as infinity).
        constexpr long long lowestExponent = std::numeric_limits<double>::min_exponent10 - 1;
        constexpr long long highestExponent = std::numeric_limits<double>::max_exponent10 + 1;

        // Far beyond both limits, however many digits the integer part drops, and far below
        // where ten times it could overflow.
        constexpr long long exponentCeiling = 100'000'000'000'000'000LL;

        // Sign, digits, point, 'e', exponent sign, three exponent digits and the terminator.
        char buffer[1 + maxSignificantDigits + 1 + 1 + 1 + 3 + 1] = {};
        char* write = buffer;

        text = afterBlanks (text);
        const auto start = text;

        bool negative = false;
        auto c = *text;

        if (c == '-' || c == '+')
        {
            negative = (c == '-');

            if (negative)
                *write++ = '-';

            c = *++text;
        }

        if (isEither (c, 'n', 'N') || isEither (c, 'i', 'I'))
        {
            const auto isNan = isEither (c, 'n', 'N');

            if (isNan ? (isEither (text[1], 'a', 'A') && isEither (text[2], 'n', 'N'))
                      : (isEither (text[1], 'n', 'N') && isEither (text[2], 'f', 'F')))
            {
                text += 3;

                if (isNan)
                    return std::numeric_limits<double>::quiet_NaN();

                return negative ? -infinity : infinity;
            }

            text = start;
            return 0.0;
        }

        int significantDigits = 0;
        long long droppedIntegerDigits = 0;
        bool pointFound = false, leadingZeros = false;

        for (;;)
        {
            if (text.isDigit())
            {
                const auto digit = (char) text.getAndAdvance();

                if (significantDigits >= maxSignificantDigits)
                {
                    if (! pointFound)
                        ++droppedIntegerDigits;

                    continue;
                }

                // Zeros before the first other digit of the integer part carry nothing. After the
                // point they count among the eighteen, as in the framework's reader, which stored
                // values were read with: a digit beyond the eighteenth place there is dropped.
                if (! pointFound && significantDigits == 0 && digit == '0')
                {
                    leadingZeros = true;
                    continue;
                }

                *write++ = digit;
                ++significantDigits;
            }
            else if (! pointFound && *text == '.')
            {
                ++text;
                *write++ = '.';
                pointFound = true;
            }
            else
            {
                break;
            }
        }

        if (! leadingZeros && significantDigits == 0)
        {
            text = start;
            return 0.0;
        }

        auto exponent = droppedIntegerDigits;
        const auto hasExponent = isEither (*text, 'e', 'E');

        if (hasExponent)
        {
            const auto startOfExponent = text;
            bool exponentNegative = false;

            if (const auto sign = *++text; sign == '-' || sign == '+')
            {
                exponentNegative = (sign == '-');
                ++text;
            }

            const auto startOfDigits = text;
            long long written = 0;

            while (text.isDigit())
                written = juce::jmin (exponentCeiling, written * 10 + (long long) (text.getAndAdvance() - '0'));

            // An 'e' without digits is text after the number, not a part of it.
            if (text == startOfDigits)
                text = startOfExponent;

            exponent += exponentNegative ? -written : written;
        }

        if (exponent < lowestExponent)
            return negative ? -0.0 : 0.0;

        if (exponent > highestExponent)
            return negative ? -infinity : infinity;

        if (hasExponent || exponent > 0)
        {
            *write++ = 'e';

            if (exponent < 0)
            {
                *write++ = '-';
                exponent = -exponent;
            }

            write = writeExponent (exponent, write);
        }

        return nearestDouble (buffer);
    }

    double readDouble (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer();
        return readDouble (p);
    }

    float readFloat (const juce::String& text) noexcept
    {
        return (float) readDouble (text);
    }

    double doubleOf (const juce::var& value) noexcept
    {
        return value.isString() ? readDouble (value.toString()) : (double) value;
    }

    float floatOf (const juce::var& value) noexcept
    {
        return (float) doubleOf (value);
    }

    double nearestDoubleByCharconv (const char* decimal) noexcept
    {
        double value = 0.0;
        const auto result = std::from_chars (decimal, decimal + std::strlen (decimal), value);

        if (result.ec == std::errc::invalid_argument)
            return 0.0;

        if (result.ec == std::errc::result_out_of_range)
        {
            // The value is left as it was: the exponent's sign tells the side, since at most
            // eighteen digits leave the range only with a long exponent.
            const auto negative = decimal[0] == '-';
            const auto* e = std::strpbrk (decimal, "eE");

            if (e != nullptr && e[1] == '-')
                return negative ? -0.0 : 0.0;

            return negative ? -infinity : infinity;
        }

        return value;
    }
}
