#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The modifier keys and mouse buttons held at this moment, as
    juce::ModifierKeys::getCurrentModifiersRealtime() reports them.

    The step editors ask this at a press to tell a right press from a left one. The framework
    answers it by querying the window system, which a test without a display cannot do; a test
    holds a ScopedOverride instead, and the editors see the buttons it names.
*/
namespace RealtimeModifiers
{
    juce::ModifierKeys current();

    /** Whether a press is one of the right button, by the event or by the real-time state. The
        real-time state alone misses a quick click: its release has already reached the window
        system when the press is handled. */
    bool isRightPress (const juce::MouseEvent& press);

    /** While it lives, current() answers with the given keys (message thread only). */
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (juce::ModifierKeys keys);
        ~ScopedOverride();

        void set (juce::ModifierKeys keys) noexcept;

    private:
        std::optional<juce::ModifierKeys> previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };
}
