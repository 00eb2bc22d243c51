/*
 * Gives the step editors the modifier keys and mouse buttons held now, taken from the window
 * system unless a ScopedOverride has set them.
 */
#include "RealtimeModifiers.h"

namespace
{
    std::optional<juce::ModifierKeys>& overridden()
    {
        static std::optional<juce::ModifierKeys> keys;
        return keys;
    }
}

juce::ModifierKeys RealtimeModifiers::current()
{
    if (const auto& keys = overridden())
        return *keys;

    return juce::ModifierKeys::getCurrentModifiersRealtime();
}

bool RealtimeModifiers::isRightPress (const juce::MouseEvent& press)
{
    return press.mods.isRightButtonDown() || current().isRightButtonDown();
}

// The previous override is kept, so when nested overrides are destroyed, the outer one is
// restored.
RealtimeModifiers::ScopedOverride::ScopedOverride (juce::ModifierKeys keys)
    : previous (overridden())
{
    overridden() = keys;
}

RealtimeModifiers::ScopedOverride::~ScopedOverride()
{
    overridden() = previous;
}

void RealtimeModifiers::ScopedOverride::set (juce::ModifierKeys keys) noexcept
{
    overridden() = keys;
}
