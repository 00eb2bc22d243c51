/*
 * Keeps the scale's note lists in step with the pitch-class flags of the scale tree and hands them
 * to the audio thread. Flag changes arrive through the main-tree listener and restart a short
 * quiet period on one timer. When the timer finds the quiet period over, the lists are rebuilt
 * under noteListLock into newNoteLists and marked pending. The audio thread swaps them in by
 * try-lock, and valueToPitch maps step values through the active lists. takeNoteFlags can build
 * lists ahead of the tree, and setScaleTree ends that state.
 */
#include "ScaleData.h"
#include "SeqIds.h"
#include "ValueConversion.h"

#include <algorithm>

namespace
{
    constexpr int flagChangeDebounceMs = 30;
    constexpr int newScaleTreeDelayMs = 100;

    // Wraps negative remainders into 0..divisor-1, e.g. -3 mod 12 gives 9.
    int positiveModulo (int value, int divisor) noexcept
    {
        const auto r = value % divisor;
        return r < 0 ? r + divisor : r;
    }

    // Turns a 1-based field value into a 0-based index clamped to 0..highest: 1.0 gives 0, 13 with
    // highest 11 gives 11, and 0 gives 0.
    int clampedFieldIndex (float value, int highest) noexcept
    {
        const auto id = (long long) ValueConversion::truncToInt (value);
        return (int) juce::jlimit<long long> (0, highest, id - 1);
    }
}

const char* const ScaleData::pitchClassIds[12] = { "Z_e1", "Z_f1", "Z_e2", "Z_f2", "Z_e3", "Z_e4",
                                                   "Z_f3", "Z_e5", "Z_f4", "Z_e6", "Z_f5", "Z_e7" };

ScaleData::ScaleData()
    : noteNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" }
{
    for (int p = 0; p < 12; ++p)
    {
        nearestEnabled[p] = p;

        for (int s = 0; s < 12; ++s)
            noteLists[p].push_back (s);

        // Room for a full list, so the exchange with the audio thread never meets a growing vector.
        newNoteLists[p].reserve (12);
    }
}

ScaleData::~ScaleData()
{
    stopTimer (rebuildTimerId);

    if (mainTreeListenedTo.isValid())
        mainTreeListenedTo.removeListener (this);
}

void ScaleData::setMainTree (juce::ValueTree mainTree)
{
    if (mainTreeListenedTo.isValid())
        mainTreeListenedTo.removeListener (this);

    scaleTreeValue.referTo (mainTree, juce::Identifier (SeqIds::scaleTree), nullptr);

    // Listeners belong to the handle they were added to: register on the handle kept here, not on
    // the argument, which is gone when this returns.
    mainTreeListenedTo = mainTree;
    mainTreeListenedTo.addListener (this);
}

void ScaleData::setScaleTree (juce::ValueTree newScaleTree)
{
    {
        const juce::ScopedLock sl (noteListLock);
        // Cleared before the new tree is taken, so the rebuild 100 ms later reads this tree
        // instead of keeping lists loaded from a state.
        listsAheadOfTree = false;
    }

    scaleTree = newScaleTree;
    rebuildQuiet.restart (newScaleTreeDelayMs);
    startTimer (rebuildTimerId, newScaleTreeDelayMs);
}

void ScaleData::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    const auto name = property.getCharPointer();

    // Reacts only to names whose third character is 'e' or 'f', the form of the pitch-class flag
    // ids above.
    if (name[0] != 0 && name[1] != 0 && (name[2] == 'e' || name[2] == 'f'))
    {
        rebuildQuiet.restart (flagChangeDebounceMs);
        startTimer (rebuildTimerId, flagChangeDebounceMs);
    }
}

void ScaleData::timerCallback (int timerID)
{
    if (timerID != rebuildTimerId)
        return;

    stopTimer (rebuildTimerId);

    // Flag changes that follow each other closely make one rebuild.
    if (const auto wait = rebuildQuiet.remainingMs(); wait > 0)
    {
        startTimer (rebuildTimerId, wait);
        return;
    }

    rebuildNoteLists();
}

void ScaleData::readNoteFlags (bool flags[12]) const
{
    readNoteFlags (scaleTree, flags);
}

