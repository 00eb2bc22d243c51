#include "FileStatus.h"

#include <filesystem>
#include <optional>

#if ! JUCE_WINDOWS
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileStatus
{
    namespace
    {
        std::filesystem::path pathOf (const juce::File& file)
        {
#if JUCE_WINDOWS
            return std::filesystem::path (file.getFullPathName().toWideCharPointer());
#else
            return std::filesystem::path (file.getFullPathName().toStdString());
#endif
        }

        juce::File fileOf (const std::filesystem::path& path)
        {
#if JUCE_WINDOWS
            return juce::File (juce::String (path.wstring().c_str()));
#else
            return juce::File (juce::String (juce::CharPointer_UTF8 (path.string().c_str())));
#endif
        }

        /** Where a link's own text leads, read against the real location of the folder it lies in
            (the system reads it so); for naming a place only, never for writing. */
        juce::File firstStepOf (const juce::File& link)
        {
            std::error_code error;
            const auto target = std::filesystem::read_symlink (pathOf (link), error);

            if (error)
                return link;

            if (target.is_absolute())
                return fileOf (target.lexically_normal());

            return fileOf ((pathOf (realLocation (link.getParentDirectory())) / target).lexically_normal());
        }

#if ! JUCE_WINDOWS
        const char* rawPath (const juce::File& file)
        {
            return file.getFullPathName().toRawUTF8();
        }

        bool isLink (const juce::File& file)
        {
            struct stat entry = {};
            return lstat (rawPath (file), &entry) == 0 && S_ISLNK (entry.st_mode);
        }

        /** Whether two names are one to the system (its device and number): what they lead to
            (followLinks), or the entries themselves. */
        bool haveOneIdentity (const juce::File& a, const juce::File& b, bool followLinks)
        {
            const auto status = followLinks ? ::stat : ::lstat;
            struct stat statusA = {};
            struct stat statusB = {};
            return status (rawPath (a), &statusA) == 0 && status (rawPath (b), &statusB) == 0
                   && statusA.st_dev == statusB.st_dev && statusA.st_ino == statusB.st_ino;
        }

        /** The path with every link resolved, or nothing with the system's error. */
        std::optional<juce::File> realPathOf (const juce::File& file, int& error)
        {
            const std::unique_ptr<char, decltype (&std::free)> resolved (realpath (rawPath (file), nullptr), &std::free);
            error = resolved == nullptr ? errno : 0;

            if (resolved == nullptr)
                return {};

            return juce::File (juce::String (juce::CharPointer_UTF8 (resolved.get())));
        }
#endif
    }

    Resolved resolve (const juce::File& file)
    {
#if JUCE_WINDOWS
        if (! file.isSymbolicLink())
            return { Link::none, file };

        std::error_code error;
        const auto target = std::filesystem::canonical (pathOf (file), error);

        if (! error)
            return { Link::leads, fileOf (target) };

        if (error == std::errc::too_many_symbolic_link_levels)
            return { Link::loop, file };

        if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
            return { Link::nowhere, file };
#else
        if (! isLink (file))
            return { Link::none, file };

        int error = 0;

        if (const auto real = realPathOf (file, error))
            return { Link::leads, *real };

        if (error == ELOOP)
            return { Link::loop, file };

        if (error == ENOENT || error == ENOTDIR)
            return { Link::nowhere, file };
#endif
        return { Link::unknown, firstStepOf (file) };
    }

    juce::File realLocation (const juce::File& file)
    {
#if JUCE_WINDOWS
        std::error_code error;
        const auto resolved = std::filesystem::canonical (pathOf (file), error);
        return error ? file : fileOf (resolved);
#else
        int error = 0;
        return realPathOf (file, error).value_or (file);
#endif
    }

    bool hasEntry (const juce::File& file)
    {
#if JUCE_WINDOWS
        return file.exists() || file.isSymbolicLink();
#else
        struct stat entry = {};
        return lstat (rawPath (file), &entry) == 0;
#endif
    }

    bool isBrokenLink (const juce::File& file)
    {
        const auto link = resolve (file).link;
        return link == Link::nowhere || link == Link::loop;
    }

    bool isSameFile (const juce::File& a, const juce::File& b)
    {
#if JUCE_WINDOWS
        std::error_code error;
        return std::filesystem::equivalent (pathOf (a), pathOf (b), error) && ! error;
#else
        return haveOneIdentity (a, b, true);
#endif
    }

    bool isSameEntry (const juce::File& a, const juce::File& b)
    {
        if (a.getFullPathName() == b.getFullPathName())
            return true;

        if (! a.getFileName().equalsIgnoreCase (b.getFileName()) || ! isSameFile (a.getParentDirectory(), b.getParentDirectory()))
            return false;

#if JUCE_WINDOWS
        // One folder, names that differ in letter case only: one name on Windows' file systems.
        return hasEntry (a);
#else
        // Where the file system tells the two names apart, each is an entry of its own (a link to
        // the other): those are not one entry, though they lead to one file.
        return haveOneIdentity (a, b, false);
#endif
    }

    bool isWriteProtected (const juce::File& file)
    {
        const auto target = resolve (file).file;

#if JUCE_WINDOWS
        return target.existsAsFile() && ! target.hasWriteAccess();
#else
        struct stat status = {};

        if (stat (rawPath (target), &status) != 0 || S_ISDIR (status.st_mode))
            return false;

        // Asked of the system for this user (the framework's own answer is yes for root, even on
        // a file system mounted read-only).
        if (access (rawPath (target), W_OK) == 0)
            return false;

        return errno == EACCES || errno == EPERM || errno == EROFS;
#endif
    }

    bool copyPermissions (const juce::File& from, const juce::File& to)
    {
#if JUCE_WINDOWS
        juce::ignoreUnused (from, to);
        return true;
#else
        struct stat status = {};
        return stat (rawPath (from), &status) == 0 && chmod (rawPath (to), status.st_mode & 07777) == 0;
#endif
    }

    FolderProblem folderProblem (const juce::File& folder)
    {
#if JUCE_WINDOWS
        if (folder.isDirectory())
            return FolderProblem::none;

        if (folder.exists())
            return FolderProblem::notAFolder;

        return folder.isSymbolicLink() ? FolderProblem::linkNowhere : FolderProblem::missing;
#else
        struct stat status = {};

        if (stat (rawPath (folder), &status) != 0)
        {
            const auto error = errno;

            if (error == ELOOP)
                return FolderProblem::linkLoop;

            if (error == EACCES)
                return FolderProblem::noPermission;

            return isLink (folder) ? FolderProblem::linkNowhere : FolderProblem::missing;
        }

        if (! S_ISDIR (status.st_mode))
            return FolderProblem::notAFolder;

        // Listing it needs both: reading the names and passing through.
        return access (rawPath (folder), R_OK | X_OK) == 0 ? FolderProblem::none : FolderProblem::noPermission;
#endif
    }

    bool isOutOfReach (const juce::File& file)
    {
#if JUCE_WINDOWS
        // Passing through a folder is not withheld from users there as a rule.
        juce::ignoreUnused (file);
        return false;
#else
        struct stat entry = {};
        return lstat (rawPath (file), &entry) != 0 && errno == EACCES;
#endif
    }

    bool isYetToBeMade (const juce::File& folder)
    {
#if JUCE_WINDOWS
        if (hasEntry (folder))
            return false;
#else
        // Only a name that is plainly not there: not one on a way closed to this user.
        struct stat entry = {};

        if (lstat (rawPath (folder), &entry) == 0 || errno != ENOENT)
            return false;
#endif
        // The root is its own parent.
        for (auto name = folder, above = folder.getParentDirectory(); above != name; name = above, above = above.getParentDirectory())
            if (hasEntry (above))
                return above.isDirectory();

        return false;
    }
}
