#pragma once

#include <juce_core/juce_core.h>

/** The names of the 128 MIDI notes, with their octaves numbered the way the host in use numbers
    them, so a note name in the editor reads as it does in the host's own piano roll.

    One instance per process, shared through juce::SharedResourcePointer<NoteDispHandler>; the
    names are fixed when it is built and never change afterwards.
*/
class NoteDispHandler
{
public:
    NoteDispHandler();

    juce::String names[128];

private:
    JUCE_DECLARE_NON_COPYABLE (NoteDispHandler)
};
