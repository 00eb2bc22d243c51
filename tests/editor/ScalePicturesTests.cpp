/*
 * Paints the scale section, with Major on D, at 1x and 2x in normal and edit mode. Each paint goes
 * onto a contact sheet, and sampled pixels are checked against the background, lit-key and
 * unlit-key colours. A 1x paint of each mode is compared with its golden image.
 */
#include "ScaleTestSupport.h"

#include "gui/GuiBench.h"

#include <set>

using namespace ScaleTest;

namespace
{
    const juce::Colour sectionBackground (0xff1a1b1e);
    const juce::Colour keyOn (0xff737fbc);
    const juce::Colour keyOff (0xff37393c);

    /** The scale section as the bottom panel shows it, with Major on D. */
    struct Pictures : ScaleRig
    {
        Pictures()
        {
            letSectionStart();
            panel().applyScale (1, false);
            // Combo ids 1..12 are C..B, so id 3 is D.
            panel().rootCombo.setSelectedId (3, juce::sendNotification);
            letScaleSettle();
            // Runs timer 0 at once instead of waiting for it to expire.
            fire (0);
        }

        void setEditMode (bool on)
        {
            panel().editButton.setToggleState (on, juce::dontSendNotification);
            // The toggle is set without notification, so the mode change is applied by this direct
            // call.
            panel().toggleEditMode();
        }

        juce::Image paint (float scale) { return GuiBench::paintToImage (*scalePanel, scale, juce::Colours::black); }

        /** The middle of a key, in image pixels at the scale. */
        juce::Point<int> keyMiddle (int pitchClass, float scale)
        {
            // Key bounds are in section coordinates, so they are scaled into image pixels: a
            // centre at (40, 20) becomes (80, 40) at 2x.
            return (panel().noteButtons[pitchClass].getBounds().getCentre().toFloat() * scale).toInt();
        }

        GuiBench::ScopedVureLook look;
    };
}

TEST (ScalePictures, MajorOnDLightsItsSevenKeysInNormalAndEditMode)
{
    Pictures t;
    ASSERT_EQ (t.litKeys(), "C# D E F# G A B");

    GuiBench::ContactSheet sheet ("scale-section", 2);

    for (const auto edit : { false, true })
    {
        t.setEditMode (edit);

        for (const auto scale : { 1.0f, 2.0f })
        {
            const auto image = t.paint (scale);
            sheet.add (juce::String (edit ? "edit mode" : "normal mode") + ", Major on D, " + juce::String (scale, 0) + "x", image);

            EXPECT_TRUE (GuiBench::pixelIs (image, juce::roundToInt (5 * scale), juce::roundToInt (150 * scale), sectionBackground));

            for (int p = 0; p < 12; ++p)
            {
                const auto middle = t.keyMiddle (p, scale);
                // Major from D: D E F# G A B C#.
                const auto lit = std::set<int> { 1, 2, 4, 6, 7, 9, 11 }.count (p) > 0;
                // Sampled left of the middle, clear of the name drawn there.
                const auto sample = middle.translated (-juce::roundToInt (11 * scale), 0);
                // Compared with a tolerance of 24, which absorbs antialiasing differences.
                EXPECT_TRUE (GuiBench::pixelIs (image, sample.x, sample.y, lit ? keyOn : keyOff, 24))
                    << "key " << p << (edit ? " in edit mode" : "") << " at " << scale;
            }
        }

        EXPECT_TRUE (GuiBench::matchesGolden (t.paint (1.0f), edit ? "scale-section-edit" : "scale-section"));
    }

    sheet.write();
}
