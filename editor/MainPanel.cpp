/*
 * Lays out the sequencer's main view: a top strip with artwork, menu, a global step-size knob and
 * two shift buttons, then five lane rows, an optional bottom panel and a tooltip line. The knob
 * and buttons act on every row through getLaneRows. The knob's turns reach the rows through a
 * short restartable timer, and a second timer brings the knob back in line with the rows. Whether
 * the bottom panel exists follows a number on the main tree: a listener queues one async update,
 * which creates or destroys the panel and asks the editor to resize.
 */
#include "MainPanel.h"
#include "MirkSeqAudioProcessorEditor.h"
#include "core/NumberText.h"

#include <VureAssets.h>

namespace
{
    constexpr int bottomPanelDelayMs = 100;
    constexpr int knobReadyDelayMs = 2000;
    constexpr int allLaneLengthsDelayMs = 30;

    const juce::Identifier bottomPanelHiddenId ("A_z");

    /** Fitted into its box keeping its proportions, or stretched, as the artwork asks; its frame
        is the box with a margin for the edges' smoothing. */
    void placeDrawable (juce::Drawable* drawable, juce::Component& frame, juce::Rectangle<float> area,
                        juce::RectanglePlacement placement)
    {
        // A drawable that failed to load, or an empty box, leaves its frame where it was.
        if (drawable == nullptr || area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
            return;

        // The frame is the box grown by 2 px on each side, and the artwork is fitted relative to
        // the frame: box (18, 15, 120, 18) gives frame (16, 13, 124, 22) and the artwork at (2, 2,
        // 120, 18).
        frame.setBounds (area.getSmallestIntegerContainer().expanded (2));
        drawable->setTransformToFit (area - frame.getPosition().toFloat(), placement);
    }
}

MainPanel::MainPanel (juce::AudioProcessorValueTreeState& parameters, GlobalData& model, juce::ValueTree mainTree,
                      juce::UndoManager& undo)
    : gateRow (model, mainTree),
      pitchRow (model, mainTree),
      holdRow (model, mainTree),
      veloRow (model, mainTree),
      ccRow (model, mainTree),
      tooltipPanel (mainTree),
      parameterState (parameters),
      globalData (model),
      tree (mainTree),
      undoManager (undo)
{
    addAndMakeVisible (tooltipPanel);

    wordmark = juce::Drawable::createFromImageData (VureAssets::Wordmark_svg, (size_t) VureAssets::Wordmark_svgSize);
    logoImage = juce::Drawable::createFromImageData (VureAssets::Logo_png, (size_t) VureAssets::Logo_pngSize);

    for (auto [drawable, frame] : { std::pair (wordmark.get(), &wordmarkFrame), std::pair (logoImage.get(), &logoFrame) })
    {
        // Clicks on the artwork are the panel's (the wordmark opens the about window).
        frame->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*frame);

        if (drawable != nullptr)
            frame->addAndMakeVisible (*drawable);
    }

    addAndMakeVisible (menuPanel);
    menuPanel.setMainTree (tree);

    // Each row binds two main-tree properties named from its letter plus "_a" and "_b", together
    // with its row id; the name and background shape follow in a second pass.
    struct RowBinding
    {
        LaneBasePanel& row;
        const char* letter;
        int rowId;
        const char* name;
        int shape;
    };

    const RowBinding rows[] = { { gateRow, "B", Lanes::RowId::gate, "Gate", 1 },
                                { pitchRow, "C", Lanes::RowId::pitchC, "Pitch", 3 },
                                { holdRow, "J", Lanes::RowId::slide, "Hold", 2 },
                                { veloRow, "F", Lanes::RowId::velocity, "Velocity", 3 },
                                { ccRow, "K", Lanes::RowId::cc1, "CC", 3 } };

    for (const auto& r : rows)
    {
        addAndMakeVisible (r.row);
        r.row.setAttachment (tree, juce::String (r.letter) + "_a", juce::String (r.letter) + "_b", r.rowId);
    }

    ccRow.leftPanel.setAttachment2 (parameterState, "K_y");

    for (const auto& r : rows)
    {
        r.row.setLaneName (r.name);
        r.row.backgroundShape = r.shape;
        r.row.updateBackgroundPath();
    }

    const char* shiftTips[] = { "Shift the all active lanes values to the left.",
                                "Shift the all active lanes values to the right." };

