/*
 * Builds the sequencer's global control block: five rotary knobs for clock, swing, gate length,
 * octave and transpose, an advance-mode box and a scale-order box, laid over six tiles with
 * caption outlines drawn as paths. The static text functions turn each parameter value into what
 * its knob shows. setAttachment binds the knobs and the advance-mode box to processor parameters
 * and the scale-order box to "Z_b" in the main tree. updateAdvanceMode, run once by a delayed call
 * after construction and then on each change of the box, enables or disables the main panel's gate
 * lane row and sets the box tooltip; updateLaneDependentKnobs disables knobs by lane row id.
 */
#include "SeqCtrlPanel.h"

#include "CaptionOutlines.h"
#include "PanelHosts.h"

#include "lookandfeel/NumberOutlineDrawing.h"
#include "lookandfeel/StyleProperties.h"

#include <cmath>

namespace
{
    // Indexed by the clock value; the last two entries are empty, so values 14 and 15 show no
    // text.
    const char* const clockDivisionNames[16] = { "1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12", "1/16",
                                                 "1/24", "1/32", "1/48", "1/64", "1/96", "1/128", "", "" };

    constexpr juce::uint32 tileColour = 0xff1a1b1e;
    constexpr juce::uint32 captionColour = 0x99cccccc;
    constexpr juce::uint32 boxColour = 0xff27282c;
    constexpr juce::uint32 boxTextColour = 0xb2ffffff;

    /** A whole number, with "+" before it when the condition holds. */
    juce::String signedText (int number, bool plus)
    {
        // (5, true) gives "+5", (-3, false) gives "-3", and 0 without the flag gives "0".
        return (plus ? "+" : "") + juce::String (number);
    }

    /** The caption outline fitted into its box, proportions kept and centred. */
    juce::Path captionIn (CaptionOutline::Index caption, juce::Rectangle<float> box)
    {
        // The stored outline is restored and closed, then scaled to fit the box with its
        // proportions kept and centred; an empty box yields an empty path instead.
        juce::Path outline;
        outline.restoreFromString (CaptionOutlines[caption]);
        outline.closeSubPath();

        if (box.isEmpty())
            return {};

        outline.applyTransform (outline.getTransformToScaleToFit (box, true, juce::Justification::centred));
        return outline;
    }
}

//==============================================================================
juce::String SeqCtrlPanel::clockText (double value)
{
    // The value is truncated, then clamped to 0..15: 3.0 reads "1/4", and anything from 14 up
    // reads as empty.
    return clockDivisionNames[juce::jlimit (0, 15, (int) value)];
}

juce::String SeqCtrlPanel::lengthText (double value)
{
    // Whole percent, rounded down: 0.755 reads "75".
    return juce::String ((int) std::floor (value * 100.0));
}

juce::String SeqCtrlPanel::swingText (double value)
{
    // Rounded down, not to the nearest: 0.29 reads "+28".
    const auto number = (int) std::floor (value * 100.0);
    // Negatives round down too, so -0.255 reads "-26"; the plus appears only above 0, so 0 reads
    // "0".
    return signedText (number, number > 0);
}

juce::String SeqCtrlPanel::octaveText (double value)
{
    // Offset by 2: 3 reads "+1", 2 reads "0", 0 reads "-2".
    return signedText ((int) std::floor (value - 2.0), value > 2.0);
}

juce::String SeqCtrlPanel::transposeText (double value)
{
    // Offset by 12: 19 reads "+7", 5 reads "-7".
    return signedText ((int) std::floor (value - 12.0), value > 12.0);
}

