#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

/** A pattern-select note that the audio thread hands to the message thread. */
struct MidiInEvent
{
    int type = 0; // 1 = pattern select, the only kind
    int note = 0; // MIDI note 0..127 of the note-on
};

/** Where the consumer of a BasicMidiInQueue stands between two of its steps. The queue itself
    does nothing there; a test puts in its own points to run the producer at each of them. */
struct MidiInQueueSteps
{
    enum Point
    {
        ringSeenEmpty, // pop found the ring empty and is about to take the overflow
        overflowTaken  // pop has taken the overflow and not yet looked at the ring again
    };

    static void reached (Point) noexcept {}
};

/** Fixed-size single-producer single-consumer queue of MidiInEvent.

    The audio thread pushes, processor timer 1 pops; neither side locks, waits or allocates.
    Events come out in the order they went in, except that when the queue is full the newest event
    waits in a one-slot overflow, replacing any older one there. While the overflow holds an event
    every newer one goes there too, so it is newer than every event in the ring when it was put
    there; the consumer, which reads it last, always ends on the latest selection.

    The overflow carries the ring position the producer would have written it to. Between the
    consumer finding the ring empty and taking the overflow, the producer may fill the ring and put
    a newer event into the overflow: the ring's events up to that position are then older than the
    overflow's. So the consumer keeps the event it took and hands it out only when its reading
    position reaches that position, after every older event and before any event the producer puts
    into the ring after it.
*/
template <int Capacity, typename Steps = MidiInQueueSteps>
class BasicMidiInQueue
{
public:
    static constexpr int capacity = Capacity;

    /** Producer side (audio thread). */
    void push (MidiInEvent event) noexcept
    {
        const auto write = writeIndex.load (std::memory_order_relaxed);
        const auto next = (write + 1) % slotCount;

        if (overflow.load (std::memory_order_acquire) != emptyOverflow || next == readIndex.load (std::memory_order_acquire))
        {
            overflow.store (pack (event, write), std::memory_order_release);
            return;
        }

        slots[(std::size_t) write] = event;
        writeIndex.store (next, std::memory_order_release);
    }

    /** Consumer side (message thread). Returns false when nothing is left. */
    bool pop (MidiInEvent& event) noexcept
    {
        const auto read = readIndex.load (std::memory_order_relaxed);

        if (! holdsOverflow && read == writeIndex.load (std::memory_order_acquire))
        {
            Steps::reached (Steps::ringSeenEmpty);

            // Type and note travel in one word, so an event replaced while it is taken is never torn.
            const auto packed = overflow.exchange (emptyOverflow, std::memory_order_acq_rel);

            if (packed == emptyOverflow)
                return false;

            heldOverflow = unpack (packed);
            heldOverflowPosition = positionOf (packed);
            holdsOverflow = true;

            Steps::reached (Steps::overflowTaken);
        }

        const auto ringHasEvents = read != writeIndex.load (std::memory_order_acquire);

        if (holdsOverflow && (read == heldOverflowPosition || ! ringHasEvents))
        {
            holdsOverflow = false;
            event = heldOverflow;
            return true;
        }

        if (! ringHasEvents)
            return false;

        event = slots[(std::size_t) read];
        readIndex.store ((read + 1) % slotCount, std::memory_order_release);
        return true;
    }

    /** Consumer side, as pop. */
    bool isEmpty() const noexcept
    {
        return ! holdsOverflow && readIndex.load (std::memory_order_acquire) == writeIndex.load (std::memory_order_acquire)
               && overflow.load (std::memory_order_acquire) == emptyOverflow;
    }

private:
    static constexpr int slotCount = capacity + 1;
    static constexpr std::uint64_t emptyOverflow = 0;

    static_assert (capacity > 0 && slotCount <= 0xffff, "ring positions travel in 16 bits");

    // Bit 63 marks a held event, so an event of type 0 is still told from an empty slot; then the
    // type (15 bits), the ring position (16 bits) and the note (32 bits).
    static std::uint64_t pack (MidiInEvent e, int position) noexcept
    {
        return (std::uint64_t { 1 } << 63) | ((std::uint64_t) ((std::uint32_t) e.type & 0x7fffu) << 48)
               | ((std::uint64_t) (std::uint32_t) position << 32) | (std::uint32_t) e.note;
    }

    static MidiInEvent unpack (std::uint64_t packed) noexcept
    {
        return { (int) (std::uint32_t) ((packed >> 48) & 0x7fffu), (int) (std::uint32_t) packed };
    }

    static int positionOf (std::uint64_t packed) noexcept { return (int) ((packed >> 32) & 0xffffu); }

    std::array<MidiInEvent, (std::size_t) slotCount> slots {};
    std::atomic<int> writeIndex { 0 };
    std::atomic<int> readIndex { 0 };
    std::atomic<std::uint64_t> overflow { emptyOverflow };

    // The consumer's own: the overflow event it has taken and not yet handed out.
    MidiInEvent heldOverflow;
    int heldOverflowPosition = 0;
    bool holdsOverflow = false;

    static_assert (std::atomic<std::uint64_t>::is_always_lock_free, "the overflow slot must be lock-free");
};

using MidiInQueue = BasicMidiInQueue<256>;
