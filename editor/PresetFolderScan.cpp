#include "PresetFolderScan.h"

#include "core/FileStatus.h"

#include <algorithm>

namespace
{
    /** The folder's real location with every link resolved, so that two ways into one folder are
        recognised as one. */
    juce::String realLocationOf (const juce::File& folder)
    {
        return FileStatus::realLocation (folder).getFullPathName();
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

void PresetFolderScan::scan (const juce::File& folder, const juce::String& currentPath, juce::PopupMenu& menu,
                             juce::StringArray& files, bool& ticked) const
{
    if (! juce::File::isAbsolutePath (folder.getFullPathName()) || ! folder.isDirectory())
        return;

    juce::StringArray enclosing { realLocationOf (folder) };
    scanFolder (folder, 0, enclosing, currentPath, menu, files, ticked);
}

juce::StringArray PresetFolderScan::listFiles (const juce::File& folder) const
{
    juce::PopupMenu unused;
    juce::StringArray files;
    bool ticked = false;
    scan (folder, {}, unused, files, ticked);
    return files;
}

void PresetFolderScan::scanFolder (const juce::File& folder, int depth, juce::StringArray& enclosing,
                                   const juce::String& currentPath, juce::PopupMenu& menu, juce::StringArray& files, bool& ticked) const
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
            scanFolder (subFolder, depth + 1, enclosing, currentPath, subMenu, files, ticked);
            menu.addSubMenu (subFolder.getFileName(), subMenu);
            enclosing.remove (enclosing.size() - 1);
        }
    }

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

int PresetFolderScan::currentIndex (const juce::StringArray& list, const juce::String& path, const juce::String& name)
{
    if (path.isNotEmpty())
        return list.indexOf (path) + 1;

    if (name.isEmpty())
        return 0;

    for (int i = 0; i < list.size(); ++i)
        if (juce::File (list[i]).getFileNameWithoutExtension() == name)
            return i + 1;

    return 0;
}

int PresetFolderScan::wrappedStep (bool next, int index, int count)
{
    if (count <= 0)
        return 0;

    return next ? index % count + 1 : (index + count - 2) % count + 1;
}

int PresetFolderScan::adjacentIndex (bool next, const juce::StringArray& list, const juce::String& path, const juce::String& name)
{
    const auto count = list.size();
    const auto current = currentIndex (list, path, name);

    if (count == 0)
        return 0;

    // Without a current preset, or with one that is not in the list (as if after the last), next
    // gives the first and previous the last.
    if (current == 0)
        return next ? 1 : count;

    return wrappedStep (next, current, count);
}
