/*
 * Tests the right-press menu of SnapButtonBase against a running processor. The fixture lays out
 * twelve buttons in one radio group on a SectionsBench and replaces each button's menuLauncher so
 * that a right press records the menu, its options and its result handler instead of opening a
 * window. choose presses with the right button and then calls the recorded handler, so a test
 * drives copy, paste and clear exactly as a menu choice would and then inspects the processor's
 * stored patterns. Handlers kept past the destruction of the bench or a button check that a late
 * choice changes nothing.
 */
#include "SectionsBench.h"

#include "core/StateTestSupport.h"

#include "panels/SnapButtonBase.h"

#include <gtest/gtest.h>

#include <optional>

using namespace SectionsTest;

namespace
{
    /** What a right press asked to show, instead of a menu window. */
    struct OpenedMenu
    {
        juce::PopupMenu menu;
        std::optional<juce::PopupMenu::Options> options;
        std::function<void (int)> choose;
        int count = 0;
    };

    void recordMenus (SnapButtonBase& button, OpenedMenu& opened)
    {
        // Captures opened by reference, so opened must outlive the button; each launch overwrites
        // the previous menu and handler and only count accumulates.
        button.menuLauncher = [&opened] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                         std::function<void (int)> handler) {
            opened.menu = menu;
            opened.options.emplace (options);
            opened.choose = std::move (handler);
            ++opened.count;
        };
    }

    using StateTest::snapshot;

    /** Gives a stored pattern recognisable content: gates on the steps in the mask, a pitch. */
    void fillPattern (MirkSeqAudioProcessor& p, int index, int gateMask, double pitch)
    {
        auto snap = snapshot (p, index);
        ASSERT_TRUE (snap.isValid());

        for (int s = 0; s < 16; ++s)
        {
            // Bit s of the mask gates step s+1 (the names are 1-based): 0b1010101010101010 turns
            // on steps 2, 4, up to 16.
            snap.setProperty ("B_stp" + juce::String (s + 1), (gateMask >> s) & 1, nullptr);
            snap.setProperty ("C_stp" + juce::String (s + 1), pitch, nullptr);
        }

        // The edited tree only matters once it is loaded back into the pattern store.
        p.globalData.loadSnapshotIntoPattern (snap, index);
    }

    struct SnapButtons : public ::testing::Test
    {
        SnapButtons()
        {
            letProcessorStart (p);
            for (int i = 0; i < 12; ++i)
            {
                auto& b = *buttons.add (new SnapButtonBase (i));
                bench.addAndMakeVisible (b);
                // Six buttons per row at a 53-pixel pitch: button 7 sits at (753, 473).
                b.setBounds (700 + 53 * (i % 6), 440 + 33 * (i / 6), 52, 32);
                b.setClickingTogglesState (true);
                b.setRadioGroupId (1000);
                // Records every click so the tests can prove that a right press never clicks.
                b.onClick = [this, i] { clicked.add (i); };
                recordMenus (b, opened);
            }
            // Starting with button 0 on lets a later left click show the radio group turning
            // another button off.
            buttons[0]->setToggleState (true, juce::dontSendNotification);

            fillPattern (p, 2, 0b1010101010101010, 0.25);
            fillPattern (p, 4, 0b0000000011111111, 0.5);
        }

        /** Right-presses the button and chooses the item (0: dismisses the menu). */
        void choose (int button, int item)
        {
            GuiBench::SyntheticMouse mouse (bench);
            // Checking the count first makes sure the handler called next belongs to this press
            // and not to an earlier menu.
            const auto before = opened.count;
            mouse.press (centreIn (bench, *buttons[button]), GuiBench::rightButton);
            mouse.release();
            ASSERT_EQ (opened.count, before + 1);
            opened.choose (item);
        }

        HostHarness host;
        MirkSeqAudioProcessor& p = host.processor();
        GuiBench::ScopedVureLook look;
        // Held in an optional so a test can destroy the editor while the processor keeps running.
        std::optional<SectionsBench> bench_ { std::in_place, p };
        SectionsBench& bench = *bench_;
        juce::OwnedArray<SnapButtonBase> buttons;
        OpenedMenu opened;
        juce::Array<int> clicked;
    };
}

