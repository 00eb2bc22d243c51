#pragma once

// Stand-ins for the components around a step editor, so that its tests reach it alone, without a
// lane row or the plug-in's editor: the lane row that receives ShowStepFlagCommand, the editor
// window a right press needs, and the step panel's 40 ms poll of the playing-step mailbox. (The
// real rows and editor around it are tested in tests/panels and tests/editor.)

#include "core/MirkSeqAudioProcessor.h"
#include "harness/TestEnvironment.h"
#include "lookandfeel/StepEditorRow.h"

#include <functional>
#include <vector>

namespace StandIns
{
    /** Waits until the processor has no pending clear of its history (as after a state load), then
        clears it, so a test starts from an empty history. */
    inline void startWithEmptyHistory (MirkSeqAudioProcessor& p)
    {
        TestEnvironment::pumpMessagesUntil ([&p] { return ! p.isTimerRunning (ProcessorTimerId::clearUndoHistory); });
        p.undoManager.clearUndoHistory();
    }

    /** Waits until the processor has closed the undo transaction of the edits made so far (it does
        so after 50 ms without tree edits), so that the next edit makes a step of its own. */
    inline void closeUndoTransaction (MirkSeqAudioProcessor& p)
    {
        TestEnvironment::pumpMessagesUntil ([&p] { return ! p.isTimerRunning (ProcessorTimerId::undoTransaction); });
    }

    /** A lane row: records the command messages it receives. */
    struct LaneRow : juce::Component,
                     StepEditorRow
    {
        void handleCommandMessage (int commandId) override { commands.push_back (commandId); }
        std::vector<int> commands;
    };

    /** The editor window. */
    struct Editor : juce::AudioProcessorEditor
    {
        explicit Editor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (1205, 413); }
    };

    /** A step panel's poll: every 40 ms, a new playing step of the row goes to the editor. */
    struct PlayStepPoll : juce::Timer
    {
        PlayStepPoll (GlobalData& model, int row, std::function<void (int)> show)
            : globalData (model), rowId (row), setCurrentStep (std::move (show))
        {
            startTimer (40);
        }

        void timerCallback() override
        {
            if (globalData.hasNewPlayStep (rowId))
                setCurrentStep (globalData.takePlayStep (rowId));
        }

        GlobalData& globalData;
        int rowId;
        std::function<void (int)> setCurrentStep;
    };
}
