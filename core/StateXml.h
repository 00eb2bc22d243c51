#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** Reading and writing the state element in its two stored forms: the host blob and the preset
    text file (also used for the default state file).

    Everything read here may come from another machine or another program: a host project, a
    preset somebody shared, a damaged file. The reader therefore never lets the framework's XML
    parser see a document it could not handle safely: the text is read first (with a size cap) and
    checked before parsing. Documents that declare a DOCTYPE or entities are refused (the file-based
    parser would read other files named by them, and entity expansion is unbounded), as are
    references to anything but the five predefined entities and valid character codes, nesting
    deeper than a state ever has, and more elements or attributes than a state could hold. So are
    tags the parser would not read whole, an attribute given twice in one element, attributes
    named as binary data ("base64:..."), and processing instructions inside the root element: on
    those the parser goes astray or loops for ever, the tree reader allocates without bound, or
    the tree does not write back what it read.

    Writers never leave a half-written file: the text goes to a hidden temporary file beside the
    target, of this write's own, which then replaces the target in one step, and keeps the target's
    permission bits. A
    target that is a symbolic link is written through: the file it leads to, as the system resolves
    it, gets the text, and the link stays. A link that leads nowhere (or round in a loop) is itself
    replaced, so that no file is made wherever it points: the callers ask the user before. An
    existing file this user may not write is never replaced.
*/
namespace StateXml
{
    /** Limits far above anything the plug-in writes (a full state is about 150 kB, four levels deep,
        with fewer than 600 attributes on its largest element). */
    constexpr int maxTextBytes = 4 * 1024 * 1024;
    constexpr int maxDepth = 16;
    constexpr int maxElements = 4096;
    constexpr int maxAttributesPerElement = 4096;

    /** Parses a document held in a string; nullptr when it is refused or not well-formed. */
    std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

    /** Reads a host blob: the magic "VC2!", a little-endian length n, then n bytes of UTF-8 XML.
        Only the bytes present are used when the length field claims more. nullptr when the blob is
        too short, has another magic, a length of zero or less, or text that is refused. */
    std::unique_ptr<juce::XmlElement> readBlob (const void* data, size_t sizeInBytes);

    /** Why a file could not be read. */
    enum class ReadFailure
    {
        none,
        missing,      // no file of that name (nothing, or a folder)
        noPermission, // this user may not read it, or may not enter a folder on its way
        notReadable,  // empty, larger than the cap, or a text the reader refuses
        systemError   // the system stopped the read with another error (too many files open, for one)
    };

    /** Reads a preset or default state file; nullptr when it cannot be read, is larger than the
        cap, or its text is refused. failure, when given, then says why. */
    std::unique_ptr<juce::XmlElement> readFile (const juce::File& file, ReadFailure* failure = nullptr);

    /** Reads the bytes of such a file as readFile does once it has them: UTF-8, with or without a
        byte order mark, or UTF-16 with one. */
    std::unique_ptr<juce::XmlElement> readText (const void* data, size_t sizeInBytes);

    /** Why a write left the target as it was. */
    enum class WriteFailure
    {
        none,
        folderNotWritable, // the folder is missing and cannot be made, or takes no new file
        nameTooLong,       // the file system takes no name (or path) that long
        diskFull,          // the disk has no room left
        quotaExceeded,     // the user's share of the disk (a quota) is used up
        fileTooLarge,      // the file would be larger than the system lets a file grow
        writeError,        // the system stopped the write with another error
        writeProtected,    // the existing file may not be written by this user
        notReplaced        // the target is a folder, or the existing file would not be replaced
    };

    /** Writes an element as a preset text file (declaration, empty line, two-space indentation,
        attributes wrapped after 60 characters, "\r\n" line ends), whole or not at all. Missing parent
        folders are created. Returns false, leaving any existing file as it was, when anything fails;
        failure, when given, then says why. */
    bool writeFile (const juce::XmlElement& element, const juce::File& target, WriteFailure* failure = nullptr);

    /** While it lives, the writer's system calls meet the error code error (ENOSPC for a full
        disk, for instance) once afterBytes of a file's text are written, as a fault of the disk
        that no user can provoke at will would stop them (message thread, tests only). */
    class ScopedWriteFault
    {
    public:
        ScopedWriteFault (int error, juce::int64 afterBytes);
        ~ScopedWriteFault();

    private:
        JUCE_DECLARE_NON_COPYABLE (ScopedWriteFault)
    };

    /** While it lives, another writer (a second instance saving the same file at the same moment)
        takes each name a write is about to give its temporary file, just before the write makes
        it, whenever rival makes a file of that name (message thread, tests only). */
    class ScopedRivalWriter
    {
    public:
        explicit ScopedRivalWriter (std::function<void (const juce::File& temporary)> rival);
        ~ScopedRivalWriter();

    private:
        JUCE_DECLARE_NON_COPYABLE (ScopedRivalWriter)
    };

    /** The first child element whose tag matches without regard to case. */
    const juce::XmlElement* findChild (const juce::XmlElement& parent, juce::StringRef tag);
}
