#include "EditorTestSupport.h"

#include "gui/GuiBench.h"

TEST (EditorCommands, StateLoadCommandsRebindAndRefresh)
{
    OpenEditor open;
    auto& p = open.processor();
    open.settle();

    // 1000: the tree handle and the step-lock flag are taken anew; a missing "A_x" reads off.
    p.mainTree.setProperty ("A_x", 1, nullptr);
    open.editor->handleCommandMessage (1000);
    EXPECT_TRUE (open.editor->stepLocksEnabled);
    EXPECT_EQ (open.editor->mainTree, p.mainTree);

    p.mainTree.removeProperty ("A_x", nullptr);
    open.editor->handleCommandMessage (1000);
    EXPECT_FALSE (open.editor->stepLocksEnabled);

    // 1002 refreshes the scale section and starts the lengths check (as 1005 does) at 100 ms.
    auto* bottom = open.mainPanel().getBottomPanel();
    ASSERT_NE (bottom, nullptr);
    auto& scale = bottom->scalePanel.type1Panel;
    scale.stopTimer (0);
    open.editor->handleCommandMessage (1002);
    EXPECT_TRUE (scale.isTimerRunning (0));
    EXPECT_TRUE (open.mainPanel().isTimerRunning (MainPanel::laneLengthCheckTimer));
    EXPECT_EQ (open.mainPanel().getTimerInterval (MainPanel::laneLengthCheckTimer), 100);

    // 1003 shows the preset name (once the top bar has bound it, 500 ms after opening); 1001 and
    // unknown ids change nothing.
    p.setPresetName ("Bassline");
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return open.mainPanel().menuPanel.nameButton.getButtonText() == "Bassline"; }, 2000));
    open.mainPanel().menuPanel.nameButton.setButtonText ({});
    open.editor->handleCommandMessage (1003);
    EXPECT_EQ (open.mainPanel().menuPanel.nameButton.getButtonText(), "Bassline");

    const auto sizeBefore = open.editor->getBounds();
    for (const auto id : { 1001, 999, 1008, 2000 })
        open.editor->handleCommandMessage (id);
    EXPECT_EQ (open.editor->getBounds(), sizeBefore);
}

TEST (EditorCommands, UndoAndRedoButtonsFollowTheHistory)
{
    OpenEditor open;
    auto& p = open.processor();
    auto& menu = open.mainPanel().menuPanel;

    EXPECT_FALSE (menu.undoButton.isEnabled());
    EXPECT_FALSE (menu.redoButton.isEnabled());

    // The editor starts its 300 ms poll 200 ms after opening (the processor's 1004 comes later).
    open.settle();
    EXPECT_TRUE (open.editor->isTimerRunning (EditorTimerId::refreshUndoButtons));
    EXPECT_EQ (open.editor->getTimerInterval (EditorTimerId::refreshUndoButtons), 300);

    // Wait out the start-up's clearing of the history, then edit.
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! p.isTimerRunning (ProcessorTimerId::clearUndoHistory); }, 2000));
    p.undoManager.beginNewTransaction();
    p.mainTree.setProperty ("B_c3", 1, &p.undoManager);
    p.undoManager.beginNewTransaction();
    // (The poll's intervals are checked exactly; the waits leave room for a busy machine.)
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return menu.undoButton.isEnabled(); }, 1500));
    EXPECT_FALSE (menu.redoButton.isEnabled());

    // Undo through the button: the poll speeds up to 20 ms and the redo button follows.
    menu.undoButton.triggerClick();
    TestEnvironment::pumpMessages (5);
    EXPECT_EQ ((int) p.mainTree.getProperty ("B_c3", 0), 0);
    EXPECT_EQ (open.editor->getTimerInterval (EditorTimerId::refreshUndoButtons), 20);
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return menu.redoButton.isEnabled() && ! menu.undoButton.isEnabled(); }, 500));

    menu.redoButton.triggerClick();
    TestEnvironment::pumpMessages (5);
    EXPECT_EQ ((int) p.mainTree.getProperty ("B_c3", 0), 1);
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return menu.undoButton.isEnabled() && ! menu.redoButton.isEnabled(); }, 500));

    // An undo or redo also refreshes the scale section 20 + 100 ms later.
    auto* bottom = open.mainPanel().getBottomPanel();
    ASSERT_NE (bottom, nullptr);
    auto& scale = bottom->scalePanel.type1Panel;
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! scale.isTimerRunning (0); }, 1000));
    open.editor->undoOrRedo (false);
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return scale.isTimerRunning (0); }, 1000));

    // Nothing to redo twice: only the poll restarts.
    open.editor->undoOrRedo (true);
    open.editor->undoOrRedo (true);
    EXPECT_FALSE (p.undoManager.canRedo());
}

