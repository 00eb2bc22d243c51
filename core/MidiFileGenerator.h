#pragma once

#include "MainEngine.h"
#include "MidiFileExport.h"

#include <array>
#include <memory>
#include <vector>

/** Collects the MIDI events of an offline render into a sequence timed in ticks of 960 per
    quarter note, and hands the finished render over for the export.

    Blocks arrive with their position in quarter notes and their length in samples; the writer
    counts samples since the start of the render and turns each event's sample into a tick. Note-ons
    in the last 21.12 ticks of the bars are dropped, and the first event at or after the end tick
    (1.152 ticks before the end of the bars) closes the recording: every note still sounding then
    gets its note-off shortly before the end, so the exported clip never leaves a note hanging and
    loops without overlapping itself.

    Timestamps keep their fractions; the file rounds them. Message thread only.
*/
class MidiSequenceWriter
{
public:
    MidiSequenceWriter() = default;

    /** Stores the sample rate of the render and recomputes the ticks per sample. */
    void prepare (double newSampleRate) noexcept;

    /** The tempo and the number of bars of the next render; resets the writer for it. */
    void setTempo (double newTempo, int bars);

    /** Empties both sequences and starts a render: the tempo event at tick 0, building and
        recording. */
    void reset();

    /** Adds the events of one rendered block that starts at position (quarter notes) and lasts
        numSamples. Once the recording has closed, the next block publishes the render. */
    void addBlock (const juce::MidiBuffer& buffer, double position, int numSamples);

    /** Makes the render the finished sequence, unless it holds nothing but the tempo event. */
    void publish();

    //==============================================================================
    const juce::MidiMessageSequence& getFinishedSequence() const noexcept { return finishedSequence; }
    const juce::MidiMessageSequence& getBuildingSequence() const noexcept { return buildingSequence; }

    bool isBuilding() const noexcept { return building; }
    bool isRecording() const noexcept { return recording; }
    juce::int64 getSampleCounter() const noexcept { return sampleCounter; }
    double getTicksPerSample() const noexcept { return ticksPerSample; }
    double getLastNoteOnTick() const noexcept { return lastNoteOnTick; }
    double getEndTick() const noexcept { return endTick; }
    double getTempo() const noexcept { return tempo; }

    static constexpr double ticksPerQuarterNote = 960.0;
    static constexpr double lowestTempo = 10.0;
    static constexpr double lowestSampleRate = 1000.0;

private:
    void updateTicksPerSample() noexcept;
    double samplesPerQuarterNote() const noexcept;
    void resynchronise (double position) noexcept;
    void addEvent (const juce::MidiMessage& message, double tick);
    void closeRecording();
    void closeSoundingNotes();

    double sampleRate = 44100.0;
    double tempo = lowestTempo;
    int barCount = 0;
    bool building = false;
    bool recording = false;
    juce::MidiMessageSequence buildingSequence;
    juce::MidiMessageSequence finishedSequence;
    juce::int64 sampleCounter = 0; // 64 bits: long renders at low tempi and high rates pass 2^31
    double ticksPerSample = 0.0;
    double ticksPerBar = 4.0 * ticksPerQuarterNote;
    double lastNoteOnTick = 0.0;
    double endTick = 0.0;

    /** Note-ons added and not yet ended, per channel and note: what the close must end. */
    std::array<std::array<int, 128>, 16> soundingNotes {};
    int soundingCount = 0;
};

//==============================================================================
/** Renders the current pattern offline into a MIDI sequence for the export.

    It runs the same machinery as the live engine (row engines, step clock, swing warp, note lists)
    with its own instances, over a number of bars of four quarter notes at the host tempo, as if
    the host played them from the start in blocks of its maximum block size: so for patterns
    without random lanes or directions, the exported notes are the ones live playback would give
    over the same bars.

    Everything the render derives from its own clock (step length, swing ratio, step parity, cycle
    count, MIDI trigger) lives in its own context; of the live engine's values in GlobalData it
    writes none, so an export never disturbs playback. It writes only offlineCycleCount and the two
    export flags.

    The processor builds the generator before its GlobalData, so the constructor only keeps the
    reference; the row engines, which need the lane records, are built on first use.

    prepare() may come from the host's thread while the message thread renders; the two take the
    generator's own lock. The audio thread never touches the generator.
*/
class MidiFileGenerator : public VoMainEngBase
{
public:
    explicit MidiFileGenerator (GlobalData& model);
    ~MidiFileGenerator() override;

    /** Sizes the buffers for the host's sample rate and block size and starts afresh. The last
        finished render is kept: a host that re-prepares between an export and its drag must not
        take the user's export away. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Back to the start of every lane; empties the finished sequence. */
    void reset();

    /** Renders bars x 4 quarter notes and publishes the result (message thread, synchronous).
        A generator that was never prepared renders at defaultSampleRate in blocks of
        defaultBlockSize. */
    void generate (int bars);

    /** The last finished render, in ticks of 960 per quarter note (message thread). */
    const juce::MidiMessageSequence& getSequence() const;

    /** Writes the last finished render as "file.mid" in the instance's private folder inside the
        system's temporary folder, whole or not at all. Returns the file, or an invalid file when
        it could not be written (then no drag should start). Message thread. */
    juce::File writeMidiFile();

    bool isPrepared() const noexcept { return phaseBuffer.getNumSamples() > 0; }
    juce::dsp::ProcessSpec getProcessSpec() const noexcept { return processSpec; }

    /** The writer of the last render, for inspection. */
    const MidiSequenceWriter& getWriter() const noexcept { return writer; }

    /** The export's file writer; a test may point it at another parent folder. */
    MidiFileExport& getFileExport() noexcept { return fileExport; }

    /** What a generator that was never prepared renders at. */
    static constexpr double defaultSampleRate = 48000.0;
    static constexpr juce::uint32 defaultBlockSize = 512;

    /** Far beyond the 128 bars the panels ask for; keeps a wild count from holding the message
        thread for hours. */
    static constexpr int maxBars = 1024;

private:
    void prepareLocked (const juce::dsp::ProcessSpec& spec);
    void resetRenderState();
    void renderBlock (double clockPosition, double writerPosition, int numSamples, float clockTempo,
                      float inverseTempo);

    juce::CriticalSection renderLock;

    juce::dsp::ProcessSpec processSpec { 1000.0, 10, 2 };
    double sampleRate = defaultSampleRate; // the prepared rate, held to what the clock takes

    juce::HeapBlock<char> phaseStorage;
    juce::dsp::AudioBlock<float> phaseBuffer; // the ticks of the clock's increment ramps
    StepTicks stepTicks;
    std::vector<NoteEvent> newNotes;
    std::vector<NoteEvent> heldNotes;
    std::unique_ptr<RowEngineSet> rows;
    RowEngineContext context;
    ClockRamp clock;
    SwingCurve swing;
    bool glideFromCurrent = false; // false right after a reset: the first block takes its increment at once
    juce::MidiBuffer blockMidi;

    MidiSequenceWriter writer;
    MidiFileExport fileExport;
    GlobalData& globalData;

    JUCE_DECLARE_NON_COPYABLE (MidiFileGenerator)
};
