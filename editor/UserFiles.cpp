#include "UserFiles.h"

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
        // Named where the write went: through a link, the file it leads to and that file's folder.
        const auto written = FileStatus::resolve (target).file;
        const auto folder = written.getParentDirectory();

        switch (failure)
        {
            case StateXml::WriteFailure::folderNotWritable:
            {
                // A folder that is not there and could not be made has something in its way above
                // it: it cannot be written to. A link that leads nowhere, or a folder closed to
                // this user, is told as what it is.
                const auto problem = FileStatus::folderProblem (folder);

                if (problem == FileStatus::FolderProblem::none || problem == FileStatus::FolderProblem::missing)
                    return "The folder \"" + folder.getFullPathName() + "\" cannot be written to.";

                return "The folder \"" + folder.getFullPathName() + "\" cannot be used. " + whyNotUsable (problem);
            }

            case StateXml::WriteFailure::nameTooLong:
                return "The name is too long for the file system. Please choose a shorter one.";

            case StateXml::WriteFailure::diskFull:
                return "The disk is full.";

            case StateXml::WriteFailure::quotaExceeded:
                return "Your share of the disk (your disk quota) is used up.";

            case StateXml::WriteFailure::fileTooLarge:
                return "The file would be larger than the system allows.";

            case StateXml::WriteFailure::writeError:
                return "The system reported an error while the file was written.";

            case StateXml::WriteFailure::writeProtected:
                return writeProtected (target);

            case StateXml::WriteFailure::notReplaced:
            case StateXml::WriteFailure::none:
                break;
        }

        return "The file \"" + written.getFullPathName() + "\" could not be replaced.";
    }

    juce::String writeProtected (const juce::File& file)
    {
        return "The file \"" + FileStatus::resolve (file).file.getFullPathName() + "\" is write-protected.";
    }

    juce::String whyNotRead (StateXml::ReadFailure failure, const juce::String& notReadable)
    {
        switch (failure)
        {
            case StateXml::ReadFailure::missing:
                return fileGone;

            case StateXml::ReadFailure::noPermission:
                return "You have no permission to read its file.";

            case StateXml::ReadFailure::systemError:
                return "The system reported an error while the file was read.";

            case StateXml::ReadFailure::notReadable:
            case StateXml::ReadFailure::none:
                break;
        }

        return notReadable;
    }

    juce::String whyNotThere (const juce::File& file)
    {
        return FileStatus::isOutOfReach (file) ? "You have no permission to open the folder it is in." : fileGone;
    }

    juce::String whyNotUsable (FileStatus::FolderProblem problem)
    {
        switch (problem)
        {
            case FileStatus::FolderProblem::missing:
                return "It is not there.";

            case FileStatus::FolderProblem::notAFolder:
                return "It is a file, not a folder.";

            case FileStatus::FolderProblem::linkNowhere:
                return "It is a link that leads to nothing.";

            case FileStatus::FolderProblem::linkLoop:
                return "Links on its way lead round in a loop.";

            case FileStatus::FolderProblem::noPermission:
                return "You have no permission to open it.";

            case FileStatus::FolderProblem::none:
                break;
        }

        return {};
    }

    juce::String choiceNotStored (const juce::String& what, const juce::File& folder, const juce::File& settingsFile)
    {
        return "The settings file \"" + settingsFile.getFullPathName() + "\" cannot be written, so the " + what + " \""
               + folder.getFullPathName() + "\" holds only for this instance of the plug-in until it is closed: the next start will not know it.";
    }

    bool respellFileName (const juce::File& file, const juce::File& respelled)
    {
        // A move that would carry off the file a link leads to leaves the name as it is.
        if (! FileStatus::takesNameAlone (file))
            return false;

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
        {
            target.refusal = folderInTheWay (target.file);
        }
        else if (FileStatus::isWriteProtected (target.file))
        {
            target.refusal = writeProtected (target.file);
        }
        else
        {
            // A dialog counts a link that leads to no file as nothing there, and never asked.
            target.takenByBrokenLink = FileStatus::isBrokenLink (target.file);
            target.mustAsk = target.takenByBrokenLink || (fileName != chosen.getFileName() && target.file.exists());
        }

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

        // A rename deletes the old file, or rewrites it: neither is for a file the user protected,
        // and no other name mends that.
        if (FileStatus::isWriteProtected (oldFile))
        {
            plan.refusal = writeProtected (oldFile);
            plan.nameWouldMend = false;
            return plan;
        }

        plan.refusal = whyNotAName (plan.name, deviceNamesReserved);

        if (plan.refusal.isNotEmpty())
            return plan;

        plan.newFile = oldFile.getSiblingFile (plan.name + oldFile.getFileExtension());

        // By what the names lead to, never by their text.
        if (FileStatus::isSameEntry (oldFile, plan.newFile))
            plan.kind = RenamePlan::inPlace;
        else if (FileStatus::isSameFile (oldFile, plan.newFile))
            plan.kind = RenamePlan::throughLink;
        else if (plan.newFile.isDirectory())
            plan.refusal = folderInTheWay (plan.newFile);
        else if (FileStatus::isWriteProtected (plan.newFile))
            plan.refusal = writeProtected (plan.newFile);
        else if (FileStatus::hasEntry (plan.newFile))
            plan.kind = RenamePlan::ontoExisting;
        else
            plan.kind = RenamePlan::toNewName;

        if (plan.kind != RenamePlan::refused)
            plan.refusal.clear();

        plan.takenByBrokenLink = plan.kind == RenamePlan::ontoExisting && FileStatus::isBrokenLink (plan.newFile);
        return plan;
    }

    juce::File carryOut (const RenamePlan& plan, const juce::File& oldFile, const Writer& write, StateXml::WriteFailure& failure)
    {
        switch (plan.kind)
        {
            case RenamePlan::inPlace:
            {
                // The same entry: rewritten, then respelled when only the letter case changed;
                // never deleted.
                if (! write (oldFile, failure))
                    return {};

                const auto respelled = plan.newFile.getFullPathName() != oldFile.getFullPathName() && respellFileName (oldFile, plan.newFile);
                return respelled ? plan.newFile : oldFile;
            }

            case RenamePlan::throughLink:
            {
                // The new name leads to the file itself: the content is written through it. The
                // old name goes only where that takes nothing away: when it is a link, or a second
                // name of the file that the write has now parted from it (a hard link). The file
                // a link leads to, the one just written, is never deleted: a link counts where the
                // system marks it one, so that deleting it deletes the link alone (wine shows a
                // link to a file as the file, and deleting it there deletes the file).
                if (! write (plan.newFile, failure))
                    return {};

                const auto oldNameOnly = oldFile.isSymbolicLink() || ! FileStatus::isSameFile (oldFile, plan.newFile);

                if (oldNameOnly && plan.newFile.existsAsFile())
                    oldFile.deleteFile();

                return plan.newFile;
            }

            case RenamePlan::toNewName:
            case RenamePlan::ontoExisting:
                if (! write (plan.newFile, failure))
                    return {};

                // The preset's file under its new name keeps what the user allowed of it, as a
                // move would (one kept private stays private).
                FileStatus::copyPermissions (oldFile, plan.newFile);

                // The old name goes, but never the file a link leads to: other names may lead
                // there still. Where deleting the link would delete that file, the link stays.
                if (plan.newFile.existsAsFile() && FileStatus::takesNameAlone (oldFile))
                    oldFile.deleteFile();

                return plan.newFile;

            case RenamePlan::gone:
            case RenamePlan::refused:
                break;
        }

        failure = StateXml::WriteFailure::notReplaced;
        return {};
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
