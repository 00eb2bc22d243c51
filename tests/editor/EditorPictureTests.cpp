#include "EditorTestSupport.h"

#include "gui/GuiBench.h"

// Pictures of the editor as a musician sees it: the whole window at 1x and 2x, with and without
// the global settings, with the about window and with the lane-length confirmation; golden images
// of the editor's own strips (the top bar and the tooltip line).

TEST (EditorPictures, WholeEditorContactSheet)
{
    GuiBench::ContactSheet sheet ("editor", 1);

    for (const auto scale : { 1.0f, 2.0f })
    {
        OpenEditor open (scale);
        open.settle();
        const auto label = juce::String (scale, 0) + "x";
        sheet.add ("global settings shown, " + label, GuiBench::paintToImage (*open.editor));

        if (scale == 1.0f)
        {
            open.processor().mainTree.setProperty ("A_z", 1, nullptr);
            ASSERT_TRUE (open.followsBottomPanelFlag());
            sheet.add ("global settings hidden, 1x", GuiBench::paintToImage (*open.editor));

            open.editor->openGlbSizePopPanel();
            sheet.add ("lane-length confirmation, 1x", GuiBench::paintToImage (*open.editor));
            open.editor->closeGlbSizePopPanel();
        }

        open.editor->openAboutWindow();
        ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return open.editor->getBackdrop().getParentComponent() != nullptr; }, 1000));
        const auto about = GuiBench::paintToImage (*open.editor);
        sheet.add ("about window over the blurred editor, " + label, about);

        // The backdrop covers the whole window, the bottom panel included.
        EXPECT_TRUE (GuiBench::pixelIs (about, 3, about.getHeight() - 3, juce::Colour (0xff0d0d0d), 3)) << label;
    }

    sheet.write();
}

TEST (EditorPictures, TopBar)
{
    GuiBench::ScopedVureLook look;
    MenuPanel menu;
    menu.setSize (487, 48);
    juce::ValueTree tree ("maintree");
    menu.setMainTree (tree);

    GuiBench::ContactSheet sheet ("top-bar", 1);
    const auto atRest = GuiBench::paintToImage (menu, 1.0f, juce::Colour (0xff0d0d0d));
    sheet.add ("at rest: undo and redo disabled, lock off", atRest);

    menu.undoButton.setEnabled (true);
    menu.redoButton.setEnabled (true);
    menu.lockButton.setToggleState (true, juce::dontSendNotification);
    menu.nameButton.setButtonText ("Warm Arpeggio 04");
    const auto active = GuiBench::paintToImage (menu, 1.0f, juce::Colour (0xff0d0d0d));
    sheet.add ("undo and redo enabled, lock on, a preset name", active);
    sheet.add ("the same at 2x", GuiBench::paintToImage (menu, 2.0f, juce::Colour (0xff0d0d0d)));
    sheet.write();

    // Nothing is drawn outside the pieces: between the menu button and undo the bar stays dark.
    EXPECT_TRUE (GuiBench::areaIs (atRest, { 318, 0, 17, 48 }, juce::Colour (0xff0d0d0d)));
    EXPECT_TRUE (GuiBench::matchesGolden (atRest, "top-bar"));
    EXPECT_TRUE (GuiBench::matchesGolden (active, "top-bar-active"));
}

TEST (EditorPictures, TooltipLine)
{
    GuiBench::ScopedVureLook look;
    juce::ValueTree tree ("maintree");
    TooltipPanel line (tree);
    line.setSize (1205, 32);
    line.tooltipText.setText ("General lane length", juce::dontSendNotification);

    GuiBench::ContactSheet sheet ("tooltip-line", 1);
    const auto shown = GuiBench::paintToImage (line, 1.0f, juce::Colour (0xff0d0d0d));
    sheet.add ("a tip, global settings shown", shown);

    tree.setProperty ("A_z", 1, nullptr);
    TestEnvironment::pumpMessages (5);
    line.tooltipText.setText ("Pitch Value: C3_Adjust the pitch of each step.", juce::dontSendNotification);
    const auto hidden = GuiBench::paintToImage (line, 1.0f, juce::Colour (0xff0d0d0d));
    sheet.add ("a two-part tip, global settings hidden", hidden);
    sheet.add ("2x", GuiBench::paintToImage (line, 2.0f, juce::Colour (0xff0d0d0d)));
    sheet.write();

    // Text only in the text's box, the switch only in its own.
    auto lit = [] (juce::Colour c) { return c.getBrightness() > 0.3f; };
    EXPECT_GT (GuiBench::countPixels (shown, { 16, 8, 300, 16 }, lit), 20);
    EXPECT_EQ (GuiBench::countPixels (shown, { 0, 0, 1205, 4 }, lit), 0);
    EXPECT_GT (GuiBench::countPixels (shown, { 1060, 4, 128, 24 }, lit), 20);
    EXPECT_TRUE (GuiBench::matchesGolden (shown, "tooltip-line"));
    EXPECT_TRUE (GuiBench::matchesGolden (hidden, "tooltip-line-settings-hidden"));
}
