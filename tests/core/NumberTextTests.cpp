/*
 * Checks that NumberText reads doubles and floats exactly as JUCE's reader does. Each reading must
 * give the same bits and stop after the same number of bytes, first on a fixed table of edge cases
 * and then on 200,000 generated texts. A second test compares the final decimal-to-double rounding
 * step with strtod_l in the C locale. same() compares bit patterns, so signed zeros stay apart
 * while any NaN matches any NaN. describe() prints hex and 17 significant digits, so a failure
 * shows the exact value.
 */
#include "core/NumberText.h"
#include "core/ValueConversion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

namespace
{
    constexpr auto inf = std::numeric_limits<double>::infinity();

    // Copies the double's bytes into an integer instead of casting a pointer, so the comparison
    // sees the exact bit pattern: 0.0 and -0.0 give different integers although they compare equal
    // as doubles.
    std::uint64_t bitsOf (double value)
    {
        std::uint64_t bits;
        std::memcpy (&bits, &value, sizeof bits);
        return bits;
    }

    /** Equal to the bit, the sign of a zero included; any NaN equals any NaN. */
    bool same (double a, double b)
    {
        // NaN is tested first because two readers may produce NaNs with different sign or payload
        // bits, and only NaN-ness should count; for a = -0.0 and b = 0.0 the result is false
        // because the sign bit differs.
        return std::isnan (a) ? std::isnan (b) : bitsOf (a) == bitsOf (b);
    }

    std::string describe (double value)
    {
        // The hex form and seventeen significant digits together fit easily in 64 bytes; seventeen
        // digits are enough to tell any two doubles apart.
        char text[64];
        std::snprintf (text, sizeof text, "%a (%.17g)", value, value);
        return text;
    }

    /** How many bytes a reading takes from the start of a text. */
    struct Reading
    {
        double value;
        // Counted in bytes of the UTF-8 text, which for the ASCII texts used here is one per
        // character.
        size_t used;
    };

    // JUCE's reader advances the character pointer past what it consumed, so the pointer's
    // distance from the raw UTF-8 start is the number of bytes read.
    Reading framework (const juce::String& text)
    {
        auto p = text.getCharPointer();
        const auto value = juce::CharacterFunctions::readDoubleValue (p);
        return { value, (size_t) (p.getAddress() - text.toRawUTF8()) };
    }

    // Measured exactly as in framework(), so the two Readings can be compared field by field.
    Reading ours (const juce::String& text)
    {
        auto p = text.getCharPointer();
        const auto value = NumberText::readDouble (p);
        return { value, (size_t) (p.getAddress() - text.toRawUTF8()) };
    }

    /** Texts of every part the reader knows, at random, with exponents of up to eight digits so
        that the framework's reading stays defined. */
    class TextMaker
    {
    public:
        // Builds one text in a fixed order: leading whitespace, a run of signs, a NaN or infinity
        // spelling (one time in six) or a mantissa, an exponent half the time, then a tail.
        // Repeated "" entries weight the empty choice, e.g. three of the eight whitespace options
        // add nothing. Sign runs such as "+-" and "--" probe where both readers stop on malformed
        // signs.
        std::string next()
        {
            std::string text;

            text += pick ({ "", "", "", " ", "  ", "\t", "\n", "\r\v\f " });
            text += pick ({ "", "", "", "-", "+", "-", "+-", "--" });

            // Cut-off spellings like "na" or "in" and ones followed by "x" probe how many bytes
            // each reader takes on a near-miss word.
            if (chance (6))
                text += pick ({ "nan", "NaN", "nAN", "na", "n", "inf", "INF", "Infinity", "in", "i", "nanx", "infx" });
            else
                text += mantissa();

            if (chance (2))
                text += exponent();

            // The tail puts text after the number that may or may not extend it: ".5" after a
            // mantissa that already has a point, a bare "e" or "E+" with no digits, or a separator
            // such as ",".
            text += pick ({ "", "", "", "abc", "e", "E+", "e-", ".5", " 7", "x1e5", ",25", "%", " oct", "0" });
            return text;
        }

    private:
        // A fixed seed makes the 200,000 texts the same on every run, so any reported failure can
        // be reproduced.
        std::mt19937_64 random { 20240531 };

        // chance(n) is true about one time in n, e.g. chance(4) only when the draw is a multiple
        // of four; upTo(n) gives 0 to n inclusive, so upTo(9) gives any single digit.
        bool chance (int oneIn) { return random() % (unsigned) oneIn == 0; }
        int upTo (int n) { return (int) (random() % (unsigned) (n + 1)); }

