#pragma once

#include "core/MirkSeqAudioProcessor.h"
#include "editor/BlurComp.h"
#include "editor/PlatformSeams.h"
#include "editor/PresetMenuItemId.h"
#include "editor/UserFileFlow.h"
#include "editor/VBlankStandIn.h"
#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/VoCLAF_Base.h"
#include "panels/PanelHosts.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <optional>

class MainPanel;
class RenameWindow;
class VoMessageWindow;
class GlbSizePopPanel;

/** The command messages the editor understands besides those the processor posts (see SeqIds.h). */
namespace EditorCommandId
{
    enum : int
    {
        scaleNotesLearned = 1001,
        showPresetName = 1003,
        changeAllLaneLengths = 1006,
        keepLaneLengths = 1007
    };
}

/** The editor's own numbered timers. */
namespace EditorTimerId
{
    enum : int
    {
        refreshScaleSection = 3,
        refreshUndoButtons = 7,
        setUpHostResizing = 9,
        showBackdrop = 12
    };
}

/** True while "A_z" of the processor's main tree reads 0 (or is missing): the bottom panel shows. */
bool isBottomPanelShown (MirkSeqAudioProcessor& processor);

/** The plug-in window.

    Everything is laid out once on a canvas 1205 logical pixels wide and 413 high (574 while the
    bottom panel shows); the main panel and the backdrop are drawn through one scale transform, so
    the window can take any size of that aspect between 0.55 and 4 times the canvas. The editor
    also receives the processor's command messages, keeps the undo and redo buttons current and
    owns the pop-ups that float over the panels.
*/
class MirkSeqAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::FileDragAndDropTarget,
                                    public juce::DragAndDropContainer,
                                    public juce::MultiTimer,
                                    public SeqEditorBase
{
public:
    /** Whether the host in use keeps plug-in windows at a fixed size (FL Studio): the window is
        then not resizable by the host and only the corner resizer changes its size. */
    static bool isFixedSizeHost();

    /** The user area of the display the given screen rectangle overlaps most, or nothing when no
        display is known (headless, some hosts). Tests put their own here. */
    using UserAreaLookup = std::function<std::optional<juce::Rectangle<int>> (juce::Rectangle<int> screenBounds)>;

    /** The desktop's own answer, from the displays the window system reports. */
    static std::optional<juce::Rectangle<int>> userAreaOfDesktop (juce::Rectangle<int> screenBounds);

    MirkSeqAudioProcessorEditor (MirkSeqAudioProcessor& processor, GlobalData& model, juce::ValueTree mainTree,
                                 juce::UndoManager& undoManager, bool fixedSizeHost = isFixedSizeHost(),
                                 UserAreaLookup userAreaLookup = userAreaOfDesktop);
    ~MirkSeqAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;

    bool isInterestedInFileDrag (const juce::StringArray&) override { return false; }
    void filesDropped (const juce::StringArray&, int, int) override {}

    void timerCallback (int timerId) override;

    //==============================================================================
    /** Sets the window height for the bottom panel's presence, with matching limits and aspect. */
    void updateEditorSize();

    int getCurrentSnapshotIndex() const;

    /** The top bar's undo (false) and redo (true) buttons. */
    void undoOrRedo (bool redo);

    void takeBlurredSnapshot();
    void openAboutWindow();
    void closeAboutWindow();
    void removeBlurOverlay();

    void openGlbSizePopPanel() override;
    void closeGlbSizePopPanel();

    /** Asks for a new name in the rename dialog, its top left at screenPosition and its field
        holding typedName; onName runs only for a confirmed name. */
    void openRenameWindow (std::function<void (const juce::String& newName)> onName, juce::Point<int> screenPosition,
                           const juce::String& typedName = {});

    /** Where the preset rename dialog opens: over the top bar, at the editor's top left + (550, 60). */
    juce::Point<int> presetRenameWindowPosition() const { return getScreenPosition() + juce::Point<int> (550, 60); }
    RenameWindow* getRenameWindow() const noexcept { return renameWindow.get(); }

    // What the panels ask of the editor.
    juce::Component& getEditorComponent() override { return *this; }
    MirkSeqAudioProcessor& getSeqProcessor() override { return seqProcessor; }
    float getScaleFactor() const override { return scaleFactor; }
    void setStepLocksEnabled (bool enabled) override { stepLocksEnabled = enabled; }

    //==============================================================================
    // Presets: files, menus and navigation (EditorPresets.cpp).
    /** False when the file is no preset that could be loaded (nothing changed then); failure,
        when given, then says why. */
    bool loadPresetFile (const juce::File& file, StateXml::ReadFailure* failure = nullptr);
    /** Loads a preset the user chose; when it cannot be, tells them why. */
    void openPresetFile (const juce::File& file);
    void savePreset (int menuId);
    void savePresetToChosenFile (const juce::File& chosen); // the save-as chooser's handler
    void saveAsDefault();

    /** Asks for the current preset's new name; typedName: what the field starts with. */
    void renamePreset (const juce::String& typedName = {});
    void renamePresetTo (const juce::String& newName);
    void openGlobalMenu (juce::TextButton* button);
    void openPresetMenu (juce::TextButton* button);
    void menuHandler (int itemId);
    void navigatePreset (bool next);
    int findAdjacentPresetIndex (bool next, const juce::String& path, const juce::String& folder, const juce::String& name);
    bool loadPresetByIndex (int index);
    juce::String findPresetFileByIndex (int index, const juce::String& folder);
    juce::PopupMenu buildPresetActionMenu() const;
    juce::PopupMenu buildPresetFolderMenu (const juce::String& folder, const juce::String& currentPath);

    /** Choosers, the file browser and the preset dialogs; tests put their own in. */
    PlatformSeams::Services platformServices;
    /** Runs after "New preset" resets the state, to reset the scale section with it. */
    std::function<void()> onNewPresetResetScale;

    juce::StringArray presetFiles; // paths of the last scan; menu item id = index + 1
    bool presetTicked = false;
    // End of presets.

    //==============================================================================
    /** Where the window is shrunk to fit (userAreaOfDesktop, or a test's own). */
    UserAreaLookup userAreaFor;

    MainPanel* getMainPanel() const noexcept { return mainPanel.get(); }
    VoMessageWindow* getAboutWindow() const noexcept { return aboutWindow.get(); }
    GlbSizePopPanel* getGlbSizePopPanel() const noexcept { return glbSizePopPanel.get(); }
    BlurComp& getBackdrop() noexcept { return backdrop; }
    bool hostMayResize() const noexcept { return ! fixedSizeHost; }

    static constexpr int baseWidth = 1205;
    static constexpr int baseHeight = 413;
    static constexpr int bottomPanelHeight = 161;
    static constexpr float minimumScale = 0.55f;
    static constexpr float maximumScale = 4.0f;

    //==============================================================================
    juce::ValueTree mainTree;
    bool stepLocksEnabled = false;
    float scaleFactor = 1.0f;
    MirkSeqAudioProcessor& seqProcessor;

private:
    /** The save-as chooser, starting at a folder, or at a file whose name it shows. */
    void launchSavePresetChooser (const juce::File& startLocation);

    /** Runs then with the folder a preset chooser starts in: preferred while it is there, else
        the preset folder (made when it is missing). A preset folder that cannot be used is told
        first, then the chooser starts in the nearest folder above it that is there. */
    void startPresetChooser (const juce::File& preferred, std::function<void (const juce::File& start)> then);

    /** Why the preset folder cannot be used, as the user is told; empty when it can. */
    juce::String whyPresetFolderUnusable();

    /** The steps of saving and renaming presets, shared with the scale files (EditorPresets.cpp). */
    class PresetFileFlow;
    UserFileFlow& presetFlow();
    std::unique_ptr<UserFileFlow> presetFileFlow;

    void setUpHostResizing();
    void setLimitsForLogicalHeight (int logicalHeight);

    /** The scale a window of this width shows the canvas at. */
    static float scaleOfWidth (double width);
    /** The width of the smallest window: the canvas's at the smallest scale, truncated. */
    static int smallestWindowWidth() { return (int) ((float) baseWidth * minimumScale); }
    /** The height of the smallest window for a logical height: the canvas's at the scale of the
        smallest width (a little below the smallest scale), as every sizing works a height out. */
    static int smallestWindowHeight (int logicalHeight) { return windowHeightFor (logicalHeight, scaleOfWidth (smallestWindowWidth())); }
    /** The window height for a logical height at a scale (never below the smallest scale). */
    static int windowHeightFor (int logicalHeight, float scale);
    /** The window's width over its height, as the size constrainer keeps it. */
    static double aspectOf (int width, int height) { return (double) juce::jmax ((float) width / (float) height, 0.0f); }
    /** The canvas height "A_z" asks for now: 413, or 574 with the bottom panel. */
    int wantedLogicalHeight();

    void showBackdrop();

    /** The width the window shrinks to, to leave 32 pixels of its display's user area free (its
        smallest width at the least); nothing when it fits, or no display is known. */
    std::optional<int> widthForDisplay();

    juce::SharedResourcePointer<VoCLAF_Base> defaultLook;
    VoBgComp background { juce::Colour (MirkSeq_ColorTheme::editorBackgroundColour) };

    const bool fixedSizeHost;

    std::unique_ptr<MainPanel> mainPanel;
    std::unique_ptr<GlbSizePopPanel> glbSizePopPanel;
    std::unique_ptr<VoMessageWindow> aboutWindow;
    std::unique_ptr<RenameWindow> renameWindow;
    juce::Image blurredSnapshot;
    BlurComp backdrop;

#if JUCE_WINDOWS
    // Windows sends repaints out only on vertical blanks, which wine never reports.
    VBlankStandIn vBlankStandIn { *this };
#endif

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MirkSeqAudioProcessorEditor)
};
