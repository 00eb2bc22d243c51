#pragma once

#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/VoCLAF_TextButtonLooks.h"

/** The knob that sets the length (last step) of all lanes at once.

    While the lanes' lengths differ (lengthsDiffer, set and cleared by the main panel's lengths
    check and cleared again when the user confirms), a press opens the editor's confirmation
    instead of turning the knob, and the wheel does nothing; with the flag clear it is a plain
    slider. Commands sent to the knob have no effect. */
class GlbSizeKnob : public AniSlider
{
public:
    GlbSizeKnob();
    ~GlbSizeKnob() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void handleCommandMessage (int commandId) override;

    // A press that opened the confirmation must not turn the knob on its way to the release.
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    void setLengthsDiffer (bool differ) noexcept { lengthsDiffer = differ; }
    bool getLengthsDiffer() const noexcept { return lengthsDiffer; }

private:
    bool lengthsDiffer = false;
    bool pressOpenedConfirmation = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlbSizeKnob)
};

/** The confirmation that asks before all lanes take one length: "Yes" posts command 1006 and "No"
    command 1007 to its owner, which hides and deletes it. */
class GlbSizePopPanel : public juce::Component
{
public:
    explicit GlbSizePopPanel (juce::Component& owner);
    ~GlbSizePopPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int width = 289;
    static constexpr int height = 149;
    static constexpr int yesCommand = 1006;
    static constexpr int noCommand = 1007;

    juce::SharedResourcePointer<VoCLAF_OkButton> buttonLook;
    AniButton yesButton, noButton;

private:
    juce::Component::SafePointer<juce::Component> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlbSizePopPanel)
};
