#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    const auto home = TestEnvironment::isolateHomeFolder();
    TestEnvironment::detachFromDisplay();

    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();

#if defined(__SANITIZE_ADDRESS__)
        // The leak check runs at exit, after every test of the process (the sanitizer stage runs
        // many in one). Calls the last editors and panels deferred with juce::Timer::callAfterDelay
        // (the longest: the main panel's, two seconds after it was built) run, or find their
        // component gone, before then; a call still pending would be reported as a leak.
        TestEnvironment::pumpMessages (2500);
#endif
    }

    home.deleteRecursively();
    return result;
}
