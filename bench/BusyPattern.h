#pragma once

#include "harness/HostHarness.h"

/** The pattern both benchmarks play: all five playing lanes busy (every gate on, moving pitches
    and velocities, slides, the CC lane on controller 19), lanes of different lengths and
    directions, swing 50 % and master length 0.8. */
inline void setUpBusyPattern (HostHarness& host)
{
    const auto setTree = [&host] (const juce::String& id, const juce::var& value) {
        host.processor().mainTree.setProperty (id, value, nullptr);
    };

    host.setParameter ("A_f", 0.5f);
    host.setParameter ("A_d", 0.8f);
    host.setParameter ("K_y", 20.0f);

    for (int s = 0; s < 16; ++s)
    {
        setTree ("B_c" + juce::String (s), 1);
        setTree ("C_c" + juce::String (s), (s * 5 % 16) / 16.0);
        setTree ("F_c" + juce::String (s), (s % 4 + 1) / 4.0);
        setTree ("J_c" + juce::String (s), s % 4 == 3 ? 1 : 0);
        setTree ("K_c" + juce::String (s), s * 8);
    }

    setTree ("C_a", 12);
    setTree ("F_b", 2);
    setTree ("K_b", 5);
}