TEST (EditorCommands, UndoAndRedoButtonsShowTheirStateWithoutBeingHovered)
{
    GuiBench::ScopedVureLook look;
    OpenEditor open;
    auto& p = open.processor();
    auto& menu = open.mainPanel().menuPanel;
    open.settle();
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! p.isTimerRunning (ProcessorTimerId::clearUndoHistory); }));

    // What the window shows: the editor repaints what changes, nothing repaints it whole.
    GuiBench::FrameRecorder window (*open.editor);
    window.paintPendingFrame();

    // The icon is white at alpha 0.7 over the button's 0xff0d0d0d fill when enabled; disabled, the
    // button draws no fill and the icon is white at alpha 0.2 over the editor's 0xff0d0d0d.
    const auto over = [] (int alpha) { return 13.0 + (255.0 - 13.0) * alpha / 255.0; };
    const auto lit = over (0xb2), dim = over (0x33);

    auto iconBrightness = [&] (juce::Button& button) {
        const auto area = open.editor->getLocalArea (&button, button.getLocalBounds());
        int brightest = 0;
        GuiBench::countPixels (window.picture(), area, [&] (juce::Colour c) {
            brightest = juce::jmax (brightest, (int) c.getRed());
            return false;
        });
        return (double) brightest;
    };

    auto showsWithin = [&] (auto condition) {
        if (! TestEnvironment::pumpMessagesUntil (condition, 10000))
            return false;
        window.paintPendingFrame();
        return true;
    };

    EXPECT_NEAR (iconBrightness (menu.undoButton), dim, 3.0);
    EXPECT_NEAR (iconBrightness (menu.redoButton), dim, 3.0);

    // A click on a gate step: undo lights up while the pointer stays on the step.
    GuiBench::SyntheticMouse mouse (*open.editor);
    mouse.click ({ 196.0f, 74.0f });
    ASSERT_TRUE (showsWithin ([&] { return menu.undoButton.isEnabled(); }));
    EXPECT_NEAR (iconBrightness (menu.undoButton), lit, 3.0);
    EXPECT_NEAR (iconBrightness (menu.redoButton), dim, 3.0);

    // After an undo, redo lights up and undo goes dim.
    menu.undoButton.triggerClick();
    ASSERT_TRUE (showsWithin ([&] { return menu.redoButton.isEnabled() && ! menu.undoButton.isEnabled(); }));
    EXPECT_NEAR (iconBrightness (menu.undoButton), dim, 3.0);
    EXPECT_NEAR (iconBrightness (menu.redoButton), lit, 3.0);

    // A state loaded by the host clears the history: neither button looks as if it could act.
    menu.redoButton.triggerClick();
    ASSERT_TRUE (showsWithin ([&] { return menu.undoButton.isEnabled() && ! menu.redoButton.isEnabled(); }));
    EXPECT_NEAR (iconBrightness (menu.undoButton), lit, 3.0);
    open.host.setState (open.host.getState());
    ASSERT_TRUE (showsWithin ([&] { return ! menu.undoButton.isEnabled() && ! menu.redoButton.isEnabled(); }));
    EXPECT_NEAR (iconBrightness (menu.undoButton), dim, 3.0);
    EXPECT_NEAR (iconBrightness (menu.redoButton), dim, 3.0);
}

TEST (EditorCommands, CurrentPatternAndBottomPanelFlagReadTheTree)
{
    OpenEditor open;
    auto& p = open.processor();

    EXPECT_EQ (open.editor->getCurrentSnapshotIndex(), (int) p.mainTree.getProperty ("Y_a", 0));
    p.mainTree.setProperty ("Y_a", 7, nullptr);
    EXPECT_EQ (open.editor->getCurrentSnapshotIndex(), 7);

    p.mainTree.removeProperty ("A_z", nullptr);
    EXPECT_TRUE (isBottomPanelShown (p));
    p.mainTree.setProperty ("A_z", 1, nullptr);
    EXPECT_FALSE (isBottomPanelShown (p));
    p.mainTree.setProperty ("A_z", 0.0, nullptr);
    EXPECT_TRUE (isBottomPanelShown (p));
}