    // The index i is the button's text, picks its tip and is the direction every row's shiftSteps
    // gets: 0 for left, 1 for right.
    for (int i = 0; i < (int) shiftButtons.size(); ++i)
    {
        auto& button = shiftButtons[(size_t) i];
        addAndMakeVisible (button);
        button.setLookAndFeel (&shiftLook.get());
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff27282c));
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff0d0d0d));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffd0d0d0));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffd0d0d0));
        button.colourOn = juce::Colour (0xff27282c);
        button.colourOff = juce::Colour (0xff0d0d0d);
        button.amountOn = 0.0f;
        button.amountOff = 0.09f;
        button.setButtonText (juce::String (i));
        button.setTooltip (shiftTips[i]);
        button.onClick = [this, i] { shiftAllLanes (i); };
    }

    addAndMakeVisible (glbSizeKnob);
    glbSizeKnob.setName ("Step Size");
    glbSizeKnob.setComponentID ("Step Size");
    glbSizeKnob.setLookAndFeel (&knobLook.get());
    glbSizeKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    glbSizeKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    glbSizeKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    glbSizeKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
    glbSizeKnob.baseColour = juce::Colour (0xff27282c);
    glbSizeKnob.amount = 0.06f;
    glbSizeKnob.setColour (juce::Slider::backgroundColourId, glbSizeKnob.baseColour);
    // Knob values 0 to 15 show as 1 to 16, but the raw value goes to the rows: 15 shows "16" and
    // sets each row's step size to 15.
    glbSizeKnob.setRange (0.0, 15.0, 1.0);
    glbSizeKnob.setValue (15.0, juce::sendNotificationAsync);
    glbSizeKnob.setTooltip ("General lane length");
    glbSizeKnob.textFromValueFunction = [] (double value) { return juce::String ((int) value + 1); };

    tree.addListener (&bottomPanelFollower);

    // The panel has no editor parent yet at this point, so the first toggle waits. If none is
    // found at 100 ms, no bottom panel is made until the property changes.
    juce::Timer::callAfterDelay (bottomPanelDelayMs, [safe = juce::Component::SafePointer (this)] {
        if (safe != nullptr && safe->findParentComponentOfClass<MirkSeqAudioProcessorEditor>() != nullptr)
            safe->toggleBottomPanel();
    });

    // The knob's first value (and whatever the start-up sets) must not reach the rows.
    juce::Timer::callAfterDelay (knobReadyDelayMs, [safe = juce::Component::SafePointer (this)] {
        if (safe != nullptr)
            safe->glbSizeKnob.onValueChange = [p = safe.getComponent()] {
                // Restarting the timer on each change coalesces a drag into one write, and the
                // value applied is read when the timer fires.
                p->startTimer (allLaneLengthsTimer, allLaneLengthsDelayMs);
            };
    });
}

// Cuts every way back into the panel (tree callbacks, a queued update, both timers) before its
// members go, then drops the bottom panel.
MainPanel::~MainPanel()
{
    tree.removeListener (&bottomPanelFollower);
    bottomPanelFollower.cancelPendingUpdate();
    stopTimer (laneLengthCheckTimer);
    stopTimer (allLaneLengthsTimer);
    bottomPanel = nullptr;
}

//==============================================================================
std::array<LaneBasePanel*, 5> MainPanel::getLaneRows() noexcept
{
    // Gate comes first because checkLaneLengths compares every row against rows[0]. This order
    // differs from the layout, where hold sits above pitch.
    return { &gateRow, &pitchRow, &holdRow, &veloRow, &ccRow };
}

// Every step rectangle of all five rows, in this panel's coordinates, kept unmerged so that each
// stays a separate area.
juce::RectangleList<float> MainPanel::getStepAreas()
{
    juce::RectangleList<float> areas;

    for (auto* row : getLaneRows())
    {
        auto& stepPanel = row->getStepPanel();

        for (auto area : stepPanel.getStepAreas())
            areas.addWithoutMerging (getLocalArea (&stepPanel, area));
    }

    return areas;
}

void MainPanel::resized()
{
    const auto w = getWidth();
    auto area = getLocalBounds();

    area.removeFromTop (topStripHeight);

    // toNearestInt rounds the wordmark box to (18, 15, 120, 18), so it sits on whole pixels.
    placeDrawable (wordmark.get(), wordmarkFrame, juce::Rectangle<float> (18.0f, 14.855f, 119.74f, 18.29f).toNearestInt().toFloat(),
                   juce::RectanglePlacement::centred);

    // The logo keeps 16 px from the right edge whatever the width, since its right side is w -
    // 78.57 + 62.57.
    placeDrawable (logoImage.get(), logoFrame, juce::Rectangle<float> ((float) w - 78.57f, 12.0f, 62.57f, 24.0f),
                   juce::RectanglePlacement::stretchToFit);

    // The tooltip line is taken from the bottom first. The rows then stack from the top, 333 px in
    // all with their gaps, and the bottom panel gets what is left, up to maxBottomPanelHeight.
    tooltipPanel.setBounds (area.removeFromBottom (tooltipLineHeight));
    menuPanel.setBounds (336, 0, 487, topStripHeight);

    gateRow.setBounds (area.removeFromTop (52));
    area.removeFromTop (1);
    holdRow.setBounds (area.removeFromTop (52));
    area.removeFromTop (8);
    pitchRow.setBounds (area.removeFromTop (68));
    area.removeFromTop (8);
    veloRow.setBounds (area.removeFromTop (68));
    area.removeFromTop (8);
    ccRow.setBounds (area.removeFromTop (68));

    if (bottomPanel != nullptr)
    {
        area.removeFromTop (8);
        bottomPanel->setBounds (area.removeFromTop (maxBottomPanelHeight));
    }

    glbSizeKnob.setBounds (918, 8, 72, 32);
    shiftButtons[0].setBounds (1022, 8, 32, 32);
    shiftButtons[1].setBounds (1054, 8, 32, 32);

    for (auto* row : { static_cast<LaneBasePanel*> (&gateRow), static_cast<LaneBasePanel*> (&pitchRow),
                       static_cast<LaneBasePanel*> (&holdRow) })
        row->leftPanel.closeDirSelWindow();
}

