#pragma once

#include "PluginLibrary.h"
#include "Vst2Interface.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/** The transport a host reports when the plug-in asks for the time (audioMasterGetTime). */
struct HostTransport
{
    bool reportsTime = true; ///< false: the host answers the time request with nothing
    bool playing = true;
    double tempo = 120.0;
    double ppqPosition = 0.0;
    double samplePosition = 0.0;
    int timeSigNumerator = 4;
    int timeSigDenominator = 4;
    bool tempoValid = true;
    bool ppqValid = true;
    bool barsValid = true;
    bool timeSigValid = true;
    bool advancesWithBlocks = true; ///< moves on by every processed block while playing
};

/** One event the plug-in handed to the host, as it arrived. */
struct ReceivedEvent
{
    std::int64_t sample = 0; ///< host samples processed before the block, plus deltaFrames
    int type = 0;
    int byteSize = 0;
    int deltaFrames = 0;
    int blockSize = 0;               ///< length of the block the event came with
    std::vector<std::uint8_t> bytes; ///< the MIDI message (length from its status byte) or the SysEx dump
};

/** One call the plug-in made to the host's callback, as raw numbers. */
struct HostCall
{
    int opcode = 0;
    int index = 0;
    VstIntPtr value = 0;
    float opt = 0.0f;
    double milliseconds = 0.0; ///< when, counted from the host's open
};

/** A minimal VST2 host for one plug-in instance: the callback a host gives the plug-in, the
    dispatcher calls a host makes, and processReplacing with scripted time info and MIDI.

    Everything runs on the thread that calls it, which makes a run deterministic; the plug-in's
    own message thread may still call back (parameter notifications), and those answers are safe
    from any thread.
*/
class Vst2Host
{
public:
    using EntryPoint = AEffect* (*) (audioMasterCallback);

    Vst2Host() = default;
    ~Vst2Host();

    Vst2Host (const Vst2Host&) = delete;
    Vst2Host& operator= (const Vst2Host&) = delete;

    /** Opens the library and finds VSTPluginMain; nullptr and a message on failure. */
    static EntryPoint loadEntryPoint (PluginLibrary& library, const std::string& path, std::string& error);

    /** Creates an instance through the entry, checks the magic and sends effOpen. */
    bool open (EntryPoint entry, std::string& error);

    /** Stops processing if needed, sends effClose. */
    void close();

    AEffect* getEffect() const noexcept { return plugin; }

    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    /** A dispatcher call that writes a text into the host's buffer (names, vendor, product). */
    std::string getText (int opcode, int index = 0);

    /** The editor's size, width and height, as the plug-in answers effEditGetRect now; nothing
        when it gives no rectangle. */
    std::optional<std::pair<int, int>> getEditorSize();

    /** effCanDo: 1 yes, -1 no, 0 don't know. */
    VstIntPtr canDo (const std::string& what);

    int getNumParameters() const;
    std::string getParameterName (int index);
    std::string getParameterDisplay (int index);
    std::string getParameterLabel (int index);
    float getParameter (int index) const;
    void setParameter (int index, float normalisedValue);

    /** The index of the parameter with this name, or -1. */
    int findParameter (const std::string& name);

    std::vector<std::uint8_t> getChunk();
    VstIntPtr setChunk (const std::vector<std::uint8_t>& chunk);

    /** Sample rate, block size, resume and start processing, as a host does before the first block. */
    void prepare (double newSampleRate, int maximumBlockSize);

    /** Stop processing and suspend. */
    void release();

    /** Gives the plug-in idle calls for a while, as a host's idle timer does, so that work it left
        for its message thread (after a state load, for instance) is done before playing. */
    void idle (int milliseconds);

    /** Queues a MIDI message for the next block, at deltaFrames within it. */
    void sendMidi (int deltaFrames, const std::vector<std::uint8_t>& bytes);

    /** One processReplacing call of numSamples (at most the prepared block size). The output
        buffers are handed over filled with a marker value, so a plug-in that leaves them alone
        shows up; afterwards getOutput shows what it wrote. The transport moves on while playing. */
    void processBlock (int numSamples);

    const std::vector<float>& getOutput (int channel) const { return outputBuffers.at ((size_t) channel); }

    /** The value output samples hold before the plug-in writes them. */
    static constexpr float outputMarker = 0.25f;

    HostTransport transport;
    std::vector<ReceivedEvent> received;
    std::int64_t samplesProcessed = 0;

    std::atomic<int> timeRequests { 0 };
    std::atomic<int> automationCalls { 0 };
    std::atomic<int> eventsOutsideProcessing { 0 };

    /** The calls the plug-in made to the host since it was opened (or the record was cleared),
        oldest first, whichever thread made them. The calls that come with every block (the time,
        the events, the process level) are not kept. */
    std::vector<HostCall> getHostCalls() const;
    void clearHostCalls();

    /** Answers the plug-in's request to resize its editor window (audioMasterSizeWindow), which
        may come on any thread; without it the host declines, and says it cannot do "sizeWindow". */
    std::function<bool (int width, int height)> onSizeWindow;

private:
    static VstIntPtr hostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr handleHostOpcode (int opcode, int index, VstIntPtr value, void* ptr, float opt);
    void receiveEvents (const VstEvents& events);
    VstTimeInfo* updateTimeInfo();
    void advanceTransport (int numSamples);

    AEffect* plugin = nullptr;
    double sampleRate = 48000.0;
    int blockSize = 512;
    bool processing = false;
    bool insideProcessCall = false;
    std::int64_t currentBlockStart = 0;
    int currentBlockSize = 0;
    bool lastReportedPlaying = false;

    VstTimeInfo timeInfo {};
    std::vector<std::vector<float>> outputBuffers, inputBuffers;
    std::vector<float*> outputPointers, inputPointers;
    std::vector<VstMidiEvent> pendingMidi;

    mutable std::mutex hostCallsLock;
    std::vector<HostCall> hostCalls;
    std::chrono::steady_clock::time_point openedAt = std::chrono::steady_clock::now();
};

/** Number of bytes of a MIDI message that starts with this status byte; 0 for a data byte or SysEx. */
int midiMessageLength (std::uint8_t status);

/** One line of the host tool's output: the sample, then the bytes in upper-case hex, space separated. */
std::string formatEventLine (const ReceivedEvent& event);

/** Reads a state for effSetChunk: a chunk as a host stores it ("VC2!", length, XML, zero byte), or
    a preset file's XML text, which is wrapped the same way. False and a message on failure. */
bool readStateChunk (const std::string& path, std::vector<std::uint8_t>& chunk, std::string& error);
