#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    const auto home = TestEnvironment::isolateHomeFolder();

#if JUCE_LINUX
    // The tests are headless. Without a DISPLAY the framework would try ":0", where another
    // session's X server may run: its screen would decide the editor's sizes, and its end would
    // end the tests. VURE_TEST_DISPLAY hands a display on deliberately.
    if (const auto* wanted = std::getenv ("VURE_TEST_DISPLAY"))
        setenv ("DISPLAY", wanted, 1);
    else
        setenv ("DISPLAY", ":32761", 1);
#endif

    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
