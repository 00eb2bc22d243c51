#pragma once

#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/VoCLAF_IconButtonLooks.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>

/** The top bar: previous and next preset, the preset name (which opens the preset menu), the
    preset action menu, undo, redo and the step-lock switch. It paints nothing itself. */
class MenuPanel : public juce::Component,
                  public juce::Value::Listener,
                  public juce::MultiTimer
{
public:
    MenuPanel();
    ~MenuPanel() override;

    /** Binds the lock switch to "A_x" of the main tree (created as 0 when missing). */
    void setMainTree (juce::ValueTree tree);

    /** Shows the preset name, or "Preset Sequence" while it is empty. */
    void setPresetNameText();

    /** With the lock switch off: every step lock of the current pattern becomes 0. */
    void clearStepLocksIfDisabled();

    void resized() override;
    void valueChanged (juce::Value&) override;
    void timerCallback (int timerId) override;

    enum PresetButtonIndex
    {
        previousButton,
        nextButton,
        nameButtonIndex,
        menuButton
    };

    static constexpr int nameBindingDelayMs = 500;
    static constexpr int clearLocksDelayMs = 100;

private:
    void bindPresetName();

    juce::SharedResourcePointer<VoCLAF_PresetButton> presetLook;
    juce::SharedResourcePointer<VoCLAF_StpLockButton> lockLook;

public:
    std::array<AniButton, 4> presetButtons;
    AniButton& nameButton = presetButtons[nameButtonIndex];
    std::array<AniButton, 2> undoRedoButtons;
    AniButton& undoButton = undoRedoButtons[0];
    AniButton& redoButton = undoRedoButtons[1];
    AniButton lockButton;

private:
    juce::Value presetNameValue;
    juce::ValueTree mainTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuPanel)
};
