#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps a lane row's last-step flag on the step edges while it is dragged.

    The flag jumps from the right edge of one step to the next as its left edge crosses into a step
    (5 px kept free at each side of the step) and stands still in between; it never leaves the steps
    and never leaves its row's top line. The row reads snappedStep after the drag to learn which
    step the flag was dropped on (-1: between two steps, which changes nothing).
*/
class MyConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    MyConstrainer() = default;
    ~MyConstrainer() override = default;

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    /** The row's sixteen step rectangles, in the row's coordinates. */
    juce::Array<juce::Rectangle<int>> stepRects;

    /** The range of the flag's left edge and its fixed top edge. */
    int minX = 0, maxX = 0, flagY = 0;

    /** The step the flag was last snapped to, or -1 when the last move matched none. */
    int snappedStep = 0;

    static constexpr int flagSize = 12;
    static constexpr int edgeMargin = 5;

private:
    JUCE_DECLARE_NON_COPYABLE (MyConstrainer)
};
