#include "MirkSeqAudioProcessorEditor.h"

#include "BottomPanel.h"
#include "MainPanel.h"
#include "MenuPanel.h"
#include "RenameWindow.h"
#include "VoMessageWindow.h"

#include "core/HostIdentity.h"
#include "core/NumberText.h"
#include "lookandfeel/OpenMenus.h"

namespace
{
    constexpr int hostResizeSetUpDelayMs = 10;
    constexpr int startUndoRefreshDelayMs = 200;
    constexpr int undoPollAfterLoadMs = 300;
    constexpr int undoPollAfterUndoMs = 20;
    constexpr int scaleRefreshAfterUndoMs = 20;
    constexpr int backdropDelayMs = 100;
    constexpr int laneLengthCheckDelayMs = 100;
    constexpr int scaleSectionRefreshDelayMs = 100;

    /** What the main panel paints while the backdrop lies over it: nothing, and its repaints go
        no further, since nobody could see them. */
    struct HiddenUnderBackdrop : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return false; }
        bool invalidate (const juce::Rectangle<int>&) override { return false; }
        void releaseResources() override {}
    };

    // The window keeps this much of its display's height free (title bars, task bars).
    constexpr int displayMargin = 32;
}

std::optional<juce::Rectangle<int>> MirkSeqAudioProcessorEditor::userAreaOfDesktop (juce::Rectangle<int> screenBounds)
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenBounds))
        return display->userArea;

    return std::nullopt;
}

bool isBottomPanelShown (MirkSeqAudioProcessor& processor)
{
    return NumberText::doubleOf (processor.mainTree.getProperty ("A_z", 0.0)) == 0.0;
}

bool MirkSeqAudioProcessorEditor::isFixedSizeHost()
{
    return HostIdentity::current() == juce::PluginHostType::FruityLoops;
}

MirkSeqAudioProcessorEditor::MirkSeqAudioProcessorEditor (MirkSeqAudioProcessor& p, GlobalData& model,
                                                          juce::ValueTree tree, juce::UndoManager& undo,
                                                          bool isFixedSize, UserAreaLookup userAreaLookup)
    : juce::AudioProcessorEditor (p),
      userAreaFor (std::move (userAreaLookup)),
      mainTree (tree),
      seqProcessor (p),
      fixedSizeHost (isFixedSize)
{
    // The look is made the default once, by the first editor: making it so tells every window of
    // the process that its look changed, another instance's open question too, which lays itself
    // out afresh (at another size, its buttons elsewhere) under its user's pointer.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() != &defaultLook.get())
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&defaultLook.get());

        // Fonts resolved before the look was installed would keep a system face.
        juce::Typeface::clearTypefaceCache();
    }

    defaultLook->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x0040434a));
    defaultLook->setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffd9d9d9));

    addAndMakeVisible (background);

    mainPanel = std::make_unique<MainPanel> (p.parameterState, model, tree, undo);
    addAndMakeVisible (*mainPanel);

    // The window opens at the size it keeps: the bottom panel that follows 100 ms later already
    // counted in, the height worked out as updateEditorSize does once the panel is there. Hosts
    // size their own window from what they read at opening, and a later growth reaches them as a
    // request that does not win against their own sizing in every host, or every time.
    const auto s = juce::jmax (seqProcessor.scaleFactor, PluginSettingState::minScaleFactor);
    const auto width = (int) ((float) baseWidth * s);
    setSize (width, windowHeightFor (wantedLogicalHeight(), scaleOfWidth (width)));

    startTimer (EditorTimerId::setUpHostResizing, hostResizeSetUpDelayMs);

    background.toBack();
    backdrop.setVisible (false);

    onNewPresetResetScale = [this] {
        if (mainPanel != nullptr)
            if (auto* bottom = mainPanel->getBottomPanel())
                bottom->scalePanel.type1Panel.initializeScale();
    };

    platformServices.askForName = [this] (const PlatformSeams::NameRequest& request, std::function<void (const juce::String&)> onName) {
        openRenameWindow (std::move (onName), request.screenPosition, request.typedName);
    };

    juce::Timer::callAfterDelay (startUndoRefreshDelayMs, [safe = juce::Component::SafePointer (this)] {
        if (safe != nullptr)
            safe->handleCommandMessage (EditorCommandId::startUndoRefresh);
    });
}

