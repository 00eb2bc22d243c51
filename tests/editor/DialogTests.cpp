/*
 * Drives the rename dialog and the editor's yes/no questions through the message loop.
 * RunningDialog opens a RenameWindow modally and keeps its result in an optional. The tests pump
 * messages until that result arrives, because the modal callback runs asynchronously. They check
 * the dialog's layout and look, which actions end it with 0 or 1, and how the editor opens it and
 * passes the typed name back. They also check that closing the editor removes an open dialog or
 * question without answering it.
 */
#include "EditorTestSupport.h"

#include "core/StateTestSupport.h"

#include "editor/RenameWindow.h"
#include "gui/GuiBench.h"

namespace
{
    /** Runs the dialog modally as its callers do and records the result it ends with. */
    struct RunningDialog
    {
        RunningDialog()
        {
            window.setSize (RenameWindow::width, RenameWindow::height);
            // The last argument keeps the window from being deleted when it is dismissed, since it
            // is a member. The callback captures this, so the object must outlive any pending
            // callback.
            window.enterModalState (false, juce::ModalCallbackFunction::create ([this] (int r) { result = r; }), false);
        }

        ~RunningDialog()
        {
            // A test that ends with the dialog still open ends it with -1. Messages are then
            // pumped so the asynchronous callback runs while the object it writes to still exists.
            if (window.isCurrentlyModal())
                window.exitModalState (-1);
            TestEnvironment::pumpMessages (5);
        }

        bool ended()
        {
            // The result is false if no result comes within the default wait; the tests turn that
            // into a failed ASSERT.
            return TestEnvironment::pumpMessagesUntil ([this] { return result.has_value(); });
        }

        // Members are built in declaration order, so the look and the fake display exist before
        // the window is created and are destroyed after it.
        GuiBench::ScopedVureLook look;
        ScopedFakeDisplay display;
        RenameWindow window;
        std::optional<int> result;
    };
}

TEST (RenameDialog, LaysItsPiecesOut)
{
    RunningDialog dialog;
    auto& w = dialog.window;

    // The window is 292 wide: 12-pixel margins around the 268-pixel field. Cancel spans 12 to 80,
    // then a 24-pixel gap, then OK runs from 104 to 280.
    EXPECT_EQ (w.textEditor.getBounds(), juce::Rectangle<int> (12, 52, 268, 24));
    EXPECT_EQ (w.cancelButton.getBounds(), juce::Rectangle<int> (12, 100, 68, 24));
    EXPECT_EQ (w.okButton.getBounds(), juce::Rectangle<int> (104, 100, 176, 24));

    // The title's outline lies in its row (12, 12, 268, 16), from the left.
    const auto title = w.titlePath.getDrawableBounds();
    EXPECT_TRUE (juce::Rectangle<float> (12.0f, 12.0f, 268.0f, 16.0f).contains (title)) << title.toString();
    EXPECT_LT (title.getX(), 14.0f);
    EXPECT_GT (title.getWidth(), 60.0f);

    EXPECT_EQ (w.cancelButton.getButtonText(), "Cancel");
    EXPECT_EQ (w.okButton.getButtonText(), "OK");
    EXPECT_TRUE (w.textEditor.isEmpty());
    EXPECT_EQ (w.textEditor.getTextToShowWhenEmpty(), "Enter New Preset Name");
    EXPECT_EQ (w.findColour (juce::AlertWindow::backgroundColourId), juce::Colours::transparentBlack);

    const auto picture = GuiBench::paintToImage (w, 2.0f);
    // The image is painted at scale 2, so logical (8, 40) is read at (16, 80).
    EXPECT_TRUE (GuiBench::pixelIs (picture, 8 * 2, 40 * 2, juce::Colour (0xff40434a)));
    GuiBench::ContactSheet sheet ("rename-dialog", 2);
    sheet.add ("rename dialog 1x", w, 1.0f);
    sheet.add ("rename dialog 2x", picture);
    w.textEditor.setText ("Lead Line");
    sheet.add ("with a name", w, 1.0f);
    sheet.write();

    // The field is emptied so that the golden image shows the empty-field state, not the name
    // added for the sheet.
    w.textEditor.clear();
    EXPECT_TRUE (GuiBench::matchesGolden (GuiBench::paintToImage (w, 1.0f), "rename-dialog"));
}

