/*
 * Builds the wording of the shared replace question and of the not-saved and not-renamed messages,
 * then hands each to the platform services to show. tellRenameNotWritten narrows down to
 * tellNotRenamed and keeps the follow-up step only when the name was too long.
 */
#include "UserFileDialogs.h"

namespace UserFileDialogs
{
    void askBeforeReplacing (PlatformSeams::Services& services, const juce::String& kind, const juce::String& name,
                             bool takenByBrokenLink, std::function<void()> replace)
    {
        // A broken link gets its own wording, since nothing at that name is a file the user would
        // lose.
        const auto question = takenByBrokenLink
                                  ? "The name \"" + name + "\" is taken in this folder by a link that leads to no file. Replace the link?"
                                  : "A " + kind.toLowerCase() + " named \"" + name + "\" already exists in this folder. Replace it?";

        // Only a yes runs replace; a no ends the step with nothing more done.
        services.confirm ("Replace " + kind, question, "Replace", [replace = std::move (replace)] (bool confirmed) {
            if (confirmed)
                replace();
        });
    }

    void tellNotSaved (PlatformSeams::Services& services, const juce::String& kind, const juce::String& name,
                       const juce::String& why, std::function<void()> onClosed)
    {
        services.tell ("Save " + kind, "The " + kind.toLowerCase() + " \"" + name + "\" could not be saved. " + why, std::move (onClosed));
    }

    void tellNotRenamed (PlatformSeams::Services& services, const juce::String& kind, const juce::String& oldName,
                         const juce::String& newName, const juce::String& why, std::function<void()> onClosed)
    {
        // With no new name, the sentence ends "could not be renamed." instead of quoting an empty
        // name; oldName "Lead" with newName "Pad" gives "could not be renamed to \"Pad\"."
        const auto renamed = newName.isEmpty() ? juce::String ("renamed") : "renamed to \"" + newName + "\"";
        services.tell ("Rename " + kind, "The " + kind.toLowerCase() + " \"" + oldName + "\" could not be " + renamed + ". " + why,
                       std::move (onClosed));
    }

    void tellRenameNotWritten (PlatformSeams::Services& services, const juce::String& kind, const juce::String& oldName,
                               const UserFiles::RenamePlan& plan, StateXml::WriteFailure failure, std::function<void()> askAgain)
    {
        // Another folder, or room on the disk, is nothing a new name gives: then the message is all.
        if (failure != StateXml::WriteFailure::nameTooLong)
            askAgain = nullptr;

        tellNotRenamed (services, kind, oldName, plan.name, UserFiles::whyNotWritten (failure, plan.newFile), std::move (askAgain));
    }
}
