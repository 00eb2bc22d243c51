/*
 * Keeps a test process away from the user's real folders and display by pointing environment
 * variables at a fresh temporary home folder, and drives JUCE's message queue by hand. The chosen
 * folder is stored in a function-local static, so homeFolder returns it only after
 * isolateHomeFolder has run. The three pump functions each take one message at a time from the
 * system queue until a deadline passes or, for pumpMessagesUntil, until a condition holds.
 */
#include "TestEnvironment.h"

#include <cstdlib>

namespace juce
{
    // Declared here so the pumps can call JUCE's dispatcher directly: with true it returns false
    // at once when no message waits, and with false it waits for the next message.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace TestEnvironment
{
    namespace
    {
        juce::File& home()
        {
            static juce::File folder;
            return folder;
        }
    }

    juce::File isolateHomeFolder()
    {
        // ctest runs many test processes at once: each needs a folder no other process can pick.
        juce::File folder;

        // Builds a name from a new UUID and tries again if a folder of that name already exists.
        do
        {
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("vure-test-home-" + juce::Uuid().toString());
        } while (folder.exists());

        folder.createDirectory();
        folder.getChildFile (".config").createDirectory();
        folder.getChildFile ("Documents").createDirectory();
        folder.getChildFile ("tmp").createDirectory();

#if JUCE_WINDOWS
        _putenv_s ("USERPROFILE", folder.getFullPathName().toRawUTF8());
        _putenv_s ("APPDATA", folder.getChildFile (".config").getFullPathName().toRawUTF8());
        _putenv_s ("TEMP", folder.getChildFile ("tmp").getFullPathName().toRawUTF8());
        _putenv_s ("TMP", folder.getChildFile ("tmp").getFullPathName().toRawUTF8());
#else
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", folder.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
        setenv ("TMPDIR", folder.getChildFile ("tmp").getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_DOCUMENTS_DIR");
#endif

        home() = folder;
        return folder;
    }

    void detachFromDisplay()
    {
#if ! JUCE_WINDOWS
        // A name that no X server can have: opening it fails at once.
        setenv ("DISPLAY", ":vure-headless", 1);
        unsetenv ("WAYLAND_DISPLAY");
#endif
    }

    juce::File homeFolder()
    {
        return home();
    }

    void pumpMessages (int milliseconds)
    {
        // The deadline is absolute, so time spent dispatching counts against it: pumpMessages (50)
        // stops about 50 ms after it starts.
        const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

        while (juce::Time::getMillisecondCounterHiRes() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    void runMessageLoopFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
        juce::Timer::callAfterDelay (milliseconds, [] {}); // wakes the loop at the end

        while (juce::Time::getMillisecondCounterHiRes() < end)
            juce::dispatchNextMessageOnSystemQueue (false);
    }

    bool pumpMessagesUntil (std::function<bool()> condition, int timeoutMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

        while (! condition())
        {
            // At the deadline the condition is checked once more, so one that came true during the
            // last dispatch still counts as success.
            if (juce::Time::getMillisecondCounterHiRes() >= end)
                return condition();

            // An empty queue means a 1 ms sleep instead of a busy spin.
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }

        return true;
    }
}
