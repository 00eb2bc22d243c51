#include "EditorTestSupport.h"

#include "core/HostIdentity.h"

using Size = std::pair<int, int>;

namespace
{
    Size sizeOf (juce::Component& c) { return { c.getWidth(), c.getHeight() }; }
}

TEST (EditorWindow, OpensAtTheSavedScaleAndSettlesWithinTheLimits)
{
    struct Case
    {
        float saved;
        Size opened, afterLimits, settled, withBottomPanel;
    };

    // A saved scale below 0.4 opens at 0.4; the limits then raise it to the smallest window, 662
    // wide (1205 x 0.55, truncated), as tall as the canvas at that width's scale (413 x 662 / 1205,
    // truncated), which is saved; the bottom panel adds 161 x scale.
    const Case cases[] = {
        { 1.0f, { 1205, 413 }, { 1205, 413 }, { 1205, 413 }, { 1205, 574 } },
        { 2.0f, { 2410, 826 }, { 2410, 826 }, { 2410, 826 }, { 2410, 1148 } },
        { 0.2f, { 482, 165 }, { 662, 226 }, { 662, 226 }, { 662, 315 } },
    };

    for (const auto& c : cases)
    {
        HostHarness host;
        auto& p = host.processor();
        p.scaleFactor = c.saved;
        p.mainTree.setProperty ("A_z", 1, nullptr); // no bottom panel: the 413 canvas

        MirkSeqAudioProcessorEditor editor (p, p.globalData, p.mainTree, p.undoManager, false);
        EXPECT_EQ (sizeOf (editor), c.opened) << c.saved;

        // The host-resize set-up, 10 ms after opening.
        editor.timerCallback (EditorTimerId::setUpHostResizing);
        EXPECT_EQ (sizeOf (editor), c.afterLimits) << c.saved;
        EXPECT_FLOAT_EQ (p.scaleFactor, (float) c.afterLimits.first / 1205.0f);

        if (c.afterLimits != c.opened)
        {
            EXPECT_NEAR (settingOnDisk (p, "window_scalefactor").getDoubleValue(), c.afterLimits.first / 1205.0, 1.0e-6);
        }

        // The start-up's own sizing for the 413 canvas, at 100 ms.
        EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return sizeOf (editor) == c.settled; }, 2000)) << c.saved;

        // Showing the bottom panel (here by the stored switch, as undo would) adds 161 x scale.
        p.mainTree.setProperty ("A_z", 0, nullptr);
        EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return sizeOf (editor) == c.withBottomPanel; }, 2000)) << c.saved;
    }
}

