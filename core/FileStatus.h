#pragma once

#include <juce_core/juce_core.h>

/** What the file system says of a name, for the user the plug-in runs as: where a link leads, when
    two names are one file, whether a file may be written, and whether a folder can be used.

    A name is known by what it leads to, never by the text of its path: a link "../Shared/x" in a
    folder that is itself reached through a link leads where the system resolves it, not where the
    text would; "Bass" and a link "Lead" to it are one file. Every answer here comes from asking the
    system, as every other program on the machine would meet the same names.
*/
namespace FileStatus
{
    /** What a name is, as far as links go. */
    enum class Link
    {
        none,    // no link (a file, a folder, or nothing at all of that name)
        leads,   // a link, through any number of others, to something that is there
        nowhere, // a link to something that is not there
        loop,    // links that lead round in a loop
        unknown  // a link whose way the system will not show this user (a folder on it is closed)
    };

    struct Resolved
    {
        Link link = Link::none;

        /** Where the name leads: the file itself when it is no link, where the system resolves it
            for a link that leads, the link itself for one that leads nowhere or round in a loop,
            and its first step (read against the real folder it lies in) when the way is closed. */
        juce::File file;
    };

    Resolved resolve (const juce::File& file);

    /** The real location of a name, every link on its path resolved; the name itself when that
        cannot be done. */
    juce::File realLocation (const juce::File& file);

    /** Whether anything has this name in its folder: a file, a folder, or a link, even one that
        leads nowhere. */
    bool hasEntry (const juce::File& file);

    /** A link that leads to nothing that is there, or round in a loop. */
    bool isBrokenLink (const juce::File& file);

    /** Whether two names lead to one file on disk (links followed); false when either does not. */
    bool isSameFile (const juce::File& a, const juce::File& b);

    /** Whether two names are one entry of one folder: the same path, or, on a file system that
        ignores letter case, a name that differs from it in case only. Two names that lead to one
        file through a link are two entries. */
    bool isSameEntry (const juce::File& a, const juce::File& b);

    /** Whether the system deletes or moves this name alone, never what it leads to: true for a
        name that is no link and for a link the system marks as one. Wine shows a link to a file as
        that file, with no mark of a link, and deleting or moving the name there deletes or moves
        the file it leads to. */
    bool takesNameAlone (const juce::File& file);

    /** Whether an existing file (the one a link leads to) may not be written by this user: its
        permissions or a file system mounted read-only; on Windows its read-only attribute, and
        nothing else (what else stops a write there, the write reports). */
    bool isWriteProtected (const juce::File& file);

    /** Gives the file to the permission bits of the file from (where the platform has such bits);
        false when that failed. */
    bool copyPermissions (const juce::File& from, const juce::File& to);

    /** Why a folder cannot be listed or opened. */
    enum class FolderProblem
    {
        none,
        missing,
        notAFolder,
        linkNowhere,
        linkLoop,
        noPermission
    };

    FolderProblem folderProblem (const juce::File& folder);

    /** Whether a name cannot be looked at because a folder on its way is closed to this user. */
    bool isOutOfReach (const juce::File& file);

    /** A folder nobody has made yet: nothing has its name, and the nearest name above it that is
        there is a folder, so the first save into it can make it (as on a fresh install). */
    bool isYetToBeMade (const juce::File& folder);
}
