#include "MirkSeqAudioProcessor.h"
#include "SnapshotTree.h"
#include "StoredMainTree.h"
#include "ValueConversion.h"

void MirkSeqAudioProcessor::storeLane (juce::ValueTree snapshot, int pattern, int laneIndex)
{
    if (laneIndex < 0 || laneIndex >= Lanes::count)
        return;

    const auto letter = Lanes::letterForIndex (laneIndex);
    const auto letterText = juce::String::charToString ((juce::juce_wchar) letter);
    globalData.visitLane (letter, [&] (auto& lane) { lane.writeToSnapshot (snapshot, pattern, letterText); });
}

void MirkSeqAudioProcessor::loadLane (juce::ValueTree snapshot, int laneIndex)
{
    StoredMainTree::copyLaneInto (mainTree, snapshot, laneIndex);
}

void MirkSeqAudioProcessor::valueChanged (juce::Value&)
{
    // Every operation on the trees first lets a state loaded on another thread reach them.
    applyQueuedStates();

    // The lanes moved between the main tree and the snapshots are the same state, kept elsewhere:
    // the change of "Y_a" that started the switch was the edit, if it was the user's.
    const juce::ScopedValueSetter<bool> notTheUsersEdit (holdingEditNotices, true);

    // The whole switch happens under the state lock, so a state request from another thread sees
    // the patterns either before or after it.
    const juce::ScopedLock sl (stateLock);

    const auto previous = globalData.previousPattern.get();
    const auto current = globalData.currentPattern.get();

    if (juce::isPositiveAndBelow (previous, Lanes::numPatterns))
    {
        const auto leaving = SnapshotTree::in (mainTree, previous);

        for (int lane = 0; lane < Lanes::count; ++lane)
            storeLane (leaving, previous, lane);
    }

    // From here on the main tree holds the new pattern: its lane properties flow into it.
    globalData.shownPattern = current;

    const auto showing = SnapshotTree::in (mainTree, current);

    for (int lane = 0; lane < Lanes::count; ++lane)
        loadLane (showing, lane);

    // Should the switch value flip once more without a new "Y_a" change (two changes that straddle
    // the 10 ms timer do that), the second switch stores the shown pattern before it reloads it,
    // instead of reloading a snapshot older than the edits made in between.
    globalData.previousPattern = current;
}

void MirkSeqAudioProcessor::loadLanesFromCurrentSnapshot()
{
    const juce::ScopedLock sl (stateLock);

    const auto current = ValueConversion::leadingInteger (mainTree.getProperty (SeqIds::currentPattern, 0));

    // The main tree now holds the loaded pattern; the switch that the load's own "Y_a" change set
    // going must not store these lanes into the pattern shown before the load.
    globalData.shownPattern = juce::jlimit (0, Lanes::numPatterns - 1, current);
    globalData.previousPattern = globalData.shownPattern.get();

    const auto snapshot = SnapshotTree::in (mainTree, current);

    if (! snapshot.isValid())
        return;

    for (int lane = 0; lane < Lanes::count; ++lane)
        loadLane (snapshot, lane);
}

void MirkSeqAudioProcessor::clearSnapshot (int pattern)
{
    if (! juce::isPositiveAndBelow (pattern, Lanes::numPatterns))
        return;

    applyQueuedStates();

    const juce::ScopedLock sl (stateLock);
    auto snapshot = SnapshotTree::in (mainTree, pattern);

    if (snapshot.isValid())
    {
        snapshot.removeAllChildren (nullptr);
        snapshot.removeAllProperties (nullptr);
    }

    globalData.loadSnapshotIntoPattern (snapshot, pattern);

    // The main tree shows the cleared pattern now only if it holds it. (While a switch to it is
    // pending, "Y_a" names it but the main tree still holds the previous pattern, whose lanes must
    // not be overwritten; the switch loads the empty snapshot by itself.)
    if (globalData.shownPattern.get() == pattern)
        for (int lane = 0; lane < Lanes::count; ++lane)
            loadLane (snapshot, lane);
}