TEST (EditorWindow, OpensAtTheSizeItKeepsWhileStartingUp)
{
    // Hosts size their window from what they read at opening: the window neither grows nor shrinks
    // while the editor starts up (laid out at 10 ms, the bottom panel at 100 ms, the undo poll at
    // 200 ms), on any display. Its height is the canvas's, 574 with the bottom panel or 413
    // without, at the scale the window's width gives, truncated. On a display too short for the
    // saved scale the window opens shrunk to the display's user area less 32 pixels, its width in
    // proportion (rounded), its height again the canvas's at that width's scale; on a display too
    // short even for the smallest window (662 wide), at that size.
    struct Resizes : juce::ComponentListener
    {
        void componentMovedOrResized (juce::Component& c, bool, bool wasResized) override
        {
            if (wasResized)
                sizes.push_back (sizeOf (c));
        }

        std::vector<Size> sizes;
    };

    struct Case
    {
        float saved;
        int bottomPanelHidden;
        int displayHeight; // the user area's; 0: no display known
    };

    std::vector<Case> cases;

    for (const auto saved : { 1.0f, 0.75f, 1.5f, 1.7f, 2.0f })
        for (const auto bottomPanelHidden : { 0, 1 })
            cases.push_back ({ saved, bottomPanelHidden, 0 });

    for (const auto displayHeight : { 600, 720, 768, 900, 1050 })
        for (const auto saved : { 1.8f, 4.0f })
            cases.push_back ({ saved, 0, displayHeight });

    for (const auto saved : { 1.5f, 1.8f, 4.0f })
        cases.push_back ({ saved, 1, 768 });

    // Displays too short for the smallest window, or nearly so.
    for (const auto displayHeight : { 100, 200, 250, 258, 260, 300, 347, 348 })
        for (const auto bottomPanelHidden : { 0, 1 })
            cases.push_back ({ 1.0f, bottomPanelHidden, displayHeight });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.saved) + (c.bottomPanelHidden ? ", bottom panel hidden" : ", bottom panel shown")
                      + ", display " + juce::String (c.displayHeight));
        HostHarness host;
        auto& p = host.processor();
        p.scaleFactor = c.saved;
        p.mainTree.setProperty ("A_z", c.bottomPanelHidden, nullptr);

        const auto logicalHeight = c.bottomPanelHidden ? 413 : 574;
        const auto heightAtWidth = [logicalHeight] (int width) { return (int) ((float) logicalHeight * (float) (width / 1205.0)); };
        auto width = (int) (1205.0f * c.saved);
        auto height = heightAtWidth (width);

        // Never below the smallest window, 662 wide (1205 x 0.55, truncated), whatever the display.
        if (const auto room = c.displayHeight - 32; c.displayHeight > 0 && height > room)
        {
            width = room <= heightAtWidth (662) ? 662 : juce::roundToInt (width * (double) room / height);
            height = heightAtWidth (width);
        }

        const auto userArea = c.displayHeight > 0 ? std::optional (juce::Rectangle<int> (0, 0, 1920, c.displayHeight)) : std::nullopt;
        MirkSeqAudioProcessorEditor editor (p, p.globalData, p.mainTree, p.undoManager, false,
                                            [userArea] (juce::Rectangle<int>) { return userArea; });
        EXPECT_EQ (sizeOf (editor), Size (width, height));

        Resizes resizes;
        editor.addComponentListener (&resizes);

        EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] {
            return (editor.getMainPanel()->getBottomPanel() == nullptr) == (c.bottomPanelHidden != 0)
                   && editor.isTimerRunning (EditorTimerId::refreshUndoButtons);
        },
                                                         2000));
        TestEnvironment::pumpMessages (300);

        EXPECT_EQ (resizes.sizes, std::vector<Size>());
        EXPECT_EQ (sizeOf (editor), Size (width, height));
        EXPECT_FLOAT_EQ (p.scaleFactor, (float) (width / 1205.0));
        EXPECT_EQ (editor.getMainPanel()->getWidth(), 1205);
        // The canvas follows the window's truncated height: short by less than a window pixel in
        // canvas pixels, and one more for its own truncation.
        EXPECT_NEAR (editor.getMainPanel()->getHeight(), logicalHeight, 1.0 + 1205.0 / width);
        editor.removeComponentListener (&resizes);
    }
}

TEST (EditorWindow, CanvasIs413Or573High)
{
    OpenEditor open;
    open.settle();

    ASSERT_NE (open.mainPanel().getBottomPanel(), nullptr);
    EXPECT_EQ (sizeOf (*open.editor), Size (1205, 574));
    EXPECT_EQ (open.canvas(), juce::Rectangle<int> (0, 0, 1205, 573)); // the aspect comes from the truncated height
    EXPECT_EQ (open.mainPanel().getTransform(), juce::AffineTransform::scale (1.0f));

    open.processor().mainTree.setProperty ("A_z", 1, nullptr);
    EXPECT_TRUE (open.followsBottomPanelFlag());
    EXPECT_EQ (open.mainPanel().getBottomPanel(), nullptr);
    EXPECT_EQ (sizeOf (*open.editor), Size (1205, 413));
    EXPECT_EQ (open.canvas(), juce::Rectangle<int> (0, 0, 1205, 413));
}

