#pragma once

#include "DdMidiFileItem.h"
#include "PatternButtons.h"

#include "core/GlobalData.h"
#include "core/NoteDispHandler.h"
#include "core/QuietPeriod.h"
#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/VoCLAF_TextButtonLooks.h"
#include "lookandfeel/VoCLAF_ValueBoxLooks.h"

/** The pattern section at the right of the bottom panel: the twelve pattern buttons as a grid, or
    as a one-octave keyboard while MIDI pattern select ("Y_b") is on; the MIDI pattern-select
    toggle; and the MIDI file row, where the user sets the export length, renders the current
    pattern and drags the rendering into the host.

    It keeps no selection of its own: "Y_a" and "Y_b" live in the main tree. Message thread.
*/
class PatternPanel : public juce::Component,
                     public juce::MultiTimer
{
public:
    PatternPanel (juce::ValueTree mainTree, GlobalData& globalData);
    ~PatternPanel() override;

    /** Binds the MIDI select toggle to "Y_b" and shows the layout it asks for. */
    void attachMidiSelect();

    /** Shows the grid while MIDI pattern select is off, the keyboard while it is on. */
    void updatePatternSelector();

    /** Called after every state load: the layout follows the loaded "Y_b". */
    void attachScaleTree();

    /** Names the twelve-note window of MIDI pattern select in the toggle (inside an editor only). */
    void updateMidiPatternText();

    /** Renders the current pattern for the export length; the drag item follows 400 ms later. */
    void generate();

    void resized() override;
    void timerCallback (int timerId) override;

    /** The bars an export-length value renders: 2 to its power, 1 to 128. */
    static int barsFor (double exportLengthValue);

    enum TimerId
    {
        renderWatchTimer = 0,
        dragItemTimer = 3
    };

    static constexpr int renderWatchMs = 300;
    static constexpr int dragItemDelayMs = 100;
    static constexpr int noteTextDelayMs = 500;
    static constexpr int patternBaseNote = 24;

private:
    juce::SharedResourcePointer<VoCLAF_MidiKeyButton> midiKeyLook;
    juce::SharedResourcePointer<NoteDispHandler> noteNames;
    juce::SharedResourcePointer<VoCLAF_Barbox> barBoxLook;
    juce::SharedResourcePointer<VoCLAF_GenButton> generateLook;
    juce::SharedResourcePointer<VoParamAttacher> paramAttacher;

    juce::String patternWindowText() const;

public:
    juce::DrawablePath backgroundPath;
    juce::DrawablePath captionPath;
    PatternButton patternGrid;
    PatternButton2 patternKeys;
    AniButton midiSelectButton;
    AniSlider barSizeBox;
    AniButton generateButton;
    DdMidiFileItem dragItem;

private:
    juce::ValueTree mainTree;
    GlobalData& globalData;

    /** Since the click on generate, and since the rendering was found finished. */
    QuietPeriod renderWatchWait { renderWatchMs }, dragItemWait { dragItemDelayMs };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternPanel)
};
