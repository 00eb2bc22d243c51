/*
 * Builds and lays out the lane menu's buttons and value boxes, binds the boxes to the lane's tree
 * properties and plug-in parameters by lane letter, and sends button actions to the enclosing lane
 * row, found through the weakly held owner. The constructor styles every control and wires the
 * actions. setAttachment must then run once to bind the boxes and choose their text, and resized
 * picks which boxes to show from getShape. A change of the default value waits on a one-shot timer
 * before the row refreshes its bars. The destructor runs any pending refresh, asks the owner to
 * turn its menu button off and drops every binding.
 */
#include "LaneCtrlPanel.h"

#include "LaneBasePanel.h"
#include "PopUpColours.h"
#include "RightCtrlPanel.h"

#include "core/GlobalData.h"

namespace
{
    using namespace PopUpColours;

    // How long the owner waits, after this menu goes, before its menu-button timer fires.
    constexpr int menuButtonOffDelayMs = 200;

    // Floors rather than rounds, so a box never shows a higher number than the value: 99.9 shows
    // as "99".
    juce::String wholeNumber (double v) { return juce::String ((int) std::floor (v)); }

    juce::Font menuFont (float height)
    {
        return juce::Font ("Regular", height, juce::Font::plain).withExtraKerningFactor (0.01f);
    }
}

LaneCtrlPanel::LaneCtrlPanel (RightCtrlPanel& ownerPanel, GlobalData& data, juce::Colour laneColour, int laneRowId,
                              bool stepLocksEnabled)
    : rowId (laneRowId),
      owner (&ownerPanel),
      globalData (data)
{
    // The lane colour at alpha 0xe6, shared by every button's text.
    const auto buttonText = laneColour.withAlpha ((juce::uint8) 0xe6);

    setUpButton (nudgeLeftButton, nudgeLook.get(), "0", "Shift the active lane values to the left.", buttonText);
    setUpButton (nudgeRightButton, nudgeLook.get(), "1", "Shift the active lane values to the right.", buttonText);
    setUpButton (randomizeButton, actionLook.get(), "Randomize",
                 "Randomize all the active lane values according to the lane menu settings.", buttonText);
    setUpButton (resetButton, actionLook.get(), "Reset", "Click to reset all the active lane values back to default.", buttonText);
    setUpButton (resetLocksButton, resetLocksLook.get(), "Reset Locks", "Reset all Step Locks in the corresponding lane", buttonText);
    // Without step locks the button stays disabled, so its click handler cannot run.
    resetLocksButton.setEnabled (stepLocksEnabled);

    // Each action looks the row up at click time, so a click after the owner or row is gone does
    // nothing. Direction 0 shifts left and 1 shifts right.
    nudgeLeftButton.onClick = [this] {
        if (auto* row = findRow())
            row->shiftSteps (0);
    };
    nudgeRightButton.onClick = [this] {
        if (auto* row = findRow())
            row->shiftSteps (1);
    };
    randomizeButton.onClick = [this] {
        if (auto* row = findRow())
            row->randomizeSteps (0, (float) densityBox.getValue());
    };
    // Reset reuses randomizeSteps with a first argument of 1, passing the default value box's
    // value in place of the density.
    resetButton.onClick = [this] {
        if (auto* row = findRow())
            row->randomizeSteps (1, (float) defaultValueBox.getValue());
    };
    resetLocksButton.onClick = [this] {
        if (auto* o = owner.getComponent())
            o->resetStepLocks();
    };

    setUpBox (densityBox, "Adjust the probability of the value randomization.", laneColour);
    setUpBox (rangeHighBox, "Adjust the range of the value randomization.", laneColour);
    setUpBox (rangeLowBox, "Adjust the range of the value randomization.", laneColour);
    setUpBox (defaultValueBox,
              "Define the default value upon reset. Right click on a step will set it to the default value.", laneColour);
    setUpBox (maximumBox, "Adjust the maximum range of the value action. Acts as an attenuverter.", laneColour);
    setUpBox (minimumBox, "Adjust the minimum range of the value action. Acts as an attenuverter.", laneColour);

    // Both text layers are DrawablePaths; resized fills their paths from glyphs.
    for (auto* text : { &titleText, &labelText })
    {
        addAndMakeVisible (*text);
        text->setFill (textColour);
    }
}

