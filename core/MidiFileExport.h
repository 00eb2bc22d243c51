#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Writes a rendered sequence as the standard MIDI file "file.mid" that the export's drag item
    hands to the host.

    The file lives in a folder of its own for this plug-in instance inside the system's temporary
    folder, made on first use with rights for its owner only. It is written to a fresh, exclusively
    created file beside it and then renamed over "file.mid", so the host never sees half a file and
    a link planted under either name cannot redirect the write elsewhere. The file stays until the
    instance's next export, also when the instance goes: a host may refer to the dropped file
    rather than copy it, and removing the plug-in must not take the clip away.

    Message thread.
*/
class MidiFileExport
{
public:
    /** Uses the system's temporary folder as the parent of the private folder. */
    MidiFileExport() = default;

    /** Uses another parent folder (for tests). */
    explicit MidiFileExport (const juce::File& parentFolder);

    ~MidiFileExport();

    /** The bytes of the file for a rendered sequence: format 1, one track, 960 ticks per quarter
        note; the track-name event "Pattern Data" at tick 0, after every event the file puts at
        tick 0. */
    static juce::MemoryBlock createFileData (const juce::MidiMessageSequence& sequence);

    /** Writes "file.mid" for the sequence, whole or not at all. Returns the file, or an invalid
        file when it could not be written. */
    juce::File write (const juce::MidiMessageSequence& sequence);

    /** The private folder, once made (an invalid file before). */
    juce::File getFolder() const { return folder; }

    /** Where the private folders are made. */
    void setParentFolder (const juce::File& parentFolder);

    static constexpr const char* fileName = "file.mid";
    static constexpr const char* trackName = "Pattern Data";
    static constexpr int ticksPerQuarterNote = 960;

private:
    bool ensurePrivateFolder();
    void removePrivateFolder();

    juce::File parent; // invalid: the system's temporary folder
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (MidiFileExport)
};
