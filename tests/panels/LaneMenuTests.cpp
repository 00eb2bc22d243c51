#include "LaneRowsBench.h"

#include "panels/LaneCtrlPanel.h"

#include <gtest/gtest.h>

using namespace LaneRowsTest;

namespace
{
    struct LaneMenu : public ::testing::Test
    {
        LaneMenu() { letProcessorStart (p); }

        /** Clicks the row's menu button and returns the menu that opened (or nullptr). */
        LaneCtrlPanel* open (LaneBasePanel& row)
        {
            GuiBench::SyntheticMouse mouse (*bench);
            auto& button = row.rightPanel.menuButton;
            mouse.click (bench->getLocalPoint (&button, button.getLocalBounds().getCentre()).toFloat());
            return row.rightPanel.getOpenLaneMenu();
        }

        /** Dismisses the row's open menu as a click outside it does, and waits until it is gone. */
        void dismiss (LaneBasePanel& row)
        {
            if (auto* box = row.rightPanel.getOpenLaneMenuBox())
                box->dismiss();

            ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return row.rightPanel.getOpenLaneMenu() == nullptr; }));

            // 200 ms after the menu went, the button is switched off again.
            ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! row.rightPanel.menuButton.getToggleState(); }));
        }

        HostHarness host;
        MirkSeqAudioProcessor& p = host.processor();
        GuiBench::ScopedVureLook look;
        std::unique_ptr<LaneRowsBench> bench = std::make_unique<LaneRowsBench> (p);
    };
}

TEST_F (LaneMenu, HasThreeShapesScaledWithTheEditor)
{
    struct Case
    {
        LaneBasePanel& row;
        int height;
        LaneCtrlPanel::Shape shape;
        int resetLocksHeight;
    };

    const Case cases[] = { { bench->gate, 271, LaneCtrlPanel::Shape::onOff, 23 },
                           { bench->hold, 271, LaneCtrlPanel::Shape::onOff, 23 },
                           { bench->pitch, 343, LaneCtrlPanel::Shape::pitch, 24 },
                           { bench->velocity, 450, LaneCtrlPanel::Shape::ranged, 22 },
                           { bench->cc, 450, LaneCtrlPanel::Shape::ranged, 22 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row.laneLetter);
        auto* menu = open (c.row);
        ASSERT_NE (menu, nullptr);
        EXPECT_TRUE (c.row.rightPanel.menuButton.getToggleState());
        EXPECT_EQ (menu->getWidth(), 191);
        EXPECT_EQ (menu->getHeight(), c.height);
        EXPECT_EQ (menu->getShape(), c.shape);
        EXPECT_EQ (menu->getTransform(), juce::AffineTransform::scale (1.0f));
        EXPECT_EQ (c.row.rightPanel.getOpenLaneMenuBox()->getParentComponent(), bench.get());
        EXPECT_EQ (c.row.rightPanel.getOpenLaneMenuBox()->getBorderSize(), 12); // the arrow: max (12 x 1, 10)

        EXPECT_EQ (menu->densityBox.getBounds(), juce::Rectangle<int> (131, 108, 52, 28));
        EXPECT_EQ (menu->resetLocksButton.getHeight(), c.resetLocksHeight);
        EXPECT_EQ (menu->rangeHighBox.isVisible(), c.shape != LaneCtrlPanel::Shape::onOff);
        EXPECT_EQ (menu->maximumBox.isVisible(), c.shape == LaneCtrlPanel::Shape::ranged);
        EXPECT_FALSE (menu->titleText.getDrawableBounds().isEmpty());
        EXPECT_FALSE (menu->labelText.getDrawableBounds().isEmpty());

        dismiss (c.row);
    }

    // Pitch boxes are wider; the menu shrinks with the bottom panel hidden and grows with the editor.
    auto* pitchMenu = open (bench->pitch);
    EXPECT_EQ (pitchMenu->rangeHighBox.getBounds(), juce::Rectangle<int> (127, 140, 56, 28));
    EXPECT_EQ (pitchMenu->defaultValueBox.getBounds(), juce::Rectangle<int> (127, 256, 56, 28));
    dismiss (bench->pitch);

    p.mainTree.setProperty ("A_z", 1, nullptr);
    auto* small = open (bench->velocity);
    EXPECT_EQ (small->getTransform(), juce::AffineTransform::scale (0.86f));
    EXPECT_EQ (bench->velocity.rightPanel.getOpenLaneMenuBox()->getBorderSize(), 10); // an arrow of 12 x 0.86 = 10.32
    dismiss (bench->velocity);

    bench->scaleFactor = 2.0f;
    auto* large = open (bench->velocity);
    EXPECT_EQ (large->getTransform(), juce::AffineTransform::scale (1.72f));
    dismiss (bench->velocity);
}

