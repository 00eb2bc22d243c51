/*
 * Counts how often the host is told the saved state changed, with HostNotices watching the
 * processor. Each test opens an editor, waits with letItAllSettle until start-up, undo bookkeeping
 * and pending notices are done, and only then starts counting. One edit of each kind must give
 * exactly one notice and change the state the host reads. A sixteen-step drag may give one to
 * three, and opening the editor, with or without the demo state, none.
 */
#include "EditorTestSupport.h"
#include "core/StateTestSupport.h"
#include "gui/GuiBench.h"
#include "harness/HostNotices.h"
#include "harness/TestFolders.h"

#include <functional>

using namespace StateTest;

namespace
{
    // The demo preset from the source tree, as the blob the harness loads with setState.
    juce::MemoryBlock demoState()
    {
        return blobOfText (TestFolders::source().getChildFile ("tools/vure-host/demo.davedade").loadFileAsString());
    }

    /** Waits until the editor has started, the last load's timers have run, the last edit's undo
        step is closed and every notice is sent. */
    void letItAllSettle (OpenEditor& open)
    {
        auto& p = open.processor();
        open.settle();
        // Waits out the processor timers that follow a load or an edit, then the panel's
        // lane-length check, so the next edit starts with nothing pending from earlier ones.
        EXPECT_TRUE (waitForTimers (p, { ProcessorTimerId::postReload, ProcessorTimerId::postRefresh, ProcessorTimerId::postUndoButtons,
                                         ProcessorTimerId::clearUndoHistory, ProcessorTimerId::undoTransaction,
                                         ProcessorTimerId::tellHostAboutEdits }));
        EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! open.mainPanel().isTimerRunning (MainPanel::laneLengthCheckTimer); }));
    }

    juce::Point<float> centreOf (OpenEditor& open, juce::Component& c)
    {
        // The component's centre in the editor's coordinates, where the synthetic mouse acts.
        return open.editor->getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
    }

    void clickFirstGateStep (OpenEditor& open)
    {
        GuiBench::SyntheticMouse mouse (*open.editor);
        mouse.click (centreOf (open, open.mainPanel().gateRow.stepPanel.editor.step (0)));
    }

    BottomPanel& bottomOf (OpenEditor& open)
    {
        auto* bottom = open.mainPanel().getBottomPanel();
        EXPECT_NE (bottom, nullptr);
        return *bottom;
    }
}

TEST (EditorHostNotices, EveryKindOfEditOfTheSavedStateTellsTheHostOnce)
{
    // One kind of edit: make is the edit counted; before, when set, runs and settles first, so its
    // own notice falls before counting starts.
    struct Edit
    {
        const char* what;
        std::function<void (OpenEditor&)> make;
        std::function<void (OpenEditor&)> before = nullptr;
    };

    const auto preset = TestEnvironment::homeFolder().getChildFile ("notices/Loaded Globals.davedade");
    ASSERT_TRUE (preset.getParentDirectory().createDirectory());
    ASSERT_TRUE (TestFolders::fixtures().getChildFile ("state/loaded-globals.davedade").copyFileTo (preset));

    const Edit edits[] = {
        { "a gate step clicked", clickFirstGateStep },
        { "the step-lock switch", [] (OpenEditor& o) { o.mainPanel().menuPanel.lockButton.triggerClick(); } },
        { "a lane's length", [] (OpenEditor& o) { o.mainPanel().gateRow.rightPanel.setStepSizeValue (7.0); } },
        { "a pattern button", [] (OpenEditor& o) {
             GuiBench::SyntheticMouse mouse (*o.editor);
             mouse.click (centreOf (o, bottomOf (o).patternPanel.patternGrid.buttons[3]));
         } },
        { "a pattern copied into another", [] (OpenEditor& o) { o.processor().copySnapshot (0, 4); } },
        { "a pattern cleared", [] (OpenEditor& o) { o.processor().clearSnapshot (0); } },
        { "a scale chosen", [] (OpenEditor& o) { bottomOf (o).scalePanel.type1Panel.selectScale (1, false); } },
        { "a preset loaded", [preset] (OpenEditor& o) { o.editor->loadPresetFile (preset); } },
        { "a new preset", [] (OpenEditor& o) { o.editor->menuHandler (PresetMenuItemId::newPreset); } },
        { "an undo", [] (OpenEditor& o) { o.editor->undoOrRedo (false); }, clickFirstGateStep },
        { "a redo", [] (OpenEditor& o) { o.editor->undoOrRedo (true); }, [] (OpenEditor& o) {
              // A redo needs a step to redo: the click is made, settled and undone before
              // counting.
              clickFirstGateStep (o);
              letItAllSettle (o);
              o.editor->undoOrRedo (false); } },
    };

    for (const auto& edit : edits)
    {
        SCOPED_TRACE (edit.what);
        OpenEditor open;
        auto& p = open.processor();
        open.host.setState (demoState());
        letItAllSettle (open);

        if (edit.before != nullptr)
        {
            edit.before (open);
            letItAllSettle (open);
        }

        // Kept to prove below that the edit changed what the host saves.
        const auto stateBefore = open.host.getState();
        // Counting starts here, after any before-step has settled.
        HostNotices notices (p);
        edit.make (open);

        // Waits for a first notice and for none still on its way, so a second one would show in
        // the count.
        EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return notices.count() > 0 && ! HostNotices::isOnItsWay (p); }));
        EXPECT_EQ (notices.count(), 1);
        EXPECT_NE (open.host.getState(), stateBefore) << "no edit of the saved state was made";
    }
}

