#include "PresetFolderScan.h"

#include <algorithm>
#include <filesystem>

namespace
{
    /** The folder's real location with every link resolved, so that two ways into one folder are
        recognised as one. Falls back to the path itself when it cannot be resolved. */
    juce::String realLocationOf (const juce::File& folder)
    {
        std::error_code error;
#if JUCE_WINDOWS
        const auto resolved = std::filesystem::canonical (std::filesystem::path (folder.getFullPathName().toWideCharPointer()), error);

        if (! error)
            return juce::String (resolved.wstring().c_str());
#else
        const auto resolved = std::filesystem::canonical (std::filesystem::path (folder.getFullPathName().toStdString()), error);

        if (! error)
            return juce::String (juce::CharPointer_UTF8 (resolved.string().c_str()));
#endif
        return folder.getFullPathName();
    }

    /** By full path, letter case ignored; paths that differ only in case keep a fixed order. */
    void sortByPath (juce::Array<juce::File>& files)
    {
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
            const auto& pa = a.getFullPathName();
            const auto& pb = b.getFullPathName();
            const auto order = pa.compareIgnoreCase (pb);
            return order != 0 ? order < 0 : pa.compare (pb) < 0;
        });
    }

    juce::Array<juce::File> childrenOf (const juce::File& folder, int kind)
    {
        auto children = folder.findChildFiles (kind | juce::File::ignoreHiddenFiles, false, "*", juce::File::FollowSymlinks::no);
        sortByPath (children);
        return children;
    }
}

PresetFolderScan::PresetFolderScan (juce::String presetExtension) : extension (std::move (presetExtension)) {}

bool PresetFolderScan::isPresetFile (const juce::File& file) const
{
    // The framework's wildcards respect letter case on Linux; "Bass.DAVEDADE" is a preset too.
    return file.getFileName().endsWithIgnoreCase (extension) && file.existsAsFile();
}

void PresetFolderScan::scan (const juce::File& folder, const juce::String& currentPath, bool includeOwnFiles,
                             juce::PopupMenu& menu, juce::StringArray& files, bool& ticked) const
{
    if (! juce::File::isAbsolutePath (folder.getFullPathName()) || ! folder.isDirectory())
        return;

    juce::StringArray enclosing { realLocationOf (folder) };
    scanFolder (folder, 0, enclosing, currentPath, includeOwnFiles, menu, files, ticked);
}

juce::StringArray PresetFolderScan::listFiles (const juce::File& folder) const
{
    juce::PopupMenu unused;
    juce::StringArray files;
    bool ticked = false;
    scan (folder, {}, true, unused, files, ticked);
    return files;
}

void PresetFolderScan::scanFolder (const juce::File& folder, int depth, juce::StringArray& enclosing,
                                   const juce::String& currentPath, bool includeOwnFiles,
                                   juce::PopupMenu& menu, juce::StringArray& files, bool& ticked) const
{
    if (depth < maxFolderDepth)
    {
        for (const auto& subFolder : childrenOf (folder, juce::File::findDirectories))
        {
            // A link back into a folder the scan is already inside would repeat it without end.
            const auto location = realLocationOf (subFolder);

            if (enclosing.contains (location, ! juce::File::areFileNamesCaseSensitive()))
                continue;

            enclosing.add (location);
            juce::PopupMenu subMenu;
            scanFolder (subFolder, depth + 1, enclosing, currentPath, true, subMenu, files, ticked);
            menu.addSubMenu (subFolder.getFileName(), subMenu);
            enclosing.remove (enclosing.size() - 1);
        }
    }

    if (includeOwnFiles)
    {
        for (const auto& file : childrenOf (folder, juce::File::findFiles))
        {
            if (! isPresetFile (file))
                continue;

            const auto path = file.getFullPathName();
            const auto tick = ! ticked && path == currentPath;
            ticked = ticked || tick;

            files.add (path);
            menu.addItem (files.size(), file.getFileNameWithoutExtension(), true, tick);
        }
    }
}

int PresetFolderScan::adjacentIndex (bool next, const juce::StringArray& list, const juce::String& path, const juce::String& name)
{
    auto current = path;

    if (current.isEmpty() && name.isNotEmpty())
    {
        for (const auto& entry : list)
        {
            if (juce::File (entry).getFileNameWithoutExtension() == name)
            {
                current = entry;
                break;
            }
        }
    }

    const auto count = list.size();

    if (current.isEmpty())
        return next ? 1 : count;

    if (count == 0)
        return 0;

    auto n = list.indexOf (current);

    if (n < 0)
        n = count;

    if (next)
        return n + 1 <= count - 1 ? n + 2 : 1;

    return n >= 1 ? n : count;
}
