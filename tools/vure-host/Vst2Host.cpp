/*
 * Drives one VST2 plug-in instance from the calling thread and answers its callbacks. open runs
 * the entry point with hostCallback, which finds this host through the thread-local
 * hostBeingOpened until open stores the host in the effect's resvd2; every callback then lands in
 * handleHostOpcode. prepare must come before processBlock, which sends queued MIDI with
 * effProcessEvents, runs processReplacing with insideProcessCall set, and advances the transport.
 * Events the plug-in returns during that call are stamped with their absolute sample and collected
 * in received. The free functions read state files and format those events as text lines.
 */
#include "Vst2Host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace
{
    /** The host's side of the plug-in's answers during the entry call, before the instance can
        carry a pointer back to its host. */
    thread_local Vst2Host* hostBeingOpened = nullptr;

    /** VstEvents ends in an open array; this is the same layout with room for a block's events. */
    struct EventBlock
    {
        VstInt32 numEvents;
        VstIntPtr reserved;
        // Room for 256 pointers; processBlock hands over at most this many per block.
        VstEvent* events[256];
    };

    // Only the offset of the pointer array is checked, as that is where the plug-in reads after
    // numEvents and reserved.
    static_assert (offsetof (EventBlock, events) == offsetof (VstEvents, events),
                   "EventBlock must have the layout of VstEvents");

    constexpr int hostVersion = 2400;

    bool hostCanDo (const char* what)
    {
        // The answers to audioMasterCanDo; any other string gets 0.
        static const char* const abilities[] = { "sendVstEvents", "sendVstMidiEvent",
                                                 "receiveVstEvents", "receiveVstMidiEvent",
                                                 "sendVstTimeInfo", "supplyIdle", "startStopProcess" };

        for (auto* ability : abilities)
            if (std::strcmp (what, ability) == 0)
                return true;

        return false;
    }

    void copyText (void* destination, const char* text, std::size_t capacity)
    {
        auto* out = static_cast<char*> (destination);
        // At most capacity - 1 characters are copied and the last byte is forced to zero, so a
        // longer text ends cut and terminated; capacity must be at least 1.
        std::strncpy (out, text, capacity - 1);
        out[capacity - 1] = 0;
    }
}

//==============================================================================
int midiMessageLength (std::uint8_t status)
{
    if (status < 0x80)
        return 0;

    // Channel messages take their length from the high nibble: 0xC5 (program change) gives 2, 0x93
    // gives 3; system messages go to the second switch.
    switch (status & 0xf0)
    {
        case 0xc0:
        case 0xd0: return 2;
        case 0xf0: break;
        default: return 3;
    }

    // 0xF1 and 0xF3 carry one data byte, 0xF2 two, SysEx start has no fixed length (0), and the
    // remaining system bytes stand alone.
    switch (status)
    {
        case 0xf1:
        case 0xf3: return 2;
        case 0xf2: return 3;
        case 0xf0: return 0;
        default: return 1;
    }
}

std::string formatEventLine (const ReceivedEvent& event)
{
    static const char digits[] = "0123456789ABCDEF";
    // The sample comes first, then each byte as a space and two upper-case hex digits: sample 960
    // with 0x90 0x3C 0x64 gives "960 90 3C 64".
    std::string line = std::to_string (event.sample);

    for (auto byte : event.bytes)
    {
        line += ' ';
        line += digits[byte >> 4];
        line += digits[byte & 0x0f];
    }

    return line;
}

bool readStateChunk (const std::string& path, std::vector<std::uint8_t>& chunk, std::string& error)
{
    std::ifstream in (std::filesystem::u8path (path), std::ios::binary);

    if (! in)
    {
        error = "cannot read " + path;
        return false;
    }

    std::vector<std::uint8_t> content ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());

    // A file starting with "VC2!" and holding at least the 8-byte head is passed on as it is; its
    // stored length is not compared with the file size.
    if (content.size() >= 8 && std::equal (content.begin(), content.begin() + 4, "VC2!"))
    {
        chunk = std::move (content);
        return true;
    }

    // A UTF-8 byte-order mark is dropped so it does not become part of the wrapped text.
    if (content.size() >= 3 && content[0] == 0xef && content[1] == 0xbb && content[2] == 0xbf)
        content.erase (content.begin(), content.begin() + 3);

    // Empty text is refused, and so is text above 0x7fffffff bytes, which keeps the length within
    // the 4-byte field written below.
    if (content.empty() || content.size() > 0x7fffffffu)
    {
        error = path + " holds no state";
        return false;
    }

    const auto length = (std::uint32_t) content.size();
    // The head is "VC2!" and the length least significant byte first: 300 bytes of text give 2C 01
    // 00 00. The text and a zero byte follow; the length does not count that zero byte.
    chunk = { 'V', 'C', '2', '!',
              (std::uint8_t) (length & 0xff), (std::uint8_t) ((length >> 8) & 0xff),
              (std::uint8_t) ((length >> 16) & 0xff), (std::uint8_t) ((length >> 24) & 0xff) };
    chunk.insert (chunk.end(), content.begin(), content.end());
    chunk.push_back (0);
    return true;
}