LaneCtrlPanel::~LaneCtrlPanel()
{
    // A default changed just before the box closed still reaches the bars.
    if (isTimerRunning (defaultRefreshTimer))
    {
        stopTimer (defaultRefreshTimer);

        if (auto* row = findRow())
            row->refreshDefaultValue();
    }

    // Only an owner that still exists and has its ready flag set gets its menu-button timer
    // started.
    if (auto* o = owner.getComponent(); o != nullptr && o->ready)
        o->startTimer (RightCtrlPanel::menuButtonOffTimer, menuButtonOffDelayMs);

    stopTimer (defaultRefreshTimer);
    releaseBindings();
}

// The on and off colours are the same, so the two states differ only in amountOn and amountOff (0
// and 0.07).
void LaneCtrlPanel::setUpButton (AniButton& button, juce::LookAndFeel& look, const juce::String& text,
                                 const juce::String& tooltip, juce::Colour buttonTextColour)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&look);
    button.setButtonText (text);
    button.setTooltip (tooltip);
    button.setColour (juce::TextButton::buttonOnColourId, buttonColour);
    button.setColour (juce::TextButton::buttonColourId, buttonColour);
    button.setColour (juce::TextButton::textColourOnId, buttonTextColour);
    button.setColour (juce::TextButton::textColourOffId, buttonTextColour);
    button.colourOn = buttonColour;
    button.colourOff = buttonColour;
    button.amountOn = 0.0f;
    button.amountOff = 0.07f;
}

// Every box starts with a 0 to 100 range in whole steps and no text box. setAttachment later
// supplies the text functions and the binding through the attacher.
void LaneCtrlPanel::setUpBox (AniSlider& box, const juce::String& tooltip, juce::Colour laneColour)
{
    addAndMakeVisible (box);
    box.setName ("Dens");
    box.setLookAndFeel (&boxLook.get());
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    box.setColour (juce::Slider::textBoxTextColourId, laneColour);
    box.baseColour = laneColour;
    box.amount = 0.06f;
    box.setRange (0.0, 100.0, 1.0);
    box.setTooltip (tooltip);
}

LaneCtrlPanel::Shape LaneCtrlPanel::getShape() const noexcept
{
    // The clamp keeps rowId inside the table's first fourteen entries, so -1 reads entry 0 and
    // anything above 13 reads entry 13. The row's menu height picks the shape, and any height
    // other than the two listed gives ranged.
    switch (RightCtrlPanel::laneMenuHeights[juce::jlimit (0, 13, rowId)])
    {
        case 232: return Shape::onOff;
        case 304: return Shape::pitch;
        default: return Shape::ranged;
    }
}

