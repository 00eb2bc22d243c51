#include "MirkSeqAudioProcessor.h"
#include "PendingEditNotice.h"
#include "ValueConversion.h"

namespace
{
    constexpr int undoTransactionRetryMs = 30;
    constexpr int clearHistoryRetryMs = 300;

    /** How long the first edit waits for its notice to the host: the edits made meanwhile (the
        steps of a drag, a burst of clicks) go with it. */
    constexpr int editNoticeDelayMs = 250;
}

void MirkSeqAudioProcessor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case ProcessorTimerId::drainMidiInput:
            // Runs for the processor's whole life: the audio thread only fills the queue.
            drainMidiInQueue();
            break;

        case ProcessorTimerId::postReload:
            stopTimer (timerID);
            postCommandToEditor (EditorCommandId::reloadMainTree);
            break;

        case ProcessorTimerId::postRefresh:
            stopTimer (timerID);
            postCommandToEditor (EditorCommandId::refreshFromState);
            break;

        case ProcessorTimerId::endStartupPhase:
            stopTimer (timerID);
            startupPhase = false;
            break;

        case ProcessorTimerId::undoTransaction:
            stopTimer (timerID);

            if (undoManager.isPerformingUndoRedo())
            {
                startTimer (timerID, undoTransactionRetryMs);
            }
            else
            {
                if (const auto wait = treeEditsQuiet.remainingMs(); wait > 0)
                    startTimer (timerID, wait);
                else
                    undoManager.beginNewTransaction();
            }
            break;

        case ProcessorTimerId::postUndoButtons:
            stopTimer (timerID);
            postCommandToEditor (EditorCommandId::startUndoRefresh);
            break;

        case ProcessorTimerId::clearUndoHistory:
            stopTimer (timerID);

            if (undoManager.isPerformingUndoRedo())
                startTimer (timerID, clearHistoryRetryMs);
            else
                undoManager.clearUndoHistory();
            break;

        case ProcessorTimerId::tellHostAboutEdits:
            stopTimer (timerID);
            sendEditNoticeToHost();
            break;

        case ProcessorTimerId::postLaneLengthCheck:
            // Waits until the first editor exists, then tells it once.
            if (getActiveEditor() != nullptr)
            {
                stopTimer (timerID);
                postCommandToEditor (EditorCommandId::checkLaneLengths);
            }
            break;

        case ProcessorTimerId::rereadPitchLanes:
            stopTimer (timerID);
            applyQueuedStates();
            globalData.laneC.readStepValuesFromTree (mainTree, globalData.shownPattern.get(), "C_c");
            globalData.laneD.readStepValuesFromTree (mainTree, globalData.shownPattern.get(), "D_c");
            break;

        default:
            break;
    }
}

void MirkSeqAudioProcessor::drainMidiInQueue()
{
    if (midiInQueue.isEmpty())
        return;

    // A selection made after a load on another thread applies to the loaded patterns.
    applyQueuedStates();

    // The notes that select patterns are the host's own (a track it plays, a controller it routes),
    // as its automation is: the host is not told of what it does itself. Were it told, merely
    // playing a project would mark it as modified.
    const juce::ScopedValueSetter<bool> notTheUsersEdit (holdingEditNotices, true);

    const juce::Identifier patternId (SeqIds::currentPattern);
    MidiInEvent event;

    while (midiInQueue.pop (event))
    {
        if (event.type != 1)
            continue;

        const auto target = (float) juce::jlimit (0, Lanes::numPatterns - 1, event.note - globalData.midiPatternBase.get());
        const auto current = ValueConversion::readFloat (mainTree.getProperty (patternId, 0));

        if (current != target)
        {
            mainTree.setProperty (patternId, (double) target, nullptr);

            // The switch is not in the history, so nothing recorded before it may be undone after
            // it: an undo would write the old pattern's values into the new one.
            undoManager.clearUndoHistory();
        }
    }
}

void MirkSeqAudioProcessor::postCommandToEditor (int commandId)
{
    if (auto* editor = getActiveEditor())
        editor->postCommandMessage (commandId);
}

void MirkSeqAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    globalData.updateFromProperty (parameterID, newValue);
}

void MirkSeqAudioProcessor::undoableEditMade()
{
    treeEditsQuiet.restart();
    startTimer (ProcessorTimerId::undoTransaction, treeEditsQuiet.getPeriodMs());
}

void MirkSeqAudioProcessor::tellHostStateEdited()
{
    if (holdingEditNotices)
        return;

    if (! isTimerRunning (ProcessorTimerId::tellHostAboutEdits))
        startTimer (ProcessorTimerId::tellHostAboutEdits, editNoticeDelayMs);
}

void MirkSeqAudioProcessor::sendEditNoticeToHost()
{
    // VST2 has one notice for "look at the plug-in again" (audioMasterUpdateDisplay), which hosts
    // also take as a change of the project; JUCE's VST2 client sends it for a change of the
    // program, and not for a change of the state alone.
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true).withProgramChanged (true));
}

bool MirkSeqAudioProcessor::takePendingEditNotice()
{
    if (! isTimerRunning (ProcessorTimerId::tellHostAboutEdits))
        return false;

    stopTimer (ProcessorTimerId::tellHostAboutEdits);
    return true;
}

bool takePendingEditNotice (juce::AudioProcessor& processor)
{
    auto* seqProcessor = dynamic_cast<MirkSeqAudioProcessor*> (&processor);
    return seqProcessor != nullptr && seqProcessor->takePendingEditNotice();
}

void MirkSeqAudioProcessor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    {
        // The model and the mirror change together, so a state request on another thread sees
        // the lane records and the tree at the same moment.
        const juce::ScopedLock sl (stateLock);
        const auto name = property.toString();

        // Copies of parameter values in the tree are only that: the parameters own the values. And
        // while a loaded state's trees catch up with the engine, what they change the engine has.
        if (treesBehindEngine.load() == 0 && ! GlobalData::isParameterId (name))
            globalData.updateFromProperty (name, (float) ValueConversion::readDouble (tree.getProperty (property)));

        mainTreeMirror.propertyChanged (tree, property);
    }

    treeEditsQuiet.restart();
    startTimer (ProcessorTimerId::undoTransaction, treeEditsQuiet.getPeriodMs());

    // Opening the editor binds its controls, giving the properties they find missing their
    // defaults: no edit.
    if (! paramAttacher->isCreatingDefault())
        tellHostStateEdited();
}
