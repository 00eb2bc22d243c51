// The scale section's files: the scale menu, saving, renaming and listing the user's scales, the
// scale folder, and the two writers of the scale tree that other panels call.
//
// Scale files are the user's work and are shared between machines. Every write is whole or
// nothing, the names shown and the current file change only after a write succeeded, and no
// operation replaces another file unasked or deletes a file before its successor is written. A
// save or rename that fails tells the user why.

#include "MirkSeqAudioProcessorEditor.h"
#include "PresetFolderScan.h"
#include "ScaleFile.h"
#include "ScaleType1Panel.h"
#include "UserFileDialogs.h"
#include "UserFiles.h"

namespace
{
    using SafePanel = juce::Component::SafePointer<ScaleType1Panel>;

    const char* const scaleKind = "Scale";

    /** A renamed file keeps what it held (flags, root and root shift as the file has them, never
        those of the scale now shown) under the new name. */
    std::unique_ptr<juce::XmlElement> renamedScaleElement (const juce::XmlElement& old, const juce::String& name, int liveRoot,
                                                           bool liveRootShift)
    {
        int flagsBySlot[12];

        for (int slot = 0; slot < 12; ++slot)
        {
            const auto id = ScaleFile::flagIdOfSlot (slot).toString();
            flagsBySlot[slot] = ScaleFile::flagValue (old.hasAttribute (id) ? juce::var (old.getStringAttribute (id)) : juce::var());
        }

        const auto root = old.getIntAttribute (ScaleFile::rootId, liveRoot);
        const auto rootShift = old.getIntAttribute (ScaleFile::rootShiftId, liveRootShift ? 1 : 0) != 0;

        auto element = ScaleFile::makeElement (name, root, rootShift, flagsBySlot);
        element->setAttribute (ScaleFile::renamedNameId, name);
        return element;
    }
}

//==============================================================================
/** What scales supply to the steps they share with the presets: their words, extension and
    dialogs, the shown scale as their content (a renamed file keeps its own), and the current
    scale file. */
class ScaleType1Panel::ScaleFileFlow final : public UserFileFlow
{
public:
    explicit ScaleFileFlow (ScaleType1Panel& owner) : UserFileFlow (scaleKind, owner.scaleFileExtension), panel (owner) {}

private:
    PlatformSeams::Services& services() override { return panel.services(); }

    bool write (const juce::File& target, const juce::String& name, StateXml::WriteFailure& failure) override
    {
        return ScaleFile::write (*panel.buildScalePresetXml (name), target, &failure);
    }

    std::optional<UserFiles::Writer> renamedContent (const juce::File& file, const UserFiles::RenamePlan& plan) override
    {
        auto failure = StateXml::ReadFailure::none;
        const auto old = ScaleFile::readElement (file, &failure);

        if (old == nullptr)
        {
            UserFileDialogs::tellNotRenamed (services(), kind, file.getFileNameWithoutExtension(), plan.name,
                                             UserFiles::whyNotRead (failure, "Its file cannot be read."));
            return {};
        }

        const std::shared_ptr<juce::XmlElement> element = renamedScaleElement (*old, plan.name, panel.rootCombo.getSelectedItemIndex(),
                                                                               panel.rootShiftButton.getToggleState());

        return UserFiles::Writer ([element] (const juce::File& target, StateXml::WriteFailure& writeFailure) {
            return ScaleFile::write (*element, target, &writeFailure);
        });
    }

    void adopt (const juce::File& file, const juce::String& name) override
    {
        panel.adoptScaleFile (file, name);
        panel.startTimer (4, 100);
    }

    void offerSaveAs() override { panel.launchSaveScaleChooser (UserFiles::fileAt (panel.userScaleFolder)); }
    void launchSaveAs (const juce::File& chosen) override { panel.launchSaveScaleChooser (chosen); }
    void askForNewName (const juce::String& typedName) override { panel.renamePreset (typedName); }
    void renameEnded() override { panel.rescanUserScales(); }

    ScaleType1Panel& panel;
};

UserFileFlow& ScaleType1Panel::scaleFlow()
{
    if (scaleFileFlow == nullptr)
        scaleFileFlow = std::make_unique<ScaleFileFlow> (*this);

    return *scaleFileFlow;
}

//==============================================================================
// The scale menu

juce::PopupMenu ScaleType1Panel::buildScaleMenu() const
{
    const auto shown = presetButton.getButtonText();
    const auto shownIsUserScale = std::find (userScaleNames.begin(), userScaleNames.end(), shown) != userScaleNames.end();

    juce::PopupMenu menu;
    menu.addItem (saveScaleId, "Save Scale");
    menu.addItem (saveScaleAsId, "Save Scale as...");
    menu.addItem (renameId, "Rename", shownIsUserScale);
    menu.addItem (rootShiftId, "Root Shift", true, rootShiftButton.getToggleState());
    menu.addItem (initializeId, "Initialize");
    menu.addItem (openScaleFolderId, "Open Scale Folder");
    menu.addItem (setScaleFolderId, "Set Scale Folder");
    return menu;
}

