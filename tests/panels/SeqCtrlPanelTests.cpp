/*
 * Exercises the global sequencer controls inside the editor's real bottom panel, beside the main
 * panel's real gate row, over a processor in the host harness. Each test sets parameters from a
 * separate thread as host automation would, then dispatches pending messages before checking
 * knobs, boxes and the gate row. The tests cover the tile layout and how it shrinks, value texts
 * and defaults, and the advance mode's control of the gate row with its half-second delay after a
 * panel is built. They also cover the undoable scale-order binding to the tree and which lanes
 * shown as rows disable which knobs.
 */
#include "SectionsBench.h"

#include "panels/LaneRows.h"
#include "panels/SeqCtrlPanel.h"

#include <gtest/gtest.h>

#include <thread>

using namespace SectionsTest;

// The global sequencer controls in the editor's own bottom panel, beside the editor's real gate
// row, over a processor in the host harness.

namespace
{
    struct SeqCtrl : public ::testing::Test,
                     public EditorSections
    {
        SeqCtrlPanel& panel() { return bottom().seqCtrlPanel; }

        /** The main panel's gate lane row, which "Midi Trig" disables. */
        juce::Component& gate() { return *mainPanel().getGateLaneRow(); }

        /** Sets a parameter as a host's automation does, from a thread of its own, and lets the
            change reach the controls. */
        void automate (const juce::String& id, float plainValue)
        {
            // The thread is joined before deliver(), so the parameter has already changed when the
            // queued updates are dispatched to the controls.
            std::thread hostThread ([&] { host.setParameter (id, plainValue); });
            hostThread.join();
            deliver();
        }

        // Gives the knob's display text for its current value, e.g. "1/16" for the clock's default
        // of 7.
        static juce::String textOf (juce::Slider& knob) { return knob.getTextFromValue (knob.getValue()); }
    };
}

TEST_F (SeqCtrl, IsLaidOutInSixTiles)
{
    auto& s = panel();
    EXPECT_EQ (s.getBounds(), juce::Rectangle<int> (8, 0, 454, 152)); // the bottom panel at scale 1
    // Resized to 153 high; every position below describes that layout.
    s.setSize (454, 153);                                             // and on a canvas 574 high

    // Columns start 114 apart (a 113 px tile plus a 1 px gap) with the knob 4 px in. Rows start 77
    // apart (76 + 1), with the knob 27 px below its tile's top.
    EXPECT_EQ (s.clockKnob.getBounds(), juce::Rectangle<int> (4, 27, 105, 43));
    EXPECT_EQ (s.swingKnob.getBounds(), juce::Rectangle<int> (118, 27, 105, 43));
    EXPECT_EQ (s.lengthKnob.getBounds(), juce::Rectangle<int> (4, 104, 105, 43));
    EXPECT_EQ (s.octaveKnob.getBounds(), juce::Rectangle<int> (118, 104, 105, 43));
    EXPECT_EQ (s.transposeKnob.getBounds(), juce::Rectangle<int> (232, 104, 105, 43));
    EXPECT_EQ (s.advanceModeBox.getBounds(), juce::Rectangle<int> (239, 34, 202, 24));
    EXPECT_EQ (s.scaleOrderBox.getBounds(), juce::Rectangle<int> (338, 116, 100, 24));

    // Tiles 113 / 113 / 226 wide and 76 high with a pixel between them.
    EXPECT_EQ (s.backgroundShape.getPath().getBounds(), juce::Rectangle<float> (0, 0, 454, 153));
    // Each point lies in a 1 px gap: x 113.5 and 227.5 between top tiles, y 76.5 between rows. The
    // path must leave all of them out.
    for (auto gap : { juce::Point<float> (113.5f, 30.0f), juce::Point<float> (227.5f, 30.0f),
                      juce::Point<float> (50.0f, 76.5f), juce::Point<float> (300.0f, 76.5f) })
        EXPECT_FALSE (s.backgroundShape.getPath().contains (gap)) << gap.toString();
    // This point sits just inside the corner where the gaps meet, so the tile corner there is not
    // rounded away.
    EXPECT_TRUE (s.backgroundShape.getPath().contains ({ 113.5f - 1.0f, 75.5f })); // a square inner corner

    // Each caption lies in its box, 9 high: in the top row from y 8, in the bottom row from 85.
    const auto captions = s.captionShape.getPath().getBounds();
    // Top captions start at y 8 and bottom ones end at 85 + 9 = 94.
    EXPECT_NEAR (captions.getY(), 8.0f, 0.5f);
    EXPECT_NEAR (captions.getBottom(), 94.0f, 0.5f);
    EXPECT_GE (captions.getX(), 8.0f);
    EXPECT_LT (captions.getX(), 10.0f);
    // The rightmost caption box is the bottom right one: 236 + 69 = 305.
    EXPECT_LE (captions.getRight(), 236.0f + 69.0f + 0.01f);

    const auto image = GuiBench::paintToImage (s, 1.0f, juce::Colour (0xff0d0d0d));
    // Pixels brighter than 0.35 count as caption ink, unlike the dark tiles and background.
    auto captionInk = [&] (juce::Rectangle<int> box) {
        return GuiBench::countPixels (image, box, [] (juce::Colour c) { return c.getBrightness() > 0.35f; });
    };
    const juce::Rectangle<int> boxes[] = { { 8, 8, 41, 9 }, { 122, 8, 41, 9 }, { 237, 8, 63, 9 }, { 8, 85, 46, 9 }, { 122, 85, 47, 9 }, { 236, 85, 69, 9 } };
    for (const auto& box : boxes)
        EXPECT_GT (captionInk (box), 40) << box.toString();
    // The 7 px bands above each caption row hold no ink.
    EXPECT_EQ (captionInk ({ 0, 0, 454, 7 }), 0);
    EXPECT_EQ (captionInk ({ 0, 77, 454, 7 }), 0);
    // Inside a tile the fill is 0xff1a1b1e; at x 113, in the gap, the background painted under the
    // panel shows through.
    EXPECT_TRUE (GuiBench::pixelIs (image, 60, 24, juce::Colour (0xff1a1b1e)));
    EXPECT_TRUE (GuiBench::pixelIs (image, 113, 24, juce::Colour (0xff0d0d0d)));
}