//==============================================================================
Vst2Host::~Vst2Host()
{
    // Stops processing and sends effClose if an instance is open; otherwise it does nothing.
    close();
}

Vst2Host::EntryPoint Vst2Host::loadEntryPoint (PluginLibrary& library, const std::string& path, std::string& error)
{
    if (! library.open (path))
    {
        error = "cannot load " + path + ": " + library.getLastError();
        return nullptr;
    }

    // A missing symbol leaves the library open in the caller's PluginLibrary and returns nullptr
    // with the message.
    auto entry = reinterpret_cast<EntryPoint> (library.findSymbol ("VSTPluginMain"));

    if (entry == nullptr)
        error = path + " has no VSTPluginMain";

    return entry;
}

bool Vst2Host::open (EntryPoint entry, std::string& error)
{
    // Any previous instance is closed first. The record is cleared and the clock restarted, so
    // HostCall times count from this open.
    close();

    {
        const std::lock_guard<std::mutex> lock (hostCallsLock);
        hostCalls.clear();
        openedAt = std::chrono::steady_clock::now();
    }

    // Callbacks made during the entry call come before resvd2 is set, so hostCallback falls back
    // to this thread_local. It is reset right after, so later callbacks on this thread cannot
    // reach this host through it.
    hostBeingOpened = this;
    auto* effect = entry (&Vst2Host::hostCallback);
    hostBeingOpened = nullptr;

    if (effect == nullptr)
    {
        error = "VSTPluginMain returned no plug-in";
        return false;
    }

    // On either failure plugin stays null, so close sends no effClose to an instance that was
    // never opened.
    if (effect->magic != kEffectMagic)
    {
        error = "the plug-in's magic number is wrong";
        return false;
    }

    // resvd2 is the host's: from now on the callback finds this host through it.
    effect->resvd2 = reinterpret_cast<VstIntPtr> (this);
    plugin = effect;
    // effOpen is sent only after plugin is set, because dispatch does nothing while it is null.
    dispatch (effOpen);
    return true;
}

void Vst2Host::close()
{
    if (plugin == nullptr)
        return;

    // A processing plug-in is stopped and suspended before effClose reaches it.
    release();
    dispatch (effClose);
    plugin = nullptr;
}

VstIntPtr Vst2Host::dispatch (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // Every dispatcher call passes through here; without an instance the answer is 0.
    return plugin != nullptr ? plugin->dispatcher (plugin, opcode, index, value, ptr, opt) : 0;
}

std::string Vst2Host::getText (int opcode, int index)
{
    // Plug-ins write more than the interface's nominal lengths; hosts give them room.
    char buffer[512] = {};
    dispatch (opcode, index, 0, buffer);
    // The buffer starts zeroed and its last byte is forced to zero, so a text filling all 512
    // bytes comes back as 511 characters.
    buffer[sizeof (buffer) - 1] = 0;
    return buffer;
}

std::optional<std::pair<int, int>> Vst2Host::getEditorSize()
{
    ERect* rect = nullptr;
    // The plug-in answers by pointing rect at a rectangle it owns; the size is read at once.
    dispatch (effEditGetRect, 0, 0, &rect);

    if (rect == nullptr)
        return std::nullopt;

    return std::pair (rect->right - rect->left, rect->bottom - rect->top);
}

VstIntPtr Vst2Host::canDo (const std::string& what)
{
    // The dispatcher takes a non-const pointer, so the text is copied into a zero-terminated
    // buffer of its own.
    std::vector<char> text (what.begin(), what.end());
    text.push_back (0);
    return dispatch (effCanDo, 0, 0, text.data());
}

