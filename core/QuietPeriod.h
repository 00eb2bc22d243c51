#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

/** Measures the quiet time that a debouncing timer waits for.

    A restarted framework timer may fire early: its countdown runs from the timer thread's last
    wake, not from the moment it was (re)started. Each debounced callback therefore checks the time
    since the last change itself and waits out the rest when the timer came too soon.
*/
class QuietPeriod
{
public:
    explicit QuietPeriod (int periodMs) noexcept : period (periodMs) {}

    /** Marks a change: the quiet period starts again now. */
    void restart() noexcept { lastChangeMs = juce::Time::getMillisecondCounterHiRes(); }

    /** Marks a change that asks for a quiet period of another length. */
    void restart (int periodMs) noexcept
    {
        period = periodMs;
        restart();
    }

    /** Milliseconds still to wait, or 0 once the period has passed since the last change. */
    int remainingMs() const noexcept
    {
        const auto left = period - (juce::Time::getMillisecondCounterHiRes() - lastChangeMs);
        return left > 0.0 ? juce::jmax (1, (int) std::ceil (left)) : 0;
    }

    int getPeriodMs() const noexcept { return period; }

private:
    int period;
    double lastChangeMs = 0.0;
};
