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

std::deque<std::unique_ptr<juce::XmlElement>> StateRequestQueue::takeAll()
{
    const juce::ScopedLock sl (lock);
    std::deque<std::unique_ptr<juce::XmlElement>> taken;
    taken.swap (queue);
    return taken;
}

void StateRequestQueue::finishIfEmpty()
{
    const juce::ScopedLock sl (lock);

    if (queue.empty())
        pending.reset();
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