TEST (RenameDialog, OnlyANameGivesTheResultOne)
{
    {
        // Empty: Return leaves it open, OK closes it with 0.
        RunningDialog dialog;
        // With an empty field, Return neither ends the dialog nor sets a result; OK does end it,
        // with 0.
        dialog.window.textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        TestEnvironment::pumpMessages (20);
        EXPECT_FALSE (dialog.result.has_value());
        EXPECT_TRUE (dialog.window.isCurrentlyModal());

        dialog.window.okButton.triggerClick();
        ASSERT_TRUE (dialog.ended());
        EXPECT_EQ (*dialog.result, 0);
    }
    {
        // A name and Return: 1, and the text as typed, spaces and all.
        RunningDialog dialog;
        dialog.window.textEditor.setText (" Lead 2 ");
        dialog.window.textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (dialog.ended());
        EXPECT_EQ (*dialog.result, 1);
        // The spaces remain, so the dialog does not trim the name.
        EXPECT_EQ (dialog.window.textEditor.getText(), " Lead 2 ");
    }
    {
        RunningDialog dialog;
        dialog.window.textEditor.setText ("Bass");
        dialog.window.okButton.triggerClick();
        ASSERT_TRUE (dialog.ended());
        EXPECT_EQ (*dialog.result, 1);
    }
    {
        RunningDialog dialog;
        dialog.window.textEditor.setText ("Bass");
        dialog.window.cancelButton.triggerClick();
        ASSERT_TRUE (dialog.ended());
        EXPECT_EQ (*dialog.result, 0);
    }
    {
        // Escape reaches the window through the field and cancels.
        RunningDialog dialog;
        dialog.window.textEditor.setText ("Bass");
        // The field does not consume Escape, so the test passes the same key on to the window, as
        // it would travel once the field ignores it.
        EXPECT_FALSE (dialog.window.textEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        static_cast<juce::Component&> (dialog.window).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (dialog.ended());
        EXPECT_EQ (*dialog.result, 0);
    }
}

TEST (RenameDialog, TheEditorAsksForNamesWithIt)
{
    OpenEditor open;
    open.settle();
    auto& editor = *open.editor;
    std::optional<juce::String> answered;
    const auto ask = [&] (const PlatformSeams::NameRequest& request) {
        editor.platformServices.askForName (request, [&] (const juce::String& name) { answered = name; });
    };
    const juce::Point<int> somewhere (300, 200);

    // With no display at all there is no dialog, and nothing breaks.
    ask ({ "Old", {}, somewhere });
    // Without a ScopedFakeDisplay no dialog is created and the call still returns.
    EXPECT_EQ (editor.getRenameWindow(), nullptr);

    // The dialog opens where it is asked to, its field empty.
    ScopedFakeDisplay display;
    ask ({ "Old", {}, somewhere });

    auto* dialog = editor.getRenameWindow();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isCurrentlyModal());
    // The request's point becomes the dialog's top left, and the size is RenameWindow's 292 × 136.
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (300, 200, 292, 136));
    EXPECT_FALSE (dialog->isOpaque());
    EXPECT_TRUE (dialog->textEditor.isEmpty());

    dialog->textEditor.setText ("New Name");
    dialog->okButton.triggerClick();
    // The name arrives through the message loop, so the test waits for it rather than checking at
    // once.
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return answered.has_value(); }, 500));
    EXPECT_EQ (answered.value_or (""), "New Name");
    EXPECT_EQ (editor.getRenameWindow(), nullptr);

    // Cancelled: no answer, and the dialog is gone.
    answered.reset();
    ask ({ "Old", {}, somewhere });
    editor.getRenameWindow()->cancelButton.triggerClick();
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return editor.getRenameWindow() == nullptr; }, 500));
    EXPECT_FALSE (answered.has_value());

    // A name typed before comes back in the field.
    ask ({ "Old", "Aux", somewhere });
    ASSERT_NE (editor.getRenameWindow(), nullptr);
    // The request's second field fills the text editor in advance.
    EXPECT_EQ (editor.getRenameWindow()->textEditor.getText(), "Aux");
    editor.getRenameWindow()->cancelButton.triggerClick();
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return editor.getRenameWindow() == nullptr; }, 500));

    // The preset's dialog opens over the top bar: the editor's top left + (550, 60).
    StateTest::ScratchFolder scratch;
    const auto preset = scratch.folder.getChildFile ("Old.davedade");
    ASSERT_TRUE (open.processor().writeStateFile (preset, "Old"));
    ASSERT_TRUE (editor.loadPresetFile (preset));
    editor.renamePreset();
    ASSERT_NE (editor.getRenameWindow(), nullptr);
    EXPECT_EQ (editor.getRenameWindow()->getBounds(), juce::Rectangle<int> (editor.getScreenX() + 550, editor.getScreenY() + 60, 292, 136));

    // Closing the editor with the dialog open takes the dialog with it.
    answered.reset();
    ask ({ "Old", {}, somewhere });
    // The dialog is still open when the host closes the editor, and its callback must never answer
    // afterwards.
    open.host.closeEditor (open.owned);
    TestEnvironment::pumpMessages (20);
    EXPECT_FALSE (answered.has_value());
}

TEST (EditorQuestions, AreAnsweredByTheirButtonsAndGoWithTheEditor)
{
    OpenEditor open;
    open.settle();
    ScopedFakeDisplay display;
    std::vector<bool> answers;
    const auto ask = [&] { return askReplaceQuestion (*open.editor, answers); };

    for (const auto& [text, expected] : { std::pair { "Replace", true }, std::pair { "Cancel", false } })
    {
        SCOPED_TRACE (text);
        answers.clear();
        auto* box = ask();
        ASSERT_NE (box, nullptr);
        auto* button = buttonOf (*box, text);
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! answers.empty(); }, 1000));
        EXPECT_EQ (answers, std::vector<bool> { expected });
        // Once a question is answered, no modal component may remain.
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }

    // The host closes the editor while the question is open: the box goes with the editor, at
    // once, and nobody is answered.
    answers.clear();
    juce::Component::SafePointer<juce::AlertWindow> box (ask());
    ASSERT_NE (box, nullptr);
    open.host.closeEditor (open.owned);
    // The SafePointer becomes null when the AlertWindow is deleted. This shows that the box went
    // away inside closeEditor itself, before any messages were pumped.
    EXPECT_EQ (box, nullptr);
    TestEnvironment::pumpMessages (20);
    EXPECT_TRUE (answers.empty());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}