void MainPanel::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();

    // Presses with x from 19 to 191 and y below 100 open the about window; the artwork frames pass
    // their clicks through to here.
    if (p.x >= 19 && p.x < 192 && p.y < 100)
        if (auto* editor = findParentComponentOfClass<MirkSeqAudioProcessorEditor>())
            editor->openAboutWindow();
}

//==============================================================================
void MainPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        case laneLengthCheckTimer:
            stopTimer (timerId);
            checkLaneLengths();
            break;

        case allLaneLengthsTimer:
            stopTimer (timerId);
            setAllLaneLengths ((int) glbSizeKnob.getValue());
            break;

        default:
            break;
    }
}

// Starting a running timer restarts it, so a burst of requests gives one check, delayMilliseconds
// after the last.
void MainPanel::startLaneLengthCheck (int delayMilliseconds)
{
    startTimer (laneLengthCheckTimer, delayMilliseconds);
}

void MainPanel::checkLaneLengths()
{
    const auto rows = getLaneRows();
    const auto first = (int) rows[0]->rightPanel.stepSizeSlider.getValue();
    auto differ = false;

    // Slider values 15, 15, 7, 15, 15 mark the knob as differing and leave its value alone.
    for (auto* row : rows)
        differ = differ || (int) row->rightPanel.stepSizeSlider.getValue() != first;

    glbSizeKnob.setLengthsDiffer (differ);

    // Lanes that agree show their length on the knob, however they came to agree (the knob, the
    // rows one by one, undo, a load). Not while the knob is being turned or its turn has still to
    // reach the rows: that would take the knob back from under the user's hand.
    const auto knobBusy = isTimerRunning (allLaneLengthsTimer) || glbSizeKnob.isMouseButtonDown();

    // dontSendNotification keeps this sync from starting allLaneLengthsTimer and writing back to
    // the rows.
    if (! differ && ! knobBusy && (int) glbSizeKnob.getValue() != first)
        glbSizeKnob.setValue ((double) first, juce::dontSendNotification);
}

void MainPanel::shiftAllLanes (int direction)
{
    for (auto* row : getLaneRows())
        row->shiftSteps (direction);
}

void MainPanel::setAllLaneLengths (int steps)
{
    for (auto* row : getLaneRows())
        row->rightPanel.setStepSizeValue ((double) steps);
}

//==============================================================================
bool MainPanel::isBottomPanelWanted() const
{
    // A missing property defaults to 0.0, so the panel is wanted until a non-zero value is stored.
    return NumberText::doubleOf (tree.getProperty (bottomPanelHiddenId, 0.0)) == 0.0;
}

// Matches the panel to the property rather than flipping it, and asks the editor to resize even
// when nothing changed. Without an editor parent it does nothing.
void MainPanel::toggleBottomPanel()
{
    auto* editor = findParentComponentOfClass<MirkSeqAudioProcessorEditor>();

    if (editor == nullptr)
        return;

    if (! isBottomPanelWanted())
    {
        if (bottomPanel != nullptr)
        {
            removeChildComponent (bottomPanel.get());
            bottomPanel = nullptr;
        }
    }
    else if (bottomPanel == nullptr)
    {
        bottomPanel = std::make_unique<BottomPanel> (parameterState, globalData, tree, undoManager);
        addAndMakeVisible (*bottomPanel);
    }

    editor->updateEditorSize();
}

// A state load is followed by a resize and a fresh layout. Whether the bottom panel exists is left
// to the follower's async update.
void MainPanel::refreshFromState()
{
    if (auto* editor = findParentComponentOfClass<MirkSeqAudioProcessorEditor>())
    {
        editor->updateEditorSize();
        resized();
    }

    if (bottomPanel != nullptr)
    {
        bottomPanel->scalePanel.refreshFromState();
        bottomPanel->patternPanel.attachScaleTree();
    }
}

//==============================================================================
void MainPanel::BottomPanelFollower::valueTreePropertyChanged (juce::ValueTree& changedTree, const juce::Identifier& property)
{
    // A state load rewrites every property at once: act once, after it has settled.
    if (property == bottomPanelHiddenId && changedTree == owner.tree)
        triggerAsyncUpdate();
}

// Acts only on a mismatch, so repeated or unchanged writes of the property neither recreate nor
// drop the panel.
void MainPanel::BottomPanelFollower::handleAsyncUpdate()
{
    if ((owner.bottomPanel != nullptr) != owner.isBottomPanelWanted())
        owner.toggleBottomPanel();
}
