#pragma once

#include <array>
#include <atomic>

/** A pattern-select note that the audio thread hands to the message thread. */
struct MidiInEvent
{
    int type = 0; // 1 = pattern select, the only kind
    int note = 0; // MIDI note 0..127 of the note-on
};

/** Fixed-size single-producer single-consumer queue of MidiInEvent.

    The audio thread pushes, processor timer 1 pops; neither side locks, waits or allocates.
    Should the queue ever fill up, the newest event is kept in a one-slot overflow that the
    consumer reads last, so the latest selection always arrives.
*/
class MidiInQueue
{
public:
    static constexpr int capacity = 256;

    /** Producer side (audio thread). */
    void push (MidiInEvent event) noexcept
    {
        const auto write = writeIndex.load (std::memory_order_relaxed);
        const auto next = (write + 1) % slotCount;

        if (next == readIndex.load (std::memory_order_acquire))
        {
            overflowNote.store (event.note, std::memory_order_relaxed);
            overflowType.store (event.type, std::memory_order_release);
            return;
        }

        slots[(size_t) write] = event;
        writeIndex.store (next, std::memory_order_release);
    }

    /** Consumer side (message thread). Returns false when nothing is left. */
    bool pop (MidiInEvent& event) noexcept
    {
        const auto read = readIndex.load (std::memory_order_relaxed);

        if (read != writeIndex.load (std::memory_order_acquire))
        {
            event = slots[(size_t) read];
            readIndex.store ((read + 1) % slotCount, std::memory_order_release);
            return true;
        }

        const auto type = overflowType.exchange (0, std::memory_order_acquire);

        if (type == 0)
            return false;

        event = { type, overflowNote.load (std::memory_order_relaxed) };
        return true;
    }

    bool isEmpty() const noexcept
    {
        return readIndex.load (std::memory_order_acquire) == writeIndex.load (std::memory_order_acquire)
               && overflowType.load (std::memory_order_acquire) == 0;
    }

private:
    static constexpr int slotCount = capacity + 1;
    std::array<MidiInEvent, (size_t) slotCount> slots {};
    std::atomic<int> writeIndex { 0 };
    std::atomic<int> readIndex { 0 };
    std::atomic<int> overflowNote { 0 };
    std::atomic<int> overflowType { 0 };
};
