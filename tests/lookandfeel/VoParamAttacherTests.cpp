/*
 * Tests for VoParamAttacher, one shared object that binds sliders, combo boxes and toggle buttons
 * to named properties of a processor's ValueTree. Each test sets up a processor through
 * HostHarness, attaches controls, moves them, and then reads the tree, the model and the undo
 * manager. The checks cover four cases: a missing property is created with a default and no undo
 * step; an edit becomes undoable in the history of the processor that owns the tree; a
 * default-constructed tree leaves controls as checked; and a tree whose processor is gone binds
 * without undo.
 */
#include "harness/HostHarness.h"
#include "lookandfeel/VoParamAttacher.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>

namespace
{
    // Every slider in these tests uses the range 0 to 1, so all the defaults and set values lie
    // inside it.
    juce::NormalisableRange<double> unitRange() { return { 0.0, 1.0 }; }
}

TEST (VoParamAttacher, SliderBindingCreatesThePropertyAndRecordsEditsForUndo)
{
    HostHarness host;
    auto& p = host.processor();
    // While any SharedResourcePointer of this type lives, all of them share one attacher, so
    // bindings made for different processors go through the same object.
    juce::SharedResourcePointer<VoParamAttacher> attacher;
    // Cleared so that canUndo below reflects only what attachSlider did.
    p.undoManager.clearUndoHistory();

    juce::Slider slider;
    attacher->attachSlider (p.mainTree, "F_c0", 0.79f, unitRange(), slider);

    // The default is a float, so the stored value is compared with 0.79f widened to double, not
    // with the literal 0.79.
    EXPECT_DOUBLE_EQ ((double) p.mainTree.getProperty ("F_c0"), (double) 0.79f);
    EXPECT_DOUBLE_EQ (slider.getValue(), (double) 0.79f);
    EXPECT_FALSE (p.undoManager.canUndo()) << "creating the property is not an undoable edit";
    EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), (double) 0.79f);

    struct ChangeCounter : juce::Value::Listener
    {
        void valueChanged (juce::Value&) override { ++count; }
        int count = 0;
    } changes;

    // Opens a transaction of its own, so one undo() reverts exactly this slider move.
    p.undoManager.beginNewTransaction();
    slider.setValue (0.25);
    TestEnvironment::pumpMessages (20);
    // Added only after pumping, so the count holds just the changes caused by the undo.
    slider.getValueObject().addListener (&changes);
    EXPECT_DOUBLE_EQ ((double) p.mainTree.getProperty ("F_c0"), 0.25);
    // F_c0 maps to step [0][0] of laneF; in the last test C_c1 maps to [0][1] of laneC.
    EXPECT_FLOAT_EQ (p.globalData.laneF.stepValue[0][0].get(), 0.25f) << "the edit reached the model";

    ASSERT_TRUE (p.undoManager.canUndo());
    p.undoManager.undo();
    EXPECT_DOUBLE_EQ ((double) p.mainTree.getProperty ("F_c0"), (double) 0.79f);
    EXPECT_TRUE (p.mainTree.hasProperty ("F_c0")) << "undo does not remove the created property";

    // The slider hears of the change on the next turn of the message loop, not inside it.
    EXPECT_EQ (changes.count, 0);
    TestEnvironment::pumpMessages (20);
    EXPECT_EQ (changes.count, 1);
    EXPECT_DOUBLE_EQ (slider.getValue(), (double) 0.79f);
    slider.getValueObject().removeListener (&changes);
}

TEST (VoParamAttacher, ComboBoxAndButtonDefaults)
{
    HostHarness host;
    auto& p = host.processor();
    juce::SharedResourcePointer<VoParamAttacher> attacher;

    juce::ComboBox combo;
    for (int id = 1; id <= 12; ++id)
        combo.addItem (juce::String (id), id);

    // Z_d is absent, so it is created with 1, and id 1 is selected; the button's missing A_x is
    // created with 0.
    attacher->attachComboBox (p.mainTree, "Z_d", combo);
    EXPECT_EQ ((int) p.mainTree.getProperty ("Z_d"), 1);
    EXPECT_EQ (combo.getSelectedId(), 1);

    juce::ToggleButton button;
    attacher->attachButton (p.mainTree, "A_x", button);
    EXPECT_EQ ((int) p.mainTree.getProperty ("A_x"), 0);
    EXPECT_FALSE (button.getToggleState());

    // An existing property keeps its value and type.
    p.mainTree.setProperty ("Z_b", "2", nullptr);
    juce::ComboBox order;
    order.addItem ("Before Scale", 1);
    order.addItem ("After Scale", 2);
    // The stored text "2" selects id 2 and stays a string in the tree.
    attacher->attachComboBox (p.mainTree, "Z_b", order);
    EXPECT_EQ (p.mainTree.getProperty ("Z_b"), juce::var ("2"));
    EXPECT_EQ (order.getSelectedId(), 2);
}

TEST (VoParamAttacher, InvalidTreeIsHarmless)
{
    juce::SharedResourcePointer<VoParamAttacher> attacher;
    juce::Slider slider;
    juce::ComboBox combo;
    combo.addItem ("one", 1);
    juce::ToggleButton button;

    // A default-constructed ValueTree: the calls must not throw, and the controls end as checked
    // below.
    attacher->attachSlider ({}, "C_c0", 0.26f, unitRange(), slider);
    attacher->attachComboBox ({}, "Z_d", combo);
    attacher->attachButton ({}, "A_x", button);

    EXPECT_EQ (slider.getValue(), 0.0);
    EXPECT_EQ (combo.getSelectedId(), 1);
    EXPECT_FALSE (button.getToggleState());
}

