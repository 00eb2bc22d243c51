/*
 * Panel for choosing the pattern and exporting MIDI. Two pattern layouts share the "Y_a" binding,
 * and the MIDI-select toggle (bound to "Y_b" by attachMidiSelect) decides which one shows and
 * shows the note range. A press on generate runs the processor's MIDI file generator for the
 * chosen number of bars. The render-watch timer then polls globalData.midiFileBusy, and after a
 * further delay the drag item is enabled if midiFileReady is set.
 */
#include "PatternPanel.h"

#include "CaptionOutlines.h"
#include "PanelHosts.h"

#include "core/MirkSeqAudioProcessor.h"

PatternPanel::PatternPanel (juce::ValueTree tree, GlobalData& model) : mainTree (std::move (tree)), globalData (model)
{
    addAndMakeVisible (backgroundPath);
    backgroundPath.setFill (juce::Colour (0xff1a1b1e));
    addAndMakeVisible (captionPath);
    captionPath.setFill (juce::Colour (0x99cccccc));
    backgroundPath.setInterceptsMouseClicks (false, false);
    captionPath.setInterceptsMouseClicks (false, false);

    // There is nothing to drag until this panel has rendered.
    addAndMakeVisible (dragItem);
    dragItem.setEnabled (false);

    addAndMakeVisible (patternGrid);
    patternGrid.setAttachment (mainTree, "Y_a");
    addAndMakeVisible (patternKeys);
    patternKeys.setAttachment (mainTree, "Y_a");

    addAndMakeVisible (midiSelectButton);
    midiSelectButton.setButtonText (patternWindowText());
    midiSelectButton.setLookAndFeel (midiKeyLook);
    midiSelectButton.setTooltip ("Select patterns via Midi when enabled.");
    midiSelectButton.setClickingTogglesState (true);
    ButtonColours { juce::Colour (0xff737fbc), juce::Colour (0xff27282c), 0.19f, 0.065f, juce::Colour (0x99ffffff),
                    juce::Colour (0xff1a1b1e) }
        .applyTo (midiSelectButton);
    midiSelectButton.onClick = [this] { updatePatternSelector(); };

    // The toggle follows "Y_b" however it changes (undo and redo too), and the layout with it.
    midiSelectButton.onStateChange = [this] { updatePatternSelector(); };

    addAndMakeVisible (barSizeBox);
    barSizeBox.setName ("Bar Size");
    barSizeBox.setLookAndFeel (barBoxLook);
    barSizeBox.setTooltip ("Set the export length.");
    barSizeBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    barSizeBox.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    barSizeBox.setRange (0.0, 7.0, 1.0);
    barSizeBox.setValue (0.0, juce::dontSendNotification);
    barSizeBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    barSizeBox.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xb2ffffff));
    barSizeBox.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff27282c));
    barSizeBox.baseColour = juce::Colour (0xff27282c);
    barSizeBox.amount = 0.06f;
    // The box stores 0 to 7 but shows bars, so a value of 3 reads 8.
    barSizeBox.textFromValueFunction = [] (double value) { return juce::String (barsFor (value)); };

    addAndMakeVisible (generateButton);
    generateButton.setLookAndFeel (generateLook);
    generateButton.setTooltip ("Generate the sequence as a Midi file according to the export length.");
    ButtonColours { juce::Colour (0xb2ffffff), juce::Colour (0xb2ffffff), 0.7f, 0.7f }.applyTo (generateButton);
    generateButton.onClick = [this] { generate(); };

    // The note names depend on the host, known for sure once the editor stands.
    juce::Timer::callAfterDelay (noteTextDelayMs, [safeThis = juce::Component::SafePointer<PatternPanel> (this)] {
        if (safeThis != nullptr)
            safeThis->updateMidiPatternText();
    });
}

PatternPanel::~PatternPanel()
{
    stopTimer (renderWatchTimer);
    stopTimer (dragItemTimer);
    midiSelectButton.onStateChange = nullptr;
    midiSelectButton.setLookAndFeel (nullptr);
    barSizeBox.setLookAndFeel (nullptr);
    generateButton.setLookAndFeel (nullptr);
}