TEST_F (SnapButtons, CopyThenPasteCopiesTheStoredPatternAsOftenAsAsked)
{
    // createCopy takes a deep copy, so later writes to pattern 2 cannot change what the test
    // compares against.
    const auto stored2 = snapshot (p, 2).createCopy();
    ASSERT_EQ (p.copySourceIndex, -1);

    choose (2, SnapButtonBase::copyItem);
    EXPECT_EQ (p.copySourceIndex, 2);

    choose (6, SnapButtonBase::pasteItem);
    // Pattern 6 was never filled, so equal gates here can only come from the paste.
    EXPECT_EQ (snapshot (p, 6).getNumProperties(), stored2.getNumProperties());
    for (int s = 1; s <= 16; ++s)
        EXPECT_EQ (snapshot (p, 6)["B_stp" + juce::String (s)], stored2["B_stp" + juce::String (s)]) << s;

    choose (8, SnapButtonBase::pasteItem);
    for (int s = 1; s <= 16; ++s)
        EXPECT_EQ (snapshot (p, 8)["C_stp" + juce::String (s)], stored2["C_stp" + juce::String (s)]) << s;

    EXPECT_EQ (p.copySourceIndex, 2) << "a paste keeps the source";
    EXPECT_EQ ((int) prop (p, "Y_a"), 0) << "the selection never changes";
    EXPECT_TRUE (clicked.isEmpty());
    EXPECT_TRUE (buttons[0]->getToggleState());
}

TEST_F (SnapButtons, PasteBeforeAnyCopyOrOntoTheSourceChangesNothing)
{
    const auto stored2 = snapshot (p, 2).createCopy();
    const auto stored5 = snapshot (p, 5).createCopy();

    choose (5, SnapButtonBase::pasteItem);
    EXPECT_TRUE (snapshot (p, 5).isEquivalentTo (stored5));

    choose (2, SnapButtonBase::copyItem);
    choose (2, SnapButtonBase::pasteItem);
    EXPECT_TRUE (snapshot (p, 2).isEquivalentTo (stored2));

    // Item 0 is what a dismissed menu reports.
    choose (5, 0); // dismissed
    EXPECT_TRUE (snapshot (p, 5).isEquivalentTo (stored5));
}

TEST_F (SnapButtons, ClearEmptiesAPatternAndACopyOfAClearedPatternIsEmptyToo)
{
    choose (4, SnapButtonBase::copyItem);
    choose (4, SnapButtonBase::clearItem);
    EXPECT_EQ (snapshot (p, 4).getNumProperties(), 0);

    fillPattern (p, 7, 0xffff, 0.75);
    choose (7, SnapButtonBase::pasteItem);
    EXPECT_EQ (snapshot (p, 7).getNumProperties(), 0);
}

TEST_F (SnapButtons, ClearingTheCurrentPatternShowsTheLaneDefaultsAtOnce)
{
    // Y_a is 0, so pattern 0 is the one shown; its live step values are set to 1 first so that the
    // clear is seen to reset them.
    for (int s = 0; s < 16; ++s)
        p.mainTree.setProperty ("B_c" + juce::String (s), 1, nullptr);

    choose (0, SnapButtonBase::clearItem);

    for (int s = 0; s < 16; ++s)
        EXPECT_EQ ((int) prop (p, "B_c" + juce::String (s)), 0) << s;
    EXPECT_EQ ((int) prop (p, "Y_a"), 0);
}

TEST_F (SnapButtons, ARightPressOpensTheMenuBesideTheButtonAndNeverPressesIt)
{
    choose (3, 0);

    // "Copy", "Paste", "Clear": always enabled, never ticked.
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (opened.menu); it.next();)
    {
        auto& item = it.getItem();
        texts.add (juce::String (item.itemID) + " " + item.text);
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
    }
    EXPECT_EQ (texts.joinIntoString (", "), "1 Copy, 2 Paste, 3 Clear");

    ASSERT_TRUE (opened.options.has_value());
    EXPECT_EQ (opened.options->getMinimumWidth(), 90);       // 1205 x 0.075
    EXPECT_EQ (opened.options->getStandardItemHeight(), 31); // 1205 x 0.026
    EXPECT_EQ (opened.options->getTargetComponent(), buttons[3]);

    // With the window 1.5 times as wide the menu grows with it.
    bench.setSize (1807, 861);
    choose (3, 0);
    // Both values are truncated, not rounded: 1807 x 0.075 = 135.5 gives 135 and 1807 x 0.026 =
    // 46.98 gives 46.
    EXPECT_EQ (opened.options->getMinimumWidth(), 135);
    EXPECT_EQ (opened.options->getStandardItemHeight(), 46);

    EXPECT_TRUE (clicked.isEmpty());
    EXPECT_FALSE (buttons[3]->getToggleState());
    EXPECT_EQ (buttons[3]->getState(), juce::Button::buttonNormal);

    // A left click is an ordinary click.
    GuiBench::SyntheticMouse mouse (bench);
    mouse.click (centreIn (bench, *buttons[3]));
    EXPECT_EQ (clicked.size(), 2); // the radio group reports the one it turned off too
    EXPECT_TRUE (clicked.contains (3) && clicked.contains (0));
    EXPECT_TRUE (buttons[3]->getToggleState());
    // The left click opened no menu; both launches came from the two calls to choose.
    EXPECT_EQ (opened.count, 2);
}

