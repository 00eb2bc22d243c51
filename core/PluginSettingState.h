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

    /** Writes every key and saves the file when anything changed. */
    void saveSettings();

    /** Opens the preset-folder chooser asynchronously and returns at once. */
    void selectPresetFolderLocation();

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

    static juce::File getDefaultPresetFolder();
    static juce::File getDefaultUserScaleFolder();

    juce::ApplicationProperties appProperties;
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
    void onPresetFolderChosen (const juce::File& folder);
    void launchNativeFolderChooser (const juce::File& start, std::function<void (const juce::File&)> onChosen);

    /** The settings file found at load was not one this plug-in could have written (or was built to
        attack the XML reader); it was not read, and the first save replaces it. */
    bool settingsFileRefused = false;

    juce::SpinLock presetNameLock;
    juce::String presetNameText;

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
