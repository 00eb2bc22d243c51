/*
 * Builds a lane row's left header: a name label, or a CC-number box after setCcFlag, plus a
 * direction box whose press opens a six-button mode strip. The strip is a member of the header,
 * but while open it is a child of the editor found through SeqEditorBase. It carries a component
 * ID and the lane's row, so any header can find and remove it. A mode button writes its index into
 * the direction slider, whose binding from attachLane stores it, then closes the strip. CC numbers
 * go to the row and, once setAttachment2 has run, to the main panel's caption too.
 */
#include "LeftCtrlPanel.h"

#include "LaneBasePanel.h"
#include "PanelHosts.h"

namespace
{
    const char* const modeTooltips[6] = { "Play mode: Forward.",
                                          "Play mode: Backward.",
                                          "Play mode: Pendulum (no step repeat).",
                                          "Play mode: Pendulum (repeats the first and last step ).",
                                          "Play mode: Random.",
                                          "Play mode: Random (no step repeat)." };

    // Shared setup for the header's rotary value boxes: a drag in either direction changes the
    // value, no text box is shown, and the hover fade starts from hoverBase and brightens by 0.06.
    void setUpValueBox (AniSlider& slider, juce::Colour hoverBase)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        slider.baseColour = hoverBase;
        slider.amount = 0.06f;
        slider.setColour (juce::Slider::backgroundColourId, hoverBase);
    }
}

//==============================================================================
DirSelWindow::DirSelWindow (LeftCtrlPanel& ownerPanel)
    : owner (ownerPanel)
{
    // Radio group 1000 keeps at most one button lit, so opening the strip for a mode only has to
    // switch that one on.
    for (int i = 0; i < (int) modeButtons.size(); ++i)
    {
        auto& b = modeButtons[(size_t) i];
        addAndMakeVisible (b);
        b.setLookAndFeel (&buttonLook.get());
        b.setRadioGroupId (1000);
        b.setClickingTogglesState (true);
        b.amountOn = 0.2f;
        b.amountOff = 0.08f;
        b.setTooltip (modeTooltips[i]);
        b.setButtonText (juce::String (i));
        b.getProperties().set ("index", i);
        // The index is sent with notification so the direction binding stores it; closing
        // afterwards removes the strip from the editor.
        b.onClick = [this, i] {
            owner.directionSlider.setValue ((double) i, juce::sendNotification);
            owner.closeDirSelWindow();
        };
    }

    // Row 0's colour until openDirSelWindow recolours the strip for the lane that opens it.
    setLaneColour (LaneColourRule (*theme, 0));
}

DirSelWindow::~DirSelWindow() = default;

void DirSelWindow::setLaneColour (juce::Colour c)
{
    const juce::Colour off (panelColour);

    for (auto& b : modeButtons)
    {
        b.setColour (juce::TextButton::buttonOnColourId, c);
        b.setColour (juce::TextButton::buttonColourId, off);
        b.setColour (juce::TextButton::textColourOffId, c);
        b.setColour (juce::TextButton::textColourOnId, c);
        b.colourOn = c;
        b.colourOff = off;
    }
}

void DirSelWindow::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (panelColour));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

void DirSelWindow::resized()
{
    auto area = getLocalBounds();
    // Five cells of width/6 from the left, and the last button takes what remains, absorbing
    // rounding: at 239 px a cell is 39, five take 195 and the last gets 44.
    const auto cell = (int) ((float) getWidth() * 0.1666666f);

    for (int i = 0; i < 5; ++i)
        modeButtons[(size_t) i].setBounds (area.removeFromLeft (juce::jmin (cell, area.getWidth())));

    modeButtons[5].setBounds (area);
}

//==============================================================================
LeftCtrlPanel::PopupSlider::PopupSlider (LeftCtrlPanel& ownerPanel)
    : owner (ownerPanel)
{
}

void LeftCtrlPanel::PopupSlider::mouseDown (const juce::MouseEvent&)
{
    // The press opens the strip instead of starting a drag, so a click never changes the value
    // directly.
    owner.openDirSelWindow();
}

