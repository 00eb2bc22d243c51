#include "FileStatus.h"

#include <optional>

#if JUCE_WINDOWS
#include "WindowsApi.h"
#include <utility>
#include <vector>
#else
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileStatus
{
    namespace
    {
#if JUCE_WINDOWS
        /** A name opened as any program opens it, every link on its way followed by the system,
            for nothing but asking where it landed and what it is (no access to its content, so
            no other program's hold on the file stands in the way). */
        class OpenedName
        {
        public:
            explicit OpenedName (const juce::File& file)
                : handle (CreateFileW (file.getFullPathName().toWideCharPointer(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)),
                  error (handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS)
            {
            }

            ~OpenedName()
            {
                if (isOpen())
                    CloseHandle (handle);
            }

            bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }

            /** The path the system opened, every link resolved; none when it will not say. */
            std::optional<juce::File> finalPath() const
            {
                if (! isOpen())
                    return {};

                std::vector<wchar_t> buffer (MAX_PATH);

                for (;;)
                {
                    const auto length = GetFinalPathNameByHandleW (handle, buffer.data(), (DWORD) buffer.size(), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);

                    if (length == 0)
                        return {};

                    if (length < buffer.size())
                        break;

                    buffer.resize (length + 1);
                }

                // The system names it in its long form: \\?\C:\... or \\?\UNC\server\share\...
                auto path = juce::String (buffer.data());

                if (path.startsWith ("\\\\?\\UNC\\"))
                    path = "\\\\" + path.substring (8);
                else if (path.startsWith ("\\\\?\\"))
                    path = path.substring (4);

                return juce::File (path);
            }

            /** The volume and the number of the file on it; none when the system will not say. */
            std::optional<std::pair<DWORD, ULONGLONG>> identity() const
            {
                BY_HANDLE_FILE_INFORMATION information = {};

                if (! isOpen() || ! GetFileInformationByHandle (handle, &information))
                    return {};

                return std::pair { information.dwVolumeSerialNumber, ((ULONGLONG) information.nFileIndexHigh << 32) | information.nFileIndexLow };
            }

            const HANDLE handle;
            const DWORD error;

            JUCE_DECLARE_NON_COPYABLE (OpenedName)
        };

        /** Whether the system's open of a name lands elsewhere than on that name in the real
            folder it lies in: then the name itself is a link. (Wine shows a link to a file as
            the file itself, with no mark of a link; only where it lands tells.) Names differ in
            letter case only where the system's file names do not. */
        bool landsElsewhere (const juce::File& file, const juce::File& landed)
        {
            const auto folder = file.getParentDirectory();
            const auto realFolder = OpenedName (folder).finalPath().value_or (folder);
            return ! landed.getFullPathName().equalsIgnoreCase (realFolder.getChildFile (file.getFileName()).getFullPathName());
        }

        /** Where a link's own text leads, read against the real location of the folder it lies in
            (the system reads it so); for naming a place only, never for writing. */
        juce::File firstStepOf (const juce::File& link)
        {
            const auto text = link.getNativeLinkedTarget();

            if (text.isEmpty())
                return link;

            if (juce::File::isAbsolutePath (text))
                return juce::File (text);

            return realLocation (link.getParentDirectory()).getChildFile (text);
        }
#else
        std::filesystem::path pathOf (const juce::File& file)
        {
            return std::filesystem::path (file.getFullPathName().toStdString());
        }

        juce::File fileOf (const std::filesystem::path& path)
        {
            return juce::File (juce::String (juce::CharPointer_UTF8 (path.string().c_str())));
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
        const OpenedName opened (file);

        if (const auto landed = opened.finalPath())
            return landsElsewhere (file, *landed) ? Resolved { Link::leads, *landed } : Resolved { Link::none, file };

        // Only links lead round; they are the name's own when its folder can be reached.
        if (opened.error == ERROR_CANT_RESOLVE_FILENAME)
            return { OpenedName (file.getParentDirectory()).isOpen() ? Link::loop : Link::none, file };

        // Nothing there, or a name the system would not open: a link only where it is marked one.
        if (! file.isSymbolicLink())
            return { Link::none, file };

        if (opened.error == ERROR_FILE_NOT_FOUND || opened.error == ERROR_PATH_NOT_FOUND)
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
        return OpenedName (file).finalPath().value_or (file);
#else
        int error = 0;
        return realPathOf (file, error).value_or (file);
#endif
    }

    bool hasEntry (const juce::File& file)
    {
#if JUCE_WINDOWS
        // A link that leads round in a loop is no entry at all to the framework under wine.
        return file.exists() || resolve (file).link != Link::none;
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

    bool takesNameAlone (const juce::File& file)
    {
        return file.isSymbolicLink() || resolve (file).link == Link::none;
    }

    bool isSameFile (const juce::File& a, const juce::File& b)
    {
#if JUCE_WINDOWS
        const auto identity = OpenedName (a).identity();
        return identity.has_value() && identity == OpenedName (b).identity();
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
        // The read-only attribute only. The framework's hasWriteAccess asks the file's access list
        // too, and answers no whenever that query fails (on some network and removable volumes
        // it always does); what else stops a write, the write itself reports.
        const auto attributes = GetFileAttributesW (target.getFullPathName().toWideCharPointer());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == FILE_ATTRIBUTE_READONLY;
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
        // Known by where it leads: a link to a folder is marked a folder itself, wherever it leads.
        const auto resolved = resolve (folder);

        switch (resolved.link)
        {
            case Link::nowhere:
                return FolderProblem::linkNowhere;

            case Link::loop:
                return FolderProblem::linkLoop;

            case Link::unknown:
                return FolderProblem::noPermission;

            case Link::none:
            case Link::leads:
                break;
        }

        if (resolved.file.isDirectory())
            return FolderProblem::none;

        return resolved.file.exists() ? FolderProblem::notAFolder : FolderProblem::missing;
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
