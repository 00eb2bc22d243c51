#pragma once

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

    /** Whether a typed name can be a file name on every platform the plug-in runs on, so a file
        can be handed from one machine to another: not empty, no "." or "..", no blanks at either
        end, no separators, control or reserved characters. The device names of Windows are
        another matter (isReservedDeviceName): only Windows refuses them. */
    bool isUsableName (const juce::String& name);

    /** Whether a name is one Windows keeps for a device ("Con", "Prn", "Aux", "Nul", "Com1" to
        "Com9", "Lpt1" to "Lpt9"), in any letter case, with or without an extension. */
    bool isReservedDeviceName (const juce::String& name);

    /** What the user is told when such a name was typed where the platform refuses it. */
    juce::String reservedNameMessage (const juce::String& name);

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
    };

    /** The chooser's folder is taken as chosen; only the file name is made legal
        (juce::File::createLegalFileName) and trimmed, and extension (with its dot) is appended
        unless the name already ends in it, in any letter case. Nothing for a dismissed chooser, a
        name that is no usable name, or a target that is a folder. The dialog asked before replacing
        the file as typed; when the target differs from it and exists, mustAsk is set. */
    std::optional<SaveAsTarget> saveAsTarget (const juce::File& chosen, const juce::String& extension);

    //==============================================================================
    /** What a rename of oldFile to a typed name comes to. */
    struct RenamePlan
    {
        enum Kind
        {
            refused,      // not a usable name, no file to rename, or a folder of that name
            reservedName, // a device name where the platform keeps them: the user is told
            inPlace,      // the same file under the same or a differently cased name
            toNewName,    // no file has the new name yet
            ontoExisting  // another file has the new name: ask before replacing it
        };

        Kind kind = refused;
        juce::File newFile;
        juce::String name; // the typed name, trimmed
    };

    /** The new file keeps the old file's folder and extension. deviceNamesReserved: whether the
        platform refuses the device names of Windows. */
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
