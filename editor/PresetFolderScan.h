#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The files of one kind below a folder: the presets below the preset folder, as the preset menu
    shows them and navigation steps through them, and the scale files below the user scale folder.

    Order: a folder's sub-folders first (sorted by path, letter case ignored), each as a sub-menu
    holding the same arrangement one level down, then the folder's own preset files (sorted the
    same way). Item ids count from 1 in that order, depth first, and index the list of paths.

    The scan never follows a folder link back into a folder it is already inside, and goes no deeper
    than maxFolderDepth levels of sub-folders, so a link loop or a huge tree cannot hang the editor.
*/
class PresetFolderScan
{
public:
    /** extension: the preset file extension with its dot; matched without regard to letter case. */
    explicit PresetFolderScan (juce::String extension);

    static constexpr int maxFolderDepth = 8;

    /** Scans folder and fills menu and files (both are appended to). The first file whose full path
        equals currentPath exactly is ticked, unless ticked is already set; ticked tells whether an
        item is ticked. */
    void scan (const juce::File& folder, const juce::String& currentPath, juce::PopupMenu& menu, juce::StringArray& files,
               bool& ticked) const;

    /** The files below folder in the same order, without a menu. */
    juce::StringArray listFiles (const juce::File& folder) const;

    bool isPresetFile (const juce::File& file) const;

    /** The 1-based index of the preset after (next) or before the current one in list, wrapping
        around; the current one is path, or, when path is empty, the first entry whose name (file
        name without extension) equals name exactly. With no current one, next gives the first and
        previous the last. 0 when the list is empty. */
    static int adjacentIndex (bool next, const juce::StringArray& list, const juce::String& path, const juce::String& name);

    /** The 1-based index of the current preset in list, found as adjacentIndex finds it; 0 when
        it is not in the list. */
    static int currentIndex (const juce::StringArray& list, const juce::String& path, const juce::String& name);

    /** The index after (next) or before index in a list of count entries, wrapping around. */
    static int wrappedStep (bool next, int index, int count);

private:
    void scanFolder (const juce::File& folder, int depth, juce::StringArray& enclosing, const juce::String& currentPath,
                     juce::PopupMenu& menu, juce::StringArray& files, bool& ticked) const;

    juce::String extension;
};
