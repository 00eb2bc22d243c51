/*
 * Builds the five kinds of step row for tests from the step editors: each Row owns either an
 * Mbutton (gate, slide) or an Mslider (pitch, velocity, CC), bound to the processor's main tree
 * under a property prefix chosen by kind. The prefix then yields the step and lock property names
 * the tests read and write. The remaining Row methods forward to whichever editor the kind
 * created.
 */
#include "StepRows.h"

namespace StepRows
{
    const char* name (Kind kind)
    {
        switch (kind)
        {
            case Kind::gate: return "gate";
            case Kind::slide: return "slide";
            case Kind::pitch: return "pitch";
            case Kind::velocity: return "velocity";
            case Kind::cc: return "cc";
        }
        // Reached only for a value outside the five enumerators.
        return "";
    }

    Row::Row (MirkSeqAudioProcessor& processor, Kind kind)
        : rowKind (kind)
    {
        // Each kind binds to this tree with its own prefix, which stepProperty and lockProperty
        // later reuse.
        auto tree = processor.mainTree;

        switch (kind)
        {
            case Kind::gate:
            case Kind::slide:
            {
                // Gate and slide differ only in prefix, tooltip and the number given to
                // setAttachment.
                prefix = kind == Kind::gate ? "B_c" : "J_c";
                buttons = std::make_unique<Mbutton>();
                buttons->setTooltip (kind == Kind::gate ? "Enable steps to generate notes according to the pitch correspondence."
                                                        : "Enable steps to hold note until the next active gate.");
                buttons->setAttachment (tree, prefix, kind == Kind::gate ? 3 : 8);
                buttons->setSize (rowWidth, switchRowHeight);
                break;
            }

            case Kind::pitch:
            case Kind::velocity:
            case Kind::cc:
            {
                sliders = std::make_unique<Mslider> (processor.globalData);
                // The pitch lambdas below keep a reference to this scale data, so the row must not
                // outlive the processor.
                auto& scale = processor.globalData.scaleData;

                if (kind == Kind::pitch)
                {
                    prefix = "C_c";
                    sliders->setStepName ("Pitch ");
                    sliders->setTooltip ("Adjust the pitch. Notes can only be heard when a gate step is active.");
                    sliders->setAttachment (tree, prefix, 0, 0.26f, { 0.0, 1.0 });
                    // Each of the sixteen bars shows its value as the scale's note text.
                    for (int i = 0; i < 16; ++i)
                        sliders->bar (i).textFromValueFunction = [&scale] (double v) { return scale.valueToNoteText (v); };
                }
                else if (kind == Kind::velocity)
                {
                    prefix = "F_c";
                    sliders->setStepName ("Velocity");
                    sliders->setTooltip ("Adjust the velocity. Global settings apply when the lane is disabled.");
                    sliders->setAttachment (tree, prefix, 4, 0.79f, { 0.0, 1.0 });
                    // Velocity text maps 0..1 onto 0..127 and rounds down: 0.5 gives 63, 1.0 gives
                    // 127.
                    for (int i = 0; i < 16; ++i)
                        sliders->bar (i).textFromValueFunction = [] (double v) { return juce::String ((int) std::floor (v * 127.0)); };
                }
                else
                {
                    prefix = "K_c";
                    sliders->setStepName ("CC --");
                    sliders->setTooltip ("Adjust the corresponding Midi CC value.");
                    // CC bars use a 0..127 range with step 1, so the text is the whole value.
                    sliders->setAttachment (tree, prefix, 9, 0.0f, { 0.0, 127.0, 1.0 });
                    for (int i = 0; i < 16; ++i)
                        sliders->bar (i).textFromValueFunction = [] (double v) { return juce::String ((int) std::floor (v)); };
                }

                sliders->setSize (rowWidth, valueRowHeight);
                break;
            }
        }
    }

    juce::Component& Row::editor()
    {
        // Exactly one of the two editors exists for the five kinds, so this picks it.
        if (buttons != nullptr)
            return *buttons;
        return *sliders;
    }

    juce::String Row::stepProperty (int index) const
    {
        // For example, prefix "F_c" and index 7 give "F_c7".
        return prefix + juce::String (index);
    }

    juce::String Row::lockProperty (int index) const
    {
        // Swaps the prefix's last letter for "d": "B_c" with index 3 gives "B_d3".
        return prefix.dropLastCharacters (1) + "d" + juce::String (index);
    }

    void Row::setLastStep (int n)
    {
        if (buttons != nullptr)
            buttons->setLastStep (n);
        else
            sliders->setLastStep (n);
    }

    void Row::setCurrentStep (int step)
    {
        if (buttons != nullptr)
            buttons->setCurrentStep (step);
        else
            sliders->setCurrentStep (step);
    }

    void Row::setStepLocksVisible (bool visible)
    {
        if (buttons != nullptr)
            buttons->setStepLocksVisible (visible);
        else
            sliders->setStepLocksVisible (visible);
    }
}
