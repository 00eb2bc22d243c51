#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <deque>
#include <functional>
#include <memory>

/** An element handed to the processor's state loader, made ready to go live without touching the
    live trees: what the engine plays from it, and what the message thread puts into the trees. */
struct LoadedState
{
    std::unique_ptr<juce::XmlElement> element; // as it came
    bool isState = false;                      // a state element (else the load only reloads the lanes)
    juce::ValueTree mainTree;                  // the stored main tree as it goes live; invalid when there is none
    juce::ValueTree parameters;                // the parameter part as it goes live; invalid when there is none
    bool hasPresetName = false;
    juce::String presetName;
    std::unique_ptr<juce::XmlElement> pendingForm; // what a get-state request returns until it is applied
};

/** States that arrived on a thread other than the message thread, waiting for the message thread
    to put them into the trees, and the "pending state" that a get-state request made meanwhile
    returns.

    The calling thread parses, prepares and queues; the message thread applies. Nobody waits for
    anybody: a host may block its message thread while it saves or restores on another thread.
*/
class StateRequestQueue : private juce::AsyncUpdater
{
public:
    /** apply is called on the message thread with each queued element, oldest first. */
    explicit StateRequestQueue (std::function<void()> applyQueuedStates);
    ~StateRequestQueue() override;

    /** Any thread: queues a loaded state and asks the message thread to apply it. When it is a
        state element, pendingState (a copy made by the caller) becomes the pending state. A
        complete state replaces everything before it, so states still waiting are dropped: a host
        that restores faster than the message thread applies never builds up a backlog. Returns how
        many state elements were dropped. */
    int push (std::unique_ptr<LoadedState> loaded, std::unique_ptr<juce::XmlElement> pendingState, bool replacesEarlier);

    /** Message thread: everything queued so far, oldest first. What arrives while these are being
        applied waits for the next turn, so a host that keeps restoring cannot hold the message
        thread in one call. */
    std::deque<std::unique_ptr<LoadedState>> takeAll();

    /** Any thread: nothing is queued. */
    bool isEmpty() const;

    /** Message thread: ends the pending state unless more arrived meanwhile. */
    void finishIfEmpty();

    /** Any thread: a copy of the newest pending state, or else of the state the message thread is
        applying now; nullptr when there is neither. notYetApplied tells which of the two it is. */
    std::unique_ptr<juce::XmlElement> copyPendingState (bool& notYetApplied) const;

    /** Message thread: marks the state being applied now (nullptr ends it). */
    void setStateBeingApplied (std::unique_ptr<juce::XmlElement> state);

private:
    void handleAsyncUpdate() override;

    std::function<void()> apply;
    juce::CriticalSection lock;
    std::deque<std::unique_ptr<LoadedState>> queue;
    std::unique_ptr<juce::XmlElement> pending;
    std::unique_ptr<juce::XmlElement> beingApplied;
};
