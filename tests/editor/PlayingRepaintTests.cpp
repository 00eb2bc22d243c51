// What the editor repaints while the host plays: only the steps whose look changes, and the
// frames painted from those areas add up to exactly the picture of a whole repaint.

#include "EditorTestSupport.h"

#include "gui/GuiBench.h"

namespace
{
    /** The five rows' controls of one step (gate, hold, pitch, velocity, CC). */
    std::array<juce::Component*, 5> stepControls (MainPanel& panel, int step)
    {
        return { &panel.gateRow.stepPanel.editor.step (step), &panel.holdRow.stepPanel.editor.step (step),
                 &panel.pitchRow.stepPanel.editor.bar (step), &panel.veloRow.stepPanel.editor.bar (step),
                 &panel.ccRow.stepPanel.editor.bar (step) };
    }

    juce::Timer& timerOf (juce::Component& control)
    {
        return *dynamic_cast<juce::Timer*> (&control);
    }

    void showPlayingStep (MainPanel& panel, int step)
    {
        for (auto* row : panel.getLaneRows())
            for (auto* child : row->getChildren())
                if (auto* stepPanel = dynamic_cast<StepPanelBase*> (child))
                    stepPanel->setCurrentStep (step);
    }

    /** The window areas of the steps' controls. */
    juce::RectangleList<int> areasOf (juce::Component& editor, const std::array<juce::Component*, 5>& controls)
    {
        juce::RectangleList<int> areas;

        for (auto* c : controls)
            areas.add (editor.getLocalArea (c, c->getLocalBounds()));

        return areas;
    }

    ::testing::AssertionResult sameArea (const juce::RectangleList<int>& actual, const juce::RectangleList<int>& expected)
    {
        auto missing = expected, extra = actual;
        missing.subtract (actual);
        extra.subtract (expected);

        if (missing.isEmpty() && extra.isEmpty())
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "missing " << missing.getBounds().toString() << ", extra "
                                             << extra.getBounds().toString();
    }

    int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance)
    {
        if (a.getBounds() != b.getBounds())
            return -1;

        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (! GuiBench::coloursClose (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                    ++count;

        return count;
    }

    /** An editor that has settled, its start-up fades over, in a stand-in window that has painted
        it whole. No message runs from here on: the test moves the highlight and ticks the fades. */
    struct PlayingEditor
    {
        explicit PlayingEditor (float scale) : open (scale)
        {
            open.settle();
            TestEnvironment::pumpMessages (600);
            window = std::make_unique<GuiBench::FrameRecorder> (*open.editor);
            window->paintPendingFrame();
        }

        MainPanel& panel() { return open.mainPanel(); }

        OpenEditor open;
        std::unique_ptr<GuiBench::FrameRecorder> window;
    };
}

TEST (PlayingRepaints, OnlyTheStepsWhoseLookChangesAreRepainted)
{
    GuiBench::ScopedVureLook look;
    PlayingEditor playing (1.0f);
    auto& panel = playing.panel();
    auto& window = *playing.window;
    auto& editor = *playing.open.editor;

    showPlayingStep (panel, 3);
    EXPECT_TRUE (sameArea (window.pendingArea(), areasOf (editor, stepControls (panel, 3))));
    window.paintPendingFrame();

    // The highlight moves on: the new step lights at once, the old one starts its fade.
    showPlayingStep (panel, 4);
    EXPECT_TRUE (sameArea (window.pendingArea(), areasOf (editor, stepControls (panel, 4))));
    window.paintPendingFrame();

    // Each tick of the fade repaints the old step, and nothing else, until the fade ends.
    int ticks = 0;

    while (timerOf (*stepControls (panel, 3)[0]).isTimerRunning() && ticks < 20)
    {
        for (auto* c : stepControls (panel, 3))
            GuiBench::tickTimer (timerOf (*c), 1);

        ++ticks;

        if (ticks <= 10)
            EXPECT_TRUE (sameArea (window.pendingArea(), areasOf (editor, stepControls (panel, 3)))) << ticks;
        else
            EXPECT_TRUE (window.pendingArea().isEmpty()) << "the tick that stops the fade paints nothing";

        window.paintPendingFrame();
    }

    EXPECT_EQ (ticks, 11);

    // Every fade stops its timer when it is done: at rest no step control runs one.
    for (int step = 0; step < 16; ++step)
        for (auto* c : stepControls (panel, step))
            EXPECT_LE (GuiBench::tickUntilStopped (timerOf (*c)), 11) << step;
}

TEST (PlayingRepaints, FramesAddUpToTheWholePicture)
{
    GuiBench::ScopedVureLook look;

    for (const auto scale : { 1.0f, 2.0f, 0.75f })
    {
        SCOPED_TRACE (scale);
        PlayingEditor playing (scale);
        auto& panel = playing.panel();
        auto& window = *playing.window;

        // Six steps of playing, each with a few fade ticks, one frame after every change.
        for (int step = 0; step < 6; ++step)
        {
            showPlayingStep (panel, step);
            window.paintPendingFrame();

            for (int tick = 0; tick < 7; ++tick)
            {
                for (int s = 0; s < 16; ++s)
                    for (auto* c : stepControls (panel, s))
                        if (timerOf (*c).isTimerRunning())
                            GuiBench::tickTimer (timerOf (*c), 1);

                window.paintPendingFrame();
            }
        }

        // At a scale that puts the steps' edges inside pixels, the framework's rasteriser gives an
        // edge cut by a repaint's clip a hair less cover than an uncut one (one level of 255).
        const auto tolerance = scale == 0.75f ? 1 : 0;
        EXPECT_EQ (differingPixels (window.picture(), GuiBench::paintToImage (*playing.open.editor), tolerance), 0);
    }
}