TEST_F (LaneMenu, ShowsTheLanesValues)
{
    p.mainTree.setProperty ("C_e", 0.5, nullptr);
    p.mainTree.setProperty ("K_e", 64, nullptr);

    auto text = [] (AniSlider& box) { return box.getTextFromValue (box.getValue()); };

    auto* gate = open (bench->gate);
    EXPECT_EQ (text (gate->densityBox), "100");
    EXPECT_EQ (text (gate->defaultValueBox), "OFF");
    dismiss (bench->gate);

    auto* pitch = open (bench->pitch);
    EXPECT_EQ (text (pitch->defaultValueBox), p.globalData.scaleData.valueToNoteText (0.5));
    EXPECT_EQ (text (pitch->rangeHighBox), p.globalData.scaleData.valueToNoteText (1.0));
    dismiss (bench->pitch);

    auto* velocity = open (bench->velocity);
    EXPECT_EQ (text (velocity->defaultValueBox), "100"); // 0.79 x 127
    EXPECT_EQ (text (velocity->rangeHighBox), "127");
    EXPECT_EQ (text (velocity->rangeLowBox), "0");
    EXPECT_EQ (text (velocity->maximumBox), "127");
    EXPECT_EQ (text (velocity->minimumBox), "0");
    dismiss (bench->velocity);

    // The CC lane's default is a raw 0..127 value; its range boxes still read 0..1 as 0..127.
    auto* cc = open (bench->cc);
    EXPECT_EQ (text (cc->defaultValueBox), "64");
    EXPECT_EQ (cc->defaultValueBox.getMaximum(), 127.0);
    EXPECT_EQ (text (cc->rangeHighBox), "127");
    dismiss (bench->cc);
}

TEST_F (LaneMenu, ButtonsActOnTheLane)
{
    auto& gateSteps = bench->gate.stepPanel.editor;
    p.mainTree.setProperty ("B_c0", 1, nullptr);
    p.mainTree.setProperty ("B_d0", 1, nullptr);
    deliver();

    // Nudges rotate steps and locks together.
    auto* gate = open (bench->gate);
    ASSERT_NE (gate, nullptr);
    EXPECT_FALSE (gate->resetLocksButton.isEnabled()) << "step-lock mode was off when it opened";
    gate->nudgeRightButton.onClick();
    EXPECT_EQ ((int) prop (p, "B_c1"), 1);
    EXPECT_EQ ((int) prop (p, "B_d1"), 1);
    EXPECT_EQ ((int) prop (p, "B_c0"), 0);
    gate->nudgeLeftButton.onClick();
    gate->nudgeLeftButton.onClick();
    EXPECT_EQ ((int) prop (p, "B_c15"), 1);
    EXPECT_EQ ((int) prop (p, "B_d15"), 1);
    EXPECT_TRUE (gateSteps.step (15).getToggleState());

    // Density 0: Randomize changes nothing; Reset sets the default.
    gate->densityBox.setValue (0.0, juce::sendNotificationSync);
    EXPECT_EQ ((double) prop (p, "B_d"), 0.0);
    gate->randomizeButton.onClick();
    EXPECT_EQ ((int) prop (p, "B_c15"), 1);
    gate->resetButton.onClick(); // default "OFF"
    EXPECT_EQ ((int) prop (p, "B_c15"), 0);
    dismiss (bench->gate);

    // In step-lock mode Reset skips locked steps and Reset Locks clears every lock.
    p.mainTree.setProperty ("A_x", 1, nullptr);
    p.mainTree.setProperty ("K_d4", 1, nullptr);
    p.mainTree.setProperty ("K_c4", 5, nullptr);
    deliver();

    auto* cc = open (bench->cc);
    EXPECT_TRUE (bench->stepLocksEnabled);
    EXPECT_TRUE (cc->resetLocksButton.isEnabled());
    cc->defaultValueBox.setValue (64.0, juce::sendNotificationSync);
    cc->resetButton.onClick();

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ ((double) prop (p, "K_c" + juce::String (i)), i == 4 ? 5.0 : 64.0) << i;

    cc->resetLocksButton.onClick();

    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE (p.mainTree.hasProperty ("K_d" + juce::String (i)) && (int) prop (p, "K_d" + juce::String (i)) == 0) << i;

    // Maximum and minimum are the lane's output range parameters.
    cc->maximumBox.setValue (0.5, juce::sendNotificationSync);
    cc->minimumBox.setValue (0.25, juce::sendNotificationSync);
    EXPECT_NEAR (host.getParameter ("K_i"), 0.5f, 1.0e-4f);
    EXPECT_NEAR (host.getParameter ("K_h"), 0.25f, 1.0e-4f);
    dismiss (bench->cc);

    auto* velocity = open (bench->velocity);
    velocity->maximumBox.setValue (0.75, juce::sendNotificationSync);
    velocity->minimumBox.setValue (0.125, juce::sendNotificationSync);
    EXPECT_NEAR (host.getParameter ("F_i"), 0.75f, 1.0e-4f);
    EXPECT_NEAR (host.getParameter ("F_h"), 0.125f, 1.0e-4f);

    // Double-clicks return the boxes to their defaults.
    for (auto* box : { &velocity->densityBox, &velocity->rangeHighBox, &velocity->defaultValueBox })
        box->setValue (0.3, juce::sendNotificationSync);

    EXPECT_DOUBLE_EQ (velocity->densityBox.getDoubleClickReturnValue(), 1.0);
    EXPECT_DOUBLE_EQ (velocity->rangeHighBox.getDoubleClickReturnValue(), 1.0);
    EXPECT_NEAR (velocity->defaultValueBox.getDoubleClickReturnValue(), 0.79, 1.0e-6);
    EXPECT_DOUBLE_EQ (velocity->maximumBox.getDoubleClickReturnValue(), 1.0);
    dismiss (bench->velocity);
}

