// The editor's preset operations: loading and saving preset files, the default state file,
// renaming, the preset menus and stepping through the presets of the preset folder.
//
// Presets are the user's work. Every write goes through the processor's whole-or-nothing writer,
// and the current preset (path, folder and name) changes only after the file operation succeeded,
// so a failure leaves both the files and the editor as they were, and the user is told why.

#include "MirkSeqAudioProcessorEditor.h"
#include "PresetFolderScan.h"
#include "UserFileDialogs.h"
#include "UserFiles.h"

#include "core/StateXml.h"

namespace
{
    using UserFiles::fileAt;

    const char* const presetKind = "Preset";

    MirkSeqAudioProcessor& seqProcessorOf (MirkSeqAudioProcessorEditor& editor)
    {
        return static_cast<MirkSeqAudioProcessor&> (editor.processor);
    }

    /** The preset that was loaded or written becomes the current one. */
    void adoptPresetFile (MirkSeqAudioProcessor& p, const juce::File& file)
    {
        p.setCurrentPresetPath (file.getFullPathName());
        p.setCurrentPresetFolder (file.getParentDirectory().getFullPathName());
        p.setPresetName (file.getFileNameWithoutExtension());
    }

    /** The nearest folder above folder that is there (where a dialog given folder would open). */
    juce::File nearestFolderAbove (const juce::File& folder)
    {
        auto above = folder.getParentDirectory();

        while (! above.isDirectory() && above.getParentDirectory() != above)
            above = above.getParentDirectory();

        return above;
    }

    juce::PopupMenu::Options menuOptionsFor (juce::TextButton& button)
    {
        return juce::PopupMenu::Options()
            .withMinimumWidth (180)
            .withStandardItemHeight (40)
            .withMaximumNumColumns (8)
            .withTargetComponent (&button)
            .withTargetScreenArea (button.getScreenBounds().translated (0, -8));
    }
}

//==============================================================================
/** What presets supply to the steps they share with the scale files: their words, extension and
    dialogs, the processor's state as their content, and the current preset. */
class MirkSeqAudioProcessorEditor::PresetFileFlow final : public UserFileFlow
{
public:
    explicit PresetFileFlow (MirkSeqAudioProcessorEditor& owner)
        : UserFileFlow (presetKind, seqProcessorOf (owner).presetExtension), editor (owner)
    {
    }

private:
    PlatformSeams::Services& services() override { return editor.platformServices; }

    bool write (const juce::File& target, const juce::String& name, StateXml::WriteFailure& failure) override
    {
        return seqProcessorOf (editor).writeStateFile (target, name, &failure);
    }

    // A renamed preset holds the state as it plays now, under its new name.
    std::optional<UserFiles::Writer> renamedContent (const juce::File&, const UserFiles::RenamePlan& plan) override
    {
        return UserFiles::Writer ([this, name = plan.name] (const juce::File& target, StateXml::WriteFailure& failure) {
            return write (target, name, failure);
        });
    }

    void adopt (const juce::File& file, const juce::String&) override { adoptPresetFile (seqProcessorOf (editor), file); }
    void offerSaveAs() override { editor.savePreset (PresetMenuItemId::savePresetAs); }
    void launchSaveAs (const juce::File& chosen) override { editor.launchSavePresetChooser (chosen); }
    void askForNewName (const juce::String& typedName) override { editor.renamePreset (typedName); }

    // Only what is still the current preset is renamed.
    bool isStillToRename (const juce::File& file) override
    {
        return seqProcessorOf (editor).currentPresetPath == file.getFullPathName() && file.existsAsFile();
    }

    MirkSeqAudioProcessorEditor& editor;
};

UserFileFlow& MirkSeqAudioProcessorEditor::presetFlow()
{
    if (presetFileFlow == nullptr)
        presetFileFlow = std::make_unique<PresetFileFlow> (*this);

    return *presetFileFlow;
}

//==============================================================================
// Files