void ScaleData::readNoteFlags (const juce::ValueTree& tree, bool flags[12])
{
    // An absent flag property reads as the default 1, so a class with no stored flag counts as
    // enabled.
    for (int p = 0; p < 12; ++p)
        flags[p] = ValueConversion::leadingInteger (tree.getProperty (pitchClassIds[p], 1)) == 1;
}

int ScaleData::nearestEnabledNote (const bool flags[12], int p) noexcept
{
    // Searching outward without wrapping the result carries the octave: a neighbour across the
    // octave boundary comes back as 12 + class above or class - 12 below.
    for (int d = 1; d <= 6; ++d)
    {
        // At each distance the upward neighbour is tried first, so ties resolve upward; e.g. p 11
        // with only class 0 enabled returns 12.
        if (flags[positiveModulo (p + d, 12)])
            return p + d;

        if (flags[positiveModulo (p - d, 12)])
            return p - d;
    }

    return p;
}

void ScaleData::rebuildNoteLists()
{
    if (! scaleTree.isValid())
        return;

    bool flags[12];
    readNoteFlags (flags);

    const juce::ScopedLock sl (noteListLock);

    // Lists taken from a loaded state are not overwritten by a tree that has not caught up yet.
    if (! listsAheadOfTree)
        buildNoteLists (flags);
}

void ScaleData::takeNoteFlags (const bool flags[12])
{
    const juce::ScopedLock sl (noteListLock);
    buildNoteLists (flags);
    // Set after building, so timer rebuilds skip until the next setScaleTree.
    listsAheadOfTree = true;
}

void ScaleData::buildNoteLists (const bool flags[12])
{
    const auto anyEnabled = std::any_of (flags, flags + 12, [] (bool f) { return f; });
    int nearest[12];

    // With no class enabled every class maps to itself, so the scale becomes all twelve notes.
    for (int p = 0; p < 12; ++p)
        nearest[p] = (! anyEnabled || flags[p]) ? p : nearestEnabledNote (flags, p);

    std::copy (nearest, nearest + 12, nearestEnabled);

    std::vector<int> base;

    // Carried values such as 12 or -1 are dropped; the enabled class they stand for is already in
    // the map as itself.
    for (auto n : nearest)
        if (n >= 0 && n <= 11)
            base.push_back (n);

    std::sort (base.begin(), base.end());
    base.erase (std::unique (base.begin(), base.end()), base.end());

    for (int s = 0; s < 12; ++s)
    {
        auto& list = newNoteLists[s];
        list.clear();

        // List s is the base rotated up by s semitones and re-sorted, e.g. base {0,4,7} with s 2
        // gives {2,6,9}.
        for (auto n : base)
            list.push_back ((n + s) % 12);

        std::sort (list.begin(), list.end());
    }

    // The release store pairs with the acquire load in swapNoteLists, so the audio thread sees the
    // finished lists.
    newListsPending.store (true, std::memory_order_release);
}

void ScaleData::updateFromProperty (char field, float value) noexcept
{
    switch (field)
    {
        case 'b':
            transposeOrder = clampedFieldIndex (value, 1);
            break;

        case 'd':
            root = clampedFieldIndex (value, 11);
            scaleChanged = true;
            break;

        case 'e':
            rootShift = value > 0.5f;
            scaleChanged = true;
            break;

        default:
            break;
    }
}

void ScaleData::swapNoteLists() noexcept
{
    if (! newListsPending.load (std::memory_order_acquire))
        return;

    // A try-lock keeps the audio thread from waiting; if a build holds the lock, the lists stay
    // pending for a later block.
    const juce::ScopedTryLock stl (noteListLock);

    if (! stl.isLocked())
        return;

    // Swapping moves the vectors' buffers without allocating, and the old lists become the next
    // build's buffers.
    for (int s = 0; s < 12; ++s)
        noteLists[s].swap (newNoteLists[s]);

    newListsPending.store (false, std::memory_order_relaxed);
    scaleChanged = true;
}

