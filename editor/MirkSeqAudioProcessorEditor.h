#pragma once

#include "core/MirkSeqAudioProcessor.h"
#include "editor/PlatformSeams.h"
#include "editor/PresetMenuItemId.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** The plug-in window: a fixed 1205 x 413 layout scaled by the settings' scale factor.

    It keeps its own handle of the processor's main tree and reacts to the command messages that
    the processor posts from its timers.
*/
class MirkSeqAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    private juce::Timer
{
public:
    MirkSeqAudioProcessorEditor (MirkSeqAudioProcessor& processor, GlobalData& model,
                                 juce::ValueTree mainTree, juce::UndoManager& undoManager);
    ~MirkSeqAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;

    static constexpr int baseWidth = 1205;
    static constexpr int baseHeight = 413;

    /** Whether the undo and redo buttons show, as the 300 ms refresh last found them. */
    bool isUndoAvailable() const noexcept { return undoVisible; }
    bool isRedoAvailable() const noexcept { return redoVisible; }
    bool isStepLockModeOn() const noexcept { return stepLockMode; }
    const juce::ValueTree& getMainTree() const noexcept { return mainTree; }

    //==============================================================================
    // Presets: files, menus and navigation (EditorPresets.cpp).
    void loadPresetFile (const juce::File& file);
    void savePreset (int menuId);
    void savePresetToChosenFile (const juce::File& chosen); // the save-as chooser's handler
    void saveAsDefault();
    void renamePreset();
    void renamePresetTo (const juce::String& newName);
    void openGlobalMenu (juce::TextButton* button);
    void openPresetMenu (juce::TextButton* button);
    void menuHandler (int itemId);
    void navigatePreset (bool next);
    int findAdjacentPresetIndex (bool next, const juce::String& path, const juce::String& folder, const juce::String& name);
    void loadPresetByIndex (int index);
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

private:
    void timerCallback() override;

    MirkSeqAudioProcessor& audioProcessor;
    GlobalData& globalData;
    juce::ValueTree mainTree;
    juce::UndoManager& undoManager;

    bool undoVisible = false;
    bool redoVisible = false;
    bool stepLockMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MirkSeqAudioProcessorEditor)
};
