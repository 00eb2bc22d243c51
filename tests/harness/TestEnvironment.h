#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace TestEnvironment
{
    /** Points HOME, the XDG folders and the temporary folder at a fresh folder of its own, so no test
        ever reads or writes the user's real settings, documents or presets, nor meets another test's
        files. Called once by the test main before JUCE starts. */
    juce::File isolateHomeFolder();

    /** Keeps the tests headless: JUCE connects to the X server named by DISPLAY, or to ":0.0" when
        none is named, and a test process must neither depend on nor be taken down by a server
        that another program runs there. Called by the test and benchmark mains before JUCE
        starts; programs that want a window (the host tool) do not call it. */
    void detachFromDisplay();

    /** The temporary home folder of this test run. */
    juce::File homeFolder();

    /** Runs the message loop for the given time: timers fire, async updates and command messages
        are delivered. */
    void pumpMessages (int milliseconds);

    /** Runs the message loop for the given time as a host's loop does: asleep until each message
        arrives, so the loop itself costs next to nothing (pumpMessages looks every millisecond).
        For measuring what the messages cost. */
    void runMessageLoopFor (int milliseconds);

    /** Runs the message loop until the condition holds or the timeout passes; returns the
        condition's last answer. */
    bool pumpMessagesUntil (std::function<bool()> condition, int timeoutMilliseconds = 2000);
}
