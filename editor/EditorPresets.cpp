// The editor's preset operations: loading and saving preset files, the default state file,
// renaming, the preset menus and stepping through the presets of the preset folder.
//
// Presets are the user's work. Every write goes through the processor's whole-or-nothing writer,
// and the current preset (path, folder and name) changes only after the file operation succeeded,
// so a failure leaves both the files and the editor as they were.

#include "MirkSeqAudioProcessorEditor.h"
#include "PresetFolderScan.h"
#include "UserFiles.h"

#include "core/StateXml.h"

namespace
{
    using UserFiles::fileAt;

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

    /** Writes the state under a new name, then lets go of the old file. */
    void moveCurrentPresetTo (MirkSeqAudioProcessor& p, const juce::File& oldFile, const juce::File& newFile, const juce::String& name)
    {
        if (UserFiles::renameByRewriting (oldFile, newFile, [&p, &name] (const juce::File& target) { return p.writeStateFile (target, name); }))
            adoptPresetFile (p, newFile);
    }

    void savePresetUnder (MirkSeqAudioProcessor& p, const juce::File& target)
    {
        if (p.writeStateFile (target, target.getFileNameWithoutExtension()))
            adoptPresetFile (p, target);
    }

    void askBeforeReplacingPreset (PlatformSeams::Services& services, const juce::String& name, std::function<void()> replace)
    {
        services.confirm ("Replace Preset", "A preset named \"" + name + "\" already exists in this folder. Replace it?",
                          "Replace", [replace = std::move (replace)] (bool confirmed) {
                              if (confirmed)
                                  replace();
                          });
    }