void ScaleType1Panel::showScaleMenu()
{
    if (findEditor() != nullptr)
    {
        refreshUserScaleFolder();

        if (isInShownEditor())
        {
            const auto options = juce::PopupMenu::Options()
                                     .withTargetComponent (&menuButton)
                                     .withMinimumWidth (180)
                                     .withStandardItemHeight (40)
                                     .withMaximumNumColumns (16);

            menuLauncher (buildScaleMenu(), options, [safe = SafePanel (this)] (int result) {
                if (safe != nullptr && result > 0)
                    safe->menuHandler (result);
            });

            menuButton.setState (juce::Button::buttonNormal);
        }
    }

    startTimer (5, 200);
}

void ScaleType1Panel::menuHandler (int id)
{
    switch (id)
    {
        case saveScaleId:
        {
            forgetScaleFileNoLongerShown();
            const auto isListed = std::find (userScaleFiles.begin(), userScaleFiles.end(), currentScaleFile) != userScaleFiles.end();

            if (! userScaleFiles.empty() && currentScaleFile.isNotEmpty() && isListed)
                openOverWritePresetWndw();
            else
                savePreset (saveScaleAsId);

            break;
        }

        case saveScaleAsId:
            savePreset (saveScaleAsId);
            break;

        case openScaleFolderId:
        {
            refreshUserScaleFolder();
            const auto folder = UserFiles::fileAt (userScaleFolder);

            // Through the platform's folder opener: the path is one argument of a program, never
            // part of a command line a shell would read.
            if (folder.isDirectory())
                services().folderOpener->openFolder (folder);

            break;
        }

        case setScaleFolderId:
        {
            PlatformSeams::ChooserRequest request;
            request.title = "Select Preset Folder";
            request.startLocation = UserFiles::fileAt (userScaleFolder).getParentDirectory();
            request.flags = juce::FileBrowserComponent::canSelectDirectories;

            services().fileChooser->launch (request, [safe = SafePanel (this)] (const juce::File& chosen) {
                if (safe != nullptr)
                    safe->applyChosenScaleFolder (chosen);
            });
            break;
        }

        case initializeId:
            initializeScale();
            break;

        case renameId:
            renamePreset();
            break;

        case rootShiftId:
            rootShiftButton.setToggleState (! rootShiftButton.getToggleState(), juce::sendNotification);
            break;

        default:
            break;
    }
}

void ScaleType1Panel::openOverWritePresetWndw()
{
    if (findEditor() == nullptr)
        return;

    juce::PopupMenu menu;
    menu.addItem (overwriteId, "Overwrite");
    menu.addItem (saveAsNewId, "Save as new");

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&menuButton)
                             .withMinimumWidth (menuButton.getWidth())
                             .withStandardItemHeight ((int) (menuButton.getHeight() * 1.5));

    menuLauncher (menu, options, [safe = SafePanel (this)] (int result) {
        if (safe != nullptr && result >= overwriteId)
            safe->savePreset (result);
    });
}

//==============================================================================
// Saving

std::unique_ptr<juce::XmlElement> ScaleType1Panel::buildScalePresetXml (const juce::String& name) const
{
    int flagsBySlot[12];

    for (int slot = 0; slot < 12; ++slot)
        flagsBySlot[slot] = ScaleFile::flagValue (scaleTree.getProperty (ScaleFile::flagIdOfSlot (slot)));

    return ScaleFile::makeElement (name, rootCombo.getSelectedItemIndex(), rootShiftButton.getToggleState(), flagsBySlot);
}

void ScaleType1Panel::adoptScaleFile (const juce::File& file, const juce::String& name)
{
    presetButton.setButtonText (name);
    currentScaleFile = file.getFullPathName();
    currentScaleFileOffsets = ScaleFile::readOffsets (file).value_or (std::vector<int>());
}

void ScaleType1Panel::forgetScaleFileNoLongerShown()
{
    if (currentScaleFile.isNotEmpty() && ScaleFile::offsetsIn (scaleTree) != currentScaleFileOffsets)
        currentScaleFile.clear();
}

void ScaleType1Panel::savePreset (int id)
{
    // An "Overwrite" answered late may find another scale shown by now.
    forgetScaleFileNoLongerShown();

    if (id == saveScaleId && currentScaleFile.isNotEmpty())
    {
        // Only the scale file itself is overwritten; when it is gone the save goes to the chooser
        // instead, so it is never silently dropped.
        const auto file = UserFiles::fileAt (currentScaleFile);

        if (file.existsAsFile())
        {
            scaleFlow().saveOver (file);
            return;
        }
    }

    launchSaveScaleChooser (UserFiles::fileAt (userScaleFolder));
}