bool MirkSeqAudioProcessorEditor::loadPresetFile (const juce::File& file, StateXml::ReadFailure* failure)
{
    auto& p = seqProcessorOf (*this);

    // Only a state becomes the current preset: a foreign file adopted here would be the one that
    // Save overwrites and Rename deletes.
    const auto element = StateXml::readFile (file, failure);

    if (element == nullptr)
        return false;

    if (! element->getTagName().equalsIgnoreCase (p.stateTag))
    {
        if (failure != nullptr)
            *failure = StateXml::ReadFailure::notReadable;

        return false;
    }

    p.loadStateFromXml (element.get(), file.getFileNameWithoutExtension());

    // The file's name, not the "pname" inside it, is the name shown.
    adoptPresetFile (p, file);
    return true;
}

void MirkSeqAudioProcessorEditor::openPresetFile (const juce::File& file)
{
    auto failure = StateXml::ReadFailure::none;

    if (loadPresetFile (file, &failure))
        return;

    // Nothing changed: the user is told why.
    const auto why = UserFiles::whyNotRead (failure, "The file cannot be read as a preset: it is empty, damaged or of another kind.");
    platformServices.tell ("Open Preset", "The preset \"" + file.getFileNameWithoutExtension() + "\" could not be opened. " + why, {});
}

void MirkSeqAudioProcessorEditor::savePreset (int menuId)
{
    auto& p = seqProcessorOf (*this);

    if (menuId == PresetMenuItemId::savePreset)
    {
        const auto current = fileAt (p.currentPresetPath);

        // Only the preset file itself is overwritten; anything else (a file opened under another
        // extension, a file deleted meanwhile) goes to the chooser instead, so the user's save is
        // never silently dropped.
        if (current.existsAsFile() && current.hasFileExtension (p.presetExtension))
        {
            presetFlow().saveOver (current);
            return;
        }
    }

    startPresetChooser (fileAt (p.currentPresetFolder), [safe = SafePointer (this)] (const juce::File& start) {
        if (safe != nullptr)
            safe->launchSavePresetChooser (start);
    });
}

juce::String MirkSeqAudioProcessorEditor::whyPresetFolderUnusable()
{
    const auto folder = fileAt (seqProcessorOf (*this).presetFolder.toString());
    const auto why = UserFiles::whyNotUsable (FileStatus::folderProblem (folder));

    if (folder == juce::File() || why.isEmpty())
        return {};

    return "The preset folder \"" + folder.getFullPathName() + "\" cannot be used. " + why;
}

void MirkSeqAudioProcessorEditor::startPresetChooser (const juce::File& preferred, std::function<void (const juce::File& start)> then)
{
    if (preferred.isDirectory())
        return then (preferred);

    // A dialog given a missing folder opens one level up, with the folder's name as the file
    // name: a new user's first preset would land beside the preset folder, where neither the menu
    // nor navigation finds it. So the preset folder is made now when it is missing.
    const auto presetFolder = fileAt (seqProcessorOf (*this).presetFolder.toString());

    if (presetFolder != juce::File() && ! FileStatus::hasEntry (presetFolder))
        presetFolder.createDirectory();

    const auto why = whyPresetFolderUnusable();

    if (why.isEmpty())
        return then (presetFolder);

    // Told why; the chooser then starts where it would have opened anyway, to choose elsewhere.
    platformServices.tell ("Preset Folder", why, [then = std::move (then), start = nearestFolderAbove (presetFolder)] { then (start); });
}

void MirkSeqAudioProcessorEditor::launchSavePresetChooser (const juce::File& startLocation)
{
    PlatformSeams::ChooserRequest request;
    request.title = "Save preset as...";
    request.startLocation = startLocation;
    request.filePatterns = "*";
    request.flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                    | juce::FileBrowserComponent::warnAboutOverwriting;
    request.parent = this;

    platformServices.fileChooser->launch (request, [safe = SafePointer (this)] (const juce::File& chosen) {
        if (safe != nullptr)
            safe->savePresetToChosenFile (chosen);
    });
}

void MirkSeqAudioProcessorEditor::savePresetToChosenFile (const juce::File& chosen)
{
    presetFlow().saveAsChosen (chosen);
}

void MirkSeqAudioProcessorEditor::saveAsDefault()
{
    auto& p = seqProcessorOf (*this);

    // The very file the processor loads at start and on "New preset"; the folder is created when
    // it is missing.
    const auto target = p.getDefaultStateFile();
    auto failure = StateXml::WriteFailure::none;

    if (target != juce::File() && ! p.writeStateFile (target, "New Preset", &failure))
        platformServices.tell ("Save as Default", "The default preset could not be saved. " + UserFiles::whyNotWritten (failure, target), {});
}