TEST (VoParamAttacher, EachProcessorKeepsItsOwnHistory)
{
    juce::SharedResourcePointer<VoParamAttacher> attacher;

    // Kept on the heap so that this processor can be destroyed partway through, by reset() below.
    auto first = std::make_unique<HostHarness>();
    HostHarness second;
    auto& a = first->processor();
    auto& b = second.processor();
    a.undoManager.clearUndoHistory();
    b.undoManager.clearUndoHistory();

    juce::Slider sliderA, sliderB;
    attacher->attachSlider (a.mainTree, "C_c1", 0.26f, unitRange(), sliderA);
    attacher->attachSlider (b.mainTree, "C_c1", 0.26f, unitRange(), sliderB);

    // No transaction is begun here, yet the move must still land in a's history and not b's.
    sliderA.setValue (0.5);
    EXPECT_TRUE (a.undoManager.canUndo());
    EXPECT_FALSE (b.undoManager.canUndo()) << "an edit of the first instance went into the second's history";

    sliderB.setValue (0.75);
    EXPECT_TRUE (b.undoManager.canUndo());
    b.undoManager.undo();
    EXPECT_DOUBLE_EQ ((double) b.mainTree.getProperty ("C_c1"), (double) 0.26f);
    EXPECT_DOUBLE_EQ ((double) a.mainTree.getProperty ("C_c1"), 0.5);

    // The first instance goes away; the second one's bindings keep working with its own history.
    sliderA.getValueObject().referTo (juce::Value());
    first.reset();

    juce::Slider late;
    // Bound after the first processor is gone; undo must still be found for b's tree.
    attacher->attachSlider (b.mainTree, "F_c3", 0.79f, unitRange(), late);
    b.undoManager.clearUndoHistory();
    late.setValue (0.1);
    EXPECT_TRUE (b.undoManager.canUndo());
    b.undoManager.undo();
    EXPECT_DOUBLE_EQ ((double) b.mainTree.getProperty ("F_c3"), (double) 0.79f);

    sliderB.setValue (0.9);
    EXPECT_TRUE (b.undoManager.canUndo());
    EXPECT_FLOAT_EQ (b.globalData.laneC.stepValue[0][1].get(), 0.9f);
}

TEST (VoParamAttacher, TreesOfNoLivingProcessorBindWithoutUndo)
{
    juce::SharedResourcePointer<VoParamAttacher> attacher;
    // ValueTree is reference-counted, so after the assignment below orphan keeps the processor's
    // tree alive past the harness.
    juce::ValueTree orphan ("maintree");

    {
        HostHarness host;
        orphan = host.processor().mainTree;
        EXPECT_NE (attacher->undoManagerFor (orphan), nullptr);
        // A tree below mainTree maps to the same undo manager as mainTree itself.
        EXPECT_EQ (attacher->undoManagerFor (orphan.getChildWithName ("snapmain").getChild (3)),
                   &host.processor().undoManager);
    }

    // The tree outlived its processor: a binding made now must not reach the dead undo manager.
    EXPECT_EQ (attacher->undoManagerFor (orphan), nullptr);

    juce::Slider slider;
    attacher->attachSlider (orphan, "C_c0", 0.26f, unitRange(), slider);
    // The edit is still written to the tree, only without an undo step.
    slider.setValue (0.4);
    EXPECT_DOUBLE_EQ ((double) orphan.getProperty ("C_c0"), 0.4);
}

TEST (VoParamAttacher, SlidersReadStoredTextsAsNumbersBeyondTheRangeWhenLong)
{
    // A loaded state keeps its values as text: a slider bound to one shows it as it shows the
    // number. A value whose exponent has more digits than any double needs reads as an infinity
    // or a zero with its sign; exponents of 2^32 and a little more must not wrap around to small
    // ones.
    const auto zeros = juce::String::repeatedString ("0", 400);
    const auto infinity = std::numeric_limits<double>::infinity();

    struct Case
    {
        juce::String text;
        double reading;
    };
    // Worked example: "375" with 400 zeros, then e-403, is 375 × 10^400 × 10^-403 = 0.375; "1"
    // with 400 zeros is 10^400, beyond any double, so it reads as infinity.
    const Case cases[] = {
        { "0.5e88888888888", infinity },
        { "0.5e4294967296", infinity },
        { "-0.5e4294967296", -infinity },
        { "0.5e-4294967295", 0.0 },
        { "1" + zeros, infinity },
        { "375" + zeros + "e-403", 0.375 },
        { "0.625 and more", 0.625 },
    };

    HostHarness host;
    auto& p = host.processor();
    juce::SharedResourcePointer<VoParamAttacher> attacher;

    for (const auto& c : cases)
    {
        p.mainTree.setProperty ("F_c3", c.text, nullptr);
        // The matching number goes into a second property so the two sliders can be compared.
        p.mainTree.setProperty ("F_c4", c.reading, nullptr);

        juce::Slider ofText, ofNumber;
        // Both properties exist already, so the default 0.79f is not written.
        attacher->attachSlider (p.mainTree, "F_c3", 0.79f, unitRange(), ofText);
        attacher->attachSlider (p.mainTree, "F_c4", 0.79f, unitRange(), ofNumber);
        TestEnvironment::pumpMessages (20);
        // Only the first 60 characters are printed, keeping failure messages short for the
        // 400-zero texts.
        EXPECT_EQ (ofText.getValue(), ofNumber.getValue()) << c.text.substring (0, 60);
        EXPECT_EQ (ofText.getTextFromValue (ofText.getValue()), ofNumber.getTextFromValue (ofNumber.getValue())) << c.text.substring (0, 60);
    }
}