void ScaleType1Panel::launchSaveScaleChooser (const juce::File& startLocation)
{
    const auto folder = UserFiles::fileAt (userScaleFolder);

    if (folder == juce::File())
        return;

    // A fresh install has no scale folder yet. The dialog opens inside it only while it is there
    // (given a missing folder it opens one level up), so it is made for the dialog, and taken away
    // again when the dialog ends without a scale saved into it.
    if (! folderForDialog.make (folder))
    {
        // A folder that is there but cannot be used is told as what it is.
        const auto why = UserFiles::whyNotUsable (FileStatus::folderProblem (folder));
        const auto isThere = FileStatus::hasEntry (folder);
        services().tell ("Save Scale", "The scale folder \"" + folder.getFullPathName() + (isThere ? "\" cannot be used. " + why : "\" cannot be made."), {});
        return;
    }

    PlatformSeams::ChooserRequest request;
    request.title = "save preset as...";
    request.startLocation = startLocation;
    request.filePatterns = "*" + scaleFileExtension;
    request.flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                    | juce::FileBrowserComponent::warnAboutOverwriting;

    services().fileChooser->launch (request, [safe = SafePanel (this)] (const juce::File& chosen) {
        if (safe != nullptr)
            safe->saveScaleFileAs (chosen);
    });
}

void ScaleType1Panel::saveScaleFileAs (const juce::File& chosen)
{
    // Once the dialog is over, a scale folder made for it goes unless a scale went into it (a
    // replacement still to be confirmed has its file there already); while it comes back, the
    // folder stays.
    if (scaleFlow().saveAsChosen (chosen))
        folderForDialog.takeAwayIfEmpty();
}

//==============================================================================
// Renaming

void ScaleType1Panel::renamePreset (const juce::String& typedName)
{
    const auto name = presetButton.getButtonText();
    const auto last = std::find (userScaleNames.rbegin(), userScaleNames.rend(), name);

    if (last == userScaleNames.rend())
        return;

    const auto k = (size_t) std::distance (userScaleNames.begin(), last.base()) - 1;
    const auto path = userScaleFiles[k];

    if (! UserFiles::fileAt (path).existsAsFile())
    {
        UserFileDialogs::tellNotRenamed (services(), scaleKind, name, {}, UserFiles::whyNotThere (UserFiles::fileAt (path)));
        return;
    }

    // Beside the scale section, not over the top bar where the preset dialog opens.
    const PlatformSeams::NameRequest request { name, typedName, getScreenPosition() + juce::Point<int> (150, -40) };

    services().askForName (request, [safe = SafePanel (this), path] (const juce::String& newName) {
        if (safe == nullptr)
            return;

        // The list may have been read again while the dialog was open: rename the file, not the
        // entry that now has its index.
        const auto index = std::find (safe->userScaleFiles.begin(), safe->userScaleFiles.end(), path) - safe->userScaleFiles.begin();
        safe->renameScaleFile (newName, (int) index);
    });
}

void ScaleType1Panel::renameScaleFile (juce::String newName, int index)
{
    if (juce::isPositiveAndBelow (index, (int) userScaleFiles.size()))
        scaleFlow().rename (UserFiles::fileAt (userScaleFiles[(size_t) index]), newName);
    else
        rescanUserScales();
}

//==============================================================================
// The scale tree's writers

void ScaleType1Panel::initializeScale()
{
    for (int slot = 0; slot < 12; ++slot)
        writeFlag (ScaleFile::flagIdOfSlot (slot), 1);

    presetButton.setButtonText ("Preset");

    if (scaleTree.isValid())
        scaleTree.setProperty (ScaleFile::nameId, presetButton.getButtonText(), &undoManager);

    rootCombo.setSelectedId (1, juce::sendNotification);
    rootShiftButton.setToggleState (false, juce::sendNotification);
    currentScaleFile.clear();

    startTimer (0, 200);
}

void ScaleType1Panel::setNoteFlags (const int flagsByOffset[12])
{
    for (int slot = 0; slot < 12; ++slot)
        writeFlag (ScaleFile::flagIdOfSlot (slot), flagsByOffset[ScaleFile::keyOrder[slot]]);
}

//==============================================================================
// The user scale folder and its list

void ScaleType1Panel::applyChosenScaleFolder (const juce::File& chosen)
{
    if (chosen == juce::File() || ! chosen.isDirectory())
        return;

    userScaleFolder = chosen.getFullPathName();

    if (auto* p = findProcessor())
    {
        p->userScaleFolder = userScaleFolder;

        if (! p->saveSettings())
            services().tell ("Set Scale Folder", UserFiles::choiceNotStored ("scale folder", chosen, p->getSettingsFile()), {});
    }

    startTimer (4, 100);
}

void ScaleType1Panel::rescanUserScales()
{
    userScaleNames.clear();
    userScaleFiles.clear();
    userScaleIntervals.clear();

    refreshUserScaleFolder();

    // A file that cannot be read is left out of all three lists, so index k always means one file.
    for (const auto& path : PresetFolderScan (scaleFileExtension).listFiles (UserFiles::fileAt (userScaleFolder)))
    {
        if (auto offsets = ScaleFile::readOffsets (juce::File (path)))
        {
            userScaleNames.push_back (juce::File (path).getFileNameWithoutExtension());
            userScaleFiles.push_back (path);
            userScaleIntervals.push_back (std::move (*offsets));
        }
    }
}
