#include "editor/VBlankStandIn.h"

#include <gtest/gtest.h>

// The stand-in paints once a frame while the watched window's vertical blanks stay away for three
// frames (wine), and leaves the painting to the framework while they come (Windows).
TEST (VBlankStandIn, PaintsEachFrameOnlyWhileNoVerticalBlankComes)
{
    juce::Component window;
    double clockMs = 0.0;
    VBlankStandIn standIn (window, [&clockMs] { return clockMs; });

    int repaints = 0;
    standIn.repaintNow = [&repaints] { ++repaints; };

    // Frames 17 ms apart, each with or without a vertical blank, then the stand-in's frame tick.
    auto frames = [&] (int count, bool withVBlank) {
        for (int i = 0; i < count; ++i)
        {
            clockMs += 17.0;

            if (withVBlank)
                standIn.vBlankArrived();

            standIn.timerCallback();
        }

        return repaints;
    };

    // A window whose blanks never come is painted from its third frame on.
    EXPECT_EQ (frames (2, false), 0);
    EXPECT_EQ (frames (1, false), 1);
    EXPECT_EQ (frames (5, false), 6);
    EXPECT_TRUE (standIn.isStandingIn());

    // Blanks arrive: the framework paints, the stand-in does nothing.
    EXPECT_EQ (frames (60, true), 6);
    EXPECT_FALSE (standIn.isStandingIn());

    // They stop again: painting from here resumes after three frames.
    EXPECT_EQ (frames (2, false), 6);
    EXPECT_EQ (frames (4, false), 10);
}
