#include "PlatformSeams.h"

namespace PlatformSeams
{
    void NativeFileChooserLauncher::launch (const ChooserRequest& request, ChooserHandler handler)
    {
        // Replacing the chooser closes one that is still open; its handler then never runs.
        chooser = std::make_unique<juce::FileChooser> (request.title, request.startLocation, request.filePatterns,
                                                       true, false, request.parent);

        chooser->launchAsync (request.flags, [handler = std::move (handler)] (const juce::FileChooser& fc) {
            if (handler != nullptr)
                handler (fc.getResult());
        });
    }

    //==============================================================================
    /** Collects the exit of every program the openers started, so none is left a zombie while the
        host runs. Shared by all openers of the process. */
    struct SystemFolderOpener::Reaper : private juce::Timer
    {
        ~Reaper() override { stopTimer(); }

        void add (std::unique_ptr<juce::ChildProcess> process)
        {
            running.add (process.release());
            startTimer (500);
        }

    private:
        void timerCallback() override
        {
            for (int i = running.size(); --i >= 0;)
                if (! running.getUnchecked (i)->isRunning())
                    running.remove (i);

            if (running.isEmpty())
                stopTimer();
        }

        juce::OwnedArray<juce::ChildProcess> running;
    };

    SystemFolderOpener::SystemFolderOpener() = default;
    SystemFolderOpener::~SystemFolderOpener() = default;

    juce::StringArray SystemFolderOpener::commandFor (const juce::File& folder)
    {
#if JUCE_LINUX || JUCE_BSD
        return { "xdg-open", folder.getFullPathName() };
#else
        juce::ignoreUnused (folder);
        return {};
#endif
    }

    bool SystemFolderOpener::openFolder (const juce::File& folder)
    {
        // Only an absolute path of an existing folder: nothing else may reach the program as its
        // argument (a relative name starting with '-' would read as an option).
        if (! juce::File::isAbsolutePath (folder.getFullPathName()) || ! folder.isDirectory())
            return false;

#if JUCE_WINDOWS
        // ShellExecute opens the folder itself; the path is never parsed as a command line.
        return juce::Process::openDocument (folder.getFullPathName(), {});
#elif JUCE_MAC
        return folder.startAsProcess();
#else
        // An argument vector, executed directly: the framework's own openDocument would hand the
        // path to /bin/sh inside a command string.
        auto process = std::make_unique<juce::ChildProcess>();

        if (! process->start (commandFor (folder), 0))
            return false;

        reaper->add (std::move (process));
        return true;
#endif
    }

    //==============================================================================
    NameRequester alertWindowNameRequester (const juce::String& title)
    {
        return [title] (const NameRequest& request, std::function<void (const juce::String&)> onName) {
            auto* window = new juce::AlertWindow (title, {}, juce::MessageBoxIconType::NoIcon);
            window->addTextEditor ("name", request.typedName.isNotEmpty() ? request.typedName : request.currentName);
            window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
            window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

            window->enterModalState (true, juce::ModalCallbackFunction::create ([window, onName] (int result) {
                                         if (result == 1 && onName != nullptr)
                                             onName (window->getTextEditorContents ("name"));
                                     }),
                                     true);
        };
    }

    Confirmer alertWindowConfirmer()
    {
        return [] (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                   std::function<void (bool)> onAnswer) {
            juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                              .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                              .withTitle (title)
                                              .withMessage (message)
                                              .withButton (confirmText)
                                              .withButton ("Cancel"),
                                          [onAnswer] (int result) {
                                              if (onAnswer != nullptr)
                                                  onAnswer (result == 1);
                                          });
        };
    }

    Notifier alertWindowNotifier()
    {
        return [] (const juce::String& title, const juce::String& message, std::function<void()> onClosed) {
            juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                              .withIconType (juce::MessageBoxIconType::WarningIcon)
                                              .withTitle (title)
                                              .withMessage (message)
                                              .withButton ("OK"),
                                          [onClosed] (int) {
                                              if (onClosed != nullptr)
                                                  onClosed();
                                          });
        };
    }
}
