/*
 * Turns a rendered sequence into standard MIDI file bytes and stores them as one fixed file name
 * inside a private folder for this instance. The write path is createFileData, then
 * ensurePrivateFolder, then the platform's writeWhole. writeWhole creates a randomly named partial
 * file exclusively, writes and flushes it, and renames it over the target, deleting the partial on
 * any failure. On Windows the folder gets an owner-only security descriptor and is checked by
 * attributes; elsewhere mkdtemp makes it and lstat or fstat check owner and mode. The member
 * folder is shared between writes and is cleared by setParentFolder.
 */
#include "MidiFileExport.h"

#if JUCE_WINDOWS
#include "WindowsApi.h"
#include <sddl.h>
#else
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

namespace
{
    constexpr const char* folderPrefix = "VarnexVure-";
    constexpr const char* partialPrefix = ".file.mid.";
    // Retries happen only after a name collision; any other error stops at once.
    constexpr int nameAttempts = 16;

    /** A name part no other process can predict. */
    juce::String randomHex()
    {
        juce::Random random;
        random.setSeedRandomly();
        // Padding to 16 digits gives every random name the same length.
        return juce::String::toHexString (random.nextInt64()).paddedLeft ('0', 16);
    }

    juce::File systemTempFolder()
    {
        return juce::File::getSpecialLocation (juce::File::tempDirectory);
    }

#if JUCE_WINDOWS
    /** A directory of our own, not a link or junction to somewhere else. */
    bool isPrivateFolder (const juce::File& folder)
    {
        // A missing path gives INVALID_FILE_ATTRIBUTES and fails; the reparse-point bit rules out
        // links and junctions.
        const auto attributes = GetFileAttributesW (folder.getFullPathName().toWideCharPointer());
        return attributes != INVALID_FILE_ATTRIBUTES
               && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
               && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    }

    /** The security descriptor "full access for the current user only, nothing inherited". */
    PSECURITY_DESCRIPTOR makeOwnerOnlyDescriptor()
    {
        HANDLE token = nullptr;

        if (! OpenProcessToken (GetCurrentProcess(), TOKEN_QUERY, &token))
            return nullptr;

        PSECURITY_DESCRIPTOR descriptor = nullptr;
        DWORD size = 0;
        // This first call passes no buffer and only reports the size the user record needs.
        GetTokenInformation (token, TokenUser, nullptr, 0, &size);
        // At least one byte, so the allocation is never of size zero.
        juce::HeapBlock<char> buffer (size > 0 ? size : 1, true);

        if (size > 0 && GetTokenInformation (token, TokenUser, buffer.getData(), size, &size))
        {
            LPWSTR sidText = nullptr;

            if (ConvertSidToStringSidW (reinterpret_cast<TOKEN_USER*> (buffer.getData())->User.Sid, &sidText))
            {
                // "P" protects the list from inheritance; the single entry allows full file access
                // to the user's SID, inherited by objects and containers created inside.
                const auto sddl = juce::String ("D:P(A;OICI;FA;;;") + juce::String (sidText) + ")";
                // On failure the descriptor stays null, and the caller makes no folder.
                ConvertStringSecurityDescriptorToSecurityDescriptorW (sddl.toWideCharPointer(), SDDL_REVISION_1,
                                                                      &descriptor, nullptr);
                LocalFree (sidText);
            }
        }

        CloseHandle (token);
        return descriptor;
    }

