/*
 * Hands states loaded on any thread over to the message thread. push queues a prepared state under
 * the lock and triggers an async update, whose callback runs the apply function; the message
 * thread then drains the queue with takeAll. setStateBeingApplied and finishIfEmpty track what is
 * in flight, so copyPendingState can answer get-state requests meanwhile, preferring a queued
 * state over one being applied.
 */
#include "StateRequestQueue.h"

StateRequestQueue::StateRequestQueue (std::function<void()> applyQueuedStates)
    : apply (std::move (applyQueuedStates))
{
}

StateRequestQueue::~StateRequestQueue()
{
    cancelPendingUpdate();
}

int StateRequestQueue::push (std::unique_ptr<LoadedState> loaded, std::unique_ptr<juce::XmlElement> pendingState, bool replacesEarlier)
{
    auto dropped = 0;

    {
        const juce::ScopedLock sl (lock);

        if (replacesEarlier)
        {
            // Only state elements count as dropped. A queue of state, lane reload, state returns
            // 2.
            for (const auto& earlier : queue)
                dropped += earlier->isState ? 1 : 0;

            queue.clear();
        }

        queue.push_back (std::move (loaded));

        // A null pendingState keeps the earlier pending state.
        if (pendingState != nullptr)
            pending = std::move (pendingState);
    }

    // Outside the lock; several pushes before the callback merge into one apply call.
    triggerAsyncUpdate();
    return dropped;
}

std::deque<std::unique_ptr<LoadedState>> StateRequestQueue::takeAll()
{
    const juce::ScopedLock sl (lock);
    std::deque<std::unique_ptr<LoadedState>> taken;
    // Swapping empties the queue under the lock, so states pushed during applying wait for the
    // next update.
    taken.swap (queue);
    return taken;
}

bool StateRequestQueue::isEmpty() const
{
    const juce::ScopedLock sl (lock);
    return queue.empty();
}

void StateRequestQueue::finishIfEmpty()
{
    const juce::ScopedLock sl (lock);

    // A state pushed after takeAll keeps its pending copy for get-state requests.
    if (queue.empty())
        pending.reset();
}

std::unique_ptr<juce::XmlElement> StateRequestQueue::copyPendingState (bool& notYetApplied) const
{
    const juce::ScopedLock sl (lock);
    notYetApplied = (pending != nullptr);

    if (pending != nullptr)
        return std::make_unique<juce::XmlElement> (*pending);

    if (beingApplied != nullptr)
        return std::make_unique<juce::XmlElement> (*beingApplied);

    return {};
}

void StateRequestQueue::setStateBeingApplied (std::unique_ptr<juce::XmlElement> state)
{
    const juce::ScopedLock sl (lock);
    beingApplied = std::move (state);
}

void StateRequestQueue::handleAsyncUpdate()
{
    if (apply != nullptr)
        apply();
}