TEST_F (LaneMenu, ADefaultChangeReachesTheBarsEvenRightBeforeTheMenuCloses)
{
    auto& bar = bench->velocity.stepPanel.editor.bar (3);

    auto* menu = open (bench->velocity);
    menu->defaultValueBox.setValue (0.4, juce::sendNotificationSync);
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return std::abs (bar.getDoubleClickReturnValue() - 0.4) < 1.0e-9; }));

    // Changed and closed at once, well within the menu's 50 ms refresh.
    menu->defaultValueBox.setValue (0.6, juce::sendNotificationSync);
    dismiss (bench->velocity);
    EXPECT_NEAR (bar.getDoubleClickReturnValue(), 0.6, 1.0e-9);
}

TEST_F (LaneMenu, NeverOutlivesItsOwner)
{
    auto* opened = open (bench->velocity);
    ASSERT_NE (opened, nullptr);
    juce::Component::SafePointer<LaneCtrlPanel> menu (opened);
    juce::Component::SafePointer<juce::CallOutBox> box (bench->velocity.rightPanel.getOpenLaneMenuBox());

    // The host closes the editor while the menu is open: the menu and its box go with it, in the
    // same call, not at some later turn of the message loop (by then the host's window is gone).
    bench.reset();
    EXPECT_EQ (menu, nullptr);
    EXPECT_EQ (box, nullptr);

    EXPECT_NEAR (host.getParameter ("F_i"), 1.0f, 1.0e-6f);
    // The modal state it left ends without touching anything of the editor, and deferred calls the
    // rows scheduled when they were built run (or find them gone).
    TestEnvironment::pumpMessages (StepPanelBase::defaultRefreshDelayMs + 100);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (LaneMenu, AMenuButtonOutsideAnEditorSwitchesItselfOff)
{
    VeloLanePanel row (p.globalData, p.mainTree);
    row.setVisible (true);
    row.setSize (1205, 68);
    row.setAttachment (p.mainTree, "F_a", "F_b", 4);

    GuiBench::SyntheticMouse mouse (row);
    auto& button = row.rightPanel.menuButton;
    mouse.click (row.getLocalPoint (&button, button.getLocalBounds().getCentre()).toFloat());

    EXPECT_EQ (row.rightPanel.getOpenLaneMenu(), nullptr);
    EXPECT_FALSE (button.getToggleState());
}
