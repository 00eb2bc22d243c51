#pragma once

#include <atomic>

/** A value shared between the message thread and the audio thread without a lock.

    Every read and every write is one whole relaxed atomic access: a reader sees the old or the new
    value, never a torn one, and nothing is ordered around it. The engine may therefore see an edit
    one block late, which is harmless.
*/
template <typename T>
class RelaxedAtomic
{
public:
    constexpr RelaxedAtomic() noexcept : value (T {}) {}
    constexpr RelaxedAtomic (T initial) noexcept : value (initial) {}

    RelaxedAtomic (const RelaxedAtomic&) = delete;
    RelaxedAtomic& operator= (const RelaxedAtomic&) = delete;

    T get() const noexcept { return value.load (std::memory_order_relaxed); }
    void set (T newValue) noexcept { value.store (newValue, std::memory_order_relaxed); }
    T exchange (T newValue) noexcept { return value.exchange (newValue, std::memory_order_relaxed); }

    operator T() const noexcept { return get(); }
    RelaxedAtomic& operator= (T newValue) noexcept
    {
        set (newValue);
        return *this;
    }

private:
    std::atomic<T> value;
    static_assert (std::atomic<T>::is_always_lock_free, "shared fields must be lock-free atomics");
};
