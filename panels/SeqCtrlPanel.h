#pragma once

#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/MirkSeq_ColorTheme.h"
#include "lookandfeel/VoCLAF_MenuLooks.h"
#include "lookandfeel/VoCLAF_ValueBoxLooks.h"
#include "lookandfeel/VoParamAttacher.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

/** The global sequencer controls at the left of the bottom panel: five knobs for the clock
    division, swing, gate length, octave and transposition, a box for the advance mode and one for
    whether the scale is forced before or after the transposition. The knobs and the advance-mode
    box are bound to plug-in parameters; the scale-order box to the main tree's "Z_b".

    It draws its six section tiles and their captions as two shapes, rebuilt at every layout. While
    the advance mode is "Midi Trig" the main panel's gate row is disabled: incoming notes advance
    the steps then, not the gates. Message thread.
*/
class SeqCtrlPanel : public juce::Component
{
public:
    explicit SeqCtrlPanel (juce::ValueTree mainTree);
    ~SeqCtrlPanel() override;

    /** Binds the controls to the parameters; a later call replaces every binding. */
    void setAttachment (juce::AudioProcessorValueTreeState& parameters);

    void resized() override;

    /** Applies the advance-mode box's selection: the gate row's enablement and the box's tooltip. */
    void updateAdvanceMode();

    /** Enables the length, octave and transpose knobs, then disables those whose lane is shown as
        a row of its own (RowId 5, 6 and 7). */
    void updateLaneDependentKnobs (std::vector<int> rowIds);

    /** The text each knob reports for a value. */
    static juce::String clockText (double value);
    static juce::String lengthText (double value);
    static juce::String swingText (double value);
    static juce::String octaveText (double value);
    static juce::String transposeText (double value);

    static constexpr int advanceModeDelayMs = 500;

private:
    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;
    juce::SharedResourcePointer<VoParamAttacher> paramAttacher;
    juce::SharedResourcePointer<VoCLAF_CtrlBox> ctrlBoxLook;
    VoCLAF_MenuBox menuBoxLook; // held here: it outlives the two boxes below

public:
    juce::DrawablePath backgroundShape;
    juce::DrawablePath captionShape;
    juce::Colour knobColour;

    AniSlider lengthKnob, swingKnob, octaveKnob, transposeKnob;
    AniSlider clockKnob;
    AniCombo scaleOrderBox;
    AniCombo advanceModeBox;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> clockAttachment, lengthAttachment,
        swingAttachment, octaveAttachment, transposeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> advanceModeAttachment;

    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqCtrlPanel)
};
