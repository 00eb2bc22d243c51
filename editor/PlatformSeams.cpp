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
    namespace
    {
        /** Where a requester or confirmer keeps its dialog: with whoever holds it (the editor's
            services), so that the dialog goes with its holder at once rather than at the
            framework's later clean-up of dialogs it owns. One dialog at a time. */
        struct DialogSlot
        {
            std::unique_ptr<juce::AlertWindow> window;
            int openings = 0;
        };

        /** Shows the dialog in the framework's modal state in place of one still open (whose answer
            is then dropped); onResult gets the dialog and its result, unless its holder has gone. */
        void showInSlot (const std::shared_ptr<DialogSlot>& slot, std::unique_ptr<juce::AlertWindow> dialog,
                         std::function<void (juce::AlertWindow&, int)> onResult)
        {
            auto& shown = *dialog;
            slot->window = std::move (dialog);

            shown.enterModalState (true, juce::ModalCallbackFunction::create ([held = std::weak_ptr<DialogSlot> (slot), opening = ++slot->openings, onResult] (int result) {
                                       const auto s = held.lock();

                                       if (s == nullptr || s->openings != opening || s->window == nullptr)
                                           return;

                                       const auto finished = std::move (s->window);

                                       if (onResult != nullptr)
                                           onResult (*finished, result);
                                   }),
                                   false);
        }
    }

    NameRequester alertWindowNameRequester (const juce::String& title)
    {
        return [title, slot = std::make_shared<DialogSlot>()] (const NameRequest& request, std::function<void (const juce::String&)> onName) {
            auto window = std::make_unique<juce::AlertWindow> (title, juce::String(), juce::MessageBoxIconType::NoIcon);
            window->addTextEditor ("name", request.typedName.isNotEmpty() ? request.typedName : request.currentName);
            window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
            window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

            showInSlot (slot, std::move (window), [onName] (juce::AlertWindow& finished, int result) {
                if (result == 1 && onName != nullptr)
                    onName (finished.getTextEditorContents ("name"));
            });
        };
    }

    Confirmer alertWindowConfirmer()
    {
        return [slot = std::make_shared<DialogSlot>()] (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                                                        std::function<void (bool)> onAnswer) {
            // The box the framework's own question (juce::AlertWindow::showAsync) shows.
            std::unique_ptr<juce::AlertWindow> window (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
                title, message, confirmText, "Cancel", juce::String(), juce::MessageBoxIconType::QuestionIcon, 2, nullptr));

            showInSlot (slot, std::move (window), [onAnswer] (juce::AlertWindow&, int result) {
                if (onAnswer != nullptr)
                    onAnswer (result == 1);
            });
        };
    }

    Notifier alertWindowNotifier()
    {
        return [slot = std::make_shared<DialogSlot>()] (const juce::String& title, const juce::String& message, std::function<void()> onClosed) {
            // The box the framework's own message (juce::AlertWindow::showAsync) shows.
            std::unique_ptr<juce::AlertWindow> window (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
                title, message, "OK", juce::String(), juce::String(), juce::MessageBoxIconType::WarningIcon, 1, nullptr));

            showInSlot (slot, std::move (window), [onClosed] (juce::AlertWindow&, int) {
                if (onClosed != nullptr)
                    onClosed();
            });
        };
    }
}