void LaneCtrlPanel::setAttachment (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& laneTree,
                                   juce::String letter)
{
    laneLetter = letter;
    // Lanes are told apart only by letter: C and D are pitch, K, L and M are CC, and B and J are
    // on/off.
    const auto isPitch = letter == "C" || letter == "D";
    const auto isCc = letter == "K" || letter == "L" || letter == "M";
    const auto isOnOff = letter == "B" || letter == "J";

    attacher->attachSlider (laneTree, letter + "_d", 1.0f, { 0.0, 1.0 }, densityBox);
    // Density is stored as 0..1 and shown as a whole percent: 0.375 gives floor(37.5), "37".
    densityBox.textFromValueFunction = [] (double v) { return wholeNumber (100.0 * v); };

    // Only C and F get a nonzero default for "<L>_e". CC lanes store it as a raw 0..127 number,
    // all others as 0..1.
    const auto defaultValue = letter == "C" ? 0.26f : (letter == "F" ? 0.79f : 0.0f);
    attacher->attachSlider (laneTree, letter + "_e", defaultValue,
                            isCc ? juce::NormalisableRange<double> (0.0, 127.0, 1.0) : juce::NormalisableRange<double> (0.0, 1.0),
                            defaultValueBox);

    // On/off shows ON above 0.5, CC shows the raw number, and the rest scale to 0..127, so 0.5
    // shows "63".
    if (isOnOff)
        defaultValueBox.textFromValueFunction = [] (double v) { return juce::String (v > 0.5 ? "ON" : "OFF"); };
    else if (isCc)
        defaultValueBox.textFromValueFunction = [] (double v) { return wholeNumber (v); };
    else
        defaultValueBox.textFromValueFunction = [] (double v) { return wholeNumber (127.0 * v); };

    // Gate and hold lanes leave both range boxes unbound.
    if (isPitch || letter == "F" || isCc)
    {
        attacher->attachSlider (laneTree, letter + "_g", 1.0f, { 0.0, 1.0 }, rangeHighBox);
        attacher->attachSlider (laneTree, letter + "_f", 0.0f, { 0.0, 1.0 }, rangeLowBox);

        if (letter == "F" || isCc)
        {
            // Each output-range attachment is made only when its parameter exists; otherwise that
            // box stays unbound.
            if (parameters.getParameter (letter + "_i") != nullptr)
                maximumAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
                    parameters, letter + "_i", maximumBox);

            if (parameters.getParameter (letter + "_h") != nullptr)
                minimumAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
                    parameters, letter + "_h", minimumBox);

            for (auto* box : { &rangeHighBox, &rangeLowBox })
                box->textFromValueFunction = [] (double v) { return wholeNumber (127.0 * v); };
        }
        else
        {
            // Pitch lanes show the default and range boxes as note text from the scale data. The
            // lambdas keep a pointer into globalData, which releaseBindings clears.
            auto* scale = &globalData.scaleData;

            for (auto* box : { &defaultValueBox, &rangeHighBox, &rangeLowBox })
                box->textFromValueFunction = [scale] (double v) { return scale->valueToNoteText (v); };
        }
    }

    // Restarting the timer on every change means a drag triggers one refresh, 50 ms after the last
    // change.
    defaultValueBox.onValueChange = [this] { startTimer (defaultRefreshTimer, defaultRefreshDelayMs); };

    // Redraws the text now that the text functions have changed.
    for (auto* box : { &densityBox, &rangeHighBox, &rangeLowBox, &defaultValueBox, &maximumBox, &minimumBox })
        box->updateText();

    // Lays out again, because laneLetter, set above, picks the wider box width for pitch lanes.
    resized();
}

void LaneCtrlPanel::releaseBindings()
{
    // The parameter attachments go first, before the boxes' callbacks and values are cleared.
    maximumAttachment.reset();
    minimumAttachment.reset();

    for (auto* box : { &densityBox, &rangeHighBox, &rangeLowBox, &defaultValueBox, &maximumBox, &minimumBox })
    {
        // Clearing the callbacks stops the default box from restarting the timer and the note-text
        // lambdas from reaching the scale data; an empty Value cuts each box's link to its tree
        // property.
        box->onValueChange = nullptr;
        box->textFromValueFunction = nullptr;
        box->getValueObject().referTo (juce::Value());
    }
}

LaneBasePanel* LaneCtrlPanel::findRow() const
{
    // The row is the nearest LaneBasePanel above the owner; the result is null when the owner is
    // gone or sits outside a row.
    if (auto* o = owner.getComponent())
        return o->findParentComponentOfClass<LaneBasePanel>();

    return nullptr;
}

void LaneCtrlPanel::timerCallback (int timerID)
{
    if (timerID != defaultRefreshTimer)
        return;

    // The timer is one-shot: it is stopped before the row refreshes.
    stopTimer (defaultRefreshTimer);

    if (auto* row = findRow())
        row->refreshDefaultValue();
}

void LaneCtrlPanel::paint (juce::Graphics& g)
{
    g.setColour (panelColour);
    // The half-pixel inset and one-pixel-smaller size keep the outline inside the bounds, and jmax
    // stops a tiny panel from giving a negative size.
    g.fillRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0),
                            2.0f);
}

