/*
 * Builds the controls at the right of a lane row, keeps them bound to the lane's tree properties,
 * and owns the lane menu they open over the editor. setAttachment binds the step-size knob, the
 * density slider and, for lanes with a range, the range sliders through the shared attacher. A
 * knob change by the user and a change written into "<L>_a" from elsewhere both reach
 * applyLastStep, which hands the last step to the enclosing LaneBasePanel and asks the main panel
 * for a delayed lane-length check. openLaneMenu builds a LaneCtrlPanel inside a modal CallOutBox
 * anchored at the menu button, and a count of openings lets only the latest opening's callback
 * tear the menu down.
 */
#include "RightCtrlPanel.h"

#include "LaneBasePanel.h"
#include "LaneCtrlPanel.h"
#include "PanelHosts.h"

#include "core/MirkSeqAudioProcessor.h"
#include "core/NumberText.h"

namespace
{
    // Delay handed to the main panel's lane-length check after each step-size change.
    constexpr int laneLengthCheckDelayMs = 500;

    // Scales red, green and blue by factor and keeps alpha, truncating each channel; a channel of
    // 200 at 0.625 becomes 125.
    juce::Colour scaledRgb (juce::Colour c, float factor)
    {
        return juce::Colour ((juce::uint8) (c.getRed() * factor), (juce::uint8) (c.getGreen() * factor),
                             (juce::uint8) (c.getBlue() * factor), c.getAlpha());
    }
}

// Both buttons take the first lane colour here; setAttachment recolours them for the row they end
// up in.
RightCtrlPanel::RightCtrlPanel (GlobalData& model, bool withRange, bool isPitchLane)
    : hasRange (withRange),
      pitchLane (isPitchLane),
      globalData (model)
{
    const auto c = theme->laneColours[0];

    for (auto* b : { &diceButton, &menuButton })
    {
        addAndMakeVisible (*b);
        b->setLookAndFeel (&buttonLook.get());
        b->setColour (juce::TextButton::buttonOnColourId, c);
        b->setColour (juce::TextButton::buttonColourId, c);
        b->setColour (juce::TextButton::textColourOffId, c);
        b->setColour (juce::TextButton::textColourOnId, c);
        b->amountOn = 0.0f;
    }

    diceButton.setButtonText ("dice");
    menuButton.setButtonText ("menu");
    diceButton.setTooltip ("Randomize all active lane values according to the lane menu settings.");
    menuButton.setTooltip ("Open the lane menu to set randomization, range and default values.");
    // With the toggle on click, openLaneMenu can tell an opening click (button now on) from a
    // click that turns it off, which opens nothing.
    menuButton.setClickingTogglesState (true);

    menuButton.onClick = [this] { openLaneMenu(); };
    // Randomises from step 0 with the density slider's value, which holds "<L>_d" once
    // setAttachment has bound it; without a LaneBasePanel ancestor the click does nothing.
    diceButton.onClick = [this] {
        if (auto* row = findParentComponentOfClass<LaneBasePanel>())
            row->randomizeSteps (0, (float) densitySlider.getValue());
    };

    addAndMakeVisible (stepSizeSlider);
    stepSizeSlider.setName ("Step Size");
    stepSizeSlider.setLookAndFeel (&stepSizeLook.get());
    stepSizeSlider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    stepSizeSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    stepSizeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    stepSizeSlider.setColour (juce::Slider::textBoxTextColourId, c);
    stepSizeSlider.baseColour = juce::Colour (0xff27282c);
    stepSizeSlider.amount = 0.06f;
    stepSizeSlider.setColour (juce::Slider::backgroundColourId, stepSizeSlider.baseColour);
    stepSizeSlider.setTooltip ("Adjust the amount of steps in the corresponding lane to create polyrhythms and non-linearities.");
    // Sixteen whole positions 0..15; the text function shows each one higher, so 0 reads "1" and
    // 15 reads "16".
    stepSizeSlider.setRange (0.0, 15.0, 1.0);
    stepSizeSlider.textFromValueFunction = [] (double v) { return juce::String ((int) v + 1); };

    ready = true;
}

RightCtrlPanel::~RightCtrlPanel()
{
    // ready is cleared, the timer stopped and the listener removed before anything else, so no
    // later callback acts on a panel being destroyed.
    ready = false;
    stopTimer (menuButtonOffTimer);
    stepSizeSlider.getValueObject().removeListener (this);

    // A host may close the editor while the lane menu is open: the menu goes now, while the
    // row, the tree and the parameters it is bound to are still there.
    dropLaneMenu();
}