void MirkSeqAudioProcessor::copySnapshot (int from, int to)
{
    if (! juce::isPositiveAndBelow (from, Lanes::numPatterns) || ! juce::isPositiveAndBelow (to, Lanes::numPatterns))
        return;

    applyQueuedStates();

    const juce::ScopedLock sl (stateLock);

    auto snapMain = mainTree.getChildWithName (SeqIds::snapMain);

    if (! snapMain.isValid())
    {
        snapMain = juce::ValueTree (SeqIds::snapMain);
        mainTree.appendChild (snapMain, nullptr);
    }

    const auto findOrAdd = [&snapMain] (int pattern) {
        const auto name = SnapshotTree::nameOf (pattern);
        auto snapshot = snapMain.getChildWithName (name);

        if (! snapshot.isValid())
        {
            snapshot = juce::ValueTree (name);
            snapMain.addChild (snapshot, -1, nullptr);
        }

        return snapshot;
    };

    // A missing source (only after loading a state whose "snapmain" lacked it) stands for an empty
    // pattern: the destination becomes empty too, so its snapshot and its lane records agree.
    auto destination = findOrAdd (to);
    const auto source = findOrAdd (from);
    const auto shown = globalData.shownPattern.get();

    // The shown pattern's latest edits live in the lane records, not yet in its snapshot.
    if (from == shown)
        for (int lane = 0; lane < Lanes::count; ++lane)
            storeLane (source, from, lane);

    if (source != destination)
        destination.copyPropertiesFrom (source, nullptr);

    globalData.loadSnapshotIntoPattern (destination, to);

    if (to == shown)
        for (int lane = 0; lane < Lanes::count; ++lane)
            loadLane (destination, lane);
}

void MirkSeqAudioProcessor::requantisePitchLanes (std::vector<int> scaleNotes)
{
    applyQueuedStates();

    const juce::ScopedLock sl (stateLock);

    float pitchC[Lanes::numPatterns][Lanes::numSteps];
    float pitchD[Lanes::numPatterns][Lanes::numSteps];

    for (int p = 0; p < Lanes::numPatterns; ++p)
    {
        for (int s = 0; s < Lanes::numSteps; ++s)
        {
            pitchC[p][s] = globalData.laneC.stepValue[p][s];
            pitchD[p][s] = globalData.laneD.stepValue[p][s];
        }
    }

    if (scaleNotes.empty() || scaleNotes.size() >= 12)
        return;

    // The chromatic value that selects the same semitone as x selected under scaleNotes.
    const auto convert = [&scaleNotes] (float x) -> double {
        constexpr float c = 0.02083333f;
        const auto k = scaleValueToPitch (x, scaleNotes) - ScaleData::lowestPitch;
        return k > 0 ? (double) ((float) k * c + c) : 0.0;
    };

    for (int p = 0; p < Lanes::numPatterns; ++p)
    {
        auto snapshot = SnapshotTree::in (mainTree, p);

        if (! snapshot.isValid())
            continue;

        for (int j = 1; j <= Lanes::numSteps; ++j)
        {
            snapshot.setProperty ("C" + juce::String (SeqIds::snapStep) + juce::String (j), convert (pitchC[p][j - 1]), &undoManager);
            snapshot.setProperty ("D" + juce::String (SeqIds::snapStep) + juce::String (j), convert (pitchD[p][j - 1]), &undoManager);
        }
    }

    globalData.reloadPitchLanesFromSnapshots (mainTree);

    const auto shown = juce::jlimit (0, Lanes::numPatterns - 1, globalData.shownPattern.get());

    for (int k = 0; k < Lanes::numSteps; ++k)
    {
        mainTree.setProperty ("C_c" + juce::String (k), convert (pitchC[shown][k]), &undoManager);
        mainTree.setProperty ("D_c" + juce::String (k), convert (pitchD[shown][k]), &undoManager);
    }

    startTimer (ProcessorTimerId::rereadPitchLanes, 10);
}