void LaneCtrlPanel::resized()
{
    // Content sits inside an 8 px margin on every side, and labels take at most 80 px of the
    // width.
    const auto w = juce::jmax (0, getWidth() - 16);
    const auto labelWidth = juce::jmin (80, w);
    auto remaining = juce::jmax (0, getHeight() - 16);
    auto y = 8;

    // Rows are cut from the top one after another; the bottom ones shrink first when the panel is
    // too short for them.
    auto takeRow = [&] (int gap, int height) {
        // The gap comes first, then the height, each capped by what remains: with 10 px left,
        // takeRow(8, 24) gives an 8 px gap and a 2 px row, and later rows get 0.
        const auto g = juce::jmin (gap, remaining);
        remaining -= g;
        y += g;
        const auto h = juce::jmin (height, remaining);
        remaining -= h;
        const juce::Rectangle<int> row { 8, y, w, h };
        y += h;
        return row;
    };

    juce::GlyphArrangement titles, labels;

    auto addTitle = [&] (const juce::String& text, juce::Rectangle<int> row) {
        titles.addFittedText (menuFont (12.0f), text, (float) row.getX(), (float) row.getY(), (float) row.getWidth(),
                              (float) row.getHeight(), juce::Justification::centredLeft, 1, 0.9f);
    };

    const auto pitchWidths = laneLetter == "C" || laneLetter == "D";

    auto placeBox = [&] (AniSlider& box, const juce::String& label, juce::Rectangle<int> row, bool wide) {
        labels.addFittedText (menuFont (13.0f), label, (float) row.getX(), (float) row.getY(), (float) labelWidth,
                              (float) row.getHeight(), juce::Justification::centredLeft, 1, 0.9f);
        // Boxes sit against the right edge, 52 px wide or 56 for pitch lanes, never over the label
        // area. At a width of 150, w is 134, and the box is 52 px wide at x 90.
        const auto b = juce::jmin (wide ? 56 : 52, w - labelWidth);
        box.setBounds (8 + w - b, row.getY(), b, row.getHeight());
        box.setVisible (true);
    };

    // The optional boxes start hidden and empty; only those the shape places below are shown
    // again.
    for (auto* box : { &rangeHighBox, &rangeLowBox, &maximumBox, &minimumBox })
    {
        box->setBounds ({});
        box->setVisible (false);
    }

    const auto shape = getShape();

    addTitle ("NUDGE STEPS", takeRow (0, 16));

    const auto nudgeRow = takeRow (8, 24);
    // The nudge buttons split the row: a 134 px row gives each 67, and an odd width gives the
    // right button the extra pixel.
    const auto half = (int) ((float) nudgeRow.getWidth() * 0.5f);
    nudgeLeftButton.setBounds (nudgeRow.withWidth (half));
    nudgeRightButton.setBounds (nudgeRow.withTrimmedLeft (half));

    randomizeButton.setBounds (takeRow (24, 24));
    placeBox (densityBox, "Density", takeRow (4, 28), false);

    // onOff leaves out the randomisation range, and only ranged adds the output range.
    if (shape != Shape::onOff)
    {
        placeBox (rangeHighBox, "High Value", takeRow (4, 28), pitchWidths);
        placeBox (rangeLowBox, "Low Value", takeRow (8, 28), pitchWidths);
    }

    if (shape == Shape::ranged)
    {
        addTitle ("RANGE", takeRow (24, 16));
        placeBox (maximumBox, "Maximum", takeRow (8, 28), false);
        placeBox (minimumBox, "Minimum", takeRow (8, 28), false);
    }

    resetButton.setBounds (takeRow (24, 24));
    placeBox (defaultValueBox, "Default Value", takeRow (4, 28), pitchWidths);
    resetLocksButton.setBounds (takeRow (24, 24));

    // Title and label glyphs become paths once per layout, and the two DrawablePath children draw
    // them.
    juce::Path titlePath, labelPath;
    titles.createPath (titlePath);
    labels.createPath (labelPath);
    titleText.setPath (titlePath);
    labelText.setPath (labelPath);
}
