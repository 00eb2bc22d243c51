/*
 * Snaps a dragged flag to step edges. A left edge inside a step's inner span moves the flag to
 * that step's right edge and records the step. Outside every span, the flag keeps its previous x.
 * The top is always flagY, and x is clamped to minX..maxX.
 */
#include "MyConstrainer.h"

void MyConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                 const juce::Rectangle<int>&, bool, bool, bool, bool)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    auto limitX = [this] (int x) { return x < minX ? minX : juce::jmin (x, maxX); };

    int candidateX = 0;
    bool matched = false;

    for (int i = 0; i < stepRects.size(); ++i)
    {
        const auto& r = stepRects.getReference (i);
        const auto start = r.getX() + edgeMargin;
        const auto end = start + juce::jmax (0, r.getWidth() - 2 * edgeMargin);

        if (r.getHeight() > 0 && bounds.getX() >= start && bounds.getX() < end)
        {
            // Rectangles never overlap in a row, but should they, the last one tested wins.
            snappedStep = i;
            // For a step at x 100 and width 40, the span is 105..135 and the flag's x becomes 128.
            candidateX = r.getRight() - flagSize;
            matched = true;
        }
    }

    if (matched)
    {
        bounds.setPosition (limitX (candidateX), flagY);
    }
    else
    {
        bounds.setPosition (limitX (previousBounds.getX()), flagY);
        snappedStep = -1;
    }
}
