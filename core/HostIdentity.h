#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The host in use, as JUCE's host detection reports it, and the system it runs on. Tests choose
    the host kind through ScopedOverride; everything host-specific asks here rather than
    juce::PluginHostType. */
namespace HostIdentity
{
    using HostType = juce::PluginHostType::HostType;

    HostType current();

    /** Steinberg hosts and Logic hold the engine back after a stop until a block starts on a beat. */
    bool alignsStartToBeat (HostType);

    /** The octave number of MIDI note 0 in the host's own note names. */
    int octaveOffset (HostType);

    /** True when this Windows build runs under wine rather than on Windows (always false in the
        Linux build). */
    bool isRunningUnderWine();

    /** Makes current() report the given host while it lives (message thread, tests only). */
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (HostType);
        ~ScopedOverride();

    private:
        bool hadOverride;
        HostType previous;
    };
}