TEST_F (SeqCtrl, ANarrowOrLowPanelShrinksTheLastColumnAndTheBottomRowFirst)
{
    auto& s = panel();
    // The first two 113 px columns and the 76 px top row keep their size. Only the third column
    // (300 − 228 = 72) and the bottom row (120 − 77 = 43) shrink.
    s.setSize (300, 120);

    EXPECT_EQ (s.clockKnob.getWidth(), 105);
    EXPECT_EQ (s.swingKnob.getX(), 118);
    // A knob is 8 px narrower and 33 px lower than its cell: 72 − 8 = 64 and 43 − 33 = 10, as 113
    // − 8 = 105 and 76 − 33 = 43 at full size.
    EXPECT_EQ (s.transposeKnob.getBounds(), juce::Rectangle<int> (232, 104, 64, 10)); // column 72 wide, row 43 high
    // The box is 24 px narrower than its column at both sizes: 226 − 24 = 202, and 72 − 24 = 48
    // here.
    EXPECT_EQ (s.advanceModeBox.getBounds(), juce::Rectangle<int> (239, 34, 48, 24));
    EXPECT_EQ (s.clockKnob.getHeight(), 43);
    EXPECT_EQ (s.backgroundShape.getPath().getBounds(), juce::Rectangle<float> (0, 0, 300, 120));

    s.setSize (10, 10); // nothing left to show, nothing breaks
    // Sizes stop at zero instead of going negative; the width is 10 less the two 4 px margins.
    EXPECT_EQ (s.clockKnob.getWidth(), 2);
    EXPECT_EQ (s.clockKnob.getHeight(), 0);
}