        const char* pick (std::initializer_list<const char*> options)
        {
            // The list must not be empty, or the modulus would divide by zero; every call site
            // passes at least two options.
            return options.begin()[random() % options.size()];
        }

        std::string digits (int count)
        {
            std::string d;

            // A quarter of the digits are forced to 0, on top of the tenth that upTo(9) gives, so
            // about 0.25 + 0.75 × 0.1 = 32.5 % are zeros and runs of zeros are common.
            for (int i = 0; i < count; ++i)
                d += (char) ('0' + (chance (4) ? 0 : upTo (9)));

            return d;
        }

        std::string mantissa()
        {
            std::string m;

            // One time in three, up to twelve leading zeros go before the integer part.
            if (chance (3))
                m += std::string ((size_t) upTo (12), '0');

            // Long integer parts drop up to some hundreds of digits into the exponent.
            m += digits (chance (10) ? upTo (400) : upTo (25));

            if (chance (2))
                m += "." + (chance (3) ? std::string ((size_t) upTo (20), '0') : std::string()) + digits (upTo (25));

            return m;
        }

        std::string exponent()
        {
            std::string e = pick ({ "e", "E" });
            // "" and "-" each appear twice, so an unsigned or a negative exponent is chosen two
            // times in five and "+" one time in five.
            e += pick ({ "", "-", "+", "", "-" });

            if (chance (5))
                e += std::string ((size_t) upTo (6), '0');

            // Mostly near the double's limits, where the reading leaves its range.
            if (chance (2))
                return e + std::to_string (290 + upTo (50));

            // upTo(8) may give zero digits, leaving a bare "e" or "e-" after the mantissa, so the
            // reading must stop before the letter.
            return e + digits (upTo (8));
        }
    };
}

