/*
 * Checks the lane headers on a LaneRowsBench: the direction pop-up each row opens below its
 * direction control, the CC selector, and GlbSizeKnob with its confirmation panel. The LaneHeader
 * fixture keeps the bench in a unique_ptr so a test can destroy it part-way through.
 * pressDirection clicks a row's direction slider, and openPopUp finds the open strip by its
 * component ID. Tests write properties into mainTree, call deliver() before reading the GUI, and
 * read results back through prop() or host parameters.
 */
#include "LaneRowsBench.h"

#include "panels/GlbSizeKnob.h"

#include <gtest/gtest.h>

using namespace LaneRowsTest;

namespace
{
    struct LaneHeader : public ::testing::Test
    {
        LaneHeader() { letProcessorStart (p); }

        void pressDirection (LaneBasePanel& row)
        {
            GuiBench::SyntheticMouse mouse (*bench);
            auto& slider = row.leftPanel.directionSlider;
            // The slider's centre is converted to bench coordinates because the synthetic mouse
            // acts on the bench.
            mouse.click (bench->getLocalPoint (&slider, slider.getLocalBounds().getCentre()).toFloat());
        }

        // Returns nullptr when no child of the bench has this ID; a strip is removed from the
        // bench when it closes or another lane's opens.
        juce::Component* openPopUp() { return bench->findChildWithID ("dirwndw"); }

        HostHarness host;
        MirkSeqAudioProcessor& p = host.processor();
        GuiBench::ScopedVureLook look;
        // A unique_ptr so a test can reset it and watch what goes with the editor.
        std::unique_ptr<LaneRowsBench> bench = std::make_unique<LaneRowsBench> (p);
    };
}

TEST_F (LaneHeader, TheDirectionPopUpOpensBelowTheHeaderWithTheCurrentModeLit)
{
    // Mode 3 is set and delivered first, so the pop-up must open with it lit.
    p.mainTree.setProperty ("B_b", 3, nullptr);
    deliver();

    pressDirection (bench->gate);
    auto* popUp = openPopUp();
    ASSERT_EQ (popUp, &bench->gate.leftPanel.dirSelWindow);

    // 288 x 48 at 1205 px, 113 px left of the control and 1 px below it.
    const auto slider = bench->getLocalArea (&bench->gate.leftPanel, bench->gate.leftPanel.directionSlider.getBounds());
    EXPECT_EQ (popUp->getBounds(), juce::Rectangle<int> (slider.getX() - 113, slider.getBottom() + 1, 288, 48));
    // prmindex carries the mode the strip opened with.
    EXPECT_EQ ((int) popUp->getProperties()["prmindex"], 3);

    auto& window = bench->gate.leftPanel.dirSelWindow;
    // Exactly one of the six mode buttons is lit, the one at index 3.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (window.modeButtons[(size_t) i].getToggleState(), i == 3) << i;

    EXPECT_EQ (window.modeButtons[0].getWidth(), 47);
    EXPECT_EQ (window.modeButtons[5].getWidth(), 53);
    EXPECT_EQ (window.modeButtons[0].findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffffafe4));

    // Choosing a mode writes "<L>_b" (one undoable step) and closes the strip.
    GuiBench::SyntheticMouse mouse (*bench);
    auto& random = window.modeButtons[4];
    mouse.click (bench->getLocalPoint (&random, random.getLocalBounds().getCentre()).toFloat());
    EXPECT_EQ ((int) prop (p, "B_b"), 4);
    EXPECT_EQ (openPopUp(), nullptr);
    EXPECT_FALSE (window.isVisible());
    // The change is closed as one transaction, so a single undo brings back 3.
    closeTransaction (p);
    EXPECT_TRUE (p.undoManager.undo());
    EXPECT_EQ ((int) prop (p, "B_b"), 3);
}

TEST_F (LaneHeader, ASecondPressClosesAndAnotherLanesPressSwaps)
{
    pressDirection (bench->pitch);
    ASSERT_EQ (openPopUp(), &bench->pitch.leftPanel.dirSelWindow);
    EXPECT_EQ (bench->pitch.leftPanel.dirSelWindow.modeButtons[0].findColour (juce::TextButton::buttonOnColourId),
               juce::Colour (0xffedaf91));

    // A second press on the same header closes its strip.
    pressDirection (bench->pitch);
    EXPECT_EQ (openPopUp(), nullptr);
    EXPECT_FALSE (bench->pitch.leftPanel.dirSelWindow.isVisible());

    pressDirection (bench->gate);
    ASSERT_EQ (openPopUp(), &bench->gate.leftPanel.dirSelWindow);
    // Opening cc's strip removes gate's from the bench, so at most one is ever a child of it; cc's
    // strip reads prmindex 9.
    pressDirection (bench->cc);
    ASSERT_EQ (openPopUp(), &bench->cc.leftPanel.dirSelWindow);
    EXPECT_EQ ((int) openPopUp()->getProperties()["prmindex"], 9);
    EXPECT_EQ (bench->getIndexOfChildComponent (&bench->gate.leftPanel.dirSelWindow), -1);

    // The main panel's layout closes whichever is open, through any lane's header.
    bench->hold.leftPanel.closeDirSelWindow();
    EXPECT_EQ (openPopUp(), nullptr);

    // The wheel still steps through the modes.
    GuiBench::SyntheticMouse mouse (*bench);
    auto& slider = bench->velocity.leftPanel.directionSlider;
    // The wheel over velocity's direction slider changes F_b from 0 with no pop-up involved.
    mouse.wheel (bench->getLocalPoint (&slider, slider.getLocalBounds().getCentre()).toFloat(), 0.5f);
    EXPECT_NE ((int) prop (p, "F_b"), 0);
}

