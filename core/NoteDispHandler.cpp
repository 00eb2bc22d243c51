#include "NoteDispHandler.h"
#include "HostIdentity.h"

NoteDispHandler::NoteDispHandler()
{
    // Sharps only: the piano rolls of the hosts this has to match never spell black keys flat.
    static const char* const pitchClassNames[12] = { "C", "C#", "D", "D#", "E", "F",
                                                     "F#", "G", "G#", "A", "A#", "B" };

    const auto offset = HostIdentity::octaveOffset (HostIdentity::current());

    for (int n = 0; n < 128; ++n)
    {
        const auto octave = n / 12 + offset;
        names[n] = juce::String (octave < 0 ? "-" : "") + pitchClassNames[n % 12] + juce::String (std::abs (octave));
    }
}