void MirkSeqAudioProcessorEditor::renamePreset (const juce::String& typedName)
{
    const auto current = fileAt (seqProcessorOf (*this).currentPresetPath);

    if (current == juce::File())
        return;

    if (! current.existsAsFile())
    {
        UserFileDialogs::tellNotRenamed (platformServices, presetKind, current.getFileNameWithoutExtension(), {}, UserFiles::whyNotThere (current));
        return;
    }

    platformServices.askForName ({ current.getFileNameWithoutExtension(), typedName, presetRenameWindowPosition() },
                                 [safe = SafePointer (this)] (const juce::String& newName) {
                                     if (safe != nullptr)
                                         safe->renamePresetTo (newName);
                                 });
}

void MirkSeqAudioProcessorEditor::renamePresetTo (const juce::String& newName)
{
    const auto oldFile = fileAt (seqProcessorOf (*this).currentPresetPath);

    if (oldFile != juce::File())
        presetFlow().rename (oldFile, newName);
}

//==============================================================================
// Menus

juce::PopupMenu MirkSeqAudioProcessorEditor::buildPresetActionMenu() const
{
    const auto hasCurrentPreset = static_cast<const MirkSeqAudioProcessor&> (processor).currentPresetPath.isNotEmpty();

    juce::PopupMenu menu;
    menu.addItem (PresetMenuItemId::newPreset, "New preset");
    menu.addItem (PresetMenuItemId::openPreset, "Open preset");
    menu.addItem (PresetMenuItemId::savePreset, "Save Preset");
    menu.addItem (PresetMenuItemId::savePresetAs, "Save Preset as...");
    menu.addItem (PresetMenuItemId::saveAsDefault, "Save as Default");
    menu.addItem (PresetMenuItemId::rename, "Rename", hasCurrentPreset);
    menu.addItem (PresetMenuItemId::openPresetFolder, "Open Preset Folder");
    menu.addItem (PresetMenuItemId::setPresetFolder, "Set Preset Folder");
    return menu;
}

juce::PopupMenu MirkSeqAudioProcessorEditor::buildPresetFolderMenu (const juce::String& folder, const juce::String& currentPath)
{
    presetFiles.clear();
    presetTicked = false;

    juce::PopupMenu menu;
    PresetFolderScan (seqProcessorOf (*this).presetExtension)
        .scan (fileAt (folder), currentPath, menu, presetFiles, presetTicked);
    return menu;
}

void MirkSeqAudioProcessorEditor::openGlobalMenu (juce::TextButton* button)
{
    if (button == nullptr)
        return;

    buildPresetActionMenu().showMenuAsync (menuOptionsFor (*button), [safe = SafePointer (this)] (int result) {
        if (safe != nullptr && result > 0)
            safe->menuHandler (result);
    });
}

void MirkSeqAudioProcessorEditor::openPresetMenu (juce::TextButton* button)
{
    if (button == nullptr)
        return;

    auto& p = seqProcessorOf (*this);

    // A menu left empty by a folder that cannot be listed would say nothing of why. A folder
    // nobody has made yet (the first save makes it) holds no presets, as an empty one holds none:
    // that is no fault.
    if (const auto why = whyPresetFolderUnusable(); why.isNotEmpty() && ! FileStatus::isYetToBeMade (fileAt (p.presetFolder.toString())))
    {
        platformServices.tell ("Preset Folder", why, {});
        return;
    }

    auto menu = buildPresetFolderMenu (p.presetFolder.toString(), p.currentPresetPath);

    // An item's id means a file of the scan that built this menu, whatever scanned in between.
    menu.showMenuAsync (menuOptionsFor (*button), [safe = SafePointer (this), files = presetFiles] (int result) {
        if (safe == nullptr || result <= 0)
            return;

        safe->presetFiles = files;
        safe->menuHandler (result);
    });
}

