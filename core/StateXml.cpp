#include "StateXml.h"
#include "FileStatus.h"

#include <cerrno>
#include <limits>
#include <string_view>
#include <unordered_set>

#if JUCE_WINDOWS
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "WindowsApi.h"
#else
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace StateXml
{
    namespace
    {
        struct WriteFault
        {
            int error = 0;
            juce::int64 afterBytes = 0;
        };

        WriteFault& writeFault()
        {
            static WriteFault fault;
            return fault;
        }

        /** What another writer does with a temporary name just before this one makes it (tests). */
        std::function<void (const juce::File&)>& rivalWriter()
        {
            static std::function<void (const juce::File&)> rival;
            return rival;
        }

        /** A new file, opened for writing only when nothing has its name yet, and closed when it
            goes. Written through the system's own calls, so that what stops a write is known: the
            framework's stream reports a write the system cut short as a plain failure. */
        class NewFile
        {
        public:
            NewFile() = default;

            /** Makes the file; false, with the system's error code in openError, when that failed
                (EEXIST: something has the name already). */
            bool open (const juce::File& file)
            {
#if JUCE_WINDOWS
                descriptor = _wopen (file.getFullPathName().toWideCharPointer(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                                     _S_IREAD | _S_IWRITE);
#else
                descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
                openError = descriptor < 0 ? errno : 0;
                return descriptor >= 0;
            }

            ~NewFile() { close(); }

            /** Writes every byte and has the system put them on the disk; the system's error code
                when it stopped, or 0. */
            int write (const char* bytes, size_t size)
            {
                for (size_t done = 0; done < size;)
                {
                    auto chunk = juce::jmin (size - done, (size_t) std::numeric_limits<int>::max());
                    const auto& fault = writeFault();

                    if (fault.error != 0 && (juce::int64) (done + chunk) > fault.afterBytes)
                    {
                        if ((juce::int64) done >= fault.afterBytes)
                            return fault.error;

                        chunk = (size_t) (fault.afterBytes - (juce::int64) done);
                    }

#if JUCE_WINDOWS
                    const auto written = (juce::int64) _write (descriptor, bytes + done, (unsigned int) chunk);
#else
                    const auto written = (juce::int64)::write (descriptor, bytes + done, chunk);
#endif
                    if (written < 0 && errno == EINTR)
                        continue;

                    // A write of nothing, with no error, would go on for ever.
                    if (written <= 0)
                        return written < 0 ? errno : EIO;

                    done += (size_t) written;
                }

#if JUCE_WINDOWS
                if (_commit (descriptor) != 0)
                    return errno;
#else
                if (fsync (descriptor) != 0)
                    return errno;
#endif
                return close();
            }

            int descriptor = -1;
            int openError = 0;

            int close()
            {
                if (descriptor < 0)
                    return 0;

#if JUCE_WINDOWS
                const auto result = _close (descriptor);
#else
                const auto result = ::close (descriptor);
#endif
                descriptor = -1;
                return result == 0 ? 0 : errno;
            }

        private:
            JUCE_DECLARE_NON_COPYABLE (NewFile)
        };

        bool isQuotaError (int error)
        {
#ifdef EDQUOT
            return error == EDQUOT;
#else
            juce::ignoreUnused (error);
            return false;
#endif
        }

        /** What stopped a write of the text, by the system's error code. */
        WriteFailure failureOfWriting (int error)
        {
            if (error == ENOSPC)
                return WriteFailure::diskFull;

            if (isQuotaError (error))
                return WriteFailure::quotaExceeded;

            return error == EFBIG ? WriteFailure::fileTooLarge : WriteFailure::writeError;
        }

        /** What stopped a read, by the system's error code. */
        ReadFailure failureOfReading (int error)
        {
            if (error == EACCES || error == EPERM)
                return ReadFailure::noPermission;

            if (error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG)
                return ReadFailure::missing;

            return ReadFailure::systemError;
        }

        /** Reads a file whole, or its first limit bytes, through the system's own calls, so that
            what stops the read is known; the system's error code, or 0. */
        int readBytes (const juce::File& file, juce::MemoryBlock& bytes, size_t limit)
        {
#if JUCE_WINDOWS
            const auto descriptor = _wopen (file.getFullPathName().toWideCharPointer(), _O_RDONLY | _O_BINARY);
#else
            const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
#endif
            if (descriptor < 0)
                return errno;

            bytes.setSize (limit);
            size_t done = 0;
            int error = 0;

            while (done < limit)
            {
                const auto chunk = juce::jmin (limit - done, (size_t) std::numeric_limits<int>::max());
#if JUCE_WINDOWS
                const auto got = (juce::int64) _read (descriptor, static_cast<char*> (bytes.getData()) + done, (unsigned int) chunk);
#else
                const auto got = (juce::int64)::read (descriptor, static_cast<char*> (bytes.getData()) + done, chunk);
#endif
                if (got < 0 && errno == EINTR)
                    continue;

                if (got < 0)
                    error = errno;

                if (got <= 0)
                    break;

                done += (size_t) got;
            }

#if JUCE_WINDOWS
            _close (descriptor);
#else
            ::close (descriptor);
#endif
            bytes.setSize (done);
            return error;
        }

        // Names and paths are measured as the file system counts them: UTF-16 units on Windows,
        // bytes of UTF-8 elsewhere.
#if JUCE_WINDOWS
        int lengthOfName (const juce::String& name)
        {
            return (int) (juce::CharPointer_UTF16::getBytesRequiredFor (name.getCharPointer()) / sizeof (juce::CharPointer_UTF16::CharType));
        }

        int longestNameIn (const juce::File&) { return 255; }

        // The classic limit of a whole path (MAX_PATH, its terminating zero included).
        bool isPathTooLong (const juce::File& file) { return lengthOfName (file.getFullPathName()) >= 260; }
#else
        int lengthOfName (const juce::String& name)
        {
            return (int) name.getNumBytesAsUTF8();
        }

        int longestNameIn (const juce::File& folder)
        {
            const auto longest = pathconf (folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
            return longest > 0 ? (int) longest : 255;
        }

        bool isPathTooLong (const juce::File& file) { return lengthOfName (file.getFullPathName()) >= PATH_MAX; }
#endif

        /** Opening a new file failed for a reason that is the folder's: it takes no new file. */
        bool isFolderRefusal (int error)
        {
            return error == EACCES || error == EPERM || error == EROFS || error == ENOENT || error == ENOTDIR;
        }

        /** The temporary file of one write: beside the target, hidden, and with an extension no
            preset scan matches, so even a crash in the middle leaves nothing that looks like a
            preset. It is made by this write alone, under the first of ".NAME.tmp", ".NAME2.tmp",
            ... that nothing has: two writes of one file at the same moment (two instances, or two
            programs) never share one, and each takes away only the file it made, unless that has
            replaced the target. NAME is the target's name, cut where it is so long that the
            temporary one would not fit. */
        class TemporaryFileBeside
        {
        public:
            explicit TemporaryFileBeside (const juce::File& target)
            {
                const auto folder = target.getParentDirectory();
                const juce::String extension (".tmp");

                // Room for the dot, the extension and a number.
                const auto room = longestNameIn (folder) - lengthOfName ("." + extension) - 8;
                auto name = target.getFileName();

                while (name.isNotEmpty() && lengthOfName (name) > room)
                    name = name.dropLastCharacters (1);

                for (int number = 1; number <= maxNames; ++number)
                {
                    file = folder.getChildFile ("." + name + (number > 1 ? juce::String (number) : juce::String()) + extension);

                    if (const auto& rival = rivalWriter(); rival != nullptr)
                        rival (file);

                    if (out.open (file))
                    {
                        made = true;
                        return;
                    }

                    if (out.openError != EEXIST)
                        return;
                }
            }

            ~TemporaryFileBeside()
            {
                out.close();

                if (made && ! moved)
                    file.deleteFile();
            }

            /** Puts the file in the target's place, in one step. As the framework's own temporary
                files do, it tries a few times: on Windows another program may hold the target open
                for a moment. (The framework's own replacement deletes the temporary name once it is
                done with it, and by then the name may be another write's.) */
            bool replace (const juce::File& target)
            {
                for (int attempt = 0; attempt < 5; ++attempt)
                {
                    if (attempt > 0)
                        juce::Thread::sleep (100);

                    if (moveInto (target))
                    {
                        moved = true;
                        return true;
                    }
                }

                return false;
            }

            static constexpr int maxNames = 1000;

            NewFile out;
            juce::File file;
            bool made = false;

        private:
            bool moveInto (const juce::File& target) const
            {
                const auto& from = file.getFullPathName();
                const auto& to = target.getFullPathName();
#if JUCE_WINDOWS
                // As the framework replaces a file: the target keeps what Windows keeps of a file
                // replaced (its attributes and access rights).
                if (target.existsAsFile())
                    return ReplaceFileW (to.toWideCharPointer(), from.toWideCharPointer(), nullptr,
                                         REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)
                           != 0;

                return MoveFileExW (from.toWideCharPointer(), to.toWideCharPointer(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
                return ::rename (from.toRawUTF8(), to.toRawUTF8()) == 0;
#endif
            }

            bool moved = false;

            JUCE_DECLARE_NON_COPYABLE (TemporaryFileBeside)
        };

        using CharPointer = juce::String::CharPointerType;

        /** Characters a document may hold, raw or as a reference. */
        bool isDocumentChar (juce::juce_wchar c) noexcept
        {
            return c == 0x9 || c == 0xa || c == 0xd
                   || (c >= 0x20 && c <= 0xd7ff)
                   || (c >= 0xe000 && c <= 0xfffd)
                   || (c >= 0x10000 && c <= 0x10ffff);
        }

        bool startsWith (CharPointer p, const char* text) noexcept
        {
            return p.compareUpTo (juce::CharPointer_ASCII (text), (int) std::strlen (text)) == 0;
        }

        /** Moves p past the next occurrence of terminator, checking every character on the way. */
        bool skipPast (CharPointer& p, const char* terminator) noexcept
        {
            for (;;)
            {
                if (startsWith (p, terminator))
                {
                    p += (int) std::strlen (terminator);
                    return true;
                }

                const auto c = p.getAndAdvance();

                if (c == 0 || ! isDocumentChar (c))
                    return false;
            }
        }

        /** Checks the reference that starts at the '&' under p and moves past it. Only the five
        predefined entities and character codes are allowed: any other name would send the parser
        looking for a DTD. The framework's writer escapes control characters as codes, so every
        code point but 0 is accepted here, or the plug-in could not read back what it wrote. */
        bool checkReference (CharPointer& p) noexcept
        {
            ++p;

            for (auto* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            {
                const auto length = (int) std::strlen (name);

                if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
                {
                    p += length;
                    return true;
                }
            }

            if (*p != '#')
                return false;

            ++p;
            const auto hex = (*p == 'x' || *p == 'X');

            if (hex)
                ++p;

            juce::uint32 code = 0;
            int digits = 0;

            for (;; ++p)
            {
                const auto c = *p;

                if (c == ';')
                    break;

                const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (c)
                                       : ((c >= '0' && c <= '9') ? (int) (c - '0') : -1);

                if (digit < 0 || ++digits > 8)
                    return false;

                code = code * (hex ? 16u : 10u) + (juce::uint32) digit;

                if (code > 0x10ffff)
                    return false;
            }

            ++p;
            return digits > 0 && code != 0;
        }

        bool isSpace (juce::juce_wchar c) noexcept
        {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n';
        }

        void skipSpaces (CharPointer& p) noexcept
        {
            while (isSpace (*p))
                ++p;
        }

        /** The characters of tag and attribute names, exactly as the framework's parser takes them. */
        bool isNameChar (juce::juce_wchar c) noexcept
        {
            if (c < 160)
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                       || c == '_' || c == '-' || c == ':' || c == '.';

            return juce::CharacterFunctions::isLetterOrDigit (c);
        }

        /** Moves p past a name; false when none starts there. */
        bool skipName (CharPointer& p) noexcept
        {
            const auto start = p;

            while (isNameChar (*p))
                ++p;

            return p != start;
        }

        /** Checks the start tag at the '<' under p and moves past its '>'. It must read as the
        parser reads a tag without an error: a name, then attributes each written name="value" or
        name='value' with at most maxAttributesPerElement of them, then "/>" or ">". On anything
        else the parser stops reading the tag and takes the rest as content, not where this walk
        would take it to be (a way to make it loop for ever).

        An attribute given twice is refused too, which is not well-formed XML, and one named as
        binary data (see below). The parser keeps
        both; the trees read the first, but a tree writes its properties back as the last one's
        value, so the edits of such a property would be lost at the next save and a saved state
        would play otherwise than it did. */
        bool checkStartTag (CharPointer& p, std::unordered_set<std::string_view>& attributeNames, bool& isEmptyElement)
        {
            ++p;

            if (! skipName (p))
                return false;

            attributeNames.clear();

            for (;;)
            {
                skipSpaces (p);

                if (*p == '>')
                {
                    ++p;
                    isEmptyElement = false;
                    return true;
                }

                if (*p == '/')
                {
                    if (p[1] != '>')
                        return false;

                    p += 2;
                    isEmptyElement = true;
                    return true;
                }

                const auto* nameStart = p.getAddress();

                if (! skipName (p))
                    return false;

                const std::string_view name (nameStart, (size_t) (p.getAddress() - nameStart));

                if (attributeNames.size() >= (size_t) maxAttributesPerElement || ! attributeNames.insert (name).second)
                    return false;

                // The framework's tree reader takes such an attribute as binary data whose length is
                // written before it, and allocates that length unchecked (a negative one crashes).
                // The plug-in's trees hold no binary data.
                if (name.rfind ("base64:", 0) == 0)
                    return false;

                skipSpaces (p);

                if (*p != '=')
                    return false;

                ++p;
                skipSpaces (p);

                const auto quote = *p;

                if (quote != '"' && quote != '\'')
                    return false;

                for (++p; *p != quote;)
                {
                    const auto c = *p;

                    if (c == 0 || ! isDocumentChar (c))
                        return false;

                    if (c == '&')
                    {
                        if (! checkReference (p))
                            return false;
                    }
                    else
                    {
                        ++p;
                    }
                }

                ++p;
            }
        }

        /** Walks the whole text once before the parser sees it. Besides refusing declarations,
        unknown references and tags the parser would not read whole, it bounds the nesting (the
        parser recurses once per level), the number of elements and the attributes per element
        (each is looked up linearly later). */
        bool isAcceptableDocument (CharPointer p)
        {
            int depth = 0;
            int elements = 0;
            std::unordered_set<std::string_view> attributeNames;

            for (;;)
            {
                const auto c = *p;

                if (c == 0)
                    return true;

                if (c == '&')
                {
                    if (! checkReference (p))
                        return false;

                    continue;
                }

                if (c != '<')
                {
                    if (! isDocumentChar (c))
                        return false;

                    ++p;
                    continue;
                }

                if (startsWith (p, "<!--"))
                {
                    p += 4;

                    if (! skipPast (p, "-->"))
                        return false;

                    continue;
                }

                if (startsWith (p, "<![CDATA["))
                {
                    p += 9;

                    if (! skipPast (p, "]]>"))
                        return false;

                    continue;
                }

                if (p[1] == '!')
                    return false; // DOCTYPE, ENTITY and every other declaration

                if (p[1] == '?')
                {
                    // Inside an element, the framework's parser loops for ever on a processing
                    // instruction followed by text; the plug-in only ever writes one before the root.
                    if (depth > 0)
                        return false;

                    p += 2;

                    if (! skipPast (p, "?>"))
                        return false;

                    continue;
                }

                if (p[1] == '/')
                {
                    depth = juce::jmax (0, depth - 1);
                    p += 2;

                    if (! skipPast (p, ">"))
                        return false;

                    continue;
                }

                bool isEmptyElement = false;

                if (! checkStartTag (p, attributeNames, isEmptyElement))
                    return false;

                if (++elements > maxElements)
                    return false;

                if (! isEmptyElement && ++depth > maxDepth)
                    return false;
            }
        }

        /** A state never holds text: elements carry everything in attributes. Text in a stored tree
        would have no value-tree form, so a document that holds some is not a state. */
        bool holdsOnlyElements (const juce::XmlElement& element) noexcept
        {
            for (auto* child = element.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            {
                if (child->isTextElement())
                {
                    if (child->getText().containsNonWhitespaceChars())
                        return false;

                    continue;
                }

                if (! holdsOnlyElements (*child))
                    return false;
            }

            return true;
        }

        /** UTF-8 as the standard defines it, up to the first zero byte. The framework's own check
        lets overlong forms and surrogates through, which its string functions then count and copy
        differently: a name read with one would not be the name written back. */
        bool isStrictUtf8 (const char* text, size_t numBytes) noexcept
        {
            const auto* bytes = reinterpret_cast<const juce::uint8*> (text);
            const auto* end = bytes + numBytes;

            while (bytes < end && *bytes != 0)
            {
                const auto lead = *bytes++;

                if (lead < 0x80)
                    continue;

                // The continuation bytes this lead byte needs, and the range of the first of them.
                int count = 0;
                juce::uint8 lowest = 0x80, highest = 0xbf;

                if (lead >= 0xc2 && lead <= 0xdf)
                {
                    count = 1;
                }
                else if (lead == 0xe0)
                {
                    count = 2;
                    lowest = 0xa0;
                }
                else if (lead == 0xed)
                {
                    count = 2;
                    highest = 0x9f;
                }
                else if (lead >= 0xe1 && lead <= 0xef)
                {
                    count = 2;
                }
                else if (lead == 0xf0)
                {
                    count = 3;
                    lowest = 0x90;
                }
                else if (lead >= 0xf1 && lead <= 0xf3)
                {
                    count = 3;
                }
                else if (lead == 0xf4)
                {
                    count = 3;
                    highest = 0x8f;
                }
                else
                {
                    return false;
                }

                if (end - bytes < count || *bytes < lowest || *bytes > highest)
                    return false;

                for (int i = 0; i < count; ++i)
                    if ((*bytes++ & 0xc0) != 0x80)
                        return false;
            }

            return true;
        }

        std::unique_ptr<juce::XmlElement> parseUtf8 (const char* bytes, size_t numBytes)
        {
            if (numBytes == 0 || numBytes > (size_t) maxTextBytes)
                return {};

            if (! isStrictUtf8 (bytes, numBytes))
                return {};

            return parse (juce::String::fromUTF8 (bytes, (int) numBytes));
        }
    }

    std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
    {
        if (text.getNumBytesAsUTF8() > (size_t) maxTextBytes || ! isAcceptableDocument (text.getCharPointer()))
            return {};

        juce::XmlDocument document (text);
        auto element = document.getDocumentElement();

        if (element == nullptr || ! holdsOnlyElements (*element))
            return {};

        return element;
    }

    std::unique_ptr<juce::XmlElement> readBlob (const void* data, size_t sizeInBytes)
    {
        constexpr juce::uint32 magic = 0x21324356; // "VC2!"

        if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
            return {};

        const auto declaredLength = (juce::int32) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

        if (declaredLength <= 0)
            return {};

        const auto numBytes = juce::jmin ((size_t) declaredLength, sizeInBytes - 8);
        return parseUtf8 (static_cast<const char*> (data) + 8, numBytes);
    }

    std::unique_ptr<juce::XmlElement> readFile (const juce::File& file, ReadFailure* failure)
    {
        const auto fail = [failure] (ReadFailure why) {
            if (failure != nullptr)
                *failure = why;

            return nullptr;
        };

        if (failure != nullptr)
            *failure = ReadFailure::none;

#if JUCE_WINDOWS
        if (! file.existsAsFile())
            return fail (ReadFailure::missing);
#else
        // Asked of the system, so that a file in a folder this user may not enter is told as
        // that, not as a file that is not there.
        struct stat status = {};

        if (::stat (file.getFullPathName().toRawUTF8(), &status) != 0)
            return fail (failureOfReading (errno));

        if (S_ISDIR (status.st_mode))
            return fail (ReadFailure::missing);
#endif

        // Devices and pipes report no size, so this also keeps the reader from blocking on them.
        const auto size = file.getSize();

        if (size <= 0 || size > maxTextBytes)
            return fail (ReadFailure::notReadable);

        juce::MemoryBlock bytes;

        if (const auto error = readBytes (file, bytes, (size_t) maxTextBytes + 1))
            return fail (failureOfReading (error));

        auto element = readText (bytes.getData(), bytes.getSize());
        return element != nullptr ? std::move (element) : fail (ReadFailure::notReadable);
    }

    std::unique_ptr<juce::XmlElement> readText (const void* data, size_t sizeInBytes)
    {
        if (data == nullptr || sizeInBytes == 0 || sizeInBytes > (size_t) maxTextBytes)
            return {};

        const auto* text = static_cast<const char*> (data);
        auto numBytes = sizeInBytes;

        if (numBytes >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (text) || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (text)))
            return parse (juce::String::createStringFromData (text, (int) numBytes));

        if (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text))
        {
            text += 3;
            numBytes -= 3;
        }

        return parseUtf8 (text, numBytes);
    }

    bool writeFile (const juce::XmlElement& element, const juce::File& requested, WriteFailure* failure)
    {
        const auto fail = [failure] (WriteFailure why) {
            if (failure != nullptr)
                *failure = why;

            return false;
        };

        if (failure != nullptr)
            *failure = WriteFailure::none;

        // Through a link, the file it leads to as the system resolves it. A link whose way this
        // user may not look along leads to a folder that is closed to them: nothing is written.
        const auto resolved = FileStatus::resolve (requested);

        if (resolved.link == FileStatus::Link::unknown)
            return fail (WriteFailure::folderNotWritable);

        const auto target = resolved.file;

        if (target == juce::File() || target.isDirectory())
            return fail (WriteFailure::notReplaced);

        // Whoever protected the file meant it to stay as it is.
        if (FileStatus::isWriteProtected (target))
            return fail (WriteFailure::writeProtected);

        const auto folder = target.getParentDirectory();

        if (! folder.createDirectory())
            return fail (isPathTooLong (folder) ? WriteFailure::nameTooLong : WriteFailure::folderNotWritable);

        if (lengthOfName (target.getFileName()) > longestNameIn (folder))
            return fail (WriteFailure::nameTooLong);

        juce::MemoryOutputStream text;
        element.writeTo (text, juce::XmlElement::TextFormat());

        TemporaryFileBeside temporary (target);

        {
            auto& out = temporary.out;

            // The name fits and the folder is there: what stops a new file in it is its
            // permissions, a path longer than the platform takes, no room for another file, or
            // an error of the system (too many files open, for one).
            if (! temporary.made)
            {
                if (isPathTooLong (temporary.file) || out.openError == ENAMETOOLONG)
                    return fail (WriteFailure::nameTooLong);

                if (isFolderRefusal (out.openError))
                    return fail (WriteFailure::folderNotWritable);

                return fail (failureOfWriting (out.openError));
            }

            if (const auto error = out.write (static_cast<const char*> (text.getData()), text.getDataSize()))
                return fail (failureOfWriting (error));
        }

        // Only the whole text may replace the target.
        if (temporary.file.getSize() != (juce::int64) text.getDataSize())
            return fail (WriteFailure::writeError);

        // The replacement keeps what the user allowed of the file (a preset kept private stays
        // private). Should the file system keep no such bits, the text is saved all the same.
        if (target.existsAsFile())
            FileStatus::copyPermissions (target, temporary.file);

        return temporary.replace (target) || fail (WriteFailure::notReplaced);
    }

    ScopedWriteFault::ScopedWriteFault (int error, juce::int64 afterBytes)
    {
        writeFault() = { error, afterBytes };
    }

    ScopedWriteFault::~ScopedWriteFault()
    {
        writeFault() = {};
    }

    ScopedRivalWriter::ScopedRivalWriter (std::function<void (const juce::File& temporary)> rival)
    {
        rivalWriter() = std::move (rival);
    }

    ScopedRivalWriter::~ScopedRivalWriter()
    {
        rivalWriter() = nullptr;
    }

    const juce::XmlElement* findChild (const juce::XmlElement& parent, juce::StringRef tag)
    {
        for (auto* child = parent.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            if (! child->isTextElement() && child->getTagName().equalsIgnoreCase (tag))
                return child;

        return nullptr;
    }
}