//==============================================================================
LeftCtrlPanel::LeftCtrlPanel()
{
    addAndMakeVisible (nameLabel);
    nameLabel.setLookAndFeel (&nameLook.get());
    nameLabel.setText ("NAME", juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setEditable (false, false, false);
    nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xffffffff));

    addAndMakeVisible (directionSlider);
    directionSlider.setName ("Directions");
    directionSlider.setLookAndFeel (&directionLook.get());
    setUpValueBox (directionSlider, backgroundColour);
    directionSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffffffff));
    directionSlider.setTooltip ("Play direction. Click to open the play mode menu.");
    directionSlider.setDoubleClickReturnValue (false, 0.0, juce::ModifierKeys::altModifier);
}

LeftCtrlPanel::~LeftCtrlPanel()
{
    nameLabel.setLookAndFeel (nullptr);

    // The pop-up is a child of the editor while it is open; it must not stay there once its lane
    // is gone.
    if (auto* parent = dirSelWindow.getParentComponent())
        parent->removeChildComponent (&dirSelWindow);
}

void LeftCtrlPanel::attachLane (juce::ValueTree& tree, juce::String, juce::String directionId, int laneRowId)
{
    rowId = laneRowId;
    // Index among CC rows passed to the main panel's caption: row 9 gives 0.
    ccIndex = laneRowId - 9;

    // Six modes, 0 to 5 in steps of 1, matching the strip's buttons and the clamp in
    // openDirSelWindow.
    attacher->attachSlider (tree, directionId, 0.0f, { 0.0, 5.0, 1.0 }, directionSlider);
    directionSlider.setDoubleClickReturnValue (false, 0.0, juce::ModifierKeys::altModifier);

    laneColour = LaneColourRule (*theme, rowId);
    nameLabel.setColour (juce::Label::textColourId, laneColour);
    directionSlider.setColour (juce::Slider::textBoxTextColourId, laneColour);
}

void LeftCtrlPanel::setCcFlag()
{
    ccMode = true;

    addAndMakeVisible (ccSlider);
    ccSlider.setName ("CC");
    ccSlider.setLookAndFeel (&ccLook.get());
    ccSlider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setUpValueBox (ccSlider, backgroundColour);

    // The CC box text takes row 9's colour whatever this header's rowId is.
    ccSlider.setColour (juce::Slider::textBoxTextColourId, LaneColourRule (*theme, 9));
    ccSlider.setColour (juce::Slider::textBoxBackgroundColourId, backgroundColour);
    ccSlider.setColour (juce::Slider::thumbColourId, juce::Colour (0x00000000));
    ccSlider.setColour (juce::Slider::trackColourId, juce::Colour (0x00000000));
    ccSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff707070));
    ccSlider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff909090));

    ccSlider.setChangeNotificationOnlyOnRelease (true);
    ccSlider.setTooltip ("Define the CC to be controlled.");
    // Tells only the row; setAttachment2 replaces this handler with reportCcNumber, which also
    // updates the caption.
    ccSlider.onValueChange = [this] {
        if (auto* row = findParentComponentOfClass<LaneBasePanel>())
            row->setCcNumber ((int) ccSlider.getValue());
    };

    // ccMode changes what resized lays out, so the layout runs again now.
    resized();
}

void LeftCtrlPanel::setAttachment2 (juce::AudioProcessorValueTreeState& parameters, juce::String parameterId)
{
    // Drops any earlier binding; an unknown parameterId leaves the box unbound but still reporting
    // its own value.
    ccAttachment.reset();

    if (parameters.getParameter (parameterId) != nullptr)
        ccAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, parameterId,
                                                                                               ccSlider);

    ccSlider.onValueChange = [this] { reportCcNumber(); };
    // Reports the current value at once, so the row and caption match it from the start.
    reportCcNumber();
}