TEST_F (SeqCtrl, KnobsReportTheirValuesAsTexts)
{
    auto& s = panel();

    struct Case
    {
        juce::Slider& knob;
        double value;
        const char* text;
    };

    // Swing shows value × 100, signed and truncated: 0.29 × 100 is 28.999… in double, hence "+28".
    // Octave shows value − 2 and transpose value − 12, both signed. Length shows value × 100
    // unsigned. Clock indices 0, 7 and 13 read 1/1, 1/16 and 1/128.
    const Case cases[] = { { s.swingKnob, 0.5, "+50" }, { s.swingKnob, 0.0, "0" }, { s.swingKnob, -0.25, "-25" }, { s.swingKnob, 0.29, "+28" }, { s.swingKnob, -1.0, "-100" }, { s.octaveKnob, 0.0, "-2" }, { s.octaveKnob, 2.0, "0" }, { s.octaveKnob, 4.0, "+2" }, { s.transposeKnob, 0.0, "-12" }, { s.transposeKnob, 12.0, "0" }, { s.transposeKnob, 24.0, "+12" }, { s.lengthKnob, 0.5, "50" }, { s.lengthKnob, 1.0, "100" }, { s.clockKnob, 7.0, "1/16" }, { s.clockKnob, 13.0, "1/128" }, { s.clockKnob, 0.0, "1/1" } };

    for (const auto& c : cases)
        EXPECT_EQ (c.knob.getTextFromValue (c.value), c.text) << c.knob.getName() << " " << c.value;

    // The knobs sit at the parameters' defaults, the boxes show theirs.
    EXPECT_EQ (textOf (s.clockKnob), "1/16");
    EXPECT_EQ (textOf (s.swingKnob), "0");
    EXPECT_EQ (textOf (s.lengthKnob), "50");
    EXPECT_EQ (textOf (s.octaveKnob), "0");
    EXPECT_EQ (textOf (s.transposeKnob), "0");
    EXPECT_EQ (s.advanceModeBox.getText(), "Clock");
    EXPECT_EQ (s.scaleOrderBox.getText(), "Before Scale");
    // Z_b 1 shows "Before Scale"; the undo test below ties 2 to "After Scale".
    EXPECT_EQ ((int) prop (p, "Z_b"), 1);

    // Ranges come from the parameters; "prmid" tells the look what to draw.
    EXPECT_EQ (s.clockKnob.getRange(), juce::Range<double> (0.0, 13.0));
    EXPECT_EQ (s.swingKnob.getRange(), juce::Range<double> (-1.0, 1.0));
    EXPECT_EQ ((int) s.clockKnob.getProperties()["prmid"], 0);
    EXPECT_EQ ((int) s.swingKnob.getProperties()["prmid"], 1);
    EXPECT_EQ ((int) s.lengthKnob.getProperties()["prmid"], 2);
    EXPECT_EQ ((int) s.octaveKnob.getProperties()["prmid"], 4);
    EXPECT_EQ ((int) s.transposeKnob.getProperties()["prmid"], 5);
    // The expected text includes the trailing space.
    EXPECT_EQ (s.clockKnob.getTooltip(), "Adjust the speed by defining the clock division. ");
}

TEST_F (SeqCtrl, ADoubleClickRestoresTheParametersDefault)
{
    auto& s = panel();
    // All five parameters start off their defaults, so each double-click has something to restore.
    // A clock value of 2 reads "1/3".
    automate ("A_b", 2.0f);
    automate ("A_f", 0.6f);
    automate ("A_d", 0.9f);
    automate ("A_h", 0.0f);
    automate ("A_i", 20.0f);
    ASSERT_EQ (textOf (s.clockKnob), "1/3");

    for (auto* knob : { &s.clockKnob, &s.swingKnob, &s.lengthKnob, &s.octaveKnob, &s.transposeKnob })
    {
        const auto centre = knob->getLocalBounds().getCentre().toFloat();
        // A hand-built event with two clicks at the knob's centre, sent straight to the knob.
        knob->mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, {}, 1.0f, 0.0f,
                                                  0.0f, 0.0f, 0.0f, knob, knob, juce::Time::getCurrentTime(), centre,
                                                  juce::Time::getCurrentTime(), 2, false));
    }

    EXPECT_EQ (textOf (s.clockKnob), "1/16");
    EXPECT_EQ (textOf (s.swingKnob), "0");
    EXPECT_EQ (textOf (s.lengthKnob), "50");
    EXPECT_EQ (textOf (s.octaveKnob), "0");
    EXPECT_EQ (textOf (s.transposeKnob), "0");
    // The host reads the restored plain values, 7 and 12, matching "1/16" and "0".
    EXPECT_EQ (host.getParameter ("A_b"), 7.0f);
    EXPECT_EQ (host.getParameter ("A_i"), 12.0f);
}