int ScaleData::scaleIndexForValue (double value, int numNotes) noexcept
{
    // Step values come from files and hosts as well as from the sliders: anything outside 0..1 or
    // not a number is held to the slider range before it becomes an index.
    const auto v = (value == value) ? juce::jlimit (0.0, 1.0, value) : 0.0;
    // NaN fails value == value and becomes 0. With 7 notes, v 0 gives index 0 and v 1 gives (int)
    // 28.5 - 1 = 27, so values span four octaves of scale notes.
    return (int) ((4.0 * numNotes - 0.5) * v + 1.0) - 1;
}

int ScaleData::valueToPitch (double value, int transpose) const noexcept
{
    const auto n = (int) noteLists[0].size();

    if (n == 0)
        return lowestPitch;

    const auto t = juce::jlimit (-128, 128, transpose);
    const auto order = transposeOrder.get();
    const auto i = scaleIndexForValue (value, n);

    // Order 0 transposes in scale steps before the octave split, while order 1 adds semitones
    // afterwards.
    auto j = i + (order == 0 ? t : 0);
    auto octave = 0;
    auto base = lowestPitch;

    if (j > 0)
    {
        octave = 12 * (j / n);
    }
    else
    {
        // A negative index drops whole octaves, e.g. j -3 with 7 notes becomes 4 with base lowered
        // by 12.
        while (j < 0)
        {
            j += n;
            base -= 12;
        }
    }

    const auto k = j % n;
    const auto after = (order == 1 ? t : 0);

    if (! rootShift.get())
    {
        // Without root shift, the index picks from the sorted root-rotated list, so the lowest
        // rotated class comes first.
        const auto& list = noteLists[juce::jlimit (0, 11, root.get())];
        return juce::jmax (list[(size_t) k], 0) + octave + base + after;
    }

    const auto g = juce::jmax (noteLists[0][(size_t) k], 0) + juce::jlimit (0, 11, root.get());
    // With root shift the root is added after the lookup, and a sum past 11 wraps into the next
    // octave, e.g. 9 + 5 = 14 gives class 2 plus 12.
    return g % 12 + base + (g > 11 ? 12 : 0) + octave + after;
}

juce::String ScaleData::valueToNoteText (double value) const
{
    const juce::ScopedLock sl (noteListLock);

    const auto n = (int) noteLists[0].size();

    if (n == 0)
        return {};

    const auto i = scaleIndexForValue (value, n);
    const auto octave = i > 0 ? i / n : 0;
    const auto k = i % n;

    if (! rootShift.get())
    {
        const auto& list = noteLists[juce::jlimit (0, 11, root.get())];
        return noteNames[(size_t) juce::jmax (list[(size_t) k], 0)] + juce::String (octave);
    }

    const auto g = juce::jmax (noteLists[0][(size_t) k], 0) + juce::jlimit (0, 11, root.get());
    return noteNames[(size_t) (g % 12)] + juce::String (g > 11 ? octave + 1 : octave);
}

void ScaleData::getNoteEnableMask (bool mask[12]) const
{
    std::fill (mask, mask + 12, false);

    const juce::ScopedLock sl (noteListLock);
    const auto r0 = juce::jlimit (0, 11, root.get());

    for (int q = 0; q < 12; ++q)
    {
        const auto r = positiveModulo (q - r0, 12);
        // Each class is mapped through the nearest-note map and moved up by the root, so only
        // enabled classes shifted by the root are marked.
        mask[positiveModulo (r0 + nearestEnabled[r], 12)] = true;
    }
}

int ScaleData::getNumScaleNotes() const
{
    const juce::ScopedLock sl (noteListLock);
    return (int) noteLists[0].size();
}

int scaleValueToPitch (double value, const std::vector<int>& notes) noexcept
{
    const auto n = (int) notes.size();

    if (n == 0)
        return 0;

    const auto v = (value == value) ? juce::jlimit (0.0, 1.0, value) : 0.0;
    const auto i = (int) ((4.0 * n - 0.5) * v + 1.0) - 1;
    // Uses the same index mapping as scaleIndexForValue, without root, shift or transposition.
    return juce::jmax (notes[(size_t) (i % n)], 0) + 12 * (i / n) + ScaleData::lowestPitch;
}