//==============================================================================
SeqCtrlPanel::SeqCtrlPanel (juce::ValueTree mainTree) : tree (std::move (mainTree))
{
    addAndMakeVisible (backgroundShape);
    addAndMakeVisible (captionShape);
    backgroundShape.setFill (juce::Colour (tileColour));
    captionShape.setFill (juce::Colour (captionColour));
    // The shapes pass clicks through, so the captions drawn over the tiles never block the
    // controls.
    backgroundShape.setInterceptsMouseClicks (false, false);
    captionShape.setInterceptsMouseClicks (false, false);

    knobColour = theme->panelColour;

    // One table row per knob lets a single loop style all five; prmid is stored as a component
    // property under StyleProperties::prmid.
    struct KnobSetup
    {
        AniSlider& knob;
        const char* name;
        const char* tooltip;
        int prmid;
    };

    const KnobSetup knobs[] = {
        { lengthKnob, "length", "Adjust the global gate length.", NumberOutlineDrawing::lengthKnob },
        { swingKnob, "swing", "Adjust the swing. Functions also with negative values for a reverse swing effect.",
          NumberOutlineDrawing::swingKnob },
        { octaveKnob, "octave", "Adjust the global octave.", NumberOutlineDrawing::octaveKnob },
        { transposeKnob, "transpose", "Adjust the global transposition.", NumberOutlineDrawing::transposeKnob },
        { clockKnob, "clock", "Adjust the speed by defining the clock division. ", NumberOutlineDrawing::clockKnob },
    };

    for (const auto& k : knobs)
    {
        auto& knob = k.knob;
        addAndMakeVisible (knob);
        knob.setName (k.name);
        knob.setTooltip (k.tooltip);
        knob.setLookAndFeel (ctrlBoxLook);
        knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        knob.setColour (juce::Slider::backgroundColourId, knobColour);
        knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff737fbc));
        knob.setColour (juce::Slider::textBoxBackgroundColourId, knobColour);
        // Thumb and track are fully transparent.
        knob.setColour (juce::Slider::thumbColourId, juce::Colour (0x00000000));
        knob.setColour (juce::Slider::trackColourId, juce::Colour (0x00000000));
        knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff707070));
        knob.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff909090));
        knob.baseColour = knobColour;
        knob.amount = 0.06f;
        knob.getProperties().set (StyleProperties::prmid, k.prmid);
    }

    menuBoxLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x0040434a));

    for (auto* box : { &advanceModeBox, &scaleOrderBox })
    {
        addAndMakeVisible (*box);
        box->setLookAndFeel (&menuBoxLook);
        box->setEditableText (false);
        box->setJustificationType (juce::Justification::centred);
        box->setScrollWheelEnabled (true);
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (boxColour));
        box->setColour (juce::ComboBox::textColourId, juce::Colour (boxTextColour));
        box->setColour (juce::ComboBox::arrowColourId, juce::Colour (boxTextColour));
        box->baseColour = juce::Colour (boxColour);
        box->amount = 0.065f;
    }

    // Item ids 1..3, while updateAdvanceMode switches on the selected index 0..2, so "Midi Trig"
    // is index 2.
    advanceModeBox.addItem ("Clock", 1);
    advanceModeBox.addItem ("Gate", 2);
    advanceModeBox.addItem ("Midi Trig", 3);
    advanceModeBox.setTooltip ("Advance Modes: Please refer to the manual.");

    scaleOrderBox.addItem ("Before Scale", 1);
    scaleOrderBox.addItem ("After Scale", 2);
    scaleOrderBox.setTooltip ("Define if the selected scale is forced before or after transposition of the sequence.");

    // The mode is applied once the editor has settled around the panel, not while it is built; a
    // panel closed again before then does nothing.
    juce::Timer::callAfterDelay (advanceModeDelayMs, [safeThis = juce::Component::SafePointer<SeqCtrlPanel> (this)] {
        if (safeThis != nullptr)
            safeThis->updateAdvanceMode();
    });

    // Sent back last, so the captions and every control paint over the tiles.
    backgroundShape.toBack();
}

SeqCtrlPanel::~SeqCtrlPanel()
{
    // The bindings go before the controls they are bound to.
    advanceModeAttachment.reset();
    clockAttachment.reset();
    lengthAttachment.reset();
    swingAttachment.reset();
    octaveAttachment.reset();
    transposeAttachment.reset();

    // Each control's look-and-feel is cleared before the members are destroyed.
    for (auto* knob : { &lengthKnob, &swingKnob, &octaveKnob, &transposeKnob, &clockKnob })
        knob->setLookAndFeel (nullptr);

    for (auto* box : { &advanceModeBox, &scaleOrderBox })
        box->setLookAndFeel (nullptr);
}

