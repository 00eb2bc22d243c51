#pragma once

#include "core/StateXml.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

/** The rules every file the user names goes by, shared by presets and scale files: which typed
    names can be files, where a "save as" writes, and how a file is renamed without ever losing it.

    A renamed file is written afresh under its new name and the old one is deleted only after that
    write succeeded; a rename to the file's own name rewrites it in place. Nothing here replaces an
    existing file of another name: the callers ask the user first.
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

    /** Why a write failed, as the user is told: the folder cannot be written to, the name is too
        long, the disk is full, or the file could not be replaced. */
    juce::String whyNotWritten (StateXml::WriteFailure failure, const juce::File& target);

    /** Whether two paths name one file: the same path, or, on a file system that ignores letter
        case, paths that differ only in case. */
    bool isSameFile (const juce::File& a, const juce::File& b);

    /** Gives a file a new spelling of its name on a file system that ignores letter case. False,
        with the file as it was, when that cannot be done. */
    bool respellFileName (const juce::File& file, const juce::File& respelled);

    //==============================================================================
    /** Where a "save as" writes the file chosen in a save dialog. */
    struct SaveAsTarget
    {
        juce::File file;
        juce::String name;    // the file name without the extension
        bool mustAsk = false; // the cleaned name or the added extension now names an existing file
        juce::String refusal; // why nothing can be saved under the name typed; empty when it can
    };

    /** The chooser's folder is taken as chosen; the file name goes by the name rule (cleanName, the
        extension typed left out of it), and extension (with its dot) is appended unless the name
        already ends in it, in any letter case. Nothing for a dismissed chooser; a refusal for a
        name that cannot be a file name (whyNotAName) or a target that is a folder. The dialog asked
        before replacing the file as typed; when the target differs from it and exists, mustAsk is
        set. */
    std::optional<SaveAsTarget> saveAsTarget (const juce::File& chosen, const juce::String& extension, bool deviceNamesReserved);

    //==============================================================================
    /** What a rename of oldFile to a typed name comes to. */
    struct RenamePlan
    {
        enum Kind
        {
            gone,        // no file to rename
            refused,     // the name cannot be a file name, or a folder has it: refusal says why
            inPlace,     // the same file under the same or a differently cased name
            toNewName,   // no file has the new name yet
            ontoExisting // another file has the new name: ask before replacing it
        };

        Kind kind = gone;
        juce::File newFile;
        juce::String name; // the typed name by the name rule (cleanName)
        juce::String refusal;
    };

    /** The new name goes by the same rule as a name typed in a save dialog; the new file keeps the
        old file's folder and extension. deviceNamesReserved: whether the platform refuses the
        device names of Windows. */
    RenamePlan planRename (const juce::File& oldFile, const juce::String& typedName, bool deviceNamesReserved);

    /** Writes a function's content to a file; false when nothing complete was written. */
    using Writer = std::function<bool (const juce::File& target)>;

    /** A rename to the file's own name: rewrites it in place, then gives it the new spelling when
        only the letter case changed. Returns the file that now holds it, or juce::File() when the
        write failed. Never deletes anything. */
    juce::File renameInPlace (const juce::File& oldFile, const juce::File& newFile, const Writer& write);

    /** Writes the new file, then deletes the old one; false, with the old file untouched, when the
        write failed. */
    bool renameByRewriting (const juce::File& oldFile, const juce::File& newFile, const Writer& write);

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
