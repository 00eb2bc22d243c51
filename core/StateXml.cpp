#include "StateXml.h"

namespace StateXml
{
    namespace
    {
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

        /** Walks the whole text once before the parser sees it. Besides refusing declarations and
        unknown references, it bounds the nesting (the parser recurses once per level), the number
        of elements and the attributes per element (each is looked up linearly later). */
        bool isAcceptableDocument (CharPointer p) noexcept
        {
            int depth = 0;
            int elements = 0;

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

                // A start tag: attributes are counted by their '=' outside quoted values.
                if (++elements > maxElements)
                    return false;

                ++p;
                int attributes = 0;
                juce::juce_wchar quote = 0;
                juce::juce_wchar last = 0;

                for (;;)
                {
                    const auto t = *p;

                    if (t == 0 || ! isDocumentChar (t))
                        return false;

                    if (quote != 0)
                    {
                        if (t == '&')
                        {
                            if (! checkReference (p))
                                return false;

                            continue;
                        }

                        if (t == quote)
                            quote = 0;

                        ++p;
                        continue;
                    }

                    ++p;

                    if (t == '>')
                        break;

                    if (t == '"' || t == '\'')
                        quote = t;
                    else if (t == '=' && ++attributes > maxAttributesPerElement)
                        return false;
                    else if (t == '&' || t == '<')
                        return false;

                    if (quote == 0)
                        last = t;
                }

                if (last != '/' && ++depth > maxDepth)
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

        std::unique_ptr<juce::XmlElement> parseUtf8 (const char* bytes, size_t numBytes)
        {
            if (numBytes == 0 || numBytes > (size_t) maxTextBytes)
                return {};

            if (! juce::CharPointer_UTF8::isValidString (bytes, (int) numBytes))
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

        if (bytes.getSize() == 0 || bytes.getSize() > (size_t) maxTextBytes)
            return {};

        const auto* text = static_cast<const char*> (bytes.getData());
        auto numBytes = bytes.getSize();

        if (numBytes >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (text) || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (text)))
            return parse (juce::String::createStringFromData (text, (int) numBytes));

        if (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text))
        {
            text += 3;
            numBytes -= 3;
        }

        return parseUtf8 (text, numBytes);
    }

    bool writeFile (const juce::XmlElement& element, const juce::File& target)
    {
        if (target == juce::File() || target.isDirectory())
            return false;

        const auto folder = target.getParentDirectory();

        if (! folder.createDirectory())
            return false;

        // Hidden, and with an extension no preset scan matches, so even a crash in the middle leaves
        // nothing that looks like a preset.
        const auto temporary = folder.getNonexistentChildFile ("." + target.getFileName() + ".tmp", {}, false);
        juce::TemporaryFile swap (target, temporary);

        {
            juce::FileOutputStream out (temporary);

            if (! out.openedOk())
                return false;

            element.writeTo (out, juce::XmlElement::TextFormat());
            out.flush(); // also syncs the file to the disk

            if (out.getStatus().failed())
                return false;
        }

        return swap.overwriteTargetFileWithTemporary();
    }

    const juce::XmlElement* findChild (const juce::XmlElement& parent, juce::StringRef tag)
    {
        for (auto* child = parent.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            if (! child->isTextElement() && child->getTagName().equalsIgnoreCase (tag))
                return child;

        return nullptr;
    }
}
