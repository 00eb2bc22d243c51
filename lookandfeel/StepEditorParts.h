#pragma once

#include "AnimatedControls.h"
#include "MirkSeq_ColorTheme.h"
#include "VoCLAF_StepLooks.h"
#include "VoParamAttacher.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

/** The geometry both step editors share: sixteen 57 px columns from x 0 (912 px, whatever the
    editor's width), each step in its column less the column's leftmost pixel, and the step's lock
    toggle in the step's bottom-right corner. */
namespace StepEditorLayout
{
    inline juce::Rectangle<int> column (int index, int height)
    {
        return { MirkSeq_ColorTheme::stepWidth * index, 0, MirkSeq_ColorTheme::stepWidth, height };
    }

    inline juce::Rectangle<int> step (int index, int height)
    {
        return column (index, height).withTrimmedLeft (1);
    }

    /** The last 10 x 10 px of the step's bottom-right corner, less 2 px on the right and at the
        bottom: (57 i + 47, h - 10, 8, 8) for a height of at least 10. */
    inline juce::Rectangle<int> lock (int index, int height)
    {
        auto corner = step (index, height);
        corner = corner.removeFromRight (juce::jmin (corner.getWidth(), 10));
        corner = corner.removeFromBottom (juce::jmin (corner.getHeight(), 10));
        return corner.withSize (juce::jmax (0, corner.getWidth() - 2), juce::jmax (0, corner.getHeight() - 2));
    }

    /** The property name of a step's lock: the step prefix's lane with "d" ("B_c" gives "B_d3"). */
    inline juce::String lockProperty (const juce::String& stepPrefix, int index)
    {
        return stepPrefix.dropLastCharacters (1) + "d" + juce::String (index);
    }

    /** "A_x" of the main tree read as an int above 0 (missing reads 0, a bool true 1). */
    inline bool stepLockModeOn (const juce::ValueTree& mainTree)
    {
        return mainTree.getProperty ("A_x").toString().getIntValue() > 0;
    }

    /** Rotates values by one place: 0 to the left (the first goes last), anything else to the
        right (the last goes first). */
    template <typename T>
    void rotateByOne (std::vector<T>& values, int direction)
    {
        if (values.empty())
            return;

        if (direction != 0)
            std::rotate (values.rbegin(), values.rbegin() + 1, values.rend());
        else
            std::rotate (values.begin(), values.begin() + 1, values.end());
    }
}

/** A released step loses its hover, in both step editors. The step (or bar) released with the
    pointer still on it keeps its hover look; the first move or press that finds the pointer
    elsewhere (on another step, or on none) ends that hover, however far the pointer jumped since
    the release. */
template <typename Step>
class ReleasedStepHover
{
public:
    /** The step released with the pointer on it (nullptr: none keeps its hover). */
    void released (Step* step) noexcept { releasedStep = step; }

    /** The pointer was found on this step (nullptr: on none): unless it is the released one, the
        released step's hover ends through leave (called with the step). Either way it is
        forgotten. */
    template <typename Leave>
    void pointerFound (Step* under, Leave&& leave)
    {
        auto* step = std::exchange (releasedStep, nullptr);

        if (step != nullptr && step != under)
            leave (*step);
    }

private:
    Step* releasedStep = nullptr;
};

/** The sixteen step-lock toggles of a step editor: small toggles in the steps' bottom-right
    corners, bound to "<L>_d0".."<L>_d15", hidden until the lane row shows them. */
class StepLockToggles
{
public:
    StepLockToggles();
    ~StepLockToggles();

    /** Adds the toggles to the editor, above the steps added before. */
    void addTo (juce::Component& editor);

    /** Binds toggle i to the step prefix's lane + "d" + i, colours it (on: the lane colour, off:
        the theme's lockOffColour, lightened by 0.2 and 0.07 on hover) and hides it. */
    void bind (VoParamAttacher& attacher, juce::ValueTree tree, const juce::String& stepPrefix,
               juce::Colour onColour, juce::Colour offColour);

    /** Toggles 0..lastStep enabled, the rest disabled. */
    void setActive (int lastStep);
    void setVisible (bool visible);
    void layOut (int height);

    /** Rotates the states of toggles 0..count-1 by one, with notifications. */
    void rotate (int count, int direction);

    bool isOn (int index) const { return buttons[(size_t) index].getToggleState(); }
    AniButton& operator[] (int index) { return buttons[(size_t) index]; }

private:
    juce::SharedResourcePointer<VoCLAF_StpLckButton> look;
    std::array<AniButton, MirkSeq_ColorTheme::numSteps> buttons;

    JUCE_DECLARE_NON_COPYABLE (StepLockToggles)
};