TEST (NumberText, ReadsAsTheFrameworkWhereItsReadingIsDefined)
{
    // Rows cover empty and sign-only texts, signed zeros, decimals near rounding ties, long digit
    // strings, values around the largest double and beyond, underflow into subnormals and to zero,
    // NaN and infinity spellings and their prefixes, each kind of leading whitespace, and
    // separators where the reading stops.
    const char* const table[] = {
        "",
        " ",
        "0",
        "-0",
        "+0",
        "0.0",
        "-0.0",
        "-.0",
        "0.",
        "-0.",
        ".",
        "-.",
        "+.",
        "-",
        "+",
        "e5",
        ".e5",
        "1",
        "-1",
        "+1",
        "1.5",
        "-1.5",
        ".5",
        "5.",
        "1e5",
        "1E5",
        "1e+5",
        "1e-5",
        "1e",
        "1e+",
        "1e-",
        "1ex",
        "1.5e3abc",
        "0.1",
        "0.2",
        "0.3",
        "1.1",
        "2.675",
        "1.0000000000000002",
        "9007199254740993",
        "0.30000000000000004",
        "123456789012345678",
        "1234567890123456789",
        "12345678901234567890123",
        "0.123456789012345678901234",
        "000000000000000000000000001",
        "0.0000000000000000000000001",
        "100000000000000000000000000000e-30",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "1e308",
        "1e309",
        "1e310",
        "-1e309",
        "0e400",
        "-0e400",
        "0e-400",
        "0e309",
        "0e310",
        "2.2250738585072014e-308",
        "2.2250738585072011e-308",
        "4.9406564584124654e-324",
        "2.4703282292062328e-324",
        "2.4703282292062327e-324",
        "1e-323",
        "1e-324",
        "1e-307",
        "1e-308",
        "1e-309",
        "-1e-309",
        "0.000000000000000001e-308",
        "100e-310",
        "1000000000000000000000e-330",
        "nan",
        "-nan",
        "NaN",
        "nAn",
        "na",
        "n",
        "inf",
        "-inf",
        "+inf",
        "INF",
        "Infinity",
        "-Infinity",
        "in",
        "i",
        "  12",
        "\t-3.5",
        "\n7",
        "\r\v\f9",
        "1,5",
        "1 5",
        "0x10",
        "1e1e1",
        "--1",
        "+-1",
        "-+1",
        "..5",
        "5..",
        "0.62",
        "0.4000000059604645",
        "15",
        "15.0",
        "1.0",
        "0.85",
        "0.8499999",
        "1e0000000005",
        "1e-0000000005",
    };

    for (const auto* text : table)
    {
        // Both readings come from the same juce::String converted from the table entry, so they
        // see identical bytes.
        const auto expected = framework (text), actual = ours (text);
        EXPECT_TRUE (same (actual.value, expected.value)) << '"' << text << "\": " << describe (actual.value) << " instead of "
                                                          << describe (expected.value);
        EXPECT_EQ (actual.used, expected.used) << '"' << text << '"';
    }

    TextMaker maker;
    int mismatches = 0;

    // The loop ends after ten mismatches so that one broken case cannot flood the output; a single
    // text can add two, one for the double and one for the float.
    for (int i = 0; i < 200'000 && mismatches < 10; ++i)
    {
        const juce::String text (maker.next());
        const auto expected = framework (text), actual = ours (text);

        if (! same (actual.value, expected.value) || actual.used != expected.used)
        {
            ++mismatches;
            ADD_FAILURE() << '"' << text << "\": " << describe (actual.value) << " after " << actual.used << " bytes instead of "
                          << describe (expected.value) << " after " << expected.used;
        }

        // The float reading is the double's, rounded.
        const auto expectedFloat = text.getFloatValue(), actualFloat = NumberText::readFloat (text);

        // Floats are compared by their bytes, the same rule same() applies to doubles.
        if (! (std::isnan (expectedFloat) ? std::isnan (actualFloat) : std::memcmp (&expectedFloat, &actualFloat, sizeof (float)) == 0))
        {
            ++mismatches;
            ADD_FAILURE() << '"' << text << "\" as a float: " << actualFloat << " instead of " << expectedFloat;
        }
    }
}

TEST (NumberText, TheWindowsRoundingAgreesWithTheCLibrarys)
{
    // The shortest decimals the reader hands over for its last step: at most eighteen digits, an
    // exponent of three, around the ends of the range (subnormals, the largest double, beyond).
    const locale_t cLocale = newlocale (LC_ALL_MASK, "C", nullptr);
    // strtod_l with the C locale always reads '.' as the decimal point whatever the process locale
    // is; the assertion stops the test before a null locale could be used.
    ASSERT_NE (cLocale, (locale_t) nullptr);

    std::mt19937_64 random (7);
    // The fixed cases start with texts that have no digits, then place 17-digit mantissas just
    // around the largest double (17976931348623157e292 is 1.7976931348623157e308) and around half
    // the smallest subnormal (24703282292062327e-340 is 2.4703282292062327e-324).
    std::vector<std::string> decimals = { "", "-", ".", "-.", "-.000", ".e005", "5.", "5.e000", "e-308",
                                          "17976931348623157e292", "17976931348623158e292", "17976931348623159e292",
                                          "24703282292062327e-340", "24703282292062328e-340", "-1e-324", "1e-400" };

    for (int i = 0; i < 100'000; ++i)
    {
        std::string d = random() % 2 == 0 ? "" : "-";
        // count is 1 to 18 digits. point runs from -1 to count, and k never equals -1 or count, so
        // two of the count + 2 positions give no point. Point 0 gives a leading ".".
        const auto count = 1 + (int) (random() % 18);
        const auto point = (int) (random() % (unsigned) (count + 2)) - 1;

        for (int k = 0; k < count; ++k)
        {
            if (k == point)
                d += '.';

            d += (char) ('0' + random() % 10);
        }

        // Half the time the exponent is 0 to 39, otherwise 0 to 629; then half the time 330 is
        // subtracted, so exponents range from -330 to 629, e.g. a draw of 600 shifted gives 270.
        const auto exponent = (int) (random() % 2 == 0 ? random() % 40 : random() % 630) - (random() % 2 == 0 ? 0 : 330);
        d += "e" + std::string (exponent < 0 ? "-" : "") + std::to_string (std::abs (exponent));
        decimals.push_back (d);
    }

    int mismatches = 0;

    for (const auto& d : decimals)
    {
        const auto expected = strtod_l (d.c_str(), nullptr, cLocale);
        const auto actual = NumberText::nearestDoubleByCharconv (d.c_str());

        // Only the first ten differences are reported; those failures already fail the test, so
        // later ones are just not printed.
        if (! same (actual, expected) && ++mismatches <= 10)
            ADD_FAILURE() << d << ": " << describe (actual) << " instead of " << describe (expected);
    }

    freelocale (cLocale);
}
