#pragma once

#include "NumberText.h"
#include "QuietPeriod.h"
#include "RelaxedAtomic.h"
#include "VoDataModelBase.h"

#include <juce_events/juce_events.h>

#include <vector>

/** The scale model: which pitch classes belong to the scale, the root and how it is applied, and
    the note lists against which the engines quantise the pitch lanes.

    The pitch-class flags live in the main tree's "scaletree" and are followed through a tree
    listener; root, root shift and transposition order arrive through GlobalData's dispatcher.
    Rebuilt note lists are handed to the audio thread through a pending flag: the block processing
    swaps them in under a try-lock and never waits.
*/
class ScaleData : public VoDataModelBase,
                  public juce::MultiTimer
{
public:
    ScaleData();
    ~ScaleData() override;

    /** The MIDI note of a pitch value of 0: C1, where the four octaves of scale notes begin. */
    static constexpr int lowestPitch = 24;

    //==============================================================================
    /** Follows every property change of the main tree and the trees below it. */
    void setMainTree (juce::ValueTree mainTree);

    /** Uses this "scaletree" for the pitch-class flags and rebuilds the note lists 100 ms later. */
    void setScaleTree (juce::ValueTree scaleTree);

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override;
    void timerCallback (int timerID) override;

    /** Builds the nearest-note map and the next note lists from the flags (message thread). */
    void rebuildNoteLists();

    /** Builds the note lists from these pitch-class flags at once, on any thread: a state load
        hands its scale to the engine before the trees follow on the message thread. Until the
        next setScaleTree, rebuilds from the tree (which may still be the old one) leave them be. */
    void takeNoteFlags (const bool flags[12]);

    /** The twelve pitch-class flags of a "scaletree" (any thread, for a tree nobody changes meanwhile). */
    static void readNoteFlags (const juce::ValueTree& scaleTree, bool flags[12]);

    /** The nearest pitch class of the scale to p, with its octave carry (+12 or -12). */
    static int nearestEnabledNote (const bool flags[12], int p) noexcept;

    void readNoteFlags (bool flags[12]) const;

    /** "Z_b", "Z_d" and "Z_e" as they come from the dispatcher; other fields change nothing. */
    void updateFromProperty (char field, float value) noexcept;

    //==============================================================================
    /** Audio thread: takes newly built note lists when they can be taken without waiting. */
    void swapNoteLists() noexcept;

    /** The MIDI note that a pitch step value selects, before the global octave and step lanes.
        transpose is the global transposition in semitones (-12..12). */
    int valueToPitch (double value, int transpose) const noexcept;

    /** The note name and octave a pitch step value selects, as "C0" or "B3" (message thread). */
    juce::String valueToNoteText (double value) const;

    /** The scale's pitch classes transposed up by the root, as of the last rebuild. */
    void getNoteEnableMask (bool mask[12]) const;

    /** The number of notes in the lists the engines use now (message thread). */
    int getNumScaleNotes() const;

    //==============================================================================
    /** Runs from a change of the flags or of the scale tree until the lists are rebuilt. */
    static constexpr int rebuildTimerId = 0;

    juce::ValueTree scaleTree;
    RelaxedAtomic<int> root { 0 };
    RelaxedAtomic<bool> rootShift { false };
    RelaxedAtomic<int> transposeOrder { 0 };
    RelaxedAtomic<bool> scaleChanged { false };

    /** Held while new note lists are built and handed over, and by message-thread readers of the
        active lists. The audio thread only ever try-locks it. */
    juce::CriticalSection noteListLock;

    static const char* const pitchClassIds[12];
    std::atomic<bool> newListsPending { false };
    int nearestEnabled[12];
    juce::CachedValue<float> scaleTreeValue;
    std::vector<int> noteLists[12];
    std::vector<int> newNoteLists[12];
    std::vector<juce::String> noteNames;

private:
    static int scaleIndexForValue (double value, int numNotes) noexcept;

    /** Under noteListLock: the nearest-note map and the next note lists from the flags. */
    void buildNoteLists (const bool flags[12]);

    /** The lists were taken from a loaded state that the tree has not caught up with yet. */
    bool listsAheadOfTree = false;

    QuietPeriod rebuildQuiet { 30 };
    juce::ValueTree mainTreeListenedTo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleData)
};

/** The pitch a step value selects in an ascending list of pitch classes, without root, shift or
    transposition; 0 for an empty list. */
int scaleValueToPitch (double value, const std::vector<int>& notes) noexcept;