TEST (EditorWindow, ResizingKeepsTheAspectWithinTheLimitsAndSavesTheScale)
{
    OpenEditor open;
    open.processor().mainTree.setProperty ("A_z", 1, nullptr);
    open.settle();

    auto* constrainer = open.editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 662);
    EXPECT_EQ (constrainer->getMinimumHeight(), 226); // 413 x 662 / 1205, truncated
    EXPECT_EQ (constrainer->getMaximumWidth(), 4820);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1652);

    // What the corner resizer and a resizing host ask for, and what the window becomes: the
    // aspect follows the edge that moved more, within the limits.
    struct Case
    {
        Size asked;
        int expectedWidth;
    };

    const Case cases[] = { { { 1600, 400 }, 1600 }, { { 1600, 700 }, 2042 }, { { 300, 100 }, 662 }, { { 9000, 3000 }, 4820 }, { { 900, 900 }, 2626 } };

    for (const auto& c : cases)
    {
        open.editor->setBoundsConstrained ({ 0, 0, c.asked.first, c.asked.second });

        const auto w = open.editor->getWidth();
        const auto h = open.editor->getHeight();
        EXPECT_NEAR (w, c.expectedWidth, 1) << c.asked.first;
        EXPECT_NEAR ((double) w / h, 1205.0 / 413.0, 0.01) << c.asked.first;

        const auto expectedScale = (float) w / 1205.0f;
        EXPECT_FLOAT_EQ (open.editor->scaleFactor, expectedScale);
        EXPECT_FLOAT_EQ (open.processor().scaleFactor, expectedScale);
        EXPECT_NEAR (settingOnDisk (open.processor(), "window_scalefactor").getDoubleValue(), expectedScale, 1.0e-5);
        EXPECT_EQ (open.mainPanel().getTransform(), juce::AffineTransform::scale (expectedScale));
    }

    // With the bottom panel the limits grow by 161 logical pixels.
    open.processor().mainTree.setProperty ("A_z", 0, nullptr);
    EXPECT_TRUE (open.followsBottomPanelFlag());
    EXPECT_EQ (constrainer->getMinimumHeight(), 315);
    EXPECT_EQ (constrainer->getMaximumHeight(), 2296);
}

TEST (EditorWindow, FixedSizeHostsGetTheCornerResizerOnly)
{
    for (const bool fixedSize : { false, true })
    {
        OpenEditor open (1.0f, fixedSize);
        open.settle();

        EXPECT_EQ (open.editor->isResizable(), ! fixedSize);
        EXPECT_NE (open.editor->resizableCorner, nullptr);

        // The corner still resizes, with the aspect kept.
        auto* corner = open.editor->resizableCorner.get();
        ASSERT_NE (corner, nullptr);
        EXPECT_TRUE (corner->isVisible());
        open.editor->getConstrainer()->setBoundsForComponent (open.editor, { 0, 0, 1500, 400 }, false, false, true, true);
        EXPECT_EQ (open.editor->getWidth(), 1500);
        EXPECT_NEAR (open.editor->getHeight(), 1500 * 574 / 1205, 1);
    }

    // In production the host's identity decides.
    {
        HostIdentity::ScopedOverride fl (juce::PluginHostType::FruityLoops);
        EXPECT_TRUE (MirkSeqAudioProcessorEditor::isFixedSizeHost());
    }
    {
        HostIdentity::ScopedOverride reaper (juce::PluginHostType::Reaper);
        EXPECT_FALSE (MirkSeqAudioProcessorEditor::isFixedSizeHost());
    }
}

