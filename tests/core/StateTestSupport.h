#pragma once

#include "harness/HostHarness.h"
#include "core/StateXml.h"
#include "harness/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

/** Helpers shared by the state, pattern, snapshot and undo tests. */
namespace StateTest
{
    /** Runs the message loop until none of these timers of the processor is running. Their periods
        are lower bounds: on a loaded machine the timer thread may run them much later. */
    inline bool waitForTimers (MirkSeqAudioProcessor& p, std::initializer_list<int> timerIds)
    {
        return TestEnvironment::pumpMessagesUntil ([&p, timerIds] {
            return std::none_of (timerIds.begin(), timerIds.end(), [&p] (int id) { return p.isTimerRunning (id); });
        });
    }

    /** Waits until the start-up's and the last load's timers that change the undo history have run. */
    inline void letUndoTimersRun (MirkSeqAudioProcessor& p)
    {
        EXPECT_TRUE (waitForTimers (p, { ProcessorTimerId::clearUndoHistory, ProcessorTimerId::undoTransaction }));
    }

    /** Told in the same message as the processor, which makes the switch there, when the pattern
        switch value flips. */
    struct PatternSwitchWatcher : juce::Value::Listener
    {
        explicit PatternSwitchWatcher (MirkSeqAudioProcessor& p) : value (p.globalData.patternSwitch) { value.addListener (this); }
        ~PatternSwitchWatcher() override { value.removeListener (this); }
        void valueChanged (juce::Value&) override { told = true; }

        juce::Value& value;
        bool told = false;
    };

    /** Waits until the switch that the last "Y_a" changes started has been made: the switch timer
        gathers changes for 10 ms, then flips the switch value, whose listeners are told by a message
        of their own. Returns at once when no switch is on its way. */
    inline void letPatternSwitchHappen (MirkSeqAudioProcessor& p)
    {
        PatternSwitchWatcher watcher (p);
        const auto gathering = [&p] { return p.globalData.isTimerRunning (GlobalData::switchTimerId); };

        if (! gathering())
            return;

        EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return watcher.told && ! gathering(); }))
            << "the pattern switch was never made";
    }

    inline void setMain (MirkSeqAudioProcessor& p, const juce::Identifier& id, const juce::var& value)
    {
        p.mainTree.setProperty (id, value, nullptr);
    }

    /** Selects a pattern as a pattern button does and waits for the switch. */
    inline void selectPattern (MirkSeqAudioProcessor& p, int pattern)
    {
        setMain (p, "Y_a", pattern);
        letPatternSwitchHappen (p);
    }

    inline juce::ValueTree snapshot (MirkSeqAudioProcessor& p, int pattern)
    {
        return p.mainTree.getChildWithName ("snapmain").getChildWithName ("snap" + juce::String (pattern + 1));
    }

    /** A step value of a lane record, whatever the lane's type. */
    inline float recordStep (MirkSeqAudioProcessor& p, char lane, int pattern, int step)
    {
        float value = 0;
        p.globalData.visitLane (lane, [&] (auto& record) { value = (float) record.stepValue[pattern][step].get(); });
        return value;
    }

    inline juce::String textOf (const juce::MemoryBlock& blob)
    {
        if (blob.getSize() <= 9)
            return {};

        return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
    }

    inline juce::MemoryBlock blobOfText (const juce::String& xmlText)
    {
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) xmlText.getNumBytesAsUTF8());
        out << xmlText;
        out.writeByte (0);
        return blob;
    }

    inline juce::MemoryBlock readFixture (const juce::String& relativePath)
    {
        juce::MemoryBlock data;
        TestFolders::fixtures().getChildFile (relativePath).loadFileAsData (data);
        return data;
    }

    /** tests/fixtures/state/loaded-globals.davedade, written by hand: pattern 4 (index 3) shown,
        clock 1/16, Global TP +2 and Global Octave +1 as parameters (the main tree keeps stale
        copies of both at their defaults), C major with the transposition after the scale, gates on
        the even steps, whose pitch steps pick the scale notes 0, 2, 4, 7, 9, 11, 14 and 16 counted
        from C1. Pattern 1 would play on every step. */
    inline juce::MemoryBlock loadedGlobalsState()
    {
        return blobOfText (readFixture ("state/loaded-globals.davedade").toString());
    }

    /** Where two byte strings first differ, with some context, for readable failures. */
    inline std::string firstDifference (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        const auto n = juce::jmin (a.getSize(), b.getSize());
        size_t i = 0;

        // The length fields of two blobs differ whenever their texts do: show the text instead.
        const auto bothBlobs = n > 8 && a[0] == 'V' && b[0] == 'V' && a[1] == 'C' && b[1] == 'C';

        if (bothBlobs)
            i = 8;

        while (i < n && a[i] == b[i])
            ++i;

        const auto from = i > 60 ? i - 60 : 0;
        const auto excerpt = [from] (const juce::MemoryBlock& m) {
            const auto to = juce::jmin (m.getSize(), from + 140);
            return juce::String::fromUTF8 (static_cast<const char*> (m.getData()) + from, (int) (to - from)).toStdString();
        };

        return "sizes " + std::to_string (a.getSize()) + " and " + std::to_string (b.getSize()) + ", first difference at byte "
               + std::to_string (i) + "\n  actual:   " + excerpt (a) + "\n  expected: " + excerpt (b);
    }

    /** A temporary folder for files, removed afterwards. */
    struct ScratchFolder
    {
        ScratchFolder() { folder.createDirectory(); }
        ~ScratchFolder() { folder.deleteRecursively(); }

        // Inside this test process's own temporary home, so parallel test processes never meet.
        juce::File folder = TestEnvironment::homeFolder().getNonexistentChildFile ("scratch", "", false);
    };

    /** The default state file of a processor that uses the default preset folder; removed when the
        guard goes, so that no other test's processor loads it. */
    struct DefaultStateFileGuard
    {
        DefaultStateFileGuard() { file.deleteFile(); }
        ~DefaultStateFileGuard() { file.deleteFile(); }

        juce::File file = PluginSettingState::getDefaultPresetFolder().getChildFile ("Default.varnextemp");
    };
}
