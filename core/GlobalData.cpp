/*
 * Keeps the sequencer's lane and global settings in step with a parameter ValueTree and with saved
 * snapshot trees, and carries play positions from the audio side to the display side. Property
 * changes arrive as short ids through updateFromProperty: the first character picks a lane or
 * group and the third picks a field. A pattern change is debounced by a timer, and the timer's end
 * is reported by flipping patternSwitch. playMainTree loads a whole saved state: every pattern's
 * snapshot, then the lane settings that are not per pattern, the pattern choice and the scale.
 */
#include "GlobalData.h"
#include "MirkSeq_ParamProfile.h"
#include "SnapshotTree.h"
#include "ValueConversion.h"

#include <algorithm>

GlobalData::GlobalData()
{
    patternSwitch = 0;

    laneC.setDefaultStepValue (0.26f);
    laneD.setDefaultStepValue (0.26f);
    laneE.setDefaultStepValue (1.0f);
    laneB.setDefaultStepValue (0);
    laneF.setDefaultStepValue (0.79f);
    laneG.setDefaultStepValue (0.5f);
    laneH.setDefaultStepValue (2);
    laneI.setDefaultStepValue (12);
    laneJ.setDefaultStepValue (0);
    laneN.setDefaultStepValue (1.0f);

    for (auto& cc : ccLanes)
        cc.setDefaultStepValue (0);

    laneO.setDefaultStepValue (0);
}

GlobalData::~GlobalData()
{
    stopTimer (switchTimerId);

    if (parameterStateTree.isValid())
        parameterStateTree.removeListener (this);
}

// The old tree's listener is removed first, so only one tree reports changes to this object at any
// time.
void GlobalData::setParamStateTree (juce::ValueTree tree)
{
    if (parameterStateTree.isValid())
        parameterStateTree.removeListener (this);

    seqmainValue.referTo (tree, juce::Identifier (SeqIds::seqMain), nullptr);
    parameterStateTree = tree;
    tree.addListener (this);
}

//==============================================================================
namespace
{
    /** The step number that follows the field letter of a lane id: one or two decimal digits, 0..15.
        Anything else (no digits, other characters, a larger number) is not a step. */
    int parseStepNumber (const juce::String& id) noexcept
    {
        const auto length = id.length();

        if (length != 4 && length != 5)
            return -1;

        int step = 0;

        for (int i = 3; i < length; ++i)
        {
            const auto c = id[i];

            if (c < '0' || c > '9')
                return -1;

            step = step * 10 + (int) (c - '0');
        }

        return step < Lanes::numSteps ? step : -1;
    }
}

void GlobalData::updateFromProperty (const juce::String& id, float value) noexcept
{
    if (id.length() < 3)
        return;

    const auto group = id[0];
    const auto field = id[2];

    // A lane's step fields 'c' and 'd' are folded into one code: 'c' steps take 0..numSteps-1 and
    // 'd' steps follow them. With 16 steps, "C_d3" becomes 19. Every other field passes its
    // character code, and each write goes to the pattern being shown.
    if (Lanes::isLaneLetter ((int) group))
    {
        int fieldCode = (int) field;

        if (field == 'c' || field == 'd')
        {
            const auto step = parseStepNumber (id);

            if (step < 0)
                return; // the lane menu's L_d and the snapshot name L_dir are not step fields

            fieldCode = (field == 'c' ? 0 : Lanes::numSteps) + step;
        }

        const auto pattern = shownPattern.get();
        visitLane ((char) group, [&] (auto& lane) { lane.setField (fieldCode, value, pattern); });
        return;
    }

    // Only the lane ids carry a step suffix; global ids are exactly three characters.
    if (id.length() != 3)
        return;

    switch (group)
    {
        case 'A':
            switch (field)
            {
                case 'a': power = value > 0.5f; break;
                case 'b': masterClock = ValueConversion::truncToInt (value); break;
                case 'd': masterLength = value; break;
                case 'f': swing = value; break;
                case 'g': advanceMode = ValueConversion::truncToInt (value); break;
                case 'h': globalOctave = ValueConversion::truncToInt (value); break;
                case 'i': globalTranspose = ValueConversion::truncToInt (value); break;
                default: break; // step-lock mode, general lane length and other GUI-only fields
            }
            break;

        case 'Y':
            if (field == 'a')
                changePattern (value);
            else if (field == 'b')
                midiPatternSelect = value > 0.5f;
            break;

        case 'Z':
            scaleData.updateFromProperty ((char) field, value);
            break;

        default:
            break;
    }
}

// The pattern being shown is recorded as the previous one before the new value is clamped to a
// valid pattern index. The quiet period restarts on each call, so a burst of calls schedules a
// single switch.
void GlobalData::changePattern (float value)
{
    previousPattern = shownPattern.get();
    currentPattern = juce::jlimit (0, Lanes::numPatterns - 1, ValueConversion::truncToInt (value));
    patternChangePending = true;
    patternChangesQuiet.restart();
    startTimer (switchTimerId, patternChangesQuiet.getPeriodMs());
}

// The timer fires once per quiet period. If another change has come in since, it waits out the
// rest of that period and fires again.
void GlobalData::timerCallback (int timerID)
{
    if (timerID != switchTimerId)
        return;

    stopTimer (switchTimerId);

    // Changes that follow each other closely make one switch.
    if (const auto wait = patternChangesQuiet.remainingMs(); wait > 0)
    {
        startTimer (switchTimerId, wait);
        return;
    }

    // Flipping between 0 and 1 changes the value on every switch, so anything listening to it sees
    // each switch as a change.
    patternSwitch = 1 - (int) patternSwitch.getValue();
}

