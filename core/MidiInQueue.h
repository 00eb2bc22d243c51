#pragma once

#include <array>
#include <atomic>
#include <cstdint>

/** A pattern-select note that the audio thread hands to the message thread. */
struct MidiInEvent
{
    int type = 0; // 1 = pattern select, the only kind
    int note = 0; // MIDI note 0..127 of the note-on
};

/** Fixed-size single-producer single-consumer queue of MidiInEvent.

    The audio thread pushes, processor timer 1 pops; neither side locks, waits or allocates.
    Events come out in the order they went in, except that when the queue is full the newest event
    waits in a one-slot overflow, replacing any older one there. While the overflow holds an event
    every newer one goes there too, never into a slot the consumer has freed meanwhile: the
    overflow is always newer than every queued event, so the consumer, which reads it last, always
    ends on the latest selection.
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

        if (overflow.load (std::memory_order_acquire) != emptyOverflow || next == readIndex.load (std::memory_order_acquire))
        {
            overflow.store (pack (event), std::memory_order_release);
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

        // Type and note travel in one word, so an event replaced while it is taken is never torn.
        const auto packed = overflow.exchange (emptyOverflow, std::memory_order_acq_rel);

        if (packed == emptyOverflow)
            return false;

        event = unpack (packed);
        return true;
    }

    bool isEmpty() const noexcept
    {
        return readIndex.load (std::memory_order_acquire) == writeIndex.load (std::memory_order_acquire)
               && overflow.load (std::memory_order_acquire) == emptyOverflow;
    }

private:
    static constexpr int slotCount = capacity + 1;
    static constexpr std::uint64_t emptyOverflow = 0;

    // The high word marks a held event, so an event of type 0 is still told from an empty slot.
    static std::uint64_t pack (MidiInEvent e) noexcept
    {
        return (std::uint64_t { 1 } << 63) | ((std::uint64_t) (std::uint32_t) e.type << 32) | (std::uint32_t) e.note;
    }

    static MidiInEvent unpack (std::uint64_t packed) noexcept
    {
        return { (int) (std::uint32_t) ((packed >> 32) & 0x7fffffffu), (int) (std::uint32_t) packed };
    }

    std::array<MidiInEvent, (size_t) slotCount> slots {};
    std::atomic<int> writeIndex { 0 };
    std::atomic<int> readIndex { 0 };
    std::atomic<std::uint64_t> overflow { emptyOverflow };

    static_assert (std::atomic<std::uint64_t>::is_always_lock_free, "the overflow slot must be lock-free");
};