void SeqCtrlPanel::setAttachment (juce::AudioProcessorValueTreeState& parameters)
{
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    // Each new binding is made before the one it replaces is let go.
    auto bind = [&parameters] (std::unique_ptr<SliderAttachment>& attachment, const char* id, AniSlider& knob,
                               juce::String (*text) (double)) {
        // The knob's text function is set and its text refreshed at once, so the display uses the
        // formatter from the first paint.
        attachment = std::make_unique<SliderAttachment> (parameters, id, knob);
        knob.textFromValueFunction = text;
        knob.updateText();
    };

    // Parameter ids: clock "A_b", length "A_d", swing "A_f", octave "A_h", transpose "A_i".
    bind (clockAttachment, "A_b", clockKnob, clockText);
    bind (lengthAttachment, "A_d", lengthKnob, lengthText);
    bind (swingAttachment, "A_f", swingKnob, swingText);
    bind (octaveAttachment, "A_h", octaveKnob, octaveText);
    bind (transposeAttachment, "A_i", transposeKnob, transposeText);

    // The attachment selects the current mode before the handler is set: that first selection is
    // applied by the delayed call of the constructor.
    advanceModeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (parameters, "A_g",
                                                                                                      advanceModeBox);
    // Every later change, from the user or from the parameter, runs updateAdvanceMode.
    advanceModeBox.onChange = [this] { updateAdvanceMode(); };

    // Scale order lives in the main tree as "Z_b", bound through the shared attacher rather than
    // the parameter state.
    paramAttacher->attachComboBox (tree, "Z_b", scaleOrderBox);
}

void SeqCtrlPanel::updateAdvanceMode()
{
    // -1 when nothing is selected: the gate row then stays enabled and the tooltip is left as it
    // was.
    const auto mode = advanceModeBox.getSelectedItemIndex();

    // The gate lane row is disabled only in Midi Trig; without a main panel or a gate row only the
    // tooltip changes.
    if (auto* mainPanel = findParentComponentOfClass<MainPanelBase>())
        if (auto* gateRow = mainPanel->getGateLaneRow())
            gateRow->setEnabled (mode != 2);

    switch (mode)
    {
        case 0:
            advanceModeBox.setTooltip ("Clock Advance Mode. Steps advance based on the selected clock division.");
            break;
        case 1:
            advanceModeBox.setTooltip ("Gate Advance Mode. Steps advance by one with each active gate in the Gate Lane.");
            break;
        case 2:
            advanceModeBox.setTooltip ("Midi Trig. Disables Gate Lane, advancing steps with incoming MIDI notes below C0 or above B0.");
            break;
        default:
            break;
    }
}

// All three knobs are enabled first, then one is disabled per matching id, so an empty list leaves
// all enabled; {6, 2} disables only octave, and ids other than 5, 6 and 7 are ignored.
void SeqCtrlPanel::updateLaneDependentKnobs (std::vector<int> rowIds)
{
    lengthKnob.setEnabled (true);
    octaveKnob.setEnabled (true);
    transposeKnob.setEnabled (true);

    for (auto id : rowIds)
    {
        if (id == 5)
            lengthKnob.setEnabled (false);
        else if (id == 6)
            octaveKnob.setEnabled (false);
        else if (id == 7)
            transposeKnob.setEnabled (false);
    }
}