void MirkSeqAudioProcessorEditor::menuHandler (int itemId)
{
    auto& p = seqProcessorOf (*this);

    switch (itemId)
    {
        case PresetMenuItemId::savePreset:
        case PresetMenuItemId::savePresetAs:
            savePreset (itemId);
            break;

        case PresetMenuItemId::newPreset:
            p.initPreset();

            if (onNewPresetResetScale != nullptr)
                onNewPresetResetScale();

            p.setCurrentPresetPath ({});
            p.loadDefaultStateFile();
            break;

        case PresetMenuItemId::rename:
            renamePreset();
            break;

        case PresetMenuItemId::setPresetFolder:
            p.selectPresetFolderLocation ([safe = SafePointer (this)] (const juce::File& folder, bool stored) {
                if (safe != nullptr && ! stored)
                    safe->platformServices.tell ("Set Preset Folder", UserFiles::choiceNotStored ("preset folder", folder, seqProcessorOf (*safe).getSettingsFile()), {});
            });
            break;

        case PresetMenuItemId::openPresetFolder:
        {
            const auto current = fileAt (p.currentPresetPath);
            const auto folder = current.existsAsFile() ? current.getParentDirectory() : fileAt (p.presetFolder.toString());

            if (folder.isDirectory())
                platformServices.folderOpener->openFolder (folder);

            break;
        }

        case PresetMenuItemId::openPreset:
        {
            const auto current = fileAt (p.currentPresetPath);

            startPresetChooser (current != juce::File() ? current.getParentDirectory() : juce::File(), [safe = SafePointer (this)] (const juce::File& start) {
                if (safe == nullptr)
                    return;

                PlatformSeams::ChooserRequest request;
                request.startLocation = start;
                request.filePatterns = seqProcessorOf (*safe).presetWildcard;
                request.flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

                safe->platformServices.fileChooser->launch (request, [safe] (const juce::File& chosen) {
                    if (safe != nullptr && chosen != juce::File())
                        safe->openPresetFile (chosen);
                });
            });
            break;
        }

        case PresetMenuItemId::saveAsDefault:
            saveAsDefault();
            break;

        default:
            if (itemId < 1)
                break;

            // The file of the scan that built the menu (made now when there was none), read once:
            // when it cannot be loaded the user is told why.
            if (presetFiles.isEmpty())
                buildPresetFolderMenu (p.presetFolder.toString(), p.currentPresetPath);

            if (itemId <= presetFiles.size())
                openPresetFile (fileAt (presetFiles[itemId - 1]));

            break;
    }
}

//==============================================================================
// Navigation

void MirkSeqAudioProcessorEditor::navigatePreset (bool next)
{
    auto& p = seqProcessorOf (*this);
    const auto path = p.currentPresetPath;
    const auto name = p.getPresetName();
    auto index = findAdjacentPresetIndex (next, path, p.presetFolder.toString(), name);
    const auto count = presetFiles.size();
    const auto current = PresetFolderScan::currentIndex (presetFiles, path, name);

    // A file that cannot be loaded (empty, not a state) is stepped over in the same direction;
    // only when no other preset loads does navigation stay where it is.
    for (int tried = 0; tried < count && index >= 1 && index <= count && index != current; ++tried)
    {
        if (loadPresetByIndex (index))
            return;

        index = PresetFolderScan::wrappedStep (next, index, count);
    }
}

int MirkSeqAudioProcessorEditor::findAdjacentPresetIndex (bool next, const juce::String& path, const juce::String& folder,
                                                          const juce::String& name)
{
    // In the preset menu's order, the presets lying in the preset folder itself included.
    buildPresetFolderMenu (folder, path);
    return PresetFolderScan::adjacentIndex (next, presetFiles, path, name);
}

bool MirkSeqAudioProcessorEditor::loadPresetByIndex (int index)
{
    const auto path = findPresetFileByIndex (index, seqProcessorOf (*this).presetFolder.toString());
    const auto file = fileAt (path);

    return file.existsAsFile() && loadPresetFile (file);
}

juce::String MirkSeqAudioProcessorEditor::findPresetFileByIndex (int index, const juce::String& folder)
{
    if (presetFiles.isEmpty())
        buildPresetFolderMenu (folder, seqProcessorOf (*this).currentPresetPath);

    if (index >= 1 && index <= presetFiles.size() && fileAt (presetFiles[index - 1]).existsAsFile())
        return presetFiles[index - 1];

    return {};
}
