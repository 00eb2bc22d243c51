#include "StateRequestQueue.h"

StateRequestQueue::StateRequestQueue (std::function<void()> applyQueuedStates)
    : apply (std::move (applyQueuedStates))
{
}

StateRequestQueue::~StateRequestQueue()
{
    cancelPendingUpdate();
}

void StateRequestQueue::push (std::unique_ptr<juce::XmlElement> element, std::unique_ptr<juce::XmlElement> pendingState, bool replacesEarlier)
{
    {
        const juce::ScopedLock sl (lock);

        if (replacesEarlier)
            queue.clear();

        queue.push_back (std::move (element));

        if (pendingState != nullptr)
            pending = std::move (pendingState);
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
