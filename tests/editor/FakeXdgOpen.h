/*
 * Lets Linux tests see what the program hands to xdg-open: a shell script of that name in a
 * scratch bin folder goes first on PATH while the object lives and records its arguments.
 */
#pragma once

#include "core/StateTestSupport.h"

#include <cstdlib>

#if JUCE_LINUX
/** Puts a stand-in "xdg-open" first on PATH that writes its arguments, one a line, to a file. */
struct FakeXdgOpen
{
    FakeXdgOpen()
    {
        const auto bin = scratch.folder.getChildFile ("bin");
        bin.createDirectory();
        const auto script = bin.getChildFile ("xdg-open");
        const auto recordPath = record.getFullPathName();
        /* The script prints the argument count and then each argument to a .part file, then
           renames it, so the record appears complete or not at all. */
        const auto text = "#!/bin/sh\n"
                          "printf '%s\\n' \"$#\" \"$@\" > '"
                          + recordPath + ".part'\n"
                          + "mv '" + recordPath + ".part' '" + recordPath + "'\n";
        script.replaceWithText (text, false, false, "\n");
        script.setExecutePermission (true);

        oldPath = std::getenv ("PATH");
        setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~FakeXdgOpen() { setenv ("PATH", oldPath.toRawUTF8(), 1); }

    juce::StringArray recordedArguments()
    {
        /* Waits up to five seconds for the record; its first line is the argument count. */
        TestEnvironment::pumpMessagesUntil ([this] { return record.existsAsFile(); }, 5000);
        juce::StringArray lines;
        record.readLines (lines);
        lines.removeEmptyStrings();
        return lines;
    }

    StateTest::ScratchFolder scratch;
    juce::File record = scratch.folder.getChildFile ("arguments.txt");
    juce::String oldPath;
};
#endif
