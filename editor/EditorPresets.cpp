// The editor's preset operations: loading and saving preset files, the default state file,
// renaming, the preset menus and stepping through the presets of the preset folder.
//
// Presets are the user's work. Every write goes through the processor's whole-or-nothing writer,
// and the current preset (path, folder and name) changes only after the file operation succeeded,
// so a failure leaves both the files and the editor as they were.

#include "MirkSeqAudioProcessorEditor.h"
#include "PresetFolderScan.h"

#include "core/StateXml.h"

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace
{
    MirkSeqAudioProcessor& seqProcessorOf (MirkSeqAudioProcessorEditor& editor)
    {
        return static_cast<MirkSeqAudioProcessor&> (editor.processor);
    }

    /** The file a stored path names; none for an empty or relative path (which would otherwise be
        taken relative to wherever the host happens to run). */
    juce::File fileAt (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    /** The preset that was loaded or written becomes the current one. */
    void adoptPresetFile (MirkSeqAudioProcessor& p, const juce::File& file)
    {
        p.setCurrentPresetPath (file.getFullPathName());
        p.setCurrentPresetFolder (file.getParentDirectory().getFullPathName());
        p.setPresetName (file.getFileNameWithoutExtension());
    }

    /** Whether a typed preset name can be a file name on every platform the plug-in runs on, so a
        preset can be handed from one machine to another. */
    bool isUsablePresetName (const juce::String& name)
    {
        if (name.isEmpty() || name == "." || name == ".." || name != name.trim())
            return false;

        for (auto c : name)
            if (c < 0x20 || c == 0x7f || juce::String ("<>:\"/\\|?*").containsChar (c))
                return false;

        // Names Windows keeps for devices, with or without an extension.
        const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
        static const juce::StringArray deviceNames { "CON", "PRN", "AUX", "NUL",
                                                     "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
                                                     "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9" };
        return ! deviceNames.contains (stem);
    }

    /** Whether two paths name one file: the same path, or, on a file system that ignores letter
        case, paths that differ only in case. */
    bool isSameFile (const juce::File& a, const juce::File& b)
    {
        const auto& pathA = a.getFullPathName();
        const auto& pathB = b.getFullPathName();

        if (pathA == pathB)
            return true;

        if (! pathA.equalsIgnoreCase (pathB) || ! a.exists() || ! b.exists())
            return false;

#if JUCE_WINDOWS
        return true;
#else
        struct stat statA = {};
        struct stat statB = {};
        return stat (pathA.toRawUTF8(), &statA) == 0 && stat (pathB.toRawUTF8(), &statB) == 0
               && statA.st_dev == statB.st_dev && statA.st_ino == statB.st_ino;
#endif
    }

    /** Gives a file a new spelling of its name on a file system that ignores letter case. It goes
        through a hidden name first: the platform's rename may see the two spellings as one name and
        do nothing, and nothing here may ever delete the file. */
    bool respellFileName (const juce::File& file, const juce::File& respelled)
    {
        const auto passage = file.getParentDirectory().getNonexistentChildFile ("." + file.getFileName() + ".rename", {}, false);

        if (! file.moveFileTo (passage))
            return false;

        if (passage.moveFileTo (respelled))
            return true;

        passage.moveFileTo (file);
        return false;
    }

    /** Writes the state under a new name, then lets go of the old file. */
    void moveCurrentPresetTo (MirkSeqAudioProcessor& p, const juce::File& oldFile, const juce::File& newFile, const juce::String& name)
    {
        if (! p.writeStateFile (newFile, name))
            return;

        adoptPresetFile (p, newFile);

        if (newFile.existsAsFile())
            oldFile.deleteFile();
    }

    void savePresetUnder (MirkSeqAudioProcessor& p, const juce::File& target)
    {
        if (p.writeStateFile (target, target.getFileNameWithoutExtension()))
            adoptPresetFile (p, target);
    }

    void askBeforeReplacing (PlatformSeams::Services& services, const juce::String& name, std::function<void()> replace)
    {
        services.confirm ("Replace Preset", "A preset named \"" + name + "\" already exists in this folder. Replace it?",
                          "Replace", [replace = std::move (replace)] (bool confirmed) {
                              if (confirmed)
                                  replace();
                          });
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

void MirkSeqAudioProcessorEditor::loadPresetFile (const juce::File& file)
{
    auto& p = seqProcessorOf (*this);

    // Only a state becomes the current preset: a foreign file adopted here would be the one that
    // Save overwrites and Rename deletes.
    const auto element = StateXml::readFile (file);

    if (element == nullptr || ! element->getTagName().equalsIgnoreCase (p.stateTag))
        return;

    p.loadStateFromXml (element.get(), file.getFileNameWithoutExtension());

    // The file's name, not the "pname" inside it, is the name shown.
    adoptPresetFile (p, file);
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

    const auto currentFolder = fileAt (p.currentPresetFolder);

    PlatformSeams::ChooserRequest request;
    request.title = "Save preset as...";
    request.startLocation = currentFolder != juce::File() ? currentFolder : fileAt (p.presetFolder.toString());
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
    auto& p = seqProcessorOf (*this);

    if (chosen == juce::File())
        return;

    // The folder is the one the user chose; only the name is made fit for a file.
    const auto extension = p.presetExtension;
    const auto cleaned = juce::File::createLegalFileName (chosen.getFileName()).trim();
    const auto hasExtension = cleaned.endsWithIgnoreCase (extension);
    const auto name = (hasExtension ? cleaned.dropLastCharacters (extension.length()) : cleaned).trim();

    if (! isUsablePresetName (name))
        return;

    const auto fileName = name + (hasExtension ? cleaned.getLastCharacters (extension.length()) : extension);
    const auto target = chosen.getParentDirectory().getChildFile (fileName);

    if (target.isDirectory())
        return;

    // The chooser asked about the name as typed; with the extension added (or the name cleaned) it
    // may now name another existing preset, which is not replaced without asking.
    if (fileName != chosen.getFileName() && target.exists())
    {
        askBeforeReplacing (platformServices, name, [safe = SafePointer (this), target] {
            if (safe != nullptr)
                savePresetUnder (seqProcessorOf (*safe), target);
        });
        return;
    }

    savePresetUnder (p, target);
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

void MirkSeqAudioProcessorEditor::renamePreset()
{
    const auto current = fileAt (seqProcessorOf (*this).currentPresetPath);

    if (! current.existsAsFile())
        return;

    platformServices.askForName (current.getFileNameWithoutExtension(),
                                 [safe = SafePointer (this)] (const juce::String& newName) {
                                     if (safe != nullptr)
                                         safe->renamePresetTo (newName);
                                 });
}

void MirkSeqAudioProcessorEditor::renamePresetTo (const juce::String& newName)
{
    auto& p = seqProcessorOf (*this);
    const auto name = newName.trim();

    if (! isUsablePresetName (name))
        return;

    const auto oldFile = fileAt (p.currentPresetPath);

    if (! oldFile.existsAsFile())
        return;

    const auto newFile = oldFile.getSiblingFile (name + oldFile.getFileExtension());

    // The same file under the same or a differently cased name: rewritten in place, never deleted.
    if (isSameFile (oldFile, newFile))
    {
        if (! p.writeStateFile (oldFile, name))
            return;

        const auto respelled = newFile.getFullPathName() != oldFile.getFullPathName() && respellFileName (oldFile, newFile);
        adoptPresetFile (p, respelled ? newFile : oldFile);
        return;
    }

    if (newFile.isDirectory())
        return;

    if (newFile.exists())
    {
        askBeforeReplacing (platformServices, name, [safe = SafePointer (this), oldFile, newFile, name] {
            if (safe == nullptr)
                return;

            // The answer may come late: rename only what is still the current preset.
            auto& sp = seqProcessorOf (*safe);

            if (sp.currentPresetPath == oldFile.getFullPathName() && oldFile.existsAsFile())
                moveCurrentPresetTo (sp, oldFile, newFile, name);
        });
        return;
    }

    moveCurrentPresetTo (p, oldFile, newFile, name);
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
        .scan (fileAt (folder), currentPath, true, menu, presetFiles, presetTicked);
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
            request.startLocation = current != juce::File() ? current.getParentDirectory() : fileAt (p.presetFolder.toString());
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
    const auto index = findAdjacentPresetIndex (next, p.currentPresetPath, p.presetFolder.toString(), p.getPresetName());

    if (index >= 1 && index <= presetFiles.size())
        loadPresetByIndex (index);
}

int MirkSeqAudioProcessorEditor::findAdjacentPresetIndex (bool next, const juce::String& path, const juce::String& folder,
                                                          const juce::String& name)
{
    presetFiles.clear();
    presetTicked = false;

    // Navigation steps through the sub-folders only; files lying directly in the preset folder
    // are in the menu but not in this list.
    juce::PopupMenu unused;
    PresetFolderScan (seqProcessorOf (*this).presetExtension)
        .scan (fileAt (folder), path, false, unused, presetFiles, presetTicked);

    return PresetFolderScan::adjacentIndex (next, presetFiles, path, name);
}

void MirkSeqAudioProcessorEditor::loadPresetByIndex (int index)
{
    const auto path = findPresetFileByIndex (index, seqProcessorOf (*this).presetFolder.toString());
    const auto file = fileAt (path);

    if (file.existsAsFile())
        loadPresetFile (file);
}

juce::String MirkSeqAudioProcessorEditor::findPresetFileByIndex (int index, const juce::String& folder)
{
    if (presetFiles.isEmpty())
        buildPresetFolderMenu (folder, seqProcessorOf (*this).currentPresetPath);

    if (index >= 1 && index <= presetFiles.size() && fileAt (presetFiles[index - 1]).existsAsFile())
        return presetFiles[index - 1];

    return {};
}
