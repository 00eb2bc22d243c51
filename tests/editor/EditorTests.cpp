/*
 * Checks that the editor is sized by the processor's saved scale, and that an editor opened
 * through createEditorIfNeeded becomes the processor's active editor and acts on its commands.
 */
#include "editor/MirkSeqAudioProcessorEditor.h"
#include "harness/HostHarness.h"

#include <gtest/gtest.h>

TEST (Editor, IsSizedByTheScaleFactor)
{
    HostHarness host;
    auto& p = host.processor();

    struct Case
    {
        float scale;
        int width, height;
    };
    // Sizes are 1205 and 413 times the scale, truncated; the 0.2 case expects 482 x 165, which is
    // 1205 and 413 at 0.4.
    const Case cases[] = { { 1.0f, 1205, 413 }, { 2.0f, 2410, 826 }, { 0.2f, 482, 165 } };

    for (const auto& c : cases)
    {
        p.scaleFactor = c.scale;
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
        EXPECT_EQ (editor->getWidth(), c.width) << c.scale;
        EXPECT_EQ (editor->getHeight(), c.height) << c.scale;
    }
}

TEST (Editor, ReceivesTheProcessorsCommands)
{
    HostHarness host;
    auto& p = host.processor();

    std::unique_ptr<juce::AudioProcessorEditor> owned (p.createEditorIfNeeded());
    auto* editor = dynamic_cast<MirkSeqAudioProcessorEditor*> (owned.get());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (p.getActiveEditor(), owned.get());

    // The start-up clears the history once (after its default-state load); edit after that. 500 ms
    // after construction the processor tells the editor to start refreshing its undo buttons.
    TestEnvironment::pumpMessages (200);
    // A transaction of its own, after start-up has cleared the history, so this edit stays a step
    // undo can offer.
    p.undoManager.beginNewTransaction();
    p.mainTree.setProperty ("A_z", 1, &p.undoManager);
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return editor->isUndoAvailable(); }, 3000));

    // Written with no undo manager; the reload command then has the editor take up the tree, which
    // it reports as step-lock mode on.
    p.mainTree.setProperty ("A_x", 1.0, nullptr);
    editor->handleCommandMessage (EditorCommandId::reloadMainTree);
    EXPECT_TRUE (editor->isStepLockModeOn());
    EXPECT_EQ (editor->getMainTree(), p.mainTree);
}