void SeqCtrlPanel::resized()
{
    auto area = getLocalBounds().toFloat();

    // Two rows of at most 76 px with a 1 px gap between them; a shorter panel gives the bottom row
    // what is left.
    auto topRow = area.removeFromTop (juce::jmin (area.getHeight(), 76.0f));
    area.removeFromTop (1.0f);
    auto bottomRow = area.removeFromTop (juce::jmin (area.getHeight(), 76.0f));

    // Columns 1 and 2 keep their width; column 3 takes what is left.
    auto columnsOf = [] (juce::Rectangle<float> row) {
        std::array<juce::Rectangle<float>, 3> c;
        c[0] = row.removeFromLeft (juce::jmin (row.getWidth(), 113.0f));
        row.removeFromLeft (1.0f);
        c[1] = row.removeFromLeft (juce::jmin (row.getWidth(), 113.0f));
        row.removeFromLeft (1.0f);
        c[2] = row;
        return c;
    };

    const auto top = columnsOf (topRow);
    const auto bottom = columnsOf (bottomRow);

    // The six tiles read as one block with four rounded outer corners.
    juce::Path tiles;
    auto addTile = [&tiles] (juce::Rectangle<float> r, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight) {
        tiles.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 2.0f, 2.0f, topLeft, topRight,
                                   bottomLeft, bottomRight);
    };
    addTile (top[0], true, false, false, false);
    addTile (top[1], false, false, false, false);
    addTile (top[2], false, true, false, true);
    addTile (bottom[0], false, false, true, false);
    addTile (bottom[1], false, false, false, false);
    addTile (bottom[2], false, false, false, true);
    backgroundShape.setPath (tiles);

    auto captionTop = [] (juce::Rectangle<float> row) {
        // Normally 8 px below the row's top, as the 21 px strip limit never drops under 6 unless
        // the row is shorter than 6.
        return row.getY() + juce::jmin (juce::jmin (row.getHeight(), 21.0f), 6.0f) + 2.0f;
    };
    // Every caption box is 9 px high, at the section's left plus its inset.
    auto captionBox = [&] (juce::Rectangle<float> section, juce::Rectangle<float> row, float inset, float width) {
        return juce::Rectangle<float> (section.getX() + inset, captionTop (row), width, 9.0f);
    };
    // 8 px, or the whole section width when it is narrower.
    auto inset = [] (juce::Rectangle<float> section) { return juce::jmin (section.getWidth(), 8.0f); };

    juce::Path captions;
    captions.addPath (captionIn (CaptionOutline::clock, captionBox (top[0], topRow, inset (top[0]), 41.0f)));
    captions.addPath (captionIn (CaptionOutline::swing, captionBox (top[1], topRow, inset (top[1]), 41.0f)));
    // The advance-mode caption sits 1 px further in and is 63 px wide.
    captions.addPath (captionIn (CaptionOutline::advanceMode,
                                 captionBox (top[2], topRow, 1.0f + juce::jmin (top[2].getWidth() - 1.0f, 8.0f), 63.0f)));
    captions.addPath (captionIn (CaptionOutline::length, captionBox (bottom[0], bottomRow, inset (bottom[0]), 46.0f)));
    captions.addPath (captionIn (CaptionOutline::octave, captionBox (bottom[1], bottomRow, inset (bottom[1]), 47.0f)));
    captions.addPath (captionIn (CaptionOutline::transpose, captionBox (bottom[2], bottomRow, inset (bottom[2]), 69.0f)));
    captionShape.setPath (captions);

    // Below the 21 px caption strip plus 6 px, inset 4 px each side, at most 105 wide; a 113 px
    // section in a 76 px row gives a knob 27 px below the row top, 105 wide and 43 high.
    auto knobBounds = [] (juce::Rectangle<float> section, juce::Rectangle<float> row) {
        const auto strip = juce::jmin (21.0f, section.getHeight());
        return juce::Rectangle<float> (section.getX() + 4.0f, row.getY() + strip + 6.0f,
                                       juce::jmax (juce::jmin (section.getWidth(), 113.0f) - 8.0f, 0.0f),
                                       juce::jmax (row.getHeight() - strip - 12.0f, 0.0f))
            .toNearestInt();
    };

    clockKnob.setBounds (knobBounds (top[0], topRow));
    swingKnob.setBounds (knobBounds (top[1], topRow));
    lengthKnob.setBounds (knobBounds (bottom[0], bottomRow));
    octaveKnob.setBounds (knobBounds (bottom[1], bottomRow));
    transposeKnob.setBounds (knobBounds (bottom[2], bottomRow));

    const auto width = getWidth();
    // Starts 11 px into column 3 but never past 13 px from the right edge; at width 300 it sits at
    // x 239 and is 48 wide.
    const auto advanceX = juce::jmin ((int) (top[2].getX() + 11.0f), width - 13);
    advanceModeBox.setBounds (advanceX, 34, width - 13 - advanceX, 24);
    // Fixed 100x24, its right edge 16 px in from the panel's right edge, 116 px from the top.
    scaleOrderBox.setBounds (width - 116, 116, 100, 24);
}
