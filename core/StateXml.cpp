#include "StateXml.h"

#include <string_view>
#include <unordered_set>

#if ! JUCE_WINDOWS
#include <climits>
#include <unistd.h>
#endif

namespace StateXml
{
    namespace
    {
        /** The file a symbolic link leads to, through a chain of them; the file itself when it is no
            link, when what it leads to is not there (a write would make files wherever it pointed),
            or when the chain does not end. */
        juce::File linkedFileOf (const juce::File& file)
        {
            if (! file.isSymbolicLink() || ! file.exists())
                return file;

            auto linked = file;

            for (int hops = 0; hops < 40 && linked.isSymbolicLink(); ++hops)
                linked = linked.getLinkedTarget();

            return linked.isSymbolicLink() ? file : linked;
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

        /** Beside the target, hidden, and with an extension no preset scan matches, so even a crash
            in the middle leaves nothing that looks like a preset. Its name is the target's, cut
            where the target's name is so long that the temporary one would not fit. */
        juce::File temporaryFileFor (const juce::File& target)
        {
            const auto folder = target.getParentDirectory();
            const juce::String extension (".tmp");

            // Room for the dot, the extension and a number should a file of that name be there.
            const auto room = longestNameIn (folder) - lengthOfName ("." + extension) - 8;
            auto name = target.getFileName();

            while (name.isNotEmpty() && lengthOfName (name) > room)
                name = name.dropLastCharacters (1);

            return folder.getNonexistentChildFile ("." + name + extension, {}, false);
        }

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

    std::unique_ptr<juce::XmlElement> readFile (const juce::File& file)
    {
        // Devices and pipes report no size, so this also keeps the reader from blocking on them.
        const auto size = file.existsAsFile() ? file.getSize() : 0;

        if (size <= 0 || size > maxTextBytes)
            return {};

        juce::FileInputStream in (file);

        if (! in.openedOk())
            return {};

        juce::MemoryBlock bytes;
        in.readIntoMemoryBlock (bytes, maxTextBytes + 1);

        return readText (bytes.getData(), bytes.getSize());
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

        const auto target = linkedFileOf (requested);

        if (target == juce::File() || target.isDirectory())
            return fail (WriteFailure::notReplaced);

        const auto folder = target.getParentDirectory();

        if (! folder.createDirectory())
            return fail (isPathTooLong (folder) ? WriteFailure::nameTooLong : WriteFailure::folderNotWritable);

        if (lengthOfName (target.getFileName()) > longestNameIn (folder))
            return fail (WriteFailure::nameTooLong);

        juce::MemoryOutputStream text;
        element.writeTo (text, juce::XmlElement::TextFormat());

        const auto temporary = temporaryFileFor (target);
        juce::TemporaryFile swap (target, temporary);

        {
            juce::FileOutputStream out (temporary);

            // The name fits and the folder is there: what stops a new file in it is its permissions,
            // or a path longer than the platform takes.
            if (! out.openedOk())
                return fail (isPathTooLong (temporary) ? WriteFailure::nameTooLong : WriteFailure::folderNotWritable);

            out.write (text.getData(), text.getDataSize());
            out.flush(); // also syncs the file to the disk

            if (out.getStatus().failed())
                return fail (WriteFailure::diskFull);
        }

        // The stream does not report a write the system cut short (as a full disk does) when it
        // empties its buffer: only the whole text may replace the target. The file was made, so
        // what failed is the room for its text.
        if (temporary.getSize() != (juce::int64) text.getDataSize())
            return fail (WriteFailure::diskFull);

        return swap.overwriteTargetFileWithTemporary() || fail (WriteFailure::notReplaced);
    }

    const juce::XmlElement* findChild (const juce::XmlElement& parent, juce::StringRef tag)
    {
        for (auto* child = parent.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            if (! child->isTextElement() && child->getTagName().equalsIgnoreCase (tag))
                return child;

        return nullptr;
    }
}