void LeftCtrlPanel::reportCcNumber()
{
    const auto number = (int) ccSlider.getValue();

    if (auto* mainPanel = findParentComponentOfClass<MainPanelBase>())
        mainPanel->setCcCaption (ccIndex, number);

    if (auto* row = findParentComponentOfClass<LaneBasePanel>())
        row->setCcNumber (number);
}

void LeftCtrlPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    juce::Rectangle<int> placed;

    if (ccMode)
    {
        // For 200 x 60: x 8, y 19, height 41 − 17 = 24, width capped at 91. The jmin guards keep
        // sizes from going negative when the header is tiny.
        const auto x = juce::jmin (w, 8);
        const auto y = juce::jmin (h, 19);
        placed = { x, y, w - x, (h - y) - juce::jmin (h - y, 17) };
        placed.setWidth (juce::jmin (w - x, 91));
        ccSlider.setBounds (placed);
    }
    else
    {
        // For 200 x 60 the name gets {16, 15, 90, 30}.
        const auto x = juce::jmin (w, 16);
        placed = { x, 15, juce::jmin (juce::jmax (0, w - x), 90), juce::jmax (0, h - 30) };
        nameLabel.setBounds (placed);
    }

    // Centres the 32 px box on the placed control's middle: in the CC case above, 19 + 12 − 16 =
    // 15.
    directionSlider.setBounds (getX() + w - 46, placed.getY() + placed.getHeight() / 2 - 16, 32, 32);
}

void LeftCtrlPanel::parentSizeChanged()
{
    // The strip's bounds come from the editor's size at opening, so any parent resize closes it.
    closeDirSelWindow();
}

void LeftCtrlPanel::openDirSelWindow()
{
    auto* host = findParentComponentOfClass<SeqEditorBase>();

    if (host == nullptr)
        return;

    auto& editor = host->getEditorComponent();

    // Any open strip is removed first; if it was this lane's own strip, the press only closes it.
    if (auto* open = editor.findChildWithID (DirSelWindow::componentId))
    {
        const auto openRow = open->getProperties()[DirSelWindow::rowIdProperty].toString().getIntValue();
        editor.removeChildComponent (open);

        if (openRow == rowId)
        {
            dirSelWindow.setVisible (false);
            return;
        }
    }

    const auto slider = editor.getLocalArea (this, directionSlider.getBounds());
    const auto w = (float) editor.getWidth();
    const auto h = (float) editor.getHeight();
    // Scales with the editor. At 1000 px wide the strip is 239 x 39 and sits 94 px left of the
    // slider, just below it.
    const auto width = w * 0.239006f;
    const juce::Rectangle<int> bounds { slider.getX() - (int) (w * 0.094f),
                                        slider.getBottom() + (int) (h * 0.004f),
                                        (int) width,
                                        (int) (width * 0.16666666f) };

    dirSelWindow.setComponentID (DirSelWindow::componentId);
    dirSelWindow.getProperties().set (DirSelWindow::rowIdProperty, rowId);
    dirSelWindow.rowId = rowId;
    dirSelWindow.setLaneColour (LaneColourRule (*theme, rowId));

    // Clamped so a stored value outside 0..5 still lights a button.
    const auto mode = juce::jlimit (0, 5, (int) directionSlider.getValue());
    dirSelWindow.modeButtons[(size_t) mode].setToggleState (true, juce::dontSendNotification);

    dirSelWindow.setVisible (true);
    editor.addAndMakeVisible (dirSelWindow);
    dirSelWindow.setBounds (bounds);
}

void LeftCtrlPanel::closeDirSelWindow()
{
    if (auto* host = findParentComponentOfClass<SeqEditorBase>())
    {
        auto& editor = host->getEditorComponent();
        // Removes any lane's open strip; with none open, this strip's visibility is left as it is.
        auto* open = editor.findChildWithID (DirSelWindow::componentId);

        if (open == nullptr)
            return;

        editor.removeChildComponent (open);
    }

    dirSelWindow.setVisible (false);
}
