#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace TestEnvironment
{
    /** Points HOME, the XDG folders and the temporary folder at a fresh folder of its own, so no test
        ever reads or writes the user's real settings, documents or presets, nor meets another test's
        files. Called once by the test main before JUCE starts. */
    juce::File isolateHomeFolder();

    /** Keeps the run headless: on Linux DISPLAY names no server unless VURE_TEST_DISPLAY hands
        one on. (Without a DISPLAY the framework tries ":0", where another session's X server may
        run: its screen would decide the editor's sizes, and its end would end the run.) Called
        once by the test main before JUCE starts. */
    void isolateDisplay();

    /** The temporary home folder of this test run. */
    juce::File homeFolder();

    /** Runs the message loop for the given time: timers fire, async updates and command messages
        are delivered. */
    void pumpMessages (int milliseconds);

    /** Runs the message loop until the condition holds or the timeout passes; returns the
        condition's last answer. */
    bool pumpMessagesUntil (std::function<bool()> condition, int timeoutMilliseconds = 2000);
}
