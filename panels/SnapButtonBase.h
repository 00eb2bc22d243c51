#pragma once

#include "lookandfeel/AnimatedControls.h"

#include <functional>

/** A pattern button: stands for one of the twelve patterns (index 0..11, "snap1" is 0).

    A left press and click behave as for any text button; the pattern groups select the pattern on
    the click. A right press never presses the button: inside an editor it opens a small menu to
    copy this pattern, paste the copied one onto it, or clear it. The copied pattern is remembered
    by the processor, so every button and every editor of one processor share it.
*/
class SnapButtonBase : public AniButton
{
public:
    explicit SnapButtonBase (int patternIndex);

    /** A fresh button for the same pattern: nothing but the index is taken over. */
    SnapButtonBase (const SnapButtonBase& other);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    enum MenuItem
    {
        copyItem = 1,
        pasteItem = 2,
        clearItem = 3
    };

    /** The menu a right press opens. */
    static juce::PopupMenu createMenu();

    /** Acts on the chosen item for the editor and the button of the press. Either may be gone by the
        time the menu closes (the host closed the window with the menu open): then nothing happens. */
    static void menuHandler (int result, juce::Component::SafePointer<juce::Component> editor,
                             juce::Component::SafePointer<SnapButtonBase> button);

    /** Shows the menu and calls back with the chosen item (0: dismissed). The framework's
        asynchronous menu unless replaced (tests record the call instead). */
    using MenuLauncher = std::function<void (const juce::PopupMenu&, const juce::PopupMenu::Options&,
                                             std::function<void (int)>)>;
    MenuLauncher menuLauncher;

    const int index;

private:
    SnapButtonBase& operator= (const SnapButtonBase&) = delete;

    JUCE_LEAK_DETECTOR (SnapButtonBase)
};