// Both getters return null while no menu is open, since dropLaneMenu resets both pointers
// together.
LaneCtrlPanel* RightCtrlPanel::getOpenLaneMenu() const
{
    return laneMenu.get();
}

juce::CallOutBox* RightCtrlPanel::getOpenLaneMenuBox() const
{
    return laneMenuBox.get();
}

// opening is the count taken when that box went modal; a callback from an earlier box no longer
// matches laneMenuOpenings and leaves the current menu in place.
void RightCtrlPanel::closeLaneMenu (int opening)
{
    // The menu's destructor switches the menu button off a little later.
    if (opening == laneMenuOpenings)
        dropLaneMenu();
}

void RightCtrlPanel::dropLaneMenu()
{
    // The box first: it shows the menu.
    laneMenuBox = nullptr;
    laneMenu = nullptr;
}

void RightCtrlPanel::resized()
{
    // Keeps 8 px margins left and right and 10 px in height; negative sizes are clamped to 0.
    const auto aw = juce::jmax (0, getWidth() - 16);
    const auto ah = juce::jmax (0, getHeight() - 10);

    int x = 8;
    int remaining = aw;

    // Hands out up to the wanted width from what is left, so on a narrow panel the later controls
    // shrink to nothing; at width 60, 44 px remain: knob 32, gap 2, dice 10, menu 0.
    auto take = [&remaining] (int wanted) {
        const auto w = juce::jmax (0, juce::jmin (remaining, wanted));
        remaining -= w;
        return w;
    };

    const auto knobWidth = take (32);
    stepSizeSlider.setBounds (x, ah / 2 - 20, knobWidth, 50);
    x += knobWidth + take (2);

    const auto diceWidth = take (32);
    diceButton.setBounds (x, 10, diceWidth, juce::jmax (0, ah - 10));
    x += diceWidth + take (2);

    menuButton.setBounds (x, 10, take (32), juce::jmax (0, ah - 10));
}

void RightCtrlPanel::setAttachment (juce::ValueTree& tree, juce::String letter, int laneRowId)
{
    laneTree = tree;
    rowId = laneRowId;
    laneColour = LaneColourRule (*theme, rowId);

    for (auto* b : { &diceButton, &menuButton })
    {
        // The pressed colour is the lane colour at 62.5% in each channel, alpha unchanged.
        b->setColour (juce::TextButton::buttonOnColourId, scaledRgb (laneColour, 0.625f));
        b->setColour (juce::TextButton::buttonColourId, laneColour);
        b->setColour (juce::TextButton::textColourOffId, laneColour);
        b->setColour (juce::TextButton::textColourOnId, laneColour);
        b->colourOn = laneColour;
        b->colourOff = laneColour;
        b->amountOn = 0.19f;
        b->amountOff = 0.8f;
    }

    stepSizeSlider.setColour (juce::Slider::textBoxTextColourId, laneColour);
    laneLetter = letter;

    // The listener is taken off while the knob is rebound and put back after the explicit update.
    stepSizeSlider.getValueObject().removeListener (this);
    attacher->attachSlider (tree, letter + "_a", 15.0f, { 0.0, 15.0, 1.0 }, stepSizeSlider);
    // The handler is set after the binding, and applyLastStep is then run once by hand, so the row
    // takes the bound value at once.
    stepSizeSlider.onValueChange = [this] { applyLastStep(); };
    applyLastStep();

    // Undo, a preset or a pattern change write "<L>_a" without touching the knob's handler.
    stepSizeSlider.getValueObject().addListener (this);

    attacher->attachSlider (tree, letter + "_d", 1.0f, { 0.0, 1.0 }, densitySlider);

    // Range sliders are bound only for lanes built with a range.
    if (hasRange)
    {
        attacher->attachSlider (tree, letter + "_f", 0.0f, { 0.0, 1.0 }, rangeMinSlider);
        attacher->attachSlider (tree, letter + "_g", 1.0f, { 0.0, 1.0 }, rangeMaxSlider);
    }
}

void RightCtrlPanel::applyLastStepToRow()
{
    if (auto* row = findParentComponentOfClass<LaneBasePanel>())
    {
        // The knob value, 0..15, goes to the row both as its last step and as the step that shows
        // the flag; without a row ancestor nothing happens.
        const auto step = (int) stepSizeSlider.getValue();
        row->setLastStep (step);
        row->showStepSizeFlag (step);
    }
}

void RightCtrlPanel::applyLastStep()
{
    applyLastStepToRow();

    if (auto* mainPanel = findParentComponentOfClass<MainPanelBase>())
        mainPanel->startLaneLengthCheck (laneLengthCheckDelayMs);
}

