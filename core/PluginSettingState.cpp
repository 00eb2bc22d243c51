#include "PluginSettingState.h"
#include "FileStatus.h"
#include "StateXml.h"
#include "ValueConversion.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    juce::PropertiesFile::Options settingsFileOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Varnex Vure";
        options.filenameSuffix = "ini";
        options.folderName = "Tolmar";
        options.osxLibrarySubFolder = "Application Support";
        options.commonToAllUsers = false;
        options.ignoreCaseOfKeyNames = false;
        options.doNotSave = false;
        options.millisecondsBeforeSaving = 3000;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return options;
    }

    /** NaN would pass any clamp unchanged and reach the editor's size. */
    float clampScaleFactor (float value)
    {
        if (std::isnan (value))
            return 1.0f;

        return juce::jlimit (PluginSettingState::minScaleFactor, PluginSettingState::maxScaleFactor, value);
    }

    /** A MIDI note number; anything else would select no entry of the MIDI map's note lists. */
    int clampNote (int note)
    {
        return juce::jlimit (0, 127, note);
    }

    bool namesExistingFolder (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) && juce::File (path).isDirectory();
    }

    /** The framework reads a settings file with its file-based XML reader, which follows DOCTYPE
        references to other files (a device or a huge file would hang the plug-in at load) and
        expands entities without bound. So the file is checked with the safe reader first: only the
        form the plug-in writes, XML with the root "PROPERTIES", is handed on. A missing file is fine. */
    bool isAcceptableSettingsFile (const juce::File& file)
    {
        if (! file.exists())
            return true;

        const auto element = StateXml::readFile (file);
        return element != nullptr && element->hasTagName ("PROPERTIES");
    }

    /** The values of a settings file as the framework would read them, read with the safe reader
        instead; nothing for a file that is missing or refused. */
    void readSafely (const juce::File& file, juce::PropertySet& into)
    {
        into.clear();

        if (! file.existsAsFile())
            return;

        const auto element = StateXml::readFile (file);

        if (element == nullptr || ! element->hasTagName ("PROPERTIES"))
            return;

        for (auto* value : element->getChildWithTagNameIterator ("VALUE"))
        {
            const auto name = value->getStringAttribute ("name");

            if (name.isEmpty())
                continue;

            if (auto* inner = value->getFirstChildElement())
                into.setValue (name, inner->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
            else
                into.setValue (name, value->getStringAttribute ("val"));
        }
    }

    juce::File& commonSettingsFileForTesting()
    {
        static juce::File file;
        return file;
    }

    /** Looks a key up as the framework does: in the user file, then in its fallback. */
    bool lookUp (const juce::PropertySet* set, juce::StringRef key, juce::String& text)
    {
        for (; set != nullptr; set = set->getFallbackPropertySet())
        {
            if (set->containsKey (key))
            {
                text = set->getValue (key);
                return true;
            }
        }

        return false;
    }

    juce::String readText (const juce::PropertySet* set, juce::StringRef key, const juce::String& fallback)
    {
        juce::String text;
        return lookUp (set, key, text) ? text : fallback;
    }

    /** Integers saturate instead of wrapping around. */
    int readInt (const juce::PropertySet* set, juce::StringRef key, int fallback)
    {
        juce::String text;
        return lookUp (set, key, text) ? ValueConversion::leadingInteger (text) : fallback;
    }

    double readDouble (const juce::PropertySet* set, juce::StringRef key, double fallback)
    {
        juce::String text;
        return lookUp (set, key, text) ? NumberText::readDouble (text) : fallback;
    }
}

PluginSettingState::PluginSettingState()
    : userScaleFolder (getDefaultUserScaleFolder().getFullPathName()),
      presetFolder (juce::var (juce::String()))
{
    launchFolderChooser = [this] (const juce::File& start, std::function<void (const juce::File&)> onChosen) {
        launchNativeFolderChooser (start, std::move (onChosen));
    };
}

PluginSettingState::~PluginSettingState() = default;

juce::File PluginSettingState::getDefaultPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Varnex Vure")
        .getChildFile ("Varnex Vure Presets");
}

juce::File PluginSettingState::getDefaultUserScaleFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("Varnex Vure")
        .getChildFile ("User Scale Folder");
}

juce::File PluginSettingState::getSettingsFile()
{
    return settingsFileOptions().getDefaultFile();
}

juce::File PluginSettingState::getCommonSettingsFile()
{
    if (commonSettingsFileForTesting() != juce::File())
        return commonSettingsFileForTesting();

    auto options = settingsFileOptions();
    options.commonToAllUsers = true;
    return options.getDefaultFile();
}

void PluginSettingState::setCommonSettingsFileForTesting (const juce::File& file)
{
    commonSettingsFileForTesting() = file;
}

juce::PropertiesFile* PluginSettingState::openUserSettings()
{
    if (userSettings == nullptr)
    {
        userSettings = std::make_unique<juce::PropertiesFile> (settingsFileOptions());
        userSettings->setFallbackPropertySet (&commonSettings);
    }

    return userSettings.get();
}

