#pragma once

#include "core/StateXml.h"

#include <juce_core/juce_core.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

/** Ways to make a write fail that hold for every user, root included (root ignores permissions,
    and tests may run as root). */
namespace WriteFailures
{
    /** A folder that cannot be made: its parent is a regular file, made here inside scratch. */
    inline juce::File folderUnderAFile (const juce::File& scratch)
    {
        const auto file = scratch.getChildFile ("a plain file");
        file.replaceWithText ("where a folder would be");
        return file.getChildFile ("Folder");
    }

    /** A name of the given number of "é", each two bytes in UTF-8: 128 of them (the most a name
        keeps) make 256 bytes, one more than a file name may have on the usual file systems. */
    inline juce::String nameOfTwoByteLetters (int letters)
    {
        return juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")), letters);
    }

    /** While it lives, no file of this process grows past the limit, the size the system lets a
        file of this process have (the signal such a write raises is ignored meanwhile). */
    class ScopedFileSizeLimit
    {
    public:
        explicit ScopedFileSizeLimit (rlim_t limit)
        {
            getrlimit (RLIMIT_FSIZE, &before);
            oldHandler = std::signal (SIGXFSZ, SIG_IGN);

            auto limited = before;
            limited.rlim_cur = limit;
            setrlimit (RLIMIT_FSIZE, &limited);
        }

        ~ScopedFileSizeLimit()
        {
            setrlimit (RLIMIT_FSIZE, &before);
            std::signal (SIGXFSZ, oldHandler);
        }

    private:
        rlimit before {};
        void (*oldHandler) (int) = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ScopedFileSizeLimit)
    };

    /** While it lives, this process may open no more files: every open meets the system's "too
        many open files", as a host that holds many does (root included). */
    class ScopedNoFileLeft
    {
    public:
        ScopedNoFileLeft()
        {
            getrlimit (RLIMIT_NOFILE, &before);

            // The system gives a new file the lowest free number, and refuses one at the limit.
            const auto lowestFree = ::dup (0);
            ::close (lowestFree);

            auto limited = before;
            limited.rlim_cur = (rlim_t) juce::jmax (lowestFree, 0);
            setrlimit (RLIMIT_NOFILE, &limited);
        }

        ~ScopedNoFileLeft() { setrlimit (RLIMIT_NOFILE, &before); }

    private:
        rlimit before {};

        JUCE_DECLARE_NON_COPYABLE (ScopedNoFileLeft)
    };

    /** While it lives, the disk is full once afterBytes of a file's text are written: the
        writer meets the system's "no space left on device" there (a full disk nobody can make at
        will, root included). */
    class ScopedFullDisk
    {
    public:
        explicit ScopedFullDisk (juce::int64 afterBytes = 0) : fault (ENOSPC, afterBytes) {}

    private:
        StateXml::ScopedWriteFault fault;
    };
}