TEST_F (LaneHeader, ClosingTheEditorWithAPopUpOrMenuOpenLeavesNothingBehind)
{
    pressDirection (bench->velocity);
    // SafePointers turn null when their components are deleted, so the test can see what went with
    // the bench.
    juce::Component::SafePointer<juce::Component> popUp (openPopUp());
    ASSERT_NE (popUp, nullptr);

    GuiBench::SyntheticMouse mouse (*bench);
    auto& menuButton = bench->gate.rightPanel.menuButton;
    mouse.click (bench->getLocalPoint (&menuButton, menuButton.getLocalBounds().getCentre()).toFloat());
    juce::Component::SafePointer<juce::CallOutBox> box (bench->gate.rightPanel.getOpenLaneMenuBox());
    ASSERT_NE (box, nullptr);

    // Destroying the bench while a direction strip and a lane menu are both open.
    bench.reset();

    // Nothing of them waits for a later turn of the message loop; then the processor goes too.
    EXPECT_EQ (popUp, nullptr);
    EXPECT_EQ (box, nullptr);
    // Deferred calls the rows scheduled when they were built run (or find them gone).
    TestEnvironment::pumpMessages (StepPanelBase::defaultRefreshDelayMs + 100);
    // No modal component is left after the deferred calls have run.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (LaneHeader, CcSelectorReachesTheRowOnRelease)
{
    auto& selector = bench->cc.leftPanel.ccSlider;
    // Height is 68 − 19 − 17 = 32 at (8, 19), width 91.
    EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (8, 19, 91, 68 - 19 - 17));
    // The value 12 reads as "CC 11", one below it.
    EXPECT_EQ (selector.getTextFromValue (12.0), "CC 11");

    GuiBench::SyntheticMouse mouse (*bench);
    const auto centre = bench->getLocalPoint (&selector, selector.getLocalBounds().getCentre()).toFloat();
    mouse.moveTo (stepCentre (bench->cc, 1));
    mouse.press (centre);
    // Dragging up 40 px changes the value while the button is still held.
    mouse.dragTo (centre.translated (0.0f, -40.0f));
    deliver();
    EXPECT_EQ (bench->ccCaption.second, 0) << "nothing is reported while the button is held";
    mouse.release();
    deliver();
    // After release the caption count is positive and K_y matches the slider's value.
    EXPECT_GT (bench->ccCaption.second, 0);
    EXPECT_NEAR (host.getParameter ("K_y"), (float) selector.getValue(), 1.0e-4f);
}

//==============================================================================
TEST (GlbSizeKnob, IsAPlainSliderWhileTheLengthsAgree)
{
    HostHarness host;
    GuiBench::ScopedVureLook look;
    // The bench counts confirmation requests in confirmationsOpened.
    LaneRowsBench bench (host.processor());

    GlbSizeKnob knob;
    AniSlider plain;

    // Both sliders get the same style, range 0 to 15 in steps of 1 and value 15, so any difference
    // in results comes from GlbSizeKnob.
    for (auto* s : { static_cast<juce::Slider*> (&knob), static_cast<juce::Slider*> (&plain) })
    {
        bench.addAndMakeVisible (*s);
        s->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        s->setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        s->setRange (0.0, 15.0, 1.0);
        s->setValue (15.0, juce::dontSendNotification);
    }

    knob.setBounds (918, 8, 72, 32);
    plain.setBounds (1000, 8, 72, 32);

    GuiBench::SyntheticMouse mouse (bench);
    // Drags down 40 px, then wheels by 0.3; returns the value after the drag and the value after
    // the wheel.
    auto gesture = [&] (juce::Slider& s) {
        const auto c = bench.getLocalPoint (&s, s.getLocalBounds().getCentre()).toFloat();
        mouse.press (c);
        mouse.dragTo (c.translated (0.0f, 40.0f));
        mouse.release();
        const auto dragged = s.getValue();
        mouse.wheel (c, 0.3f);
        return std::make_pair (dragged, s.getValue());
    };

    EXPECT_EQ (gesture (knob), gesture (plain));
    // The drag lowered the knob below 15, so the equality compared a real change.
    EXPECT_LT (knob.getValue(), 15.0);

    // With the lengths differing, a press asks the editor for the confirmation and the knob stays.
    knob.setLengthsDiffer (true);
    const auto before = knob.getValue();
    gesture (knob);
    // While lengths differ, a press only asks for confirmation and leaves the value as it was.
    EXPECT_EQ (knob.getValue(), before);
    EXPECT_EQ (bench.confirmationsOpened, 1);

    // 1006 is the id the panel's Yes button sends to its owner; sent to the knob directly it
    // leaves lengthsDiffer set.
    knob.handleCommandMessage (1006);
    EXPECT_TRUE (knob.getLengthsDiffer()) << "commands to the knob change nothing";
}

TEST (GlbSizeKnob, TheConfirmationAnswersItsOwner)
{
    struct Owner : public juce::Component
    {
        // Records every command id in arrival order.
        void handleCommandMessage (int id) override { commands.add (id); }
        juce::Array<int> commands;
    } owner;

    GlbSizePopPanel panel (owner);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 289, 149));
    EXPECT_EQ (panel.yesButton.getButtonText(), "Yes");
    EXPECT_EQ (panel.noButton.getButtonText(), "No");

    // onClick is called directly, without a mouse.
    panel.yesButton.onClick();
    panel.noButton.onClick();
    // The check follows deliver(), which lets posted command messages arrive; Yes then No gives
    // 1006 then 1007.
    deliver();
    EXPECT_EQ (owner.commands, juce::Array<int> ({ 1006, 1007 }));
}
