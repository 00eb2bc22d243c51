/*
 * Tests the preset strip of the editor: where its buttons sit at a given size, how its name button
 * follows the processor's preset name, and how the lock switch stays in step with the tree
 * property "A_x". A bare MenuPanel is enough for layout; the other tests open a whole editor with
 * OpenEditor. Timers and asynchronous updates only run while the tests pump messages, so each
 * change is followed by TestEnvironment::pumpMessages or pumpMessagesUntil before anything is
 * checked.
 */
#include "EditorTestSupport.h"

TEST (MenuPanel, PiecesSitWhereTheyShould)
{
    MenuPanel menu;
    // At 487 pixels wide the pieces and gaps add up exactly: 32 + 32, a gap of 4, the name at 210,
    // 6, 32 for the menu, 21, 32, 16, 32, 22, the 32 of the lock and a right margin of 16.
    menu.setSize (487, 48);

    EXPECT_EQ (menu.presetButtons[MenuPanel::previousButton].getBounds(), juce::Rectangle<int> (0, 0, 32, 48));
    EXPECT_EQ (menu.presetButtons[MenuPanel::nextButton].getBounds(), juce::Rectangle<int> (32, 0, 32, 48));
    EXPECT_EQ (menu.nameButton.getBounds(), juce::Rectangle<int> (68, 0, 210, 48));
    EXPECT_EQ (menu.presetButtons[MenuPanel::menuButton].getBounds(), juce::Rectangle<int> (284, 0, 32, 48));
    EXPECT_EQ (menu.undoButton.getBounds(), juce::Rectangle<int> (337, 0, 32, 48));
    EXPECT_EQ (menu.redoButton.getBounds(), juce::Rectangle<int> (385, 0, 32, 48));
    // The lock is square rather than full height: 32 high, centred by (48 - 32) / 2 = 8.
    EXPECT_EQ (menu.lockButton.getBounds(), juce::Rectangle<int> (439, 8, 32, 32));

    // Too narrow: later pieces shrink to nothing, never below.
    for (const auto width : { 0, 40, 100, 300, 400 })
    {
        // Only the widths are checked here, so zero is allowed; positions at these widths are left
        // unchecked.
        menu.setSize (width, 48);
        for (auto* c : menu.getChildren())
            EXPECT_GE (c->getWidth(), 0) << width;
    }

    // A panel built on its own shows the fallback name, and neither history button is enabled.
    EXPECT_EQ (menu.nameButton.getButtonText(), "Preset Sequence");
    EXPECT_FALSE (menu.undoButton.isEnabled());
    EXPECT_FALSE (menu.redoButton.isEnabled());
    EXPECT_EQ (menu.lockButton.getTooltip(), "Enable Step Locks. A locked step won't be affected by Random or Reset.");
}

TEST (MenuPanel, PresetNameFollowsTheProcessor)
{
    OpenEditor open;
    auto& p = open.processor();
    auto& menu = open.mainPanel().menuPanel;

    p.setPresetName ("Lead");
    TestEnvironment::pumpMessages (100);
    // After 100 ms the name has changed in the processor but the button still shows the fallback.
    EXPECT_EQ (menu.nameButton.getButtonText(), "Preset Sequence"); // bound only after 500 ms

    // 700 ms leaves room past the 500 ms binding delay.
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return menu.nameButton.getButtonText() == "Lead"; }, 700));

    p.setPresetName ("Bass");
    // Once bound, a change shows after only 5 ms of pumping, so the delay applies to the first
    // binding only.
    TestEnvironment::pumpMessages (5);
    EXPECT_EQ (menu.nameButton.getButtonText(), "Bass");

    // An empty name brings the fallback text back.
    p.setPresetName ({});
    TestEnvironment::pumpMessages (5);
    EXPECT_EQ (menu.nameButton.getButtonText(), "Preset Sequence");
}

TEST (MenuPanel, LockSwitchMirrorsTheTreeAndClearsLocksWhenTurnedOff)
{
    OpenEditor open;
    auto& p = open.processor();
    auto& menu = open.mainPanel().menuPanel;
    auto& lock = menu.lockButton;
    // Timer 0 of the menu panel carries the click into the tree: the helper waits first for it to
    // start (within 500 ms) and then for it to stop (within 1000 ms), so the click's work is done.
    auto clickAndWaitOutTheTimer = [&] {
        lock.triggerClick();
        ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return menu.isTimerRunning (0); }, 500));
        ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! menu.isTimerRunning (0); }, 1000));
    };

    // Bound at construction: a missing "A_x" was created as 0.
    EXPECT_TRUE (p.mainTree.hasProperty ("A_x"));
    // The switch starts off, matching the 0 that was created.
    EXPECT_FALSE (lock.getToggleState());

    // Locks set while the switch is on survive switching it on.
    clickAndWaitOutTheTimer();
    EXPECT_TRUE ((bool) p.mainTree.getProperty ("A_x"));
    // Two locks set and one removed; the removed "O_d7" lets the count at the end show that
    // missing locks are created, since a void value is not counted.
    p.mainTree.setProperty ("B_d3", 1, nullptr);
    p.mainTree.setProperty ("K_d15", 1, nullptr);
    p.mainTree.removeProperty ("O_d7", nullptr);

    // A state or preset that turns the mode off moves the switch without clearing a lock.
    p.mainTree.setProperty ("A_x", 0, nullptr);
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! lock.getToggleState(); }, 1000));
    // 150 ms is longer than the 100 ms delay of the clear, so a clear would already have happened
    // here.
    TestEnvironment::pumpMessages (150);
    EXPECT_EQ ((int) p.mainTree.getProperty ("B_d3"), 1);

    p.mainTree.setProperty ("A_x", 1, nullptr);
    // Turning the mode back on in the tree reaches the switch within 100 ms.
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return lock.getToggleState(); }, 100));

    // A click that turns it off clears all 224 locks of the pattern 100 ms later, creating the
    // missing ones as 0.
    lock.triggerClick();
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return menu.isTimerRunning (0); }, 500));
    // While the timer is still running the lock is untouched: the clear waits for the timer to
    // end.
    EXPECT_EQ ((int) p.mainTree.getProperty ("B_d3"), 1);
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! menu.isTimerRunning (0); }, 1000));

    int cleared = 0;
    // Lanes 'B' to 'O' are 14 letters; with 16 steps each that is 14 × 16 = 224 properties, which
    // must all exist and be 0.
    for (char lane = 'B'; lane <= 'O'; ++lane)
        for (int step = 0; step < 16; ++step)
        {
            const auto value = p.mainTree.getProperty (juce::String::charToString (lane) + "_d" + juce::String (step));
            cleared += (! value.isVoid() && (int) value == 0) ? 1 : 0;
        }

    EXPECT_EQ (cleared, 224);
}
