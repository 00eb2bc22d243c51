/*
 * Records when the watched window last had a vertical blank and, on a 60 Hz timer, sends every
 * window's pending repaints itself once that gap reaches silenceMs.
 */
#include "VBlankStandIn.h"

// Starting lastVBlankMs at now() means nothing is painted from here until silenceMs has passed
// without a blank.
VBlankStandIn::VBlankStandIn (juce::Component& watched, Clock clock)
    : now (std::move (clock)),
      lastVBlankMs (now()),
      attachment (&watched, [this] { vBlankArrived(); })
{
    startTimerHz (framesPerSecond);
}

VBlankStandIn::~VBlankStandIn()
{
    stopTimer();
}

bool VBlankStandIn::isStandingIn() const
{
    // With blanks every 16.7 ms this stays false; 50 ms or more after the last blank it turns
    // true.
    return now() - lastVBlankMs >= silenceMs;
}

void VBlankStandIn::vBlankArrived()
{
    lastVBlankMs = now();
}

void VBlankStandIn::timerCallback()
{
    if (isStandingIn())
        repaintNow();
}

void VBlankStandIn::repaintAllWindowsNow()
{
    // Painting can run other messages, which may close a window (a menu): each is looked up again.
    juce::Array<juce::ComponentPeer*> peers;

    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        peers.add (juce::ComponentPeer::getPeer (i));

    for (auto* peer : peers)
        if (juce::ComponentPeer::isValidPeer (peer))
            peer->performAnyPendingRepaintsNow();
}