//==============================================================================
LaneDataBase* GlobalData::laneForLetter (char letter) noexcept
{
    LaneDataBase* lane = nullptr;
    visitLane (letter, [&] (auto& l) { lane = &l; });
    return lane;
}

LaneDataBase* GlobalData::laneForRowId (int rowId) noexcept
{
    return laneForLetter (Lanes::letterForRowId (rowId));
}

const LaneDataBase* GlobalData::laneForRowId (int rowId) const noexcept
{
    return const_cast<GlobalData*> (this)->laneForRowId (rowId);
}

// The step is stored before the flag with release order. A reader that sees the flag through an
// acquire load then also sees this step.
void GlobalData::postPlayStep (int step, int rowId) noexcept
{
    if (auto* lane = laneForRowId (rowId))
    {
        lane->playStep.store (step, std::memory_order_relaxed);
        lane->playStepChanged.store (true, std::memory_order_release);
    }
}

bool GlobalData::hasNewPlayStep (int rowId) const noexcept
{
    if (auto* lane = laneForRowId (rowId))
        return lane->playStepChanged.load (std::memory_order_acquire);

    return false;
}

// Clearing the flag with an acquire exchange before reading the step pairs with postPlayStep's
// release store. An unknown row gives step 0.
int GlobalData::takePlayStep (int rowId) noexcept
{
    if (auto* lane = laneForRowId (rowId))
    {
        lane->playStepChanged.exchange (false, std::memory_order_acquire);
        return lane->playStep.load (std::memory_order_relaxed);
    }

    return 0;
}

//==============================================================================
void GlobalData::loadSnapshotIntoPattern (juce::ValueTree snapshot, int pattern)
{
    for (int i = 0; i < Lanes::count; ++i)
    {
        const auto letter = Lanes::letterForIndex (i);
        const juce::String letterText = juce::String::charToString ((juce::juce_wchar) letter);
        visitLane (letter, [&] (auto& lane) { lane.readFromSnapshot (snapshot, pattern, letterText); });
    }
}

bool GlobalData::isParameterId (const juce::String& id) noexcept
{
    const auto& ids = MirkSeq_ParamProfile::parameterIds;
    return std::any_of (std::begin (ids), std::end (ids), [&id] (const char* p) { return id == p; });
}

// Snapshots are loaded first. The per-lane fields 'h', 'i', 'y' and 'z' are then set from the
// tree's own properties, with pattern 0 passed to setField.
void GlobalData::playMainTree (const juce::ValueTree& tree)
{
    loadAllSnapshots (tree);

    // The lane settings that are not per pattern; a missing one is the lane's default, as for a
    // fresh instance.
    struct Field
    {
        char letter;
        float defaultValue;
    };
    constexpr Field fields[] = { { 'h', 0.0f }, { 'i', 1.0f }, { 'y', 0.0f }, { 'z', 0.0f } };

    for (int i = 0; i < Lanes::count; ++i)
    {
        const auto letter = Lanes::letterForIndex (i);

        for (const auto& field : fields)
        {
            const auto id = juce::String::charToString ((juce::juce_wchar) letter) + "_" + juce::String::charToString ((juce::juce_wchar) field.letter);

            // An id that is a plug-in parameter is left alone here and is not reset to its
            // default.
            if (isParameterId (id))
                continue;

            const auto value = tree.hasProperty (id) ? ValueConversion::readFloat (tree.getProperty (id)) : field.defaultValue;
            visitLane (letter, [&] (auto& lane) { lane.setField ((int) field.letter, value, 0); });
        }
    }

    const auto pattern = ValueConversion::truncToInt (ValueConversion::readDouble (tree.getProperty (SeqIds::currentPattern)));
    currentPattern = juce::jlimit (0, Lanes::numPatterns - 1, pattern);
    patternChangePending = true;
    midiPatternSelect = ValueConversion::readFloat (tree.getProperty (SeqIds::midiPatternSelect)) > 0.5f;

    // Each of these ids has its field code at index 2, the same character that updateFromProperty
    // passes for group 'Z'.
    for (const auto* id : { SeqIds::transposeOrder, SeqIds::scaleRoot, SeqIds::rootShift })
        scaleData.updateFromProperty (id[2], ValueConversion::readFloat (tree.getProperty (id)));

    const auto scale = tree.getChildWithName (SeqIds::scaleTree);

    if (scale.isValid())
    {
        bool flags[12];
        ScaleData::readNoteFlags (scale, flags);
        scaleData.takeNoteFlags (flags);
    }
}

void GlobalData::loadAllSnapshots (juce::ValueTree mainTree)
{
    for (int p = 0; p < Lanes::numPatterns; ++p)
        loadSnapshotIntoPattern (SnapshotTree::in (mainTree, p), p);
}

// Only lanes C and D are read again, and only their step values, for every pattern.
void GlobalData::reloadPitchLanesFromSnapshots (juce::ValueTree mainTree)
{
    for (int p = 0; p < Lanes::numPatterns; ++p)
    {
        const auto snapshot = SnapshotTree::in (mainTree, p);
        laneC.readStepValuesFromSnapshot (snapshot, p, "C");
        laneD.readStepValuesFromSnapshot (snapshot, p, "D");
    }
}