TEST_F (SnapButtons, ARightDragNeverShowsTheButtonHeld)
{
    GuiBench::SyntheticMouse mouse (bench);
    mouse.press (centreIn (bench, *buttons[5]), GuiBench::rightButton);
    // A 3 by 2 pixel move stays inside the 52 by 32 button, so only the right button keeps it from
    // showing as held.
    mouse.dragTo (centreIn (bench, *buttons[5]).translated (3.0f, 2.0f));
    EXPECT_EQ (buttons[5]->getState(), juce::Button::buttonNormal);
    mouse.release();
    EXPECT_EQ (buttons[5]->getState(), juce::Button::buttonNormal);
    EXPECT_TRUE (clicked.isEmpty());
}

TEST_F (SnapButtons, AMenuLeftOpenWhileTheEditorClosesDoesNothing)
{
    const auto stored2 = snapshot (p, 2).createCopy();

    choose (2, SnapButtonBase::copyItem);
    choose (6, 0);
    // Kept aside because the next choose overwrites opened.choose.
    auto pasteOntoSix = opened.choose;
    choose (2, 0);
    auto clearTwo = opened.choose;

    // The host closes the window while the menus are open; a choice arrives afterwards.
    buttons.clear();
    // The buttons are deleted first, as they are children of the bench.
    bench_.reset();
    pasteOntoSix (SnapButtonBase::pasteItem);
    clearTwo (SnapButtonBase::clearItem);

    EXPECT_TRUE (snapshot (p, 2).isEquivalentTo (stored2));
    // The paste chosen after the editor closed did not reach pattern 6.
    EXPECT_NE (snapshot (p, 6)["B_stp2"], stored2["B_stp2"]);

    // A new editor still pastes the pattern copied in the old one.
    SectionsBench reopened (p);
    // The copy source is kept in the processor, so a button in a fresh editor can still paste it.
    SnapButtonBase six (6);
    reopened.addAndMakeVisible (six);
    six.setBounds (10, 10, 52, 32);
    recordMenus (six, opened);
    GuiBench::SyntheticMouse mouse (reopened);
    mouse.press (centreIn (reopened, six), GuiBench::rightButton);
    mouse.release();
    opened.choose (SnapButtonBase::pasteItem);
    EXPECT_EQ (snapshot (p, 6)["B_stp2"], stored2["B_stp2"]);
}

TEST_F (SnapButtons, AButtonGoneWhileItsMenuIsOpenDoesNothing)
{
    const auto stored9 = snapshot (p, 9).createCopy();
    fillPattern (p, 9, 0x0f0f, 0.4);
    const auto filled9 = snapshot (p, 9).createCopy();
    ASSERT_FALSE (filled9.isEquivalentTo (stored9));

    choose (9, 0);
    auto clearNine = opened.choose;
    buttons.remove (9);
    // The button was deleted by remove before its handler runs.
    clearNine (SnapButtonBase::clearItem);
    // Compared with the filled state, not the original, so a clear would show.
    EXPECT_TRUE (snapshot (p, 9).isEquivalentTo (filled9));
}

TEST_F (SnapButtons, OutsideAnEditorARightPressOpensNothing)
{
    // A plain component with no SectionsBench above the button.
    juce::Component loose;
    loose.setSize (100, 100);
    SnapButtonBase button (1);
    loose.addAndMakeVisible (button);
    button.setBounds (0, 0, 52, 32);
    recordMenus (button, opened);

    GuiBench::SyntheticMouse mouse (loose);
    mouse.press ({ 20.0f, 10.0f }, GuiBench::rightButton);
    mouse.release();
    EXPECT_EQ (opened.count, 0);
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);

    // A copy takes only the index.
    button.setButtonText ("2");
    // The copy keeps the index 1 but not the text "2".
    const SnapButtonBase copy (button);
    EXPECT_EQ (copy.index, 1);
    EXPECT_EQ (copy.getButtonText(), "");
}
