#include "PluginSettingState.h"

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

    float clampScaleFactor (float value)
    {
        return juce::jlimit (PluginSettingState::minScaleFactor, PluginSettingState::maxScaleFactor, value);
    }

    bool namesExistingFolder (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) && juce::File (path).isDirectory();
    }
}

PluginSettingState::PluginSettingState()
    : userScaleFolder (getDefaultUserScaleFolder().getFullPathName()),
      presetFolder (juce::var (juce::String()))
{
}

PluginSettingState::~PluginSettingState() = default;

juce::File PluginSettingState::getDefaultPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
               .getChildFile ("Varnex Vure").getChildFile ("Varnex Vure Presets");
}

juce::File PluginSettingState::getDefaultUserScaleFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
               .getChildFile ("Varnex Vure").getChildFile ("User Scale Folder");
}

juce::File PluginSettingState::getSettingsFile()
{
    if (auto* file = appProperties.getUserSettings())
        return file->getFile();

    return {};
}

void PluginSettingState::loadSettings()
{
    appProperties.setStorageParameters (settingsFileOptions());
    auto* file = appProperties.getUserSettings();

    if (file == nullptr)
        return;

    const auto defaultPresetFolder = getDefaultPresetFolder().getFullPathName();

    presetFolder = file->getValue ("presetLocation", defaultPresetFolder);
    midiMapTransposeNote = file->getIntValue ("midimap_tp", midiMapTransposeNote);
    midiMapPatternNote = file->getIntValue ("midimap_ptrn", midiMapPatternNote);

    const auto width = file->getIntValue ("window_width", defaultWindowWidth);
    const auto height = file->getIntValue ("window_height", defaultWindowHeight);
    scaleFactor = clampScaleFactor ((float) file->getDoubleValue ("window_scalefactor", 1.0));

    if (width != windowWidth)
    {
        windowWidth = width;
        windowHeight = height;
    }

    const auto scaleFolderBefore = userScaleFolder;
    userScaleFolder = file->getValue ("presetLocation_scale", scaleFolderBefore);

    if (! namesExistingFolder (presetFolder.toString()))
        presetFolder = defaultPresetFolder;

    if (! namesExistingFolder (userScaleFolder))
        userScaleFolder = scaleFolderBefore;
}

void PluginSettingState::saveSettings()
{
    auto* file = appProperties.getUserSettings();

    if (file == nullptr)
        return;

    const auto widthKnown = windowWidth >= 1;

    file->setValue ("presetLocation", presetFolder.toString());
    file->setValue ("presetLocation_scale", userScaleFolder);
    file->setValue ("window_width", widthKnown ? windowWidth : defaultWindowWidth);
    file->setValue ("window_height", widthKnown ? windowHeight : defaultWindowHeight);
    file->setValue ("window_scalefactor", (double) clampScaleFactor (scaleFactor));
    file->setValue ("midimap_tp", midiMapTransposeNote);
    file->setValue ("midimap_ptrn", midiMapPatternNote);
    file->saveIfNeeded();
}

void PluginSettingState::selectPresetFolderLocation()
{
    const auto start = juce::File (presetFolder.toString()).getParentDirectory();

    folderChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of Varnex", start,
                                                         juce::String(), true, false, nullptr);

    folderChooser->launchAsync (juce::FileBrowserComponent::canSelectDirectories,
                                [this] (const juce::FileChooser& chooser) { onPresetFolderChosen (chooser); });
}

void PluginSettingState::onPresetFolderChosen (const juce::FileChooser& chooser)
{
    const auto folder = chooser.getResult();

    if (folder == juce::File())
        return;

    presetFolder = folder.getFullPathName();
    saveSettings();
}

void PluginSettingState::setScaleFactor (float newScaleFactor)
{
    if (newScaleFactor != scaleFactor || std::isnan (newScaleFactor) || std::isnan (scaleFactor))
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
void PluginSettingState::setPresetLocation (const juce::String& folder)      { presetFolder = folder; saveSettings(); }
void PluginSettingState::setCurrentPresetPath (const juce::String& path)     { currentPresetPath = path; }
void PluginSettingState::setPresetName (const juce::String& name)            { presetName = name; }
juce::String PluginSettingState::getPresetName()                             { return presetName.toString(); }