void PluginSettingState::loadSettings()
{
    const auto options = settingsFileOptions();
    settingsLoaded = true;

    // The all-users file is anybody's with the rights to the shared folder: it gets the same
    // checks as the user's own, and is read with the safe reader.
    readSafely (getCommonSettingsFile(), commonSettings);

    settingsFileRefused = ! isAcceptableSettingsFile (options.getDefaultFile());

    // A refused file counts as a missing one: every key takes its default (or the all-users one).
    const juce::PropertySet* file = settingsFileRefused ? &commonSettings : openUserSettings();

    const auto defaultPresetFolder = getDefaultPresetFolder().getFullPathName();

    presetFolder = readText (file, "presetLocation", defaultPresetFolder);
    midiMapTransposeNote = clampNote (readInt (file, "midimap_tp", midiMapTransposeNote));
    midiMapPatternNote = clampNote (readInt (file, "midimap_ptrn", midiMapPatternNote));

    const auto width = readInt (file, "window_width", defaultWindowWidth);
    const auto height = readInt (file, "window_height", defaultWindowHeight);
    scaleFactor = clampScaleFactor ((float) readDouble (file, "window_scalefactor", 1.0));

    if (width != windowWidth)
    {
        windowWidth = width;
        windowHeight = height;
    }

    const auto scaleFolderBefore = userScaleFolder;
    userScaleFolder = readText (file, "presetLocation_scale", scaleFolderBefore);

    if (! namesExistingFolder (presetFolder.toString()))
        presetFolder = defaultPresetFolder;

    if (! namesExistingFolder (userScaleFolder))
        userScaleFolder = scaleFolderBefore;
}

bool PluginSettingState::saveSettings()
{
    if (! settingsLoaded)
        return false;

    // The framework would replace a settings file the user protected, as a file in a writable
    // folder can always be replaced; the user meant it to stay as it is.
    if (FileStatus::isWriteProtected (settingsFileOptions().getDefaultFile()))
        return false;

    if (settingsFileRefused)
    {
        // Replaced whole before the framework opens it, so its reader never sees the old content.
        if (! StateXml::writeFile (juce::XmlElement ("PROPERTIES"), settingsFileOptions().getDefaultFile()))
            return false;

        settingsFileRefused = false;
    }

    auto* file = openUserSettings();

    const auto widthKnown = windowWidth >= 1;

    file->setValue ("presetLocation", presetFolder.toString());
    file->setValue ("presetLocation_scale", userScaleFolder);
    file->setValue ("window_width", widthKnown ? windowWidth : defaultWindowWidth);
    file->setValue ("window_height", widthKnown ? windowHeight : defaultWindowHeight);
    file->setValue ("window_scalefactor", (double) clampScaleFactor (scaleFactor));
    file->setValue ("midimap_tp", midiMapTransposeNote);
    file->setValue ("midimap_ptrn", midiMapPatternNote);

    // The framework writes through a temporary file that then replaces the old one.
    return file->saveIfNeeded();
}

void PluginSettingState::selectPresetFolderLocation (std::function<void (const juce::File& folder, bool stored)> onTaken)
{
    const auto folder = presetFolder.toString();
    const auto start = juce::File::isAbsolutePath (folder) ? juce::File (folder).getParentDirectory() : juce::File();

    if (launchFolderChooser != nullptr)
        launchFolderChooser (start, [this, onTaken = std::move (onTaken)] (const juce::File& chosen) {
            if (chosen == juce::File())
                return;

            const auto stored = onPresetFolderChosen (chosen);

            if (onTaken != nullptr)
                onTaken (chosen, stored);
        });
}

void PluginSettingState::launchNativeFolderChooser (const juce::File& start, std::function<void (const juce::File&)> onChosen)
{
    folderChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of Varnex", start,
                                                         juce::String(), true, false, nullptr);

    folderChooser->launchAsync (juce::FileBrowserComponent::canSelectDirectories,
                                [onChosen = std::move (onChosen)] (const juce::FileChooser& chooser) {
                                    onChosen (chooser.getResult());
                                });
}

void PluginSettingState::closeFolderChooser()
{
    folderChooser = nullptr;
}

bool PluginSettingState::onPresetFolderChosen (const juce::File& folder)
{
    presetFolder = folder.getFullPathName();
    return saveSettings();
}

void PluginSettingState::setScaleFactor (float newScaleFactor)
{
    // A NaN from a broken host scale would otherwise be kept and handed to the editor.
    if (std::isnan (newScaleFactor))
        return;

    if (newScaleFactor != scaleFactor || std::isnan (scaleFactor))
    {
        scaleFactor = newScaleFactor;
        saveSettings();
    }
}

void PluginSettingState::setWindowSize (int width, int height)
{
    if (width != windowWidth)
    {
        windowWidth = width;
        windowHeight = height;
    }
}

void PluginSettingState::setCurrentPresetFolder (const juce::String& folder) { currentPresetFolder = folder; }
void PluginSettingState::setPresetLocation (const juce::String& folder)
{
    presetFolder = folder;
    saveSettings();
}
void PluginSettingState::setCurrentPresetPath (const juce::String& path) { currentPresetPath = path; }
juce::String PluginSettingState::getPresetName() { return presetName.toString(); }

void PluginSettingState::setPresetName (const juce::String& name)
{
    presetName = name;

    const juce::SpinLock::ScopedLockType sl (presetNameLock);
    presetNameText = name;
}

juce::String PluginSettingState::getPresetNameFromAnyThread() const
{
    const juce::SpinLock::ScopedLockType sl (presetNameLock);
    return presetNameText;
}