int PatternPanel::barsFor (double exportLengthValue)
{
    // Power of two of the clamped value: 0 gives 1 bar and 7 gives 128.
    return 1 << juce::jlimit (0, 7, (int) exportLengthValue);
}

juce::String PatternPanel::patternWindowText() const
{
    // The twelve patterns span patternBaseNote to patternBaseNote + 11.
    return noteNames->names[patternBaseNote] + "~" + noteNames->names[patternBaseNote + 11];
}

void PatternPanel::attachMidiSelect()
{
    paramAttacher->attachButton (mainTree, "Y_b", midiSelectButton);
    updatePatternSelector();
}

void PatternPanel::updatePatternSelector()
{
    const auto keyboard = midiSelectButton.getToggleState();
    patternGrid.setVisible (! keyboard);
    patternKeys.setVisible (keyboard);
}

void PatternPanel::attachScaleTree()
{
    updatePatternSelector();
}

void PatternPanel::updateMidiPatternText()
{
    // The text changes only once an editor holds the panel.
    if (findParentComponentOfClass<SeqEditorBase>() != nullptr)
        midiSelectButton.setButtonText (patternWindowText());
}

void PatternPanel::generate()
{
    // The previous file stays unavailable until the new render is confirmed done.
    dragItem.setEnabled (false);

    if (auto* editor = findParentComponentOfClass<SeqEditorBase>())
    {
        auto& generator = editor->getSeqProcessor().midiFileGenerator;
        generator.reset();
        generator.generate (barsFor (barSizeBox.getValue()));
    }

    renderWatchWait.restart();
    startTimer (renderWatchTimer, renderWatchMs);
}

void PatternPanel::timerCallback (int timerId)
{
    // A framework timer's first countdown runs from the timer thread's last wake, so it may fire
    // early: each step waits out what is left of its own period.
    if (timerId == renderWatchTimer)
    {
        if (const auto wait = renderWatchWait.remainingMs(); wait > 0)
        {
            startTimer (renderWatchTimer, wait);
            return;
        }

        // Still rendering: poll again at the full period.
        if (globalData.midiFileBusy)
        {
            // Restores the full period after a restart with the shorter remainder.
            if (getTimerInterval (renderWatchTimer) != renderWatchMs)
                startTimer (renderWatchTimer, renderWatchMs);

            return;
        }

        stopTimer (renderWatchTimer);
        dragItemWait.restart();
        // Rendering has finished; the drag item is enabled only after a further dragItemDelayMs.
        startTimer (dragItemTimer, dragItemDelayMs);
    }
    else if (timerId == dragItemTimer)
    {
        if (const auto wait = dragItemWait.remainingMs(); wait > 0)
        {
            startTimer (dragItemTimer, wait);
            return;
        }

        stopTimer (dragItemTimer);
        // Enabled only when the generator reports a ready file.
        dragItem.setEnabled (globalData.midiFileReady);
    }
}

void PatternPanel::resized()
{
    juce::Path background;
    background.addRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
    backgroundPath.setPath (background);

    juce::Path caption;
    caption.restoreFromString (CaptionOutlines[CaptionOutline::pattern]);
    caption.closeSubPath();
    // Scales the caption outline, keeping its proportions, into a 48 x 10 box centred at (16, 7).
    caption.applyTransform (caption.getTransformToScaleToFit ({ 16.0f, 7.0f, 48.0f, 10.0f }, true, juce::Justification::centred));
    captionPath.setPath (caption);

    // Both pattern layouts share the area; updatePatternSelector shows only one of them.
    patternGrid.setBounds (16, 29, 317, 65);
    patternKeys.setBounds (31, 28, 286, 68);
    midiSelectButton.setBounds (16, 116, 86, 24);
    barSizeBox.setBounds (216, 116, 80, 24);
    generateButton.setBounds (220, 116, 20, 24);
    dragItem.setBounds (297, 116, 36, 24);
}
