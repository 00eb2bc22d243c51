#pragma once

#include <juce_core/juce_core.h>

/** The one reader of numbers written as text: every number the plug-in takes from a file, a host
    or a typed text is read here.

    It reads a decimal number as the framework's reader does on Linux, wherever that reading is
    defined: blanks, a sign, "nan" and "inf" in any case, at most eighteen significant digits (the
    rest dropped, those of the integer part counted as powers of ten), a point, an exponent, and
    the leading number alone when text follows it. Unlike it, it cannot overflow: an exponent of
    any length reads as one just beyond the double's range does (an infinity or a zero, with its
    sign), and so does an integer part too long for the double. Its blanks are the C locale's
    whatever locale the host set, and both builds round alike (on Windows the framework has an
    approximate reader of its own).
*/
namespace NumberText
{
    /** The number at the start of text, leaving text just past it; 0, and text where it was, when
        it starts with none. */
    double readDouble (juce::CharPointer_UTF8& text) noexcept;

    /** The leading number of a text (what follows it ignored), 0 when there is none. */
    double readDouble (const juce::String& text) noexcept;

    /** The leading number of a text as a float: the double rounded, as the framework reads one. */
    float readFloat (const juce::String& text) noexcept;

    /** A value of a tree or a control as the framework's conversion of a var to a number gives
        it (numbers as they are, not through their text), a text read by the reader. */
    double doubleOf (const juce::var& value) noexcept;
    float floatOf (const juce::var& value) noexcept;

    /** The nearest double to a short decimal in the C locale's form, rounded as the Windows build
        rounds it; given so that this rounding can be checked against the C library's. */
    double nearestDoubleByCharconv (const char* decimal) noexcept;
}

namespace juce
{
    /** A tree value cached as a float takes stored text through the reader too. */
    template <>
    struct VariantConverter<float>
    {
        static float fromVar (const var& v) noexcept { return NumberText::floatOf (v); }
        static var toVar (const float& f) { return f; }
    };
}
