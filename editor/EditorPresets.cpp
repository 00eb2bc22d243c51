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

void MirkSeqAudioProcessorEditor::openPresetFile (const juce::File& file)
{
    if (loadPresetFile (file))
        return;

    // Nothing changed: the user is told why.
    const auto why = file.existsAsFile() ? "The file cannot be read as a preset: it is empty, damaged or of another kind." : UserFiles::fileGone;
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
            const auto name = current.getFileNameWithoutExtension();
            auto failure = StateXml::WriteFailure::none;

            if (p.writeStateFile (current, name, &failure))
            {
                p.setPresetName (name);
                return;
            }

            // Told why, then the chooser, to save it elsewhere or under another name.
            UserFileDialogs::tellNotSaved (platformServices, presetKind, name, UserFiles::whyNotWritten (failure, current),
                                           [safe = SafePointer (this)] {
                                               if (safe != nullptr)
                                                   safe->savePreset (PresetMenuItemId::savePresetAs);
                                           });
            return;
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

std::function<void()> MirkSeqAudioProcessorEditor::savePresetChooserAgain (const juce::File& chosen)
{
    return [safe = SafePointer (this), chosen] {
        if (safe != nullptr)
            safe->launchSavePresetChooser (chosen);
    };
}

void MirkSeqAudioProcessorEditor::savePresetToChosenFile (const juce::File& chosen)
{
    // The folder is the one the user chose; only the name is made fit for a file.
    const auto target = UserFiles::saveAsTarget (chosen, seqProcessorOf (*this).presetExtension, platformServices.deviceNamesReserved);

    if (! target.has_value())
        return;

    // A name no file can have: the user is told why, and the dialog comes back with what was
    // typed, to be changed.
    if (target->refusal.isNotEmpty())
    {
        UserFileDialogs::tellNotSaved (platformServices, presetKind, chosen.getFileName(), target->refusal, savePresetChooserAgain (chosen));
        return;
    }

    // The chooser asked about the name as typed; with the extension added (or the name cleaned) it
    // may now name another existing preset, which is not replaced without asking.
    if (target->mustAsk)
    {
        UserFileDialogs::askBeforeReplacing (platformServices, presetKind, target->name,
                                             [safe = SafePointer (this), file = target->file, chosen] {
                                                 if (safe != nullptr)
                                                     safe->savePresetUnder (file, chosen);
                                             });
        return;
    }

    savePresetUnder (target->file, chosen);
}

void MirkSeqAudioProcessorEditor::savePresetUnder (const juce::File& target, const juce::File& chosen)
{
    auto& p = seqProcessorOf (*this);
    const auto name = target.getFileNameWithoutExtension();
    auto failure = StateXml::WriteFailure::none;

    if (p.writeStateFile (target, name, &failure))
    {
        adoptPresetFile (p, target);
        return;
    }

    // Told why; the dialog comes back with what was typed, to save elsewhere or under another name.
    UserFileDialogs::tellNotSaved (platformServices, presetKind, name, UserFiles::whyNotWritten (failure, target), savePresetChooserAgain (chosen));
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
        UserFileDialogs::tellNotRenamed (platformServices, presetKind, current.getFileNameWithoutExtension(), {}, UserFiles::fileGone);
        return;
    }

    platformServices.askForName ({ current.getFileNameWithoutExtension(), typedName, presetRenameWindowPosition() },
                                 [safe = SafePointer (this)] (const juce::String& newName) {
                                     if (safe != nullptr)
                                         safe->renamePresetTo (newName);
                                 });
}

std::function<void()> MirkSeqAudioProcessorEditor::renamePresetAgain (const juce::String& typedName)
{
    return [safe = SafePointer (this), typedName] {
        if (safe != nullptr)
            safe->renamePreset (typedName);
    };
}

void MirkSeqAudioProcessorEditor::renamePresetTo (const juce::String& newName)
{
    auto& p = seqProcessorOf (*this);
    const auto oldFile = fileAt (p.currentPresetPath);

    if (oldFile == juce::File())
        return;

    const auto plan = UserFiles::planRename (oldFile, newName, platformServices.deviceNamesReserved);
    const auto oldName = oldFile.getFileNameWithoutExtension();

    switch (plan.kind)
    {
        case UserFiles::RenamePlan::inPlace:
        {
            // The same file under the same or a differently cased name: rewritten, never deleted.
            auto failure = StateXml::WriteFailure::none;
            const auto renamed = UserFiles::renameInPlace (oldFile, plan.newFile, [&p, &plan, &failure] (const juce::File& target) {
                return p.writeStateFile (target, plan.name, &failure);
            });

            if (renamed != juce::File())
                adoptPresetFile (p, renamed);
            else
                UserFileDialogs::tellRenameNotWritten (platformServices, presetKind, oldName, plan, failure, renamePresetAgain (newName));

            break;
        }

        case UserFiles::RenamePlan::ontoExisting:
            UserFileDialogs::askBeforeReplacing (platformServices, presetKind, plan.name, [safe = SafePointer (this), oldFile, plan, newName] {
                if (safe == nullptr)
                    return;

                // The answer may come late: rename only what is still the current preset.
                if (seqProcessorOf (*safe).currentPresetPath == oldFile.getFullPathName() && oldFile.existsAsFile())
                    safe->moveCurrentPresetTo (oldFile, plan, newName);
            });
            break;

        case UserFiles::RenamePlan::toNewName:
            moveCurrentPresetTo (oldFile, plan, newName);
            break;

        case UserFiles::RenamePlan::refused:
            // Told why, then asked again with what was typed, to be changed.
            UserFileDialogs::tellNotRenamed (platformServices, presetKind, oldName, newName.trim(), plan.refusal, renamePresetAgain (newName));
            break;

        case UserFiles::RenamePlan::gone:
            UserFileDialogs::tellNotRenamed (platformServices, presetKind, oldName, plan.name, UserFiles::fileGone);
            break;
    }
}

void MirkSeqAudioProcessorEditor::moveCurrentPresetTo (const juce::File& oldFile, const UserFiles::RenamePlan& plan, const juce::String& typedName)
{
    // The state is written under the new name, then the old file goes.
    auto& p = seqProcessorOf (*this);
    auto failure = StateXml::WriteFailure::none;

    if (UserFiles::renameByRewriting (oldFile, plan.newFile, [&p, &plan, &failure] (const juce::File& target) {
            return p.writeStateFile (target, plan.name, &failure);
        }))
        adoptPresetFile (p, plan.newFile);
    else
        UserFileDialogs::tellRenameNotWritten (platformServices, presetKind, oldFile.getFileNameWithoutExtension(), plan, failure,
                                               renamePresetAgain (typedName));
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
                if (safe != nullptr && chosen != juce::File())
                    safe->openPresetFile (chosen);
            });
            break;
        }

        case PresetMenuItemId::saveAsDefault:
            saveAsDefault();
            break;

        default:
            if (itemId >= 1 && ! loadPresetByIndex (itemId) && itemId <= presetFiles.size())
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
