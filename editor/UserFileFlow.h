#pragma once

#include "PlatformSeams.h"
#include "UserFiles.h"

#include <optional>

/** The steps the user's files go through, presets and scales alike: saving over the file the user
    works on, "save as" with the file a save dialog chose, and renaming. A kind of file supplies
    its words (kind: "Preset", "Scale"), its extension, its dialogs, how its content is written and
    what becomes current once a file is written; the steps, the questions and the messages are the
    same for every kind.

    Nothing is replaced unasked, nothing is deleted before its successor is written whole, and a
    step that fails leaves every file as it was and tells the user why, then brings back the dialog
    where another choice could mend it. An answer that comes after the flow's owner has gone (a
    question, a closed message) does nothing.
*/
class UserFileFlow
{
public:
    UserFileFlow (juce::String kindName, juce::String fileExtension);
    virtual ~UserFileFlow();

    /** Writes over file, the one the user works on. When that fails the user is told why, then
        offered "save as" to save elsewhere or under another name. */
    void saveOver (const juce::File& file);

    /** Takes the file a save dialog chose (juce::File() when it was dismissed). True once this
        "save as" is over (written, dismissed, or in the hands of the replace question); false
        when the dialog comes back at what was chosen, to be changed. */
    bool saveAsChosen (const juce::File& chosen);

    /** Renames file to a typed name: the name by the rule of every name, the question before
        something of that name is replaced, the rename dialog back with what was typed when a new
        name would mend what went wrong. */
    void rename (const juce::File& file, const juce::String& typedName);

protected:
    const juce::String kind, extension;

    virtual PlatformSeams::Services& services() = 0;

    /** Writes what the user works on as target, under name. */
    virtual bool write (const juce::File& target, const juce::String& name, StateXml::WriteFailure& failure) = 0;

    /** What a file renamed by plan holds, written by the writer returned; none, with the user
        told why, when there is nothing to write. */
    virtual std::optional<UserFiles::Writer> renamedContent (const juce::File& file, const UserFiles::RenamePlan& plan) = 0;

    /** The file just written becomes the current one, shown under name. */
    virtual void adopt (const juce::File& file, const juce::String& name) = 0;

    /** "Save as" from the start, its dialog where it opens first. */
    virtual void offerSaveAs() = 0;

    /** The save dialog again, at what was chosen in it before. */
    virtual void launchSaveAs (const juce::File& chosen) = 0;

    /** The rename dialog again, holding what was typed. */
    virtual void askForNewName (const juce::String& typedName) = 0;

    /** Whether a rename confirmed late still concerns file. */
    virtual bool isStillToRename (const juce::File& file) { return file.existsAsFile(); }

    /** After every rename, whatever came of it. */
    virtual void renameEnded() {}

private:
    bool saveAs (const juce::File& target, const juce::String& name, const juce::File& chosen);
    void carryOutRename (const juce::File& file, const UserFiles::RenamePlan& plan, const juce::String& typedName);

    /** What runs a step later, while the flow is still there. */
    std::function<void()> later (std::function<void (UserFileFlow&)> step);

    JUCE_DECLARE_WEAK_REFERENCEABLE (UserFileFlow)
    JUCE_DECLARE_NON_COPYABLE (UserFileFlow)
};
