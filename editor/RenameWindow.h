#pragma once

#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/VoCLAF_Base.h"
#include "lookandfeel/VoCLAF_TextButtonLooks.h"

/** The rename dialog: the title "Rename Preset", a one-line text field and the buttons "Cancel"
    and "OK". Its caller runs it modally, keeps ownership and reads the text field on the result 1,
    which only a non-empty name gives (OK, or Return in the field); Cancel and Escape give 0. */
class RenameWindow : public juce::AlertWindow
{
public:
    RenameWindow();
    ~RenameWindow() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Ends the modal state with 1 when a name was typed; does nothing for an empty field. */
    void confirmIfNamed();

    static constexpr int width = 292;
    static constexpr int height = 136;
    static constexpr const char* title = "Rename Preset";

private:
    juce::SharedResourcePointer<VoCLAF_Base> baseLook;
    juce::SharedResourcePointer<VoCLAF_OkButton> buttonLook;

public:
    juce::DrawablePath titlePath;
    juce::TextEditor textEditor;
    juce::TextButton cancelButton { "Cancel" };
    AniButton okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameWindow)
};
