/*
 * Turns the folder paths fixed at configure time into File objects.
 */
#include "TestFolders.h"

namespace TestFolders
{
    juce::File source() { return juce::File (VURE_SOURCE_DIR); }
    juce::File fixtures() { return juce::File (VURE_FIXTURE_DIR); }
    juce::File guiOutput() { return juce::File (VURE_GUI_OUTPUT_DIR); }
}