TEST (EditorHostNotices, ADragAcrossSixteenStepsTellsTheHostAFewTimesAtMost)
{
    OpenEditor open;
    auto& p = open.processor();
    letItAllSettle (open);
    HostNotices notices (p);

    // The loop runs between the moves, as a window's does.
    auto& gate = open.mainPanel().gateRow.stepPanel.editor;
    GuiBench::SyntheticMouse mouse (*open.editor);
    mouse.press (centreOf (open, gate.step (0)));

    for (int step = 1; step < 16; ++step)
    {
        // Lets queued messages and timers run between moves, as in a window's loop mid-drag, so
        // notices sent during the drag are counted.
        TestEnvironment::pumpMessages (1);
        mouse.dragTo (centreOf (open, gate.step (step)));
    }

    mouse.release();

    // The drag has switched every gate step, 0 to 15, to 1.
    for (int step = 0; step < 16; ++step)
        EXPECT_EQ ((int) p.mainTree.getProperty ("B_c" + juce::String (step)), 1) << "step " << step;

    // Once everything is sent, the drag must have given one to three notices.
    EXPECT_TRUE (HostNotices::waitUntilToldAll (p));
    EXPECT_GE (notices.count(), 1);
    EXPECT_LE (notices.count(), 3);
}

TEST (EditorHostNotices, OpeningTheEditorTellsTheHostNothing)
{
    // A state saved before the editor was ever opened lacks the properties the editor's controls
    // create with their defaults when they bind.
    for (const auto withDemo : { false, true })
    {
        SCOPED_TRACE (withDemo ? "the demo state" : "a new instance");
        HostHarness host;
        auto& p = host.processor();

        if (withDemo)
            host.setState (demoState());

        HostNotices notices (p);
        // Opened through the processor, as a host opens it, so it is the active editor and
        // receives commands.
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
        editor->setVisible (true);

        auto* seqEditor = dynamic_cast<MirkSeqAudioProcessorEditor*> (editor.get());
        ASSERT_NE (seqEditor, nullptr);

        // Until the editor has bound everything and run its start-up: the lanes checked after the
        // processor's first command to it, the undo buttons polled.
        EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] {
            // Start-up is over once these processor timers have stopped, the editor's undo poll
            // runs and the panel's lane check is done.
            return ! p.isTimerRunning (ProcessorTimerId::postUndoButtons) && ! p.isTimerRunning (ProcessorTimerId::postLaneLengthCheck)
                   && ! p.isTimerRunning (ProcessorTimerId::clearUndoHistory)
                   && seqEditor->isTimerRunning (EditorTimerId::refreshUndoButtons)
                   && ! seqEditor->getMainPanel()->isTimerRunning (MainPanel::laneLengthCheckTimer);
        }));

        // Nothing may be pending either: a queued notice would arrive after the count.
        EXPECT_FALSE (HostNotices::isOnItsWay (p));
        EXPECT_EQ (notices.count(), 0);
        host.closeEditor (editor);
    }
}
