/*
 * Converts between a scale's twelve stored flags and the ascending semitone offsets they switch
 * on, and builds, reads and writes the scale file element. The flag ids sit in one table in
 * key-slot order. The two offsetsIn overloads share one template that reads each slot's flag
 * through a callback, so a value tree and an XML element follow the same missing-means-on rule.
 * File reading and writing go through StateXml.
 */
#include "ScaleFile.h"

#include "core/StateXml.h"
#include "core/ValueConversion.h"

namespace ScaleFile
{
    namespace
    {
        const juce::Identifier slotIds[12] = { "Z_e1", "Z_e2", "Z_e3", "Z_e4", "Z_e5", "Z_e6", "Z_e7",
                                               "Z_f1", "Z_f2", "Z_f3", "Z_f4", "Z_f5" };

        // Slot order is not pitch order, so the offsets are sorted. Example: Z_e1, Z_e2 and Z_f1
        // on gives 0, 2, 1, which is returned as 0, 1, 2.
        template <typename ReadFlag>
        std::vector<int> offsetsFrom (ReadFlag&& read)
        {
            std::vector<int> offsets;

            for (int slot = 0; slot < 12; ++slot)
                if (isFlagOn (read (slotIds[slot])))
                    offsets.push_back (keyOrder[slot]);

            std::sort (offsets.begin(), offsets.end());
            return offsets;
        }
    }

    juce::Identifier flagIdOfSlot (int slot)
    {
        // Out-of-range slots are clamped: -3 gives Z_e1 and 20 gives Z_f5.
        return slotIds[juce::jlimit (0, 11, slot)];
    }

    juce::Identifier flagIdOfOffset (int offset)
    {
        // This is the inverse of keyOrder. Example: offset 6 is keyOrder[9], so the id is Z_f3.
        for (int slot = 0; slot < 12; ++slot)
            if (keyOrder[slot] == offset)
                return slotIds[slot];

        // An offset outside 0..11 asserts in debug builds and falls back to slot 0's flag.
        jassertfalse;
        return slotIds[0];
    }

    int flagValue (const juce::var& stored)
    {
        return stored.isVoid() ? 1 : ValueConversion::leadingInteger (stored);
    }

    bool isFlagOn (const juce::var& stored)
    {
        // Only exactly 1 counts as on. Stored 0 or 2 are both off.
        return flagValue (stored) == 1;
    }

    std::vector<int> offsetsIn (const juce::ValueTree& tree)
    {
        return offsetsFrom ([&tree] (const juce::Identifier& id) { return tree.getProperty (id); });
    }

    std::vector<int> offsetsIn (const juce::XmlElement& element)
    {
        return offsetsFrom ([&element] (const juce::Identifier& id) {
            // A missing attribute becomes a void var, so its flag reads as on, as a missing tree
            // property does.
            return element.hasAttribute (id.toString()) ? juce::var (element.getStringAttribute (id.toString())) : juce::var();
        });
    }

    std::unique_ptr<juce::XmlElement> makeElement (const juce::String& name, int root, bool rootShift, const int flagsBySlot[12])
    {
        auto element = std::make_unique<juce::XmlElement> (presetTag);
        element->setAttribute (nameId, name);
        element->setAttribute (rootId, root);
        // Attributes are set in the file's fixed order. pname is never written here.
        element->setAttribute (rootShiftId, rootShift ? 1 : 0);

        for (int slot = 0; slot < 12; ++slot)
            element->setAttribute (slotIds[slot], flagsBySlot[slot]);

        return element;
    }

    std::unique_ptr<juce::XmlElement> readElement (const juce::File& file, StateXml::ReadFailure* failure)
    {
        return StateXml::readFile (file, failure);
    }

    std::optional<std::vector<int>> readOffsets (const juce::File& file)
    {
        // Any element that can be read is used, whatever its tag.
        if (const auto element = readElement (file))
            return offsetsIn (*element);

        return {};
    }

    bool write (const juce::XmlElement& element, const juce::File& target, StateXml::WriteFailure* failure)
    {
        return StateXml::writeFile (element, target, failure);
    }
}