    juce::File makePrivateFolder (const juce::File& parent)
    {
        auto* descriptor = makeOwnerOnlyDescriptor();

        if (descriptor == nullptr)
            return {};

        SECURITY_ATTRIBUTES attributes { sizeof (SECURITY_ATTRIBUTES), descriptor, FALSE };
        juce::File made;

        // Ends when a folder is made, after nameAttempts collisions, or on any other error.
        for (int attempt = 0; attempt < nameAttempts && made == juce::File(); ++attempt)
        {
            const auto candidate = parent.getChildFile (folderPrefix + randomHex());

            if (CreateDirectoryW (candidate.getFullPathName().toWideCharPointer(), &attributes))
                made = candidate;
            else if (GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }

        // Freed on every path, after the directory has been created with it.
        LocalFree (descriptor);
        return made;
    }

    bool writeWhole (const juce::File& folder, const void* data, size_t size)
    {
        const auto target = folder.getChildFile (MidiFileExport::fileName);
        juce::File partial;
        HANDLE handle = INVALID_HANDLE_VALUE;

        // CREATE_NEW fails on any existing name, a planted link included.
        for (int attempt = 0; attempt < nameAttempts && handle == INVALID_HANDLE_VALUE; ++attempt)
        {
            partial = folder.getChildFile (partialPrefix + randomHex());
            // Share mode 0 keeps any other open of the partial out while it is written.
            handle = CreateFileW (partial.getFullPathName().toWideCharPointer(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);

            if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
                return false;
        }

        if (handle == INVALID_HANDLE_VALUE)
            return false;

        auto ok = true;
        auto* bytes = static_cast<const char*> (data);

        for (size_t done = 0; ok && done < size;)
        {
            DWORD written = 0;
            // WriteFile takes a 32-bit count, so at most 2^30 bytes go per call: 3 GiB takes three
            // calls. A zero-byte write fails rather than looping forever.
            const auto chunk = (DWORD) juce::jmin<size_t> (size - done, 1u << 30);
            ok = WriteFile (handle, bytes + done, chunk, &written, nullptr) != 0 && written > 0;
            done += written;
        }

        // The call comes before "&& ok", so flush and close always run, even after a failed write.
        ok = FlushFileBuffers (handle) != 0 && ok;
        ok = CloseHandle (handle) != 0 && ok;

        // The rename replaces whatever "file.mid" is, a link included, and never writes through it.
        if (ok)
            ok = MoveFileExW (partial.getFullPathName().toWideCharPointer(), target.getFullPathName().toWideCharPointer(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                 != 0;

        // The target is never touched on failure; only the partial goes.
        if (! ok)
            DeleteFileW (partial.getFullPathName().toWideCharPointer());

        return ok;
    }

    void removeFolder (const juce::File& folder)
    {
        // The file goes first because RemoveDirectoryW removes only an empty directory.
        DeleteFileW (folder.getChildFile (MidiFileExport::fileName).getFullPathName().toWideCharPointer());
        RemoveDirectoryW (folder.getFullPathName().toWideCharPointer());
    }
#else
    /** A directory (not a link) owned by us that nobody else may enter. */
    bool hasPrivateRights (const struct stat& info)
    {
        // Any group or other bit fails: mode 0700 passes, 0750 does not.
        return S_ISDIR (info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
    }

    bool isPrivateFolder (const juce::File& folder)
    {
        struct stat info = {};
        // lstat examines a symlink itself, and S_ISDIR is false for one.
        return lstat (folder.getFullPathName().toRawUTF8(), &info) == 0 && hasPrivateRights (info);
    }

    juce::File makePrivateFolder (const juce::File& parent)
    {
        // mkdtemp makes a new folder of a unique name with owner-only rights, in one step.
        const auto pattern = parent.getChildFile (juce::String (folderPrefix) + "XXXXXX").getFullPathName();
        // mkdtemp rewrites the X's in place, so it needs a writable copy; the +1 keeps the
        // terminating null.
        std::vector<char> path (pattern.toRawUTF8(), pattern.toRawUTF8() + pattern.getNumBytesAsUTF8() + 1);

        if (mkdtemp (path.data()) == nullptr)
            return {};

        return juce::File (juce::String::fromUTF8 (path.data()));
    }

    bool writeAll (int fd, const void* data, size_t size)
    {
        auto* bytes = static_cast<const char*> (data);

        for (size_t done = 0; done < size;)
        {
            // A short write is resumed from where it stopped.
            const auto written = ::write (fd, bytes + done, size - done);

            if (written < 0 && errno == EINTR)
                continue;

            // Zero bytes or any error other than an interrupted call ends the write as failed.
            if (written <= 0)
                return false;

            done += (size_t) written;
        }

        return true;
    }

    bool writeWhole (const juce::File& folder, const void* data, size_t size)
    {
        // Everything happens relative to the folder as opened here, checked once more on the open
        // descriptor: swapping the folder for a link afterwards changes nothing.
        const auto dir = open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);

        if (dir < 0)
            return false;

        struct stat info = {};

        // The descriptor's own stat checks the folder that was actually opened, not whatever the
        // path names now.
        if (fstat (dir, &info) != 0 || ! hasPrivateRights (info))
        {
            close (dir);
            return false;
        }

        // O_EXCL never opens an existing name, a planted link included.
        juce::String partial;
        auto fd = -1;

        for (int attempt = 0; attempt < nameAttempts && fd < 0; ++attempt)
        {
            partial = partialPrefix + randomHex();
            // Mode 0600 gives only the owner read and write access.
            fd = openat (dir, partial.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);

            if (fd < 0 && errno != EEXIST)
                break;
        }

        if (fd < 0)
        {
            close (dir);
            return false;
        }

        auto ok = writeAll (fd, data, size);
        // fsync runs before the rename, so the renamed file already holds its data; it comes first
        // in the expression, so it always runs.
        ok = fsync (fd) == 0 && ok;
        ok = close (fd) == 0 && ok;

        // The rename replaces whatever "file.mid" is, a link included, and never writes through it.
        if (ok)
            ok = renameat (dir, partial.toRawUTF8(), dir, MidiFileExport::fileName) == 0;

        if (! ok)
            unlinkat (dir, partial.toRawUTF8(), 0);

        close (dir);
        return ok;
    }

    void removeFolder (const juce::File& folder)
    {
        const auto dir = open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);

        if (dir < 0)
            return;

        unlinkat (dir, MidiFileExport::fileName, 0);
        close (dir);
        // rmdir fails and leaves the folder if anything else is still in it.
        rmdir (folder.getFullPathName().toRawUTF8());
    }
#endif
}

//==============================================================================
MidiFileExport::MidiFileExport (const juce::File& parentFolder) : parent (parentFolder) {}

MidiFileExport::~MidiFileExport() = default;

void MidiFileExport::setParentFolder (const juce::File& parentFolder)
{
    // The old folder goes before the parent changes, so the next write makes a new one under the
    // new parent.
    removePrivateFolder();
    parent = parentFolder;
}

juce::MemoryBlock MidiFileExport::createFileData (const juce::MidiMessageSequence& sequence)
{
    // A copy, so the caller's sequence gets no extra event.
    juce::MidiMessageSequence track (sequence);

    // The track name follows the tempo and every other event the file puts at tick 0: normally the
    // first step's controller and note-on, which the engine places a sample after the start.
    auto nameTime = 0.0;

    // Timestamps are ticks. Events at 0.0 and 0.4 both round to tick 0 and give nameTime 0.4. An
    // event at 0.6 rounds to tick 1 and is not counted.
    for (const auto* event : track)
        if (juce::roundToInt (event->message.getTimeStamp()) <= 0)
            nameTime = juce::jmax (nameTime, event->message.getTimeStamp());

    track.addEvent (juce::MidiMessage (juce::MidiMessage::textMetaEvent (3, trackName), nameTime));

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarterNote);
    file.addTrack (track);

    juce::MemoryOutputStream out;

    // Format 1.
    if (! file.writeTo (out, 1))
        return {};

    return out.getMemoryBlock();
}

juce::File MidiFileExport::write (const juce::MidiMessageSequence& sequence)
{
    const auto data = createFileData (sequence);

    // The data is built first, so a failed render makes no folder.
    if (data.isEmpty() || ! ensurePrivateFolder())
        return {};

    if (! writeWhole (folder, data.getData(), data.getSize()))
        return {};

    return folder.getChildFile (fileName);
}

bool MidiFileExport::ensurePrivateFolder()
{
    // Checked on every write, since the folder may have been deleted or replaced since the last
    // one.
    if (folder != juce::File() && isPrivateFolder (folder))
        return true;

    // Gone (a temp cleaner) or no longer ours: a new one, leaving whatever is there alone.
    folder = makePrivateFolder (parent != juce::File() ? parent : systemTempFolder());
    return folder != juce::File();
}

void MidiFileExport::removePrivateFolder()
{
    // A folder that is no longer a private directory is only forgotten, not removed.
    if (folder != juce::File() && isPrivateFolder (folder))
        removeFolder (folder);

    folder = juce::File();
}
