#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The services the editor asks of the operating system or of the user through a dialog: file and
    folder choosers, showing a folder in the file browser, asking for a name and asking for a yes or
    no. Each is a small interface with the real implementation here; tests put their own in, so
    every operation that needs them runs without a display and can be driven step by step.

    Every chooser is split in two: a launcher that shows it, and a handler that takes the chosen
    file (juce::File() when the user dismissed it). The handler is the operation's own code, so it
    can be called directly with any file.
*/
namespace PlatformSeams
{
    /** What a file or folder chooser is asked to show. */
    struct ChooserRequest
    {
        juce::String title;
        juce::File startLocation;
        juce::String filePatterns;
        int flags = 0; // juce::FileBrowserComponent::FileChooserFlags
        juce::Component* parent = nullptr;
    };

    using ChooserHandler = std::function<void (const juce::File& chosen)>;

    class FileChooserLauncher
    {
    public:
        virtual ~FileChooserLauncher() = default;

        /** Shows the chooser and returns at once; the handler runs on the message thread. A new
            request may replace one still open, whose handler then never runs. */
        virtual void launch (const ChooserRequest& request, ChooserHandler handler) = 0;
    };

    /** The platform's native dialog; one at a time, each new request replacing the last. */
    class NativeFileChooserLauncher : public FileChooserLauncher
    {
    public:
        void launch (const ChooserRequest& request, ChooserHandler handler) override;

    private:
        std::unique_ptr<juce::FileChooser> chooser;
    };

    class FolderOpener
    {
    public:
        virtual ~FolderOpener() = default;

        /** Shows an existing folder in the file browser; false when it could not be started. */
        virtual bool openFolder (const juce::File& folder) = 0;
    };

    /** On Linux "xdg-open" with the folder as its one argument, started directly (no shell ever sees
        the path); on Windows the shell's own open action on the folder. */
    class SystemFolderOpener : public FolderOpener
    {
    public:
        SystemFolderOpener();
        ~SystemFolderOpener() override;

        bool openFolder (const juce::File& folder) override;

        /** The program and arguments used to open a folder on this platform (empty where the
            platform opens folders without a program of ours). */
        static juce::StringArray commandFor (const juce::File& folder);

    private:
        struct Reaper;
        juce::SharedResourcePointer<Reaper> reaper;
    };

    /** What a name dialog is asked for. */
    struct NameRequest
    {
        juce::String currentName;
        juce::String typedName;          // what the field starts with: a name typed before and refused
        juce::Point<int> screenPosition; // where the dialog's top left goes, beside what is renamed
    };

    /** Asks for a name; calls back only when the user confirmed a name. */
    using NameRequester = std::function<void (const NameRequest& request, std::function<void (const juce::String& newName)> onName)>;

    /** Asks a question with a confirming and a cancelling answer; calls back with the answer. */
    using Confirmer = std::function<void (const juce::String& title, const juce::String& message,
                                          const juce::String& confirmText, std::function<void (bool confirmed)> onAnswer)>;

    /** Tells the user something, with one button that closes it; onClosed runs once it is closed. */
    using Notifier = std::function<void (const juce::String& title, const juce::String& message, std::function<void()> onClosed)>;

    /** A simple name dialog drawn by the current look; used until a dialog of the editor's own is
        handed in. */
    NameRequester alertWindowNameRequester (const juce::String& title);

    /** A question box drawn by the current look. */
    Confirmer alertWindowConfirmer();

    /** A message box drawn by the current look. */
    Notifier alertWindowNotifier();

#if JUCE_WINDOWS
    constexpr bool platformReservesDeviceNames = true;
#else
    constexpr bool platformReservesDeviceNames = false;
#endif

    /** The set an editor holds; each member can be replaced. */
    struct Services
    {
        std::unique_ptr<FileChooserLauncher> fileChooser = std::make_unique<NativeFileChooserLauncher>();
        std::unique_ptr<FolderOpener> folderOpener = std::make_unique<SystemFolderOpener>();
        NameRequester askForName = alertWindowNameRequester ("Rename Preset");
        Confirmer confirm = alertWindowConfirmer();
        Notifier tell = alertWindowNotifier();

        /** Whether the file system refuses the device names of Windows ("Con", "Aux", "Com1" ...)
            as file names: on Windows only. */
        bool deviceNamesReserved = platformReservesDeviceNames;
    };
}
