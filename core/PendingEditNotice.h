#pragma once

namespace juce
{
    class AudioProcessor;
}

/** Takes the notice of an edit that the processor still waits to send to the host, if any (message
    thread): true when there was one, which the caller then sends or drops. False for a processor
    of another kind.

    For the VST2 entry, which sends it when the host closes the editor: the host may delete the
    plug-in before the wait is over. The entry compiles the plug-in client together with the window
    system's headers, whose macros the processor's headers do not survive; so this header names no
    more than the framework's class. */
bool takePendingEditNotice (juce::AudioProcessor& processor);