TEST_F (SeqCtrl, HostAutomationMovesTheKnobsAndTheAdvanceBox)
{
    auto& s = panel();

    automate ("A_b", 13.0f);
    automate ("A_f", -0.25f);
    automate ("A_i", 24.0f);
    automate ("A_g", 1.0f);

    EXPECT_EQ (textOf (s.clockKnob), "1/128");
    EXPECT_EQ (textOf (s.swingKnob), "-25");
    EXPECT_EQ (textOf (s.transposeKnob), "+12");
    EXPECT_EQ (s.advanceModeBox.getText(), "Gate");

    // And a turn of a knob reaches the parameter.
    s.octaveKnob.setValue (4.0, juce::sendNotificationSync);
    EXPECT_EQ (host.getParameter ("A_h"), 4.0f);
}

TEST_F (SeqCtrl, MidiTrigDisablesTheGateRowAndTheTooltipFollowsTheMode)
{
    auto& s = panel();
    EXPECT_EQ (s.advanceModeBox.getTooltip(), "Advance Modes: Please refer to the manual.");
    ASSERT_TRUE (gate().isEnabled());

    // Index 2 is Midi Trig; selecting it writes A_g 2 and disables the gate row at once.
    s.advanceModeBox.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (host.getParameter ("A_g"), 2.0f);
    EXPECT_FALSE (gate().isEnabled());
    EXPECT_EQ (s.advanceModeBox.getTooltip(),
               "Midi Trig. Disables Gate Lane, advancing steps with incoming MIDI notes below C0 or above B0.");

    s.advanceModeBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_TRUE (gate().isEnabled());
    EXPECT_EQ (s.advanceModeBox.getTooltip(), "Gate Advance Mode. Steps advance by one with each active gate in the Gate Lane.");

    // Automation or a preset does the same as the user.
    automate ("A_g", 2.0f);
    EXPECT_FALSE (gate().isEnabled());
    automate ("A_g", 0.0f);
    EXPECT_TRUE (gate().isEnabled());
    EXPECT_EQ (s.advanceModeBox.getTooltip(), "Clock Advance Mode. Steps advance based on the selected clock division.");

    // A disabled row takes no clicks.
    automate ("A_g", 2.0f);
    GuiBench::SyntheticMouse mouse (editor());
    auto& row = mainPanel().gateRow;
    // Takes the row's vertical centre and step 3's horizontal centre, both in editor coordinates,
    // so the click lands on step 3.
    const auto step = centreIn (editor(), row).withX ((float) editor().getLocalPoint (&row, row.stepRects[3].getCentre()).x);
    mouse.click (step);
    // The disabled row ignored the click, so step 3's gate stays off.
    EXPECT_EQ ((int) prop (p, "B_c3"), 0);

    automate ("A_g", 0.0f); // enabled again, the same click switches the step
    mouse.click (step);
    EXPECT_EQ ((int) prop (p, "B_c3"), 1);
}

TEST_F (SeqCtrl, TheModeIsAppliedHalfASecondAfterThePanelIsBuilt)
{
    // While the bottom panel is hidden nothing observes the mode: the row keeps its enablement.
    showBottomPanel (false);
    // With no panel built, A_g 2 leaves the row untouched.
    automate ("A_g", 2.0f);
    TestEnvironment::pumpMessages (100);
    EXPECT_TRUE (gate().isEnabled());

    // Shown again: the row goes off half a second after the new panel was built, not at once.
    showBottomPanel (true);
    const auto shown = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (gate().isEnabled()) << "not at once";
    // The row goes off only after the new panel's delay, at least 400 ms later as the next line
    // checks.
    ASSERT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! gate().isEnabled(); }, 3000));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - shown, 400.0);
    EXPECT_EQ (panel().advanceModeBox.getTooltip(),
               "Midi Trig. Disables Gate Lane, advancing steps with incoming MIDI notes below C0 or above B0.");

    showBottomPanel (false);
    automate ("A_g", 0.0f);
    TestEnvironment::pumpMessages (100);
    // Hidden again, switching to Clock leaves the row disabled, because no panel applies the mode.
    EXPECT_FALSE (gate().isEnabled());

    // A panel closed within the half second applies nothing.
    showBottomPanel (true);
    showBottomPanel (false);
    // 700 ms covers that panel's half second; it was destroyed first, so the row stays disabled.
    TestEnvironment::pumpMessages (700);
    EXPECT_FALSE (gate().isEnabled());

    // The next panel applies the mode in force.
    showBottomPanel (true);
    // Clock is now in force, so this panel enables the row.
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return gate().isEnabled(); }, 3000));

    // So does the bottom panel of an editor opened in "Midi Trig".
    automate ("A_g", 2.0f);
    // The new editor and bottom panel are built while A_g is 2.
    reopen();
    EXPECT_TRUE (gate().isEnabled()) << "not at once";
    EXPECT_TRUE (TestEnvironment::pumpMessagesUntil ([&] { return ! gate().isEnabled(); }, 3000));
}

