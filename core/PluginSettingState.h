#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <functional>

namespace juce
{
    class FileChooser;
}

/** The settings that outlive a plug-in instance and are shared by all of them (preset folder,
    user scale folder, editor size and scale, MIDI map base notes), kept in one settings file, plus
    a few values that live only in memory with the processor.
*/
class PluginSettingState
{
public:
    PluginSettingState();
    virtual ~PluginSettingState();

    /** Reads the settings file once; nothing is written and no folder is created. */
    void loadSettings();

    /** Writes every key and saves the file when anything changed. False when the settings could
        not be stored: the file or its folder cannot be written (or the user protected the file),
        so what changed holds only for this instance until it is closed. */
    bool saveSettings();

    /** Opens the preset-folder chooser asynchronously and returns at once. Once a folder was
        chosen and taken, onTaken (when given) hears whether the settings file stored it. */
    void selectPresetFolderLocation (std::function<void (const juce::File& folder, bool stored)> onTaken = {});

    /** Closes the native preset-folder chooser if it is open, without an answer: the editor it was
        opened from has closed. */
    void closeFolderChooser();

    void setScaleFactor (float newScaleFactor);
    void setWindowSize (int width, int height);
    void setCurrentPresetFolder (const juce::String& folder);

    virtual void setPresetLocation (const juce::String& folder);
    virtual void setCurrentPresetPath (const juce::String& path);
    virtual void setPresetName (const juce::String& name);
    virtual juce::String getPresetName();

    /** The preset name as last set through setPresetName, readable on any thread (the state writer
        may run on the host's thread, where the juce::Value must not be touched). */
    juce::String getPresetNameFromAnyThread() const;

    /** Shows a folder chooser starting at start and calls onChosen on the message thread with the
        folder picked, or with an invalid file when the user dismissed it. The default opens the
        system's native dialog; tests put their own here, so nothing needs a display. */
    using FolderChooserLauncher = std::function<void (const juce::File& start,
                                                      std::function<void (const juce::File&)> onChosen)>;
    FolderChooserLauncher launchFolderChooser;

    /** The settings file this instance reads and writes, once loadSettings has run. */
    juce::File getSettingsFile();

    /** The all-users settings file, which the user's file falls back on for keys it lacks: the
        framework's common file (under /var on Linux, in ProgramData on Windows). Tests point it at
        a file of their own (an invalid file: back to the system's). */
    static juce::File getCommonSettingsFile();
    static void setCommonSettingsFileForTesting (const juce::File& file);

    static juce::File getDefaultPresetFolder();
    static juce::File getDefaultUserScaleFolder();

    /** The user's settings file, opened once it has been checked. (Not through the framework's
        application properties: those open the all-users file with the framework's reader too.) */
    std::unique_ptr<juce::PropertiesFile> userSettings;

    /** The all-users file's values, read with the safe reader: the user file's fallback. */
    juce::PropertySet commonSettings;
    juce::String currentPresetPath;
    juce::String currentPresetFolder;
    juce::Value presetName;
    juce::String userScaleFolder;
    int windowWidth = 1140;
    int windowHeight = 650;
    const int defaultWindowWidth = 1140;
    const int defaultWindowHeight = 650;
    float scaleFactor = 1.0f;
    std::atomic<bool> startupPhase { true }; // a state load on the host's thread ends it too
    juce::Value presetFolder;
    std::unique_ptr<juce::FileChooser> folderChooser;
    int midiMapTransposeNote = 12;
    int midiMapPatternNote = 36;

    static constexpr float minScaleFactor = 0.4f;
    static constexpr float maxScaleFactor = 8.0f;

private:
    bool onPresetFolderChosen (const juce::File& folder);
    juce::PropertiesFile* openUserSettings();
    void launchNativeFolderChooser (const juce::File& start, std::function<void (const juce::File&)> onChosen);

    /** The settings file found at load was not one this plug-in could have written (or was built to
        attack the XML reader); it was not read, and the first save replaces it. */
    bool settingsFileRefused = false;

    /** Nothing is written before the file has been read once. */
    bool settingsLoaded = false;

    juce::SpinLock presetNameLock;
    juce::String presetNameText;

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
