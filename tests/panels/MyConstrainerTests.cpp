/*
 * Checks that MyConstrainer steers a 12 px flag dragged along sixteen step rectangles. An x inside
 * a step moves the flag to that step's right edge less 12 and sets snappedStep. Any other x keeps
 * the previous x, clamped to minX..maxX, and resets snappedStep to -1. In every case here y is
 * pinned to flagY.
 */
#include "panels/MyConstrainer.h"

#include <gtest/gtest.h>

namespace
{
    // A row 1205 wide lays its sixteen 57 px steps out from x 8 + 160.
    constexpr int stepAreaX = 168;
    constexpr int stepWidth = 57;

    // Fills the public fields the way a row would, so checkBounds sees a realistic layout.
    void fillLikeARow (MyConstrainer& c, int rowHeight)
    {
        for (int i = 0; i < 16; ++i)
            c.stepRects.add ({ stepAreaX + stepWidth * i, 0, stepWidth, rowHeight });

        // Leftmost flag x is step 0's right edge less the 12 px flag width: 225 − 12 = 213.
        c.minX = c.stepRects.getFirst().getRight() - 12;
        // Rightmost flag x is the larger outer right edge less 12: 1080 − 12 = 1068.
        c.maxX = juce::jmax (c.stepRects.getFirst().getRight(), c.stepRects.getLast().getRight()) - 12;
        c.flagY = c.stepRects.getFirst().getY();
    }

    int rightEdgeOfStep (int i) { return stepAreaX + stepWidth * (i + 1); }
}

TEST (MyConstrainer, SnapsToStepEdgesAndStandsStillBetweenThem)
{
    struct Case
    {
        int proposedX, previousX;
        int expectedX, expectedStep;
    };

    // Snapping catches x from 5 to 51 px into a step. Otherwise the previous x is clamped: 150
    // becomes 213, 1200 becomes 1068, and 700 stays.
    const Case cases[] = {
        { stepAreaX + 5, 500, rightEdgeOfStep (0) - 12, 0 },      // first pixel inside step 0
        { stepAreaX + 4, 500, 500, -1 },                          // its outer 5 px: no snap
        { stepAreaX + 5 + 46, 500, rightEdgeOfStep (0) - 12, 0 }, // last pixel inside step 0
        { stepAreaX + 5 + 47, 500, 500, -1 },                     // right margin of step 0
        { stepAreaX + stepWidth * 3 + 20, 213, rightEdgeOfStep (3) - 12, 3 },
        { stepAreaX + stepWidth * 15 + 10, 300, rightEdgeOfStep (15) - 12, 15 },
        { 1150, 700, 700, -1 },                        // beyond the last step
        { 100, 150, rightEdgeOfStep (0) - 12, -1 },    // held at the first step
        { 1150, 1200, rightEdgeOfStep (15) - 12, -1 }, // held at the last step
    };

    for (const auto& c : cases)
    {
        MyConstrainer constrainer;
        fillLikeARow (constrainer, 52);

        // The proposed y of 17 and the previous y of 1 both end at 0.
        juce::Rectangle<int> bounds { c.proposedX, 17, 12, 12 };
        // All four stretching flags are false, so this is a move with empty limits.
        constrainer.checkBounds (bounds, { c.previousX, 1, 12, 12 }, {}, false, false, false, false);

        EXPECT_EQ (bounds.getX(), c.expectedX) << "proposed x " << c.proposedX;
        EXPECT_EQ (bounds.getY(), 0) << "the flag stays on the row's top line";
        EXPECT_EQ (bounds.getWidth(), 12);
        EXPECT_EQ (bounds.getHeight(), 12);
        EXPECT_EQ (constrainer.snappedStep, c.expectedStep) << "proposed x " << c.proposedX;
    }
}

TEST (MyConstrainer, LeavesEmptyBoundsAndIgnoresEmptySteps)
{
    MyConstrainer c;
    fillLikeARow (c, 52);
    c.snappedStep = 4;

    juce::Rectangle<int> empty { 300, 9, 0, 12 };
    // A zero-width rectangle comes back untouched and snappedStep keeps 4. A non-empty miss,
    // below, resets it to -1.
    c.checkBounds (empty, { 213, 0, 12, 12 }, {}, false, false, false, false);
    EXPECT_EQ (empty, juce::Rectangle<int> (300, 9, 0, 12));
    EXPECT_EQ (c.snappedStep, 4);

    // A step without height catches nothing.
    c.stepRects.set (2, c.stepRects[2].withHeight (0));
    juce::Rectangle<int> bounds { stepAreaX + stepWidth * 2 + 20, 0, 12, 12 };
    c.checkBounds (bounds, { 400, 0, 12, 12 }, {}, false, false, false, false);
    EXPECT_EQ (bounds.getX(), 400);
    EXPECT_EQ (c.snappedStep, -1);
}

TEST (MyConstrainer, MovesAFlagDraggedInsideItsRow)
{
    juce::Component row, flag;
    row.setSize (1205, 52);
    row.addAndMakeVisible (flag);
    flag.setBounds (rightEdgeOfStep (15) - 12, 0, 12, 12);

    MyConstrainer c;
    fillLikeARow (c, 52);

    // Through the framework's own bounds path, as juce::ComponentDragger uses it.
    c.setBoundsForComponent (&flag, { stepAreaX + stepWidth * 6 + 30, 25, 12, 12 }, false, false, false, false);
    // The proposed x of 540 lies 30 px into step 6, so the flag lands at 567 − 12 = 555.
    EXPECT_EQ (flag.getBounds(), juce::Rectangle<int> (rightEdgeOfStep (6) - 12, 0, 12, 12));
    EXPECT_EQ (c.snappedStep, 6);
}
