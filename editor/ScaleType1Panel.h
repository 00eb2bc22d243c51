#pragma once

#include "PlatformSeams.h"
#include "UserFileFlow.h"

#include "core/GlobalData.h"
#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/VoCLAF_IconButtonLooks.h"
#include "lookandfeel/VoCLAF_MenuLooks.h"
#include "lookandfeel/VoCLAF_TextButtonLooks.h"
#include "lookandfeel/VoParamAttacher.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

class MirkSeqAudioProcessor;
class MirkSeqAudioProcessorEditor;

/** The scale section of the bottom panel: the root key, the one-octave keyboard that shows and
    (in edit mode) edits the scale, the scale lock, the scale's name with the pop-up of the 36
    built-in scales and the user's scale files, and the scale menu (save, rename, root shift,
    initialise, the scale folder).

    The scale lives in the tree: twelve flags in "scaletree", one per semitone offset above the
    root, and the root ("Z_d"), root shift ("Z_e") and scale lock ("Z_g") beside them. This panel
    writes the flags, every write an undoable change, and shows what ScaleData made of them; it
    keeps nothing of the scale itself.

    Timers (juce::MultiTimer ids): 0 refreshes edit mode, keys and name; 1 keys and name; 2 reads
    the keys after a click; 3 applies "Chromatic" after the pitch lanes were rewritten for it;
    4 re-reads the user scales; 5 lets the menu button go back to normal once the mouse left it.
*/
class ScaleType1Panel : public juce::Component,
                        public juce::ComponentListener,
                        public juce::MultiTimer,
                        public juce::Value::Listener
{
public:
    ScaleType1Panel (juce::AudioProcessorValueTreeState& parameters, GlobalData& model, juce::ValueTree mainTree,
                     juce::UndoManager& undoManager);
    ~ScaleType1Panel() override;

    //==============================================================================
    // The scale section.

    /** Takes up the "scaletree" of the given main tree (after a state load replaced it) and shows it. */
    void attachScaleTree (juce::ValueTree mainTree);

    /** Chooses built-in scale index (0..35) or user scale index, as the name pop-up does. */
    void selectScale (int index, bool user);

    /** Writes the scale's flags over the current root. */
    void applyScale (int index, bool user);

    void updateKeyboard();
    void updateScaleName();
    void requantiseToCurrentScale();
    void toggleEditMode();
    void applyEditMode();
    void readNoteButtons();

    void showScalePresetMenu();
    juce::PopupMenu buildScalePresetMenu();
    void scalePresetMenuHandler (int result);

    /** The root key 0..11 as the engine takes it from "Z_d": the combo id less one, clamped, so a
        foreign state's root can never point outside the keys. */
    int getRootIndex() const;

    void resized() override;
    void enablementChanged() override;
    void timerCallback (int timerId) override;
    void valueChanged (juce::Value& value) override;

    //==============================================================================
    // Scale files and the scale menu (ScaleType1PanelFiles.cpp).

    void showScaleMenu();
    juce::PopupMenu buildScaleMenu() const;
    void menuHandler (int id);
    void savePreset (int id);
    void saveScaleFileAs (const juce::File& chosen); // the save-as chooser's handler
    void openOverWritePresetWndw();

    /** Asks for the shown user scale's new name; typedName: what the field starts with. */
    void renamePreset (const juce::String& typedName = {});
    void renameScaleFile (juce::String newName, int index);

    /** The scale file element of the shown scale under a name: root, root shift and the twelve
        flags from the tree. */
    std::unique_ptr<juce::XmlElement> buildScalePresetXml (const juce::String& name) const;

    void initializeScale();

    /** Writes the twelve flags, indexed by semitone offset above the root, in key-slot order. */
    void setNoteFlags (const int flagsByOffset[12]);

    void applyChosenScaleFolder (const juce::File& chosen); // the folder chooser's handler
    void rescanUserScales();

    //==============================================================================
    /** Shows a pop-up menu and calls back with the chosen item (0: dismissed). The framework's
        asynchronous menu unless replaced (tests answer it instead). */
    using MenuLauncher = std::function<void (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)>)>;
    MenuLauncher menuLauncher;

    /** The choosers, file browser and dialogs of the editor the panel is in; these when it is in
        none. */
    PlatformSeams::Services ownServices;
    PlatformSeams::Services& services();

    enum MenuItemId
    {
        saveScaleId = 1000,
        saveScaleAsId = 1001,
        openScaleFolderId = 1002,
        setScaleFolderId = 1003,
        initializeId = 1004,
        renameId = 1005,
        rootShiftId = 3000,
        overwriteId = 1000,
        saveAsNewId = 1001,
        firstFactoryScaleId = 2000,
        firstUserScaleId = 5000
    };

    static constexpr int numBuiltInScales = 36;

    //==============================================================================
    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;
    juce::SharedResourcePointer<VoCLAF_DirButton> dirButtonLook;
    juce::SharedResourcePointer<VoCLAF_ScaleNoteButton> noteButtonLook;
    juce::SharedResourcePointer<VoCLAF_IconMenuButton> iconMenuButtonLook;
    juce::SharedResourcePointer<VoCLAF_ClkGateButton> lockButtonLook;
    juce::SharedResourcePointer<VoCLAF_ScalePresetButton> presetButtonLook;
    juce::SharedResourcePointer<VoParamAttacher> attacher;
    VoCLAF_MenuBox menuBoxLook; // the root box's own; its list's window is transparent

    juce::Array<juce::Rectangle<int>> keyRects;
    juce::DrawablePath captionPath;

    AniButton menuButton, editButton, scaleLockButton;
    AniCombo rootCombo;
    juce::TextButton rootShiftButton;
    AniButton presetButton;
    AniButton noteButtons[12];

    const juce::String scaleFileExtension;
    const juce::String scaleFilePattern;
    const juce::Colour panelColour;
    juce::ValueTree scaleTree;
    juce::ValueTree mainTree;
    GlobalData& globalData;
    std::vector<int> currentPitchClasses;

    std::vector<juce::String> scaleNames;
    std::vector<std::vector<int>> scaleIntervals;

    std::vector<juce::String> userScaleNames;
    std::vector<std::vector<int>> userScaleIntervals;
    std::vector<juce::String> userScaleFiles;
    juce::String userScaleFolder;

    /** The user scale file the shown scale was chosen from or last written to ("Save Scale"
        offers to overwrite it); empty when there is none. It stands only while the scale shown is
        the file's scale (currentScaleFileOffsets): a load or an edit that changes the scale lets
        go of it, so that no file is ever overwritten with another scale. */
    juce::String currentScaleFile;
    std::vector<int> currentScaleFileOffsets;
    juce::UndoManager& undoManager;

private:
    /** The user scale folder while a save-as dialog that needed it made is open. */
    UserFiles::FolderForDialog folderForDialog;

    MirkSeqAudioProcessorEditor* findEditor() const;
    MirkSeqAudioProcessor* findProcessor() const;

    /** Whether the panel is inside an editor that is on screen with a size. */
    bool isInShownEditor() const;

    /** The user scale folder as the settings hold it, when the panel is inside an editor. */
    void refreshUserScaleFolder();

    void bindScaleLock();
    void writeFlag (const juce::Identifier& id, int value);
    void startTimerThroughEditor (int timerId, int intervalMs);

    /** Lets go of the current scale file when the scale shown is no longer the file's. */
    void forgetScaleFileNoLongerShown();

    /** The save-as chooser, starting at a folder, or at a file whose name it shows. */
    void launchSaveScaleChooser (const juce::File& startLocation);

    void adoptScaleFile (const juce::File& file, const juce::String& name);

    /** The steps of saving and renaming scale files, shared with the presets
        (ScaleType1PanelFiles.cpp). */
    class ScaleFileFlow;
    UserFileFlow& scaleFlow();
    std::unique_ptr<UserFileFlow> scaleFileFlow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleType1Panel)
};