TEST_F (SeqCtrl, TheScaleOrderBoxIsBoundToTheTreeWithUndo)
{
    auto& s = panel();

    // Id 2 writes Z_b 2 through the undo manager; closing the transaction makes it one undo step.
    s.scaleOrderBox.setSelectedId (2, juce::sendNotificationSync);
    deliver();
    EXPECT_EQ ((int) prop (p, "Z_b"), 2);
    closeTransaction (p);
    EXPECT_TRUE (p.undoManager.undo());
    deliver();
    EXPECT_EQ ((int) prop (p, "Z_b"), 1);
    EXPECT_EQ (s.scaleOrderBox.getText(), "Before Scale");

    // A write that bypasses the undo manager still reaches the box once messages are delivered.
    p.mainTree.setProperty ("Z_b", 2, nullptr);
    deliver();
    EXPECT_EQ (s.scaleOrderBox.getText(), "After Scale");
}

TEST_F (SeqCtrl, TheMouseWheelChangesABoxsSelection)
{
    auto& s = panel();
    GuiBench::SyntheticMouse mouse (editor());
    // A wheel delta of −0.3 counts as one notch down: index 0 (Clock) to 1 (Gate), writing A_g 1.
    mouse.wheel (centreIn (editor(), s.advanceModeBox), -0.3f); // one notch down
    deliver();
    EXPECT_EQ (s.advanceModeBox.getSelectedItemIndex(), 1);
    EXPECT_EQ (host.getParameter ("A_g"), 1.0f);
}

TEST_F (SeqCtrl, LanesShownAsRowsDisableTheirGlobalKnobs)
{
    auto& s = panel();
    auto enabled = [&] {
        return juce::String (s.lengthKnob.isEnabled() ? "L" : "-") + (s.octaveKnob.isEnabled() ? "O" : "-")
               + (s.transposeKnob.isEnabled() ? "T" : "-");
    };

    // The list names the lanes shown as rows; an empty list enables all three knobs.
    s.updateLaneDependentKnobs ({});
    EXPECT_EQ (enabled(), "LOT");
    // Lane 5 disables length and lane 7 transpose; lanes 0 and 13 touch none of the three.
    s.updateLaneDependentKnobs ({ 5, 7, 0, 13 });
    EXPECT_EQ (enabled(), "-O-");
    EXPECT_EQ (textOf (s.lengthKnob), "50") << "a disabled knob keeps its value";
    // Lane 6 alone disables octave only.
    s.updateLaneDependentKnobs ({ 6 });
    EXPECT_EQ (enabled(), "L-T");
    s.updateLaneDependentKnobs ({});
    EXPECT_EQ (enabled(), "LOT");
}

TEST_F (SeqCtrl, Pictures)
{
    auto& s = panel();
    GuiBench::ContactSheet sheet ("seq-ctrl-panel", 1);

    // Only this 1x image of the defaults is compared with a golden; the other images go to the
    // contact sheet only.
    const auto image = GuiBench::paintToImage (s, 1.0f, juce::Colour (0xff0d0d0d));
    sheet.add ("defaults 1x", image);
    const juce::Colour editorBackground (0xff0d0d0d);
    sheet.add ("defaults 2x", GuiBench::paintToImage (s, 2.0f, editorBackground));

    // These values produce the third picture's label: 13 gives 1/128, 0.29 gives +28, 0 gives -2,
    // 24 gives +12, and 2 gives Midi Trig. Lane 5 then disables length.
    automate ("A_b", 13.0f);
    automate ("A_f", 0.29f);
    automate ("A_h", 0.0f);
    automate ("A_i", 24.0f);
    automate ("A_g", 2.0f);
    s.updateLaneDependentKnobs ({ 5 });
    sheet.add ("1/128, +28, length disabled, -2, +12, Midi Trig", GuiBench::paintToImage (s, 2.0f, editorBackground));
    sheet.write();

    EXPECT_TRUE (GuiBench::matchesGolden (image, "seq-ctrl-panel"));
}
