#pragma once

#include "core/FileStatus.h"
#include "core/StateXml.h"

#include <juce_core/juce_core.h>

#include <ostream>

/** The files the tests of the Windows build meet, made before they run by make-test-files.sh from
    the Linux side: wine makes no links of its own (its CreateSymbolicLinkW reports success and
    makes nothing), and the links a user makes on a Linux machine are what it shows of links. */
namespace TestFiles
{
    /** A file or folder of theirs, by its path below their top folder ('/' between names). */
    juce::File at (const juce::String& path);

    /** Writes a preset named name to file, as every save does. */
    inline bool write (const juce::File& file, const juce::String& name, StateXml::WriteFailure& failure)
    {
        juce::XmlElement element ("DAVEDADE");
        element.setAttribute ("pname", name);
        return StateXml::writeFile (element, file, &failure);
    }

    /** The name stored in a preset file. */
    inline juce::String nameIn (const juce::File& file)
    {
        const auto element = StateXml::readFile (file);
        return element != nullptr ? element->getStringAttribute ("pname") : "(unreadable)";
    }
}

// What a failed check shows of a file and of a link.
namespace juce
{
    inline void PrintTo (const File& file, std::ostream* os)
    {
        *os << file.getFullPathName();
    }
}

namespace FileStatus
{
    inline void PrintTo (Link link, std::ostream* os)
    {
        constexpr const char* names[] = { "none", "leads", "nowhere", "loop", "unknown" };
        *os << names[(int) link];
    }

    inline void PrintTo (FolderProblem problem, std::ostream* os)
    {
        constexpr const char* names[] = { "none", "missing", "notAFolder", "linkNowhere", "linkLoop", "noPermission" };
        *os << names[(int) problem];
    }
}

namespace StateXml
{
    inline void PrintTo (WriteFailure failure, std::ostream* os)
    {
        constexpr const char* names[] = { "none", "folderNotWritable", "nameTooLong", "diskFull", "quotaExceeded",
                                          "fileTooLarge", "writeError", "writeProtected", "notReplaced" };
        *os << names[(int) failure];
    }
}
