/*
 * Runs every registered benchmark inside a JUCE GUI session, under an isolated home folder that is
 * deleted only after the session and benchmark library have shut down.
 */
#include "harness/TestEnvironment.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    const auto home = TestEnvironment::isolateHomeFolder();
    TestEnvironment::detachFromDisplay();

    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        benchmark::Initialize (&argc, argv);

        if (! benchmark::ReportUnrecognizedArguments (argc, argv))
            benchmark::RunSpecifiedBenchmarks();

        benchmark::Shutdown();
    }

    home.deleteRecursively();
    return 0;
}
