#pragma once

#include <juce_core/juce_core.h>

/** The folders the tests read and write, fixed when the build is configured. They are kept out of
    the compile definitions of the test files, so that a build of another clone (in another folder)
    compiles those files exactly as this one did and the compiler cache serves them. */
namespace TestFolders
{
    /** The top of the source tree. */
    juce::File source();

    /** tests/fixtures in the source tree. */
    juce::File fixtures();

    /** The build folder, where the GUI tests leave their pictures. */
    juce::File guiOutput();
}