TEST (EditorWindow, ShrinksToTheDisplayAndSurvivesNoOrTinyDisplays)
{
    OpenEditor open;
    open.processor().mainTree.setProperty ("A_z", 1, nullptr);
    open.settle();

    std::optional<juce::Rectangle<int>> userArea;
    open.editor->userAreaFor = [&] (juce::Rectangle<int>) { return userArea; };

    // Taller than the user area less 32: shrunk at once to that height, aspect kept (the width in
    // proportion, rounded, and the scale of that width).
    userArea = juce::Rectangle<int> (0, 0, 1920, 800);
    open.editor->setBoundsConstrained ({ 0, 0, 2410, 826 });
    EXPECT_EQ (open.editor->getHeight(), 768);
    EXPECT_EQ (open.editor->getWidth(), juce::roundToInt (2410.0 * 768.0 / 826.0));
    EXPECT_FLOAT_EQ (open.editor->scaleFactor, (float) (juce::roundToInt (2410.0 * 768.0 / 826.0) / 1205.0));

    // No display known: nothing is shrunk.
    userArea.reset();
    open.editor->setBoundsConstrained ({ 0, 0, 2410, 826 });
    EXPECT_EQ (sizeOf (*open.editor), Size (2410, 826));

    // A user area smaller than the margin, or smaller than the smallest window: the window keeps
    // its smallest size rather than collapsing (662 wide, and the canvas's height at that width's
    // scale, as the window settles at when opened below it).
    for (const auto height : { 0, 20, 32, 100 })
    {
        userArea = juce::Rectangle<int> (0, 0, 800, height);
        open.editor->setBoundsConstrained ({ 0, 0, 1205, 413 });
        EXPECT_GE (open.editor->getHeight(), (int) (413.0f * (float) (662 / 1205.0))) << height;
        EXPECT_GE (open.editor->getWidth(), 662) << height;
        EXPECT_GT (open.editor->scaleFactor, 0.5f) << height;
        EXPECT_EQ (open.canvas().getWidth(), 1205) << height;
    }

    open.editor->userAreaFor = nullptr;
    open.editor->setBoundsConstrained ({ 0, 0, 1205, 413 });
    EXPECT_EQ (sizeOf (*open.editor), Size (1205, 413));
}

TEST (EditorWindow, ClosingSavesTheSizeAndScale)
{
    HostHarness host;
    auto& p = host.processor();

    int closedHeight = 0;

    {
        p.mainTree.setProperty ("A_z", 1, nullptr);
        std::unique_ptr<MirkSeqAudioProcessorEditor> editor (new MirkSeqAudioProcessorEditor (p, p.globalData, p.mainTree, p.undoManager, false));
        ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] {
            return editor->resizableCorner != nullptr && editor->getHeight() == 413 && editor->getMainPanel()->getWidth() > 0;
        },
                                                         2000));
        editor->setBoundsConstrained ({ 0, 0, 1446, 400 });
        ASSERT_EQ (editor->getWidth(), 1446);
        closedHeight = editor->getHeight();
    }

    EXPECT_EQ (settingOnDisk (p, "window_width"), "1446");
    EXPECT_EQ (settingOnDisk (p, "window_height"), juce::String (closedHeight));
    EXPECT_NEAR (settingOnDisk (p, "window_scalefactor").getDoubleValue(), 1446.0 / 1205.0, 1.0e-5);

    // The next editor opens at the saved scale.
    std::unique_ptr<MirkSeqAudioProcessorEditor> reopened (new MirkSeqAudioProcessorEditor (p, p.globalData, p.mainTree, p.undoManager, false));
    EXPECT_EQ (reopened->getWidth(), 1446);
}

TEST (EditorWindow, TheLookIsTheDefaultWhileAnEditorLives)
{
    HostHarness host;
    auto& p = host.processor();

    auto isVureLook = [] { return dynamic_cast<VoCLAF_Base*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr; };

    {
        MirkSeqAudioProcessorEditor first (p, p.globalData, p.mainTree, p.undoManager, false);
        EXPECT_TRUE (isVureLook());

        {
            // A second instance's editor closing leaves the first one its look.
            HostHarness otherHost;
            auto& q = otherHost.processor();
            MirkSeqAudioProcessorEditor second (q, q.globalData, q.mainTree, q.undoManager, false);
        }

        EXPECT_TRUE (isVureLook());
    }

    // The last editor takes it away: the shared look is gone and must not stay the default.
    EXPECT_FALSE (isVureLook());
}
