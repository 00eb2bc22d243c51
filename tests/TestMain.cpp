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
        // Components defer some work with one-shot timers of up to two seconds (the editor's
        // start-up steps, the rows' default refresh). Let whatever the last tests left pending run,
        // or find its component gone, so the leak check sees only real leaks.
        TestEnvironment::pumpMessages (2500);
#endif
    }

    home.deleteRecursively();
    return result;
}
