#pragma once

// What the row and section tests share to drive a processor through its panels.

#include "gui/GuiBench.h"
#include "gui/StepEditorStandIns.h"

#include "core/MirkSeqAudioProcessor.h"

namespace PanelTest
{
    /** Lets the processor's start-up settle (it clears the undo history once) so edits made after
        it are undoable. */
    inline void letProcessorStart (MirkSeqAudioProcessor& p) { StandIns::startWithEmptyHistory (p); }

    /** Waits until the processor closes the undo transaction of the edits just made. */
    inline void closeTransaction (MirkSeqAudioProcessor& p) { StandIns::closeUndoTransaction (p); }

    /** Delivers the value changes, updates and commands posted so far. */
    inline void deliver() { GuiBench::dispatchPendingMessages(); }

    inline juce::var prop (MirkSeqAudioProcessor& p, const juce::String& id) { return p.mainTree.getProperty (id); }
}
