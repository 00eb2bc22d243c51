#include "UserFiles.h"

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace UserFiles
{
    namespace
    {
        const char* const charactersTakenOut = "\"#@,;:<>*^|?\\/";

        juce::String folderInTheWay (const juce::File& file)
        {
            return "A folder named \"" + file.getFileName() + "\" is already there.";
        }
    }

    juce::File fileAt (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    juce::String cleanName (const juce::String& typed)
    {
        constexpr int longestName = 128;
        return typed.removeCharacters (charactersTakenOut).trim().substring (0, longestName).trim();
    }

    juce::String whyNotAName (const juce::String& name, bool deviceNamesReserved)
    {
        if (name.isEmpty())
            return "A name needs at least one character other than blanks and \" # @ , ; : < > * ^ | ? \\ /, which are left out of file names.";

        if (name.startsWithChar ('.'))
            return "A name cannot start with a dot: the file would be hidden, and no menu would list it.";

        for (auto c : name)
            if (c < 0x20 || c == 0x7f)
                return "A name cannot hold control characters such as tabs or line breaks.";

        if (deviceNamesReserved && isReservedDeviceName (name))
            return reservedNameMessage (name);

        return {};
    }

    bool isReservedDeviceName (const juce::String& name)
    {
        // Windows takes the part before the first dot, blanks at its end ignored.
        const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
        static const juce::StringArray deviceNames { "CON", "PRN", "AUX", "NUL",
                                                     "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
                                                     "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9" };
        return deviceNames.contains (stem);
    }

    juce::String reservedNameMessage (const juce::String& name)
    {
        return "Windows keeps the name \"" + name + "\" for a device, so no file can have it. Please choose another name.";
    }

    juce::String whyNotWritten (StateXml::WriteFailure failure, const juce::File& target)
    {
        switch (failure)
        {
            case StateXml::WriteFailure::folderNotWritable:
                return "The folder \"" + target.getParentDirectory().getFullPathName() + "\" cannot be written to.";

            case StateXml::WriteFailure::nameTooLong:
                return "The name is too long for the file system. Please choose a shorter one.";

            case StateXml::WriteFailure::diskFull:
                return "The disk is full.";

            case StateXml::WriteFailure::notReplaced:
            case StateXml::WriteFailure::none:
                break;
        }

        return "The file \"" + target.getFullPathName() + "\" could not be replaced.";
    }

    bool isSameFile (const juce::File& a, const juce::File& b)
    {
        const auto& pathA = a.getFullPathName();
        const auto& pathB = b.getFullPathName();

        if (pathA == pathB)
            return true;

        if (! pathA.equalsIgnoreCase (pathB) || ! a.exists() || ! b.exists())
            return false;

#if JUCE_WINDOWS
        return true;
#else
        struct stat statA = {};
        struct stat statB = {};
        return stat (pathA.toRawUTF8(), &statA) == 0 && stat (pathB.toRawUTF8(), &statB) == 0
               && statA.st_dev == statB.st_dev && statA.st_ino == statB.st_ino;
#endif
    }

    bool respellFileName (const juce::File& file, const juce::File& respelled)
    {
        // Through a hidden name first: the platform's rename may see the two spellings as one name
        // and do nothing, and nothing here may ever delete the file.
        const auto passage = file.getParentDirectory().getNonexistentChildFile ("." + file.getFileName() + ".rename", {}, false);

        if (! file.moveFileTo (passage))
            return false;

        if (passage.moveFileTo (respelled))
            return true;

        passage.moveFileTo (file);
        return false;
    }

    //==============================================================================
    std::optional<SaveAsTarget> saveAsTarget (const juce::File& chosen, const juce::String& extension, bool deviceNamesReserved)
    {
        if (chosen == juce::File())
            return {};

        // The extension counts as typed once the characters the rule takes out are gone.
        SaveAsTarget target;
        const auto stripped = chosen.getFileName().removeCharacters (charactersTakenOut).trim();
        const auto hasExtension = stripped.endsWithIgnoreCase (extension);
        target.name = cleanName (hasExtension ? stripped.dropLastCharacters (extension.length()) : stripped);
        target.refusal = whyNotAName (target.name, deviceNamesReserved);

        if (target.refusal.isNotEmpty())
            return target;

        const auto fileName = target.name + (hasExtension ? stripped.getLastCharacters (extension.length()) : extension);
        target.file = chosen.getParentDirectory().getChildFile (fileName);

        if (target.file.isDirectory())
            target.refusal = folderInTheWay (target.file);
        else
            target.mustAsk = fileName != chosen.getFileName() && target.file.exists();

        return target;
    }

    //==============================================================================
    RenamePlan planRename (const juce::File& oldFile, const juce::String& typedName, bool deviceNamesReserved)
    {
        RenamePlan plan;
        plan.name = cleanName (typedName);

        if (! oldFile.existsAsFile())
            return plan;

        plan.kind = RenamePlan::refused;
        plan.refusal = whyNotAName (plan.name, deviceNamesReserved);

        if (plan.refusal.isNotEmpty())
            return plan;

        plan.newFile = oldFile.getSiblingFile (plan.name + oldFile.getFileExtension());

        if (isSameFile (oldFile, plan.newFile))
            plan.kind = RenamePlan::inPlace;
        else if (plan.newFile.isDirectory())
            plan.refusal = folderInTheWay (plan.newFile);
        else
            plan.kind = plan.newFile.exists() ? RenamePlan::ontoExisting : RenamePlan::toNewName;

        return plan;
    }

    juce::File renameInPlace (const juce::File& oldFile, const juce::File& newFile, const Writer& write)
    {
        if (! write (oldFile))
            return {};

        const auto respelled = newFile.getFullPathName() != oldFile.getFullPathName() && respellFileName (oldFile, newFile);
        return respelled ? newFile : oldFile;
    }

    bool renameByRewriting (const juce::File& oldFile, const juce::File& newFile, const Writer& write)
    {
        if (! write (newFile))
            return false;

        if (newFile.existsAsFile())
            oldFile.deleteFile();

        return true;
    }

    //==============================================================================
    bool FolderForDialog::make (const juce::File& folder)
    {
        if (folder.isDirectory())
            return true;

        // Only one is kept track of: an earlier one still unused goes first.
        takeAwayIfEmpty();

        auto outermost = folder;

        while (! outermost.getParentDirectory().exists() && outermost.getParentDirectory() != outermost)
            outermost = outermost.getParentDirectory();

        if (! folder.createDirectory())
            return false;

        made = folder;
        outermostMade = outermost;
        return true;
    }

    void FolderForDialog::takeAwayIfEmpty()
    {
        if (made == juce::File())
            return;

        // Deleting a folder removes it only while it is empty.
        for (auto folder = made; folder.isDirectory() && folder.deleteFile() && folder != outermostMade;)
            folder = folder.getParentDirectory();

        made = outermostMade = juce::File();
    }
}
