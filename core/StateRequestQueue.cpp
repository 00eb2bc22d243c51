#include "StateRequestQueue.h"

StateRequestQueue::StateRequestQueue (std::function<void()> applyQueuedStates)
    : apply (std::move (applyQueuedStates))
{
}

StateRequestQueue::~StateRequestQueue()
{
    cancelPendingUpdate();
}

void StateRequestQueue::push (std::unique_ptr<juce::XmlElement> element, juce::MemoryBlock pendingBlob, bool replacesEarlier)
{
    {
        const juce::ScopedLock sl (lock);

        if (replacesEarlier)
            queue.clear();

        queue.push_back (std::move (element));

        if (! pendingBlob.isEmpty())
            pending = std::move (pendingBlob);
    }

    triggerAsyncUpdate();
}

std::unique_ptr<juce::XmlElement> StateRequestQueue::popOrFinish()
{
    const juce::ScopedLock sl (lock);

    if (queue.empty())
    {
        pending.reset();
        return {};
    }

    auto element = std::move (queue.front());
    queue.pop_front();
    return element;
}

bool StateRequestQueue::copyPendingState (juce::MemoryBlock& destination) const
{
    const juce::ScopedLock sl (lock);

    if (! pending.isEmpty())
    {
        destination = pending;
        return true;
    }

    if (! beingApplied.isEmpty())
    {
        destination = beingApplied;
        return true;
    }

    return false;
}

void StateRequestQueue::setStateBeingApplied (juce::MemoryBlock blob)
{
    const juce::ScopedLock sl (lock);
    beingApplied = std::move (blob);
}

void StateRequestQueue::handleAsyncUpdate()
{
    if (apply != nullptr)
        apply();
}