int Vst2Host::getNumParameters() const
{
    return plugin != nullptr ? plugin->numParams : 0;
}

std::string Vst2Host::getParameterName (int index) { return getText (effGetParamName, index); }
std::string Vst2Host::getParameterDisplay (int index) { return getText (effGetParamDisplay, index); }
std::string Vst2Host::getParameterLabel (int index) { return getText (effGetParamLabel, index); }

float Vst2Host::getParameter (int index) const
{
    return plugin != nullptr ? plugin->getParameter (plugin, index) : 0.0f;
}

void Vst2Host::setParameter (int index, float normalisedValue)
{
    if (plugin != nullptr)
        plugin->setParameter (plugin, index, normalisedValue);
}

int Vst2Host::findParameter (const std::string& name)
{
    // A linear search with one dispatcher call per parameter; with duplicate names the lowest
    // index wins.
    for (int i = 0; i < getNumParameters(); ++i)
        if (getParameterName (i) == name)
            return i;

    return -1;
}

std::vector<std::uint8_t> Vst2Host::getChunk()
{
    void* data = nullptr;
    // The plug-in returns the size and points data at its own buffer; the bytes are copied at once
    // because the host does not own them.
    const auto size = dispatch (effGetChunk, 0, 0, &data);

    if (data == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const std::uint8_t*> (data);
    return { bytes, bytes + size };
}

VstIntPtr Vst2Host::setChunk (const std::vector<std::uint8_t>& chunk)
{
    auto copy = chunk; // the plug-in may expect a writable buffer
    return dispatch (effSetChunk, 0, (VstIntPtr) copy.size(), copy.data());
}

void Vst2Host::prepare (double newSampleRate, int maximumBlockSize)
{
    if (plugin == nullptr)
        return;

    // The plug-in is suspended while its sample rate and block size change.
    release();

    sampleRate = newSampleRate;
    // A block size of 0 or less becomes 1.
    blockSize = std::max (1, maximumBlockSize);

    // One zeroed buffer of blockSize floats per declared output; a negative count gives none.
    outputBuffers.assign ((size_t) std::max (0, plugin->numOutputs), std::vector<float> ((size_t) blockSize, 0.0f));
    // A plug-in without inputs is still handed a valid array, as hosts do.
    inputBuffers.assign ((size_t) std::max (1, plugin->numInputs), std::vector<float> ((size_t) blockSize, 0.0f));

    // The pointer arrays are rebuilt because assign replaced the buffers they pointed into.
    outputPointers.clear();
    for (auto& buffer : outputBuffers)
        outputPointers.push_back (buffer.data());

    inputPointers.clear();
    for (auto& buffer : inputBuffers)
        inputPointers.push_back (buffer.data());

    pendingMidi.reserve (256);
    received.reserve (4096);

    // Rate and block size go first, then resume (effMainsChanged with 1), then effStartProcess.
    dispatch (effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    dispatch (effSetBlockSize, 0, blockSize);
    dispatch (effMainsChanged, 0, 1);
    dispatch (effStartProcess);
    processing = true;
}

void Vst2Host::release()
{
    if (! processing)
        return;

    dispatch (effStopProcess);
    dispatch (effMainsChanged, 0, 0);
    processing = false;
}

void Vst2Host::idle (int milliseconds)
{
    // The do-while gives at least one idle pass even for 0 ms; with the 5 ms sleep, 100 ms gives
    // about 20 passes.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    do
    {
        dispatch (effEditIdle);
        HostPlatform::dispatchPendingMessages();
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    } while (std::chrono::steady_clock::now() < end);
}

void Vst2Host::sendMidi (int deltaFrames, const std::vector<std::uint8_t>& bytes)
{
    VstMidiEvent event {};
    event.type = kVstMidiType;
    event.byteSize = (int) sizeof (VstMidiEvent);
    event.deltaFrames = deltaFrames;

    // At most four bytes are copied and the rest stay zero, so a longer message such as SysEx is
    // cut.
    for (size_t i = 0; i < bytes.size() && i < 4; ++i)
        event.midiData[i] = bytes[i];

    pendingMidi.push_back (event);
}

void Vst2Host::processBlock (int numSamples)
{
    if (plugin == nullptr || ! processing || plugin->processReplacing == nullptr)
        return;

    // A request above the prepared block size is cut to it, since the buffers hold no more.
    numSamples = std::min (numSamples, blockSize);

    if (! pendingMidi.empty())
    {
        EventBlock block {};
        // Events queued beyond the 256 slots are not handed over, and they are cleared with the
        // rest after the call.
        block.numEvents = (VstInt32) std::min<size_t> (pendingMidi.size(), std::size (block.events));

        for (int i = 0; i < block.numEvents; ++i)
            block.events[i] = reinterpret_cast<VstEvent*> (&pendingMidi[(size_t) i]);

        dispatch (effProcessEvents, 0, 0, &block);
    }

    for (auto& buffer : outputBuffers)
        std::fill (buffer.begin(), buffer.end(), outputMarker);

    // The block's start and length are set before the call, so receiveEvents can stamp the events
    // that arrive during it.
    currentBlockStart = samplesProcessed;
    currentBlockSize = numSamples;
    insideProcessCall = true;
    plugin->processReplacing (plugin, inputPointers.data(), outputPointers.data(), numSamples);
    insideProcessCall = false;

    // The events belonged to this block; the plug-in has copied them.
    pendingMidi.clear();

    // samplesProcessed counts every processed sample, whether or not the transport plays.
    samplesProcessed += numSamples;
    advanceTransport (numSamples);
}

void Vst2Host::advanceTransport (int numSamples)
{
    if (! transport.playing || ! transport.advancesWithBlocks)
        return;

    transport.samplePosition += numSamples;
    // At 120 bpm and 48000 Hz, a block of 512 samples advances 512 × 120 / (60 × 48000) ≈ 0.0213
    // quarters.
    transport.ppqPosition += numSamples * transport.tempo / (60.0 * sampleRate);
}

VstTimeInfo* Vst2Host::updateTimeInfo()
{
    timeInfo = {};
    timeInfo.samplePos = transport.samplePosition;
    timeInfo.sampleRate = sampleRate;
    timeInfo.ppqPos = transport.ppqPosition;
    timeInfo.tempo = transport.tempo;
    timeInfo.timeSigNumerator = transport.timeSigNumerator;
    timeInfo.timeSigDenominator = transport.timeSigDenominator;

    // A denominator below 1 is treated as 1 to avoid dividing by zero. In 7/8 a bar is 3.5
    // quarters, so ppq 8.0 gives a bar start of floor(8 / 3.5) × 3.5 = 7.0.
    const auto quartersPerBar = transport.timeSigNumerator * 4.0 / std::max (1, transport.timeSigDenominator);
    timeInfo.barStartPos = quartersPerBar > 0.0 ? std::floor (transport.ppqPosition / quartersPerBar) * quartersPerBar : 0.0;

    int flags = 0;
    if (transport.playing)
        flags |= kVstTransportPlaying;
    // The changed flag appears only in the first report after playing changes. lastReportedPlaying
    // starts false, so the first report while playing carries it.
    if (transport.playing != lastReportedPlaying)
        flags |= kVstTransportChanged;
    if (transport.ppqValid)
        flags |= kVstPpqPosValid;
    if (transport.tempoValid)
        flags |= kVstTempoValid;
    if (transport.barsValid)
        flags |= kVstBarsValid;
    if (transport.timeSigValid)
        flags |= kVstTimeSigValid;
    timeInfo.flags = flags;

    lastReportedPlaying = transport.playing;
    return &timeInfo;
}

void Vst2Host::receiveEvents (const VstEvents& events)
{
    // Events sent outside a processReplacing call are only counted; they have no block to be
    // placed in.
    if (! insideProcessCall)
    {
        // A plug-in sends its output from within processReplacing; anything else would reach a
        // real host at no defined time.
        eventsOutsideProcessing += events.numEvents;
        return;
    }

    for (int i = 0; i < events.numEvents; ++i)
    {
        const auto* event = events.events[i];

        if (event == nullptr)
            continue;

        ReceivedEvent copy;
        copy.type = event->type;
        copy.byteSize = event->byteSize;
        copy.deltaFrames = event->deltaFrames;
        copy.blockSize = currentBlockSize;
        // An event at deltaFrames 100 in a block starting at sample 1024 is recorded at 1124.
        copy.sample = currentBlockStart + event->deltaFrames;

        if (event->type == kVstMidiType)
        {
            const auto& midi = *reinterpret_cast<const VstMidiEvent*> (event);
            // The status byte sets the length, with a floor of one byte and a ceiling of the
            // struct's four; a SysEx status gives 0 and so keeps one byte.
            const auto length = std::max (1, midiMessageLength (midi.midiData[0]));

            for (int b = 0; b < length && b < 4; ++b)
                copy.bytes.push_back (midi.midiData[b]);
        }
        else if (event->type == kVstSysExType)
        {
            const auto& sysex = *reinterpret_cast<const VstMidiSysexEvent*> (event);

            // The dump is copied because its storage belongs to the plug-in.
            if (sysex.sysexDump != nullptr && sysex.dumpBytes > 0)
                copy.bytes.assign (sysex.sysexDump, sysex.sysexDump + sysex.dumpBytes);
        }

        received.push_back (std::move (copy));
    }
}

//==============================================================================
VstIntPtr Vst2Host::hostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // The effect's resvd2 is tried first and then the host being opened; without either, only the
    // version request gets an answer.
    auto* host = effect != nullptr ? reinterpret_cast<Vst2Host*> (effect->resvd2) : nullptr;

    if (host == nullptr)
        host = hostBeingOpened;

    if (host != nullptr)
        return host->handleHostOpcode (opcode, index, value, ptr, opt);

    return opcode == audioMasterVersion ? hostVersion : 0;
}

std::vector<HostCall> Vst2Host::getHostCalls() const
{
    // A copy is returned under the lock, so callers can read while other threads append.
    const std::lock_guard<std::mutex> lock (hostCallsLock);
    return hostCalls;
}

void Vst2Host::clearHostCalls()
{
    const std::lock_guard<std::mutex> lock (hostCallsLock);
    hostCalls.clear();
}

VstIntPtr Vst2Host::handleHostOpcode (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // The per-block calls are left out of the record, which keeps it short and keeps the lock out
    // of the processing path.
    if (opcode != audioMasterGetTime && opcode != audioMasterProcessEvents && opcode != audioMasterGetCurrentProcessLevel)
    {
        const std::lock_guard<std::mutex> lock (hostCallsLock);
        const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - openedAt;
        hostCalls.push_back ({ opcode, index, value, opt, since.count() });
    }

    switch (opcode)
    {
        case audioMasterVersion: return hostVersion;
        case audioMasterAutomate: ++automationCalls; return 0;
        case audioMasterWantMidi: return 1;
        // The pointer is to this host's timeInfo, which the next request overwrites; with
        // reportsTime false the answer is 0.
        case audioMasterGetTime: ++timeRequests; return transport.reportsTime ? reinterpret_cast<VstIntPtr> (updateTimeInfo()) : 0;
        case audioMasterProcessEvents:
            if (ptr != nullptr)
                receiveEvents (*static_cast<const VstEvents*> (ptr));
            return 1;
        // The tempo is answered scaled by 10000, so 120 bpm gives 1200000.
        case audioMasterTempoAt: return (VstIntPtr) (transport.tempo * 10000.0);
        // The sample rate is truncated to a whole number.
        case audioMasterGetSampleRate: return (VstIntPtr) sampleRate;
        case audioMasterGetBlockSize: return blockSize;
        case audioMasterGetCurrentProcessLevel: return insideProcessCall ? kVstProcessLevelRealtime : 0;
        case audioMasterGetVendorString:
            if (ptr != nullptr)
                copyText (ptr, "Tolmar", kVstMaxVendorStrLen);
            return 1;
        case audioMasterGetProductString:
            if (ptr != nullptr)
                copyText (ptr, "vure-host", kVstMaxProductStrLen);
            return 1;
        case audioMasterGetVendorVersion: return 1;
        case audioMasterCanDo:
            // "sizeWindow" is answered by whether onSizeWindow is set, which matches how
            // audioMasterSizeWindow is handled.
            if (ptr != nullptr && std::strcmp (static_cast<const char*> (ptr), "sizeWindow") == 0)
                return onSizeWindow != nullptr ? 1 : 0;

            return (ptr != nullptr && hostCanDo (static_cast<const char*> (ptr))) ? 1 : 0;
        case audioMasterSizeWindow: return onSizeWindow != nullptr && onSizeWindow (index, (int) value) ? 1 : 0;
        case audioMasterBeginEdit:
        case audioMasterEndEdit: return 1;
        default: return 0;
    }
}
