#pragma once

#include "PlatformSeams.h"
#include "UserFiles.h"

/** The dialogs the operations on the user's files share, for presets and scale files alike: the
    question before a file is replaced, and the messages that tell the user why a save or a rename
    did not happen. kind names the files in titles ("Preset", "Scale"), and in lower case in the
    sentences. */
namespace UserFileDialogs
{
    /** Asks before what has the name is replaced: a file, or a link that leads to no file
        (takenByBrokenLink); replace runs only when the user confirms. */
    void askBeforeReplacing (PlatformSeams::Services& services, const juce::String& kind, const juce::String& name,
                             bool takenByBrokenLink, std::function<void()> replace);

    /** Tells that the file of that name was not saved, and why; onClosed runs once the message is
        closed. */
    void tellNotSaved (PlatformSeams::Services& services, const juce::String& kind, const juce::String& name,
                       const juce::String& why, std::function<void()> onClosed = {});

    /** Tells that the file was not renamed to the new name (when one is given), and why; onClosed
        runs once the message is closed. */
    void tellNotRenamed (PlatformSeams::Services& services, const juce::String& kind, const juce::String& oldName,
                         const juce::String& newName, const juce::String& why, std::function<void()> onClosed = {});

    /** Tells that the rename the plan describes failed to write, and why. When a shorter name would
        mend it, askAgain (the rename dialog with the name typed) runs once the message is closed. */
    void tellRenameNotWritten (PlatformSeams::Services& services, const juce::String& kind, const juce::String& oldName,
                               const UserFiles::RenamePlan& plan, StateXml::WriteFailure failure, std::function<void()> askAgain);
}
