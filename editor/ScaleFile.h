#pragma once

#include "core/StateXml.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

/** The scale files: a user's scale as a small XML file, "<name>.varnexscl", anywhere below the
    user scale folder. Copies of the plug-in exchange them, so the form never changes: the
    framework's default text format (declaration, CR LF, attributes wrapped after 60 characters)
    of one empty element "Preset" with the attributes

        sc_presetname  root  rootshift  Z_e1 .. Z_e7  Z_f1 .. Z_f5  [pname]

    in that order. Only the twelve flags are ever read back; a file's name is the scale's name.

    The flags are kept in key-slot order: slot j = 0..6 is "Z_e" + (j + 1), slot j = 7..11 is
    "Z_f" + (j - 6), and slot j stands for the semitone offset keyOrder[j] above the root. A flag is
    on when its value reads as the integer 1 (leading integer of its text); a missing flag is on.
    The scale tree holds the same twelve properties by the same rule.
*/
namespace ScaleFile
{
    inline const juce::String extension { ".varnexscl" };
    inline const juce::String pattern { "*.varnexscl" };

    inline const juce::Identifier presetTag { "Preset" };
    inline const juce::Identifier nameId { "sc_presetname" };
    inline const juce::Identifier rootId { "root" };
    inline const juce::Identifier rootShiftId { "rootshift" };
    inline const juce::Identifier renamedNameId { "pname" };

    /** The semitone offset above the root that each key slot stands for: the seven white keys of
        an octave starting on C, then the five black keys. */
    inline constexpr int keyOrder[12] = { 0, 2, 4, 5, 7, 9, 11, 1, 3, 6, 8, 10 };

    /** "Z_e1".."Z_e7" for slots 0..6, "Z_f1".."Z_f5" for slots 7..11. */
    juce::Identifier flagIdOfSlot (int slot);

    /** The flag of a semitone offset above the root (0..11). */
    juce::Identifier flagIdOfOffset (int offset);

    /** A stored flag as an integer: the leading integer of its text, 1 when it is missing (void). */
    int flagValue (const juce::var& stored);

    bool isFlagOn (const juce::var& stored);

    /** The ascending offsets whose flag is on, read from a scale tree or a file's element. */
    std::vector<int> offsetsIn (const juce::ValueTree& tree);
    std::vector<int> offsetsIn (const juce::XmlElement& element);

    /** The element of a scale file: the name, the root index (-1 when none is selected), the root
        shift and the twelve flags as integers in slot order. */
    std::unique_ptr<juce::XmlElement> makeElement (const juce::String& name, int root, bool rootShift, const int flagsBySlot[12]);

    /** The offsets of a scale file; nothing when the file cannot be read or holds no XML. The
        element's name is not checked. */
    std::optional<std::vector<int>> readOffsets (const juce::File& file);

    /** Reads a scale file's element through the plug-in's guarded reader; nullptr when it cannot,
        and failure, when given, then says why. */
    std::unique_ptr<juce::XmlElement> readElement (const juce::File& file, StateXml::ReadFailure* failure = nullptr);

    /** Writes the element whole or not at all (a temporary file beside the target replaces it in
        one step); missing folders are created. False, with any existing file as it was, on failure,
        and failure, when given, says why. */
    bool write (const juce::XmlElement& element, const juce::File& target, StateXml::WriteFailure* failure = nullptr);
}