void RightCtrlPanel::valueChanged (juce::Value&)
{
    // Undo, redo or a load may also have brought the lanes to one length, or apart.
    applyLastStep();
}

void RightCtrlPanel::setStepSizeValue (double step)
{
    // An equal value makes no call and so no notification; a different one notifies synchronously,
    // so the row and the lane-length check are updated before this returns.
    if (stepSizeSlider.getValue() != step)
        stepSizeSlider.setValue (step, juce::sendNotificationSync);
}

void RightCtrlPanel::resetStepLocks()
{
    // A null undo manager: the reset is not recorded for undo.
    for (int k = 0; k < 16; ++k)
        laneTree.setProperty (laneLetter + "_d" + juce::String (k), 0, nullptr);
}

void RightCtrlPanel::timerCallback (int timerID)
{
    if (timerID == menuButtonOffTimer)
    {
        stopTimer (menuButtonOffTimer);
        // Turned off without notification, so the click handler openLaneMenu does not run.
        menuButton.setToggleState (false, juce::dontSendNotification);
    }
}

void RightCtrlPanel::openLaneMenu()
{
    if (! menuButton.getToggleState())
        return;

    auto* host = findParentComponentOfClass<SeqEditorBase>();

    if (host == nullptr)
    {
        // Nothing opens outside an editor; the button must not stay on as though a menu were open.
        menuButton.setToggleState (false, juce::dontSendNotification);
        return;
    }

    auto& processor = host->getSeqProcessor();
    auto& editor = host->getEditorComponent();

    // "A_z" at 0 counts as the bottom panel shown and keeps scale 1; otherwise the menu shrinks to
    // 0.86, so an editor scale of 1.25 gives 1.075.
    const auto bottomPanelShown = NumberText::doubleOf (processor.mainTree.getProperty ("A_z", 0.0)) == 0.0;
    // "A_x" read as integer text; any value above 0 turns step locks on for the host and the menu.
    const auto stepLocks = processor.mainTree.getProperty ("A_x").toString().getIntValue() > 0;
    host->setStepLocksEnabled (stepLocks);

    auto menu = std::make_unique<LaneCtrlPanel> (*this, globalData, laneColour, rowId, stepLocks);
    menu->setAttachment (processor.parameterState, laneTree, laneLetter);

    const auto s = host->getScaleFactor() * (bottomPanelShown ? 1.0f : 0.86f);
    // Row ids are clamped to the table's 0..13; row 4 gives 411 + 39 = 450 high.
    menu->setSize (menuWidth, laneMenuHeights[juce::jlimit (0, 13, rowId)] + menuExtraHeight);
    menu->setTransform (juce::AffineTransform::scale (s));

    // The button, in editor coordinates, is scaled about its centre by s so the anchor matches the
    // scaled menu; a 32x20 button at (100,50) with s 1.5 becomes a 1 px wide target at (92,45) 30
    // high.
    const auto button = editor.getLocalArea (this, menuButton.getBounds());
    const auto centre = juce::Point<float> ((float) (button.getX() + button.getWidth() / 2),
                                            (float) (button.getY() + button.getHeight() / 2));
    const auto scaled = button.toFloat().transformedBy (juce::AffineTransform::scale (s, s, centre.x, centre.y));
    const auto target = juce::Rectangle<int> (juce::roundToInt (scaled.getX()), juce::roundToInt (scaled.getY()), 1,
                                              juce::roundToInt (scaled.getHeight()));

    // A menu of an earlier opening still on its way out goes now, and does not switch the button
    // off under the new one.
    dropLaneMenu();
    stopTimer (menuButtonOffTimer);

    laneMenu = std::move (menu);
    // The box shows the menu inside the editor and is owned here, not by the framework.
    laneMenuBox = std::make_unique<juce::CallOutBox> (*laneMenu, target, &editor);
    auto& box = *laneMenuBox;
    // Arrow 12 px at the menu's scale, never under 10.
    box.setArrowSize (juce::jmax (12.0f * s, 10.0f));
    // Transparent bubble fill and outline, so only the menu's own drawing shows.
    box.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0x00000000));
    box.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0x00000000));

    // Modal as the framework's own call-out is, so a click outside or Escape dismisses it; when
    // its modal state ends, however it ends, the menu goes.
    box.enterModalState (true, juce::ModalCallbackFunction::create ([safe = SafePointer<RightCtrlPanel> (this), opening = ++laneMenuOpenings] (int) {
                             if (safe != nullptr)
                                 safe->closeLaneMenu (opening);
                         }),
                         false);
}