    /** Where a preset chooser starts: the preferred folder while it is there, else the preset
        folder, made now when it is missing. A dialog given a missing folder opens one level up,
        with the folder's name as the file name: a new user's first preset would land beside the
        preset folder, where neither the menu nor navigation finds it. */
    juce::File chooserStartFolder (MirkSeqAudioProcessor& p, const juce::File& preferred)
    {
        if (preferred.isDirectory())
            return preferred;

        const auto presetFolder = fileAt (p.presetFolder.toString());

        if (presetFolder != juce::File() && ! presetFolder.exists())
            presetFolder.createDirectory();

        return presetFolder;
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
// Files

bool MirkSeqAudioProcessorEditor::loadPresetFile (const juce::File& file)
{
    auto& p = seqProcessorOf (*this);

    // Only a state becomes the current preset: a foreign file adopted here would be the one that
    // Save overwrites and Rename deletes.
    const auto element = StateXml::readFile (file);

    if (element == nullptr || ! element->getTagName().equalsIgnoreCase (p.stateTag))
        return false;

    p.loadStateFromXml (element.get(), file.getFileNameWithoutExtension());

    // The file's name, not the "pname" inside it, is the name shown.
    adoptPresetFile (p, file);
    return true;
}

void MirkSeqAudioProcessorEditor::savePreset (int menuId)
{
    auto& p = seqProcessorOf (*this);

    if (menuId == PresetMenuItemId::savePreset)
    {
        const auto current = fileAt (p.currentPresetPath);

        // Only the preset file itself is overwritten; anything else (a file opened under another
        // extension, a file deleted meanwhile, a write that failed) goes to the chooser instead, so
        // the user's save is never silently dropped.
        if (current.existsAsFile() && current.hasFileExtension (p.presetExtension))
        {
            const auto name = current.getFileNameWithoutExtension();

            if (p.writeStateFile (current, name))
            {
                p.setPresetName (name);
                return;
            }
        }
    }

    launchSavePresetChooser (chooserStartFolder (p, fileAt (p.currentPresetFolder)));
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
    // The folder is the one the user chose; only the name is made fit for a file.
    const auto target = UserFiles::saveAsTarget (chosen, seqProcessorOf (*this).presetExtension);

    if (! target.has_value())
        return;

    // A name the platform keeps for a device: the user is told why, and the dialog comes back with
    // what was typed, to be changed.
    if (platformServices.deviceNamesReserved && UserFiles::isReservedDeviceName (target->name))
    {
        platformServices.tell ("Save Preset", UserFiles::reservedNameMessage (target->name), [safe = SafePointer (this), chosen] {
            if (safe != nullptr)
                safe->launchSavePresetChooser (chosen);
        });
        return;
    }

    // The chooser asked about the name as typed; with the extension added (or the name cleaned) it
    // may now name another existing preset, which is not replaced without asking.
    if (target->mustAsk)
    {
        askBeforeReplacingPreset (platformServices, target->name, [safe = SafePointer (this), file = target->file] {
            if (safe != nullptr)
                savePresetUnder (seqProcessorOf (*safe), file);
        });
        return;
    }

    savePresetUnder (seqProcessorOf (*this), target->file);
}

void MirkSeqAudioProcessorEditor::saveAsDefault()
{
    auto& p = seqProcessorOf (*this);

    // The very file the processor loads at start and on "New preset"; the folder is created when
    // it is missing.
    const auto target = p.getDefaultStateFile();

    if (target != juce::File())
        p.writeStateFile (target, "New Preset");
}

void MirkSeqAudioProcessorEditor::renamePreset (const juce::String& typedName)
{
    const auto current = fileAt (seqProcessorOf (*this).currentPresetPath);

    if (! current.existsAsFile())
        return;

    platformServices.askForName ({ current.getFileNameWithoutExtension(), typedName, presetRenameWindowPosition() },
                                 [safe = SafePointer (this)] (const juce::String& newName) {
                                     if (safe != nullptr)
                                         safe->renamePresetTo (newName);
                                 });
}

void MirkSeqAudioProcessorEditor::renamePresetTo (const juce::String& newName)
{
    auto& p = seqProcessorOf (*this);
    const auto oldFile = fileAt (p.currentPresetPath);
    const auto plan = UserFiles::planRename (oldFile, newName, platformServices.deviceNamesReserved);
    const auto name = plan.name;
    const auto writeState = [&p, name] (const juce::File& target) { return p.writeStateFile (target, name); };

    switch (plan.kind)
    {
        case UserFiles::RenamePlan::inPlace:
        {
            // The same file under the same or a differently cased name: rewritten, never deleted.
            const auto renamed = UserFiles::renameInPlace (oldFile, plan.newFile, writeState);

            if (renamed != juce::File())
                adoptPresetFile (p, renamed);

            break;
        }

        case UserFiles::RenamePlan::ontoExisting:
            askBeforeReplacingPreset (platformServices, name, [safe = SafePointer (this), oldFile, newFile = plan.newFile, name] {
                if (safe == nullptr)
                    return;

                // The answer may come late: rename only what is still the current preset.
                auto& sp = seqProcessorOf (*safe);

                if (sp.currentPresetPath == oldFile.getFullPathName() && oldFile.existsAsFile())
                    moveCurrentPresetTo (sp, oldFile, newFile, name);
            });
            break;

        case UserFiles::RenamePlan::toNewName:
            moveCurrentPresetTo (p, oldFile, plan.newFile, name);
            break;

        case UserFiles::RenamePlan::reservedName:
            // Told why, then asked again with what was typed, to be changed.
            platformServices.tell ("Rename Preset", UserFiles::reservedNameMessage (name), [safe = SafePointer (this), newName] {
                if (safe != nullptr)
                    safe->renamePreset (newName);
            });
            break;

        case UserFiles::RenamePlan::refused:
            break;
    }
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
            p.selectPresetFolderLocation();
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

            PlatformSeams::ChooserRequest request;
            request.startLocation = chooserStartFolder (p, current != juce::File() ? current.getParentDirectory() : juce::File());
            request.filePatterns = p.presetWildcard;
            request.flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

            platformServices.fileChooser->launch (request, [safe = SafePointer (this)] (const juce::File& chosen) {
                if (safe != nullptr)
                    safe->loadPresetFile (chosen);
            });
            break;
        }

        case PresetMenuItemId::saveAsDefault:
            saveAsDefault();
            break;

        default:
            if (itemId >= 1)
                loadPresetByIndex (itemId);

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
