#pragma once

#include "core/MirkSeqAudioProcessor.h"
#include "TestEnvironment.h"

#include <atomic>

/** Counts what the processor tells its host about changes of its state that no parameter shows,
    listening as the VST2 client does (which turns each such notice into audioMasterUpdateDisplay). */
class HostNotices : private juce::AudioProcessorListener
{
public:
    explicit HostNotices (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostNotices() override { processor.removeListener (this); }

    int count() const noexcept { return notices.load(); }
    void reset() noexcept { notices = 0; }

    /** A notice is waiting to be sent. */
    static bool isOnItsWay (MirkSeqAudioProcessor& p) { return p.isTimerRunning (ProcessorTimerId::tellHostAboutEdits); }

    /** Runs the message loop until no notice waits any more: whatever was edited has been told. */
    static bool waitUntilToldAll (MirkSeqAudioProcessor& p)
    {
        return TestEnvironment::pumpMessagesUntil ([&p] { return ! isOnItsWay (p); });
    }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++notices;
    }

    juce::AudioProcessor& processor;
    std::atomic<int> notices { 0 };
};
