#pragma once

#include "core/FileStatus.h"
#include "core/StateXml.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

/** The rules every file the user names goes by, shared by presets and scale files: which typed
    names can be files, where a "save as" writes, and how a file is renamed without ever losing it.

    A renamed file is written afresh under its new name and the old one is deleted only after that
    write succeeded; a rename to the file's own name, or to another name of the same file, rewrites
    it in place. Nothing here replaces an existing file of another name: the callers ask the user
    first.
*/
namespace UserFiles
{
    /** The file a stored path names; none for an empty or relative path (which would otherwise be
        taken relative to wherever the host happens to run). */
    juce::File fileAt (const juce::String& path);

    /** The one rule for a name the user types, in a save dialog and in a rename alike: the
        characters " # @ , ; : < > * ^ | ? \ / are taken out (some platform's file names cannot hold
        them, others trouble programs the files are handed to), blanks at either end go, and the
        name is cut to 128 characters. "Lead, #2" becomes "Lead 2". */
    juce::String cleanName (const juce::String& typed);

    /** Why a cleaned name cannot be a file name on every platform the plug-in runs on (so a file
        can be handed from one machine to another), as the user is told; empty when it can. A name
        is refused when it is empty, starts with a dot (the file would be hidden: no scan lists it,
        and "." and ".." are no files at all) or holds control characters. The device names of
        Windows are refused only where deviceNamesReserved says the platform keeps them. */
    juce::String whyNotAName (const juce::String& name, bool deviceNamesReserved);

    /** Whether a name is one Windows keeps for a device ("Con", "Prn", "Aux", "Nul", "Com1" to
        "Com9", "Lpt1" to "Lpt9"), in any letter case, with or without an extension. */
    bool isReservedDeviceName (const juce::String& name);

    /** What the user is told when such a name was typed where the platform refuses it. */
    juce::String reservedNameMessage (const juce::String& name);

    /** Why a file could not be opened or renamed, as the user is told, when it went away. */
    inline const char* const fileGone = "Its file is no longer there.";

    /** Why a file that is not to be found could not be opened or renamed, as the user is told:
        gone, or in a folder this user may not enter. */
    juce::String whyNotThere (const juce::File& file);

    /** Why a write to target (through a link, to the file it leads to) failed, as the user is
        told: the folder that refused, the name too long, the disk or the user's quota full, the
        file larger than the system allows, the file write-protected, or another error. */
    juce::String whyNotWritten (StateXml::WriteFailure failure, const juce::File& target);

    /** What the user is told of a file they may not write: its name, and that it is protected. */
    juce::String writeProtected (const juce::File& file);

    /** Why a file could not be read, as the user is told; notReadable: the words for a file that
        is there but holds nothing that could be read. */
    juce::String whyNotRead (StateXml::ReadFailure failure, const juce::String& notReadable);

    /** Why a folder cannot be used, as the user is told ("It is not there."); empty when it can. */
    juce::String whyNotUsable (FileStatus::FolderProblem problem);

    /** What the user is told when the settings file did not store a folder chosen as what (the
        "preset folder", the "scale folder"): it holds for this instance only, until it closes. */
    juce::String choiceNotStored (const juce::String& what, const juce::File& folder, const juce::File& settingsFile);

    /** Gives a file a new spelling of its name on a file system that ignores letter case. False,
        with the file as it was, when that cannot be done. */
    bool respellFileName (const juce::File& file, const juce::File& respelled);

    //==============================================================================
    /** Where a "save as" writes the file chosen in a save dialog. */
    struct SaveAsTarget
    {
        juce::File file;
        juce::String name;              // the file name without the extension
        bool mustAsk = false;           // something of that name is there, and the dialog did not ask
        bool takenByBrokenLink = false; // what is there is a link that leads to no file
        juce::String refusal;           // why nothing can be saved under the name typed; empty when it can
    };

    /** The chooser's folder is taken as chosen; the file name goes by the name rule (cleanName, the
        extension typed left out of it), and extension (with its dot) is appended unless the name
        already ends in it, in any letter case. Nothing for a dismissed chooser; a refusal for a
        name that cannot be a file name (whyNotAName), a target that is a folder or a file the user
        may not write. The dialog asked before replacing an existing file as typed; when the target
        differs from it and exists, or is a link that leads to no file (which no dialog counts as
        there), mustAsk is set. */
    std::optional<SaveAsTarget> saveAsTarget (const juce::File& chosen, const juce::String& extension, bool deviceNamesReserved);

    //==============================================================================
    /** What a rename of oldFile to a typed name comes to. */
    struct RenamePlan
    {
        enum Kind
        {
            gone,        // no file to rename
            refused,     // the name cannot be a file name, a folder has it, or a file may not be
                         // written: refusal says why
            inPlace,     // the same entry under the same or a differently cased name
            throughLink, // another name that leads to the same file (a link either way)
            toNewName,   // nothing has the new name yet
            ontoExisting // something else has the new name: ask before replacing it
        };

        Kind kind = gone;
        juce::File newFile;
        juce::String name; // the typed name by the name rule (cleanName)
        juce::String refusal;
        bool nameWouldMend = true;      // refused: another name could mend it
        bool takenByBrokenLink = false; // ontoExisting: what has the name is a link to no file
    };

    /** The new name goes by the same rule as a name typed in a save dialog; the new file keeps the
        old file's folder and extension. Names are compared by what they lead to, never by their
        text. A file the user may not write is not renamed (that would delete it), nor replaced.
        deviceNamesReserved: whether the platform refuses the device names of Windows. */
    RenamePlan planRename (const juce::File& oldFile, const juce::String& typedName, bool deviceNamesReserved);

    /** Writes the content of a file to target; false, with failure saying why, when nothing
        complete was written. */
    using Writer = std::function<bool (const juce::File& target, StateXml::WriteFailure& failure)>;

    /** Carries out a planned rename (inPlace, throughLink, toNewName or ontoExisting) with the
        content write gives, and returns the file that now holds it under the new name, or
        juce::File() with failure saying why, and every file as it was. In place the file is
        rewritten, then respelled when only the letter case changed; through a link the content is
        written through the new name, and the old name goes only when it is a link (the file the
        link leads to stays); otherwise the new file is written, given the old one's permission
        bits, and only then the old one deleted. */
    juce::File carryOut (const RenamePlan& plan, const juce::File& oldFile, const Writer& write, StateXml::WriteFailure& failure);

    //==============================================================================
    /** A folder made for a dialog to open in, and taken away again once the dialog is over if
        nothing was saved into it: a folder of the user's that no save needed is not left behind. */
    class FolderForDialog
    {
    public:
        FolderForDialog() = default;
        ~FolderForDialog() { takeAwayIfEmpty(); }

        /** Makes the folder (and its missing parents) when it is missing; false when it is not
            there afterwards. */
        bool make (const juce::File& folder);

        /** Removes what make made, innermost first, each only while it is empty (a folder that
            holds anything is never removed), and forgets it. */
        void takeAwayIfEmpty();

    private:
        juce::File made, outermostMade;

        JUCE_DECLARE_NON_COPYABLE (FolderForDialog)
    };
}