MirkSeqAudioProcessorEditor::~MirkSeqAudioProcessorEditor()
{
    for (auto id : { EditorTimerId::refreshScaleSection, EditorTimerId::refreshUndoButtons,
                     EditorTimerId::setUpHostResizing, EditorTimerId::showBackdrop })
        stopTimer (id);

    seqProcessor.setWindowSize (getWidth(), getHeight());

    const auto closingScale = (float) juce::jmax (getWidth(), 1) / (float) baseWidth;
    if (closingScale != seqProcessor.scaleFactor)
        seqProcessor.scaleFactor = closingScale;

    seqProcessor.saveSettings();

    // Nothing opened from this window stays on screen without it. Its menus are windows of their
    // own; the dialogs, choosers and the lane menu are its own components and go with it.
    OpenMenus::dismissThoseOpenedFrom (*this);
    seqProcessor.closeFolderChooser();
    glbSizePopPanel = nullptr;
    aboutWindow = nullptr;
    renameWindow = nullptr;
    removeBlurOverlay();
    mainPanel = nullptr;

    // The look goes with the last editor: it must not stay the default once it is deleted.
    if (defaultLook.getReferenceCount() == 1 && &juce::LookAndFeel::getDefaultLookAndFeel() == &defaultLook.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

//==============================================================================
void MirkSeqAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

std::optional<int> MirkSeqAudioProcessorEditor::widthForDisplay()
{
    const auto h = getHeight();

    if (h <= 0 || userAreaFor == nullptr)
        return {};

    const auto userArea = userAreaFor (getScreenBounds());

    if (! userArea.has_value())
        return {};

    // Never below the smallest size the window may have, however small the display: a shrink
    // to nothing would leave the user no window to work with. On a display too short even for
    // that, the window takes its smallest size at once.
    const auto smallestWidth = smallestWindowWidth();
    const auto smallestHeight = smallestWindowHeight (wantedLogicalHeight());
    const auto target = userArea->getHeight() - displayMargin;

    if (target >= h || h <= smallestHeight)
        return {};

    if (target <= smallestHeight)
        return smallestWidth;

    return juce::jmax (juce::roundToInt (getWidth() * (double) target / (double) h), smallestWidth);
}

void MirkSeqAudioProcessorEditor::resized()
{
    if (const auto width = widthForDisplay(); width.has_value() && *width != getWidth())
    {
        // The height of the canvas at the scale of that whole width, as every later sizing works
        // it out (the limits, the aspect, the bottom panel's arrival): the window then keeps the
        // size it shrinks to. The smaller size comes back here and is laid out there.
        setSize (*width, windowHeightFor (wantedLogicalHeight(), scaleOfWidth (*width)));
        return;
    }

    scaleFactor = scaleOfWidth (getWidth());
    seqProcessor.setScaleFactor (scaleFactor);

    const auto aspect = getConstrainer() != nullptr ? getConstrainer()->getFixedAspectRatio() : 0.0;

    if (aspect <= 0.0)
        return;

    const auto logicalHeight = (int) ((double) baseWidth / aspect);

    if (logicalHeight <= 0)
        return;

    const auto transform = juce::AffineTransform::scale (scaleFactor);

    background.setBounds (getLocalBounds());

    mainPanel->setBounds (0, 0, baseWidth, logicalHeight);
    mainPanel->resized();
    mainPanel->setTransform (transform);

    // The steps cover their areas whole, so the background need not paint under them whenever
    // a playing step changes.
    juce::RectangleList<float> stepAreas;

    for (auto area : mainPanel->getStepAreas())
        stepAreas.addWithoutMerging (getLocalArea (mainPanel.get(), area));

    background.setCoveredArea (stepAreas);

    backdrop.setBounds (0, 0, baseWidth, logicalHeight);
    backdrop.setTransform (transform);
}

float MirkSeqAudioProcessorEditor::scaleOfWidth (double width)
{
    return (float) (width / juce::jmax (baseWidth, 10));
}

int MirkSeqAudioProcessorEditor::windowHeightFor (int logicalHeight, float scale)
{
    return (int) ((float) logicalHeight * juce::jmax (scale, PluginSettingState::minScaleFactor));
}

int MirkSeqAudioProcessorEditor::wantedLogicalHeight()
{
    return baseHeight + (isBottomPanelShown (seqProcessor) ? bottomPanelHeight : 0);
}

void MirkSeqAudioProcessorEditor::setLimitsForLogicalHeight (int logicalHeight)
{
    // A taller lower limit than the smallest window's would push that window up a pixel, which the
    // next sizing takes back.
    setResizeLimits (smallestWindowWidth(), smallestWindowHeight (logicalHeight),
                     (int) ((float) baseWidth * maximumScale), (int) ((float) logicalHeight * maximumScale));

    // Setting limits lets the host resize again; the host's own permission stays as chosen.
    setResizable (! fixedSizeHost, true);
}

void MirkSeqAudioProcessorEditor::setUpHostResizing()
{
    setResizable (! fixedSizeHost, true);

    // The limits and the aspect of the canvas the window opened for, as updateEditorSize gives
    // them when the bottom panel arrives, so that its arrival changes nothing (an aspect of the
    // bare 1205 x 413 would round some heights up by a pixel, which that call then takes back).
    const auto logicalHeight = wantedLogicalHeight();
    setLimitsForLogicalHeight (logicalHeight);
    getConstrainer()->setFixedAspectRatio (aspectOf (getWidth(), windowHeightFor (logicalHeight, scaleFactor)));

    // Lay out now rather than waiting for the next size change.
    resized();
}

void MirkSeqAudioProcessorEditor::updateEditorSize()
{
    const auto logicalHeight = wantedLogicalHeight();
    const auto newHeight = windowHeightFor (logicalHeight, seqProcessor.scaleFactor);
    const auto width = getWidth();

    setLimitsForLogicalHeight (logicalHeight);
    getConstrainer()->setFixedAspectRatio (aspectOf (width, newHeight));

    setBounds (getX(), getY(), width, newHeight);
    resized();

#if JUCE_LINUX || JUCE_BSD
    // On X11 the host's holder around the editor resizes its native window but not itself, and
    // later pushes its own, older size back onto that window: the window then stays at the old
    // size while the host's has grown. Keeping the holder at the editor's size closes that gap.
    if (auto* holder = getParentComponent(); holder != nullptr && holder->isOnDesktop() && holder->getLocalBounds() != getBoundsInParent())
        holder->setSize (getRight(), getBottom());
#endif
}

int MirkSeqAudioProcessorEditor::getCurrentSnapshotIndex() const
{
    return (int) seqProcessor.mainTree.getProperty (SeqIds::currentPattern, 0);
}

//==============================================================================
void MirkSeqAudioProcessorEditor::handleCommandMessage (int commandId)
{
    switch (commandId)
    {
        case EditorCommandId::reloadMainTree:
            if (mainPanel != nullptr)
                if (auto* bottom = mainPanel->getBottomPanel())
                    bottom->scalePanel.type1Panel.attachScaleTree (seqProcessor.mainTree);

            mainTree = seqProcessor.mainTree;
            stepLocksEnabled = (int) mainTree.getProperty (SeqIds::stepLockMode, 0) > 0;
            break;

        case EditorCommandId::refreshFromState:
            if (mainPanel != nullptr)
            {
                mainPanel->refreshFromState();
                handleCommandMessage (EditorCommandId::checkLaneLengths);
            }
            break;

        case EditorCommandId::showPresetName:
            if (mainPanel != nullptr)
                mainPanel->menuPanel.setPresetNameText();
            break;

        case EditorCommandId::startUndoRefresh:
            startTimer (EditorTimerId::refreshUndoButtons, undoPollAfterLoadMs);
            break;

        case EditorCommandId::checkLaneLengths:
            if (mainPanel != nullptr)
                mainPanel->startTimer (MainPanel::laneLengthCheckTimer, laneLengthCheckDelayMs);
            break;

        case EditorCommandId::changeAllLaneLengths:
            closeGlbSizePopPanel();
            if (mainPanel != nullptr)
                mainPanel->glbSizeKnob.setLengthsDiffer (false);
            break;

        case EditorCommandId::keepLaneLengths:
            closeGlbSizePopPanel();
            break;

        case EditorCommandId::scaleNotesLearned:
        default:
            break;
    }
}

void MirkSeqAudioProcessorEditor::timerCallback (int timerId)
{
    switch (timerId)
    {
        case EditorTimerId::refreshScaleSection:
            stopTimer (timerId);
            if (mainPanel != nullptr)
                if (auto* bottom = mainPanel->getBottomPanel())
                    bottom->scalePanel.type1Panel.startTimer (0, scaleSectionRefreshDelayMs);
            break;

        case EditorTimerId::refreshUndoButtons:
            if (mainPanel != nullptr)
            {
                auto& undo = seqProcessor.undoManager;
                auto follow = [] (juce::Button& button, bool enabled) {
                    if (button.isEnabled() != enabled)
                        button.setEnabled (enabled);
                };

                follow (mainPanel->menuPanel.undoButton, undo.canUndo());
                follow (mainPanel->menuPanel.redoButton, undo.canRedo());
            }
            break;

        case EditorTimerId::setUpHostResizing:
            stopTimer (timerId);
            setUpHostResizing();
            break;

        case EditorTimerId::showBackdrop:
            stopTimer (timerId);
            showBackdrop();
            break;

        default:
            break;
    }
}

//==============================================================================
void MirkSeqAudioProcessorEditor::undoOrRedo (bool redo)
{
    auto& undo = seqProcessor.undoManager;
    auto changed = false;

    if (redo)
    {
        if (undo.canRedo())
            changed = undo.redo();
    }
    else if (undo.canUndo())
    {
        changed = undo.undo();
    }

    if (changed)
        startTimer (EditorTimerId::refreshScaleSection, scaleRefreshAfterUndoMs);

    startTimer (EditorTimerId::refreshUndoButtons, undoPollAfterUndoMs);
}

//==============================================================================
void MirkSeqAudioProcessorEditor::takeBlurredSnapshot()
{
    if (getLocalBounds().isEmpty())
    {
        blurredSnapshot = {};
        return;
    }

    // What createComponentSnapshot paints, but into the last picture's pixels while the window
    // keeps its size: fresh memory for a picture of the whole window costs more to map in than
    // the painting itself (44 MB at 4x). The backdrop that shares those pixels is not shown now.
    const auto format = isOpaque() ? juce::Image::RGB : juce::Image::ARGB;

    if (blurredSnapshot.getBounds() == getLocalBounds() && blurredSnapshot.getFormat() == format)
        blurredSnapshot.clear (blurredSnapshot.getBounds());
    else
        blurredSnapshot = juce::Image (format, getWidth(), getHeight(), true);

    {
        juce::Graphics g (blurredSnapshot);
        paintEntireComponent (g, true);
    }

    blurImage (blurredSnapshot);
}

void MirkSeqAudioProcessorEditor::openAboutWindow()
{
    if (aboutWindow != nullptr)
    {
        closeAboutWindow();
        return;
    }

    aboutWindow = std::make_unique<VoMessageWindow>();
    takeBlurredSnapshot();

    addAndMakeVisible (*aboutWindow);

    const auto w = getWidth();
    const auto s = scaleFactor;
    aboutWindow->setBounds (w / 2 - VoMessageWindow::width / 2, (int) (s * 96.0f), VoMessageWindow::width,
                            VoMessageWindow::height);
    aboutWindow->setTransform (juce::AffineTransform::scale (s, s, (float) w / 2.0f, 96.0f * s));
    aboutWindow->setAlwaysOnTop (true);

    startTimer (EditorTimerId::showBackdrop, backdropDelayMs);
}

void MirkSeqAudioProcessorEditor::showBackdrop()
{
    // The window may have closed while the timer was pending: a backdrop without it would take
    // every click with nothing to close it.
    if (aboutWindow == nullptr)
        return;

    backdrop.setImage (blurredSnapshot);
    addAndMakeVisible (backdrop);

    // The backdrop covers the main panel exactly, but being scaled it does not keep the framework
    // from painting everything under it on every frame (and on every playing step) as well.
    if (mainPanel != nullptr)
        mainPanel->setCachedComponentImage (new HiddenUnderBackdrop());
}

void MirkSeqAudioProcessorEditor::closeAboutWindow()
{
    stopTimer (EditorTimerId::showBackdrop);

    if (aboutWindow != nullptr)
    {
        removeChildComponent (aboutWindow.get());
        aboutWindow->setVisible (false);
        aboutWindow = nullptr;
    }

    removeBlurOverlay();
}

void MirkSeqAudioProcessorEditor::removeBlurOverlay()
{
    if (mainPanel != nullptr)
        mainPanel->setCachedComponentImage (nullptr);

    if (backdrop.isVisible())
        removeChildComponent (&backdrop);
}

//==============================================================================
void MirkSeqAudioProcessorEditor::openGlbSizePopPanel()
{
    glbSizePopPanel = std::make_unique<GlbSizePopPanel> (*this);
    addAndMakeVisible (*glbSizePopPanel);
    glbSizePopPanel->setAlwaysOnTop (true);
    glbSizePopPanel->setBounds (getWidth() - 313, (int) ((float) getHeight() * 0.13f), 289, 149);
}

void MirkSeqAudioProcessorEditor::closeGlbSizePopPanel()
{
    if (glbSizePopPanel != nullptr)
    {
        glbSizePopPanel->setVisible (false);
        glbSizePopPanel = nullptr;
    }
}

void MirkSeqAudioProcessorEditor::openRenameWindow (std::function<void (const juce::String&)> onName, juce::Point<int> screenPosition,
                                                    const juce::String& typedName)
{
    // The dialog is a window of its own, which the framework cannot place without a display (it
    // would crash); without one there is nobody to answer it anyway.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return;

    // One dialog at a time: a new request replaces one still open, whose answer is then dropped.
    renameWindow = std::make_unique<RenameWindow>();
    renameWindow->setOpaque (false);
    renameWindow->setBounds (screenPosition.x, screenPosition.y, RenameWindow::width, RenameWindow::height);
    renameWindow->textEditor.setText (typedName, false);

    auto* window = renameWindow.get();
    window->enterModalState (true, juce::ModalCallbackFunction::create ([safe = SafePointer (this), window, onName] (int result) {
                                 if (safe == nullptr || safe->renameWindow.get() != window)
                                     return;

                                 const auto name = window->textEditor.getText();
                                 window->setVisible (false);
                                 safe->renameWindow = nullptr;

                                 if (result == 1 && onName != nullptr)
                                     onName (name);
                             }),
                             false);
}

//==============================================================================
juce::AudioProcessorEditor* MirkSeqAudioProcessor::createEditor()
{
    // The editor takes its size and its bindings from the trees: a state the host has just set on
    // another thread reaches them first, or the window would open at the size of the state before.
    applyQueuedStates();
    return new MirkSeqAudioProcessorEditor (*this, globalData, mainTree, undoManager);
}
