#pragma once

#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/VoCLAF_LabelLooks.h"
#include "lookandfeel/VoCLAF_TextButtonLooks.h"
#include "lookandfeel/VoParamAttacher.h"

#include <juce_data_structures/juce_data_structures.h>

/** The text of the tooltip line: every 123 ms the tip of the control under the mouse pointer, or
    nothing. The editor shows tips only here, never in floating windows. */
class TooltipComponent : public juce::Label,
                         public juce::Timer
{
public:
    TooltipComponent();

    /** The tip to show for the component under the pointer: its tooltip when it is a tooltip
        client that no modal component blocks, else nothing. Only that component counts, not its
        parents. */
    virtual juce::String getTipFor (juce::Component* component);

    void timerCallback() override;

    static constexpr int pollIntervalMs = 123;

protected:
    /** The component under the main mouse pointer, when that pointer is a mouse. */
    virtual juce::Component* findComponentUnderMouse();
};

/** The line at the bottom of the editor: the tooltip text and the "Global Settings" switch that
    shows or hides the bottom panel (bound to "A_z", so the choice is kept with the state). */
class TooltipPanel : public juce::Component
{
public:
    explicit TooltipPanel (juce::ValueTree mainTree);

    void resized() override;

private:
    juce::SharedResourcePointer<VoCLAF_TooltipLabel> tooltipLook;
    juce::SharedResourcePointer<VoCLAF_GlobalSettingButton> switchLook;
    juce::SharedResourcePointer<VoParamAttacher> attacher;

public:
    AniButton bottomPanelSwitch;
    TooltipComponent tooltipText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipPanel)
};
