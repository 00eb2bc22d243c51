// Paint time of one control drawn by each of the control looks (value boxes, text and icon
// buttons, labels, combo boxes), at scale 1, in a state that draws the most: enabled, faded in,
// on where it has an on state, with its largest number outline or icon. Every look decodes its
// icon or outline afresh at each paint; the target is under 50 µs per control at scale 1.

#include "PaintBenchSupport.h"
#include "gui/GuiBench.h"
#include "lookandfeel/LookTestSupport.h"
#include "lookandfeel/StyleProperties.h"
#include "lookandfeel/VoCLAF_IconButtonLooks.h"
#include "lookandfeel/VoCLAF_LabelLooks.h"
#include "lookandfeel/VoCLAF_MenuLooks.h"
#include "lookandfeel/VoCLAF_TextButtonLooks.h"
#include "lookandfeel/VoCLAF_ValueBoxLooks.h"

#include <memory>

namespace
{
    using LookTests::Looked;
    using LookTests::LookedButton;

    /** One control with its look, whatever their types. */
    struct Holder
    {
        // The virtual destructor lets a std::unique_ptr<Holder> destroy the whole HolderOf, and
        // with it the control and its look.
        virtual ~Holder() = default;
        // Returns the control that paintLook paints repeatedly and whose width and height it puts
        // into the benchmark's label.
        virtual juce::Component& component() = 0;
    };

    // Wraps any T with a public control member that is a juce::Component, so controls of different
    // types and looks can sit behind one Holder pointer in the case table.
    template <class T>
    struct HolderOf : Holder
    {
        // Passes every argument straight to T's constructor; valueBox, label and menu pass width
        // and height, button passes text, width and height.
        template <class... Args>
        explicit HolderOf (Args&&... args) : held (std::forward<Args> (args)...)
        {
        }
        juce::Component& component() override { return held.control; }
        // The control and its look live and die together with this holder.
        T held;
    };

    void faded (juce::Component& c)
    {
        // Sets the fade style property to 1.0 on the control.
        c.getProperties().set (StyleProperties::fade, 1.0);
    }

    // Builds a rotary slider with no text box, a whole-number range from 0 to maximum and the
    // given value; for StepSizebox, maximum 15 and value 15 put the slider at the top of its
    // range.
    template <class Look>
    std::unique_ptr<Holder> valueBox (int w, int h, double maximum, double value, int prmid = -1)
    {
        auto holder = std::make_unique<HolderOf<Looked<Look, juce::Slider>>> (w, h);
        auto& s = holder->held.control;
        s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // A step of 1.0 keeps the value on whole numbers, so each case's value is one the look can
        // show exactly.
        s.setRange (0.0, maximum, 1.0);
        s.setValue (value, juce::dontSendNotification);
        s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xfff6c481));
        s.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff2a2b30));
        // The default of -1 leaves the prmid property unset; in the case table only CtrlBox passes
        // one, 0.
        if (prmid >= 0)
            s.getProperties().set (StyleProperties::prmid, prmid);
        faded (s);
        return holder;
    }

    // Builds a LookedButton from text and size, sets it on or off, marks it faded and may add one
    // extra style property, e.g. istext = 1 for ScaleNoteButton or index = 5 for DirSvgButton.
    template <class Look>
    std::unique_ptr<Holder> button (const juce::String& text, int w, int h, bool on,
                                    const juce::Identifier& property = {}, juce::var propertyValue = {})
    {
        auto holder = std::make_unique<HolderOf<LookedButton<Look>>> (text, w, h);
        holder->held.set (on);
        faded (holder->held.control);
        // A default-constructed Identifier is not valid, so cases that pass no property leave
        // every property but fade unset.
        if (property.isValid())
            holder->held.control.getProperties().set (property, propertyValue);
        return holder;
    }

    // Unlike value boxes and buttons, labels are not given the fade property; only their text and
    // text colour are set.
    template <class Look>
    std::unique_ptr<Holder> label (const juce::String& text, int w, int h)
    {
        auto holder = std::make_unique<HolderOf<Looked<Look, juce::Label>>> (w, h);
        holder->held.control.setText (text, juce::dontSendNotification);
        holder->held.control.setColour (juce::Label::textColourId, juce::Colour (0xffd9d9d9));
        return holder;
    }

    // Fills a combo box with items labelled "1 Bar", "2 Bar" and so on, and selects the last one,
    // so NoteMenu with 128 items shows "128 Bar".
    template <class Look>
    std::unique_ptr<Holder> menu (int w, int h, int items)
    {
        auto holder = std::make_unique<HolderOf<Looked<Look, juce::ComboBox>>> (w, h);
        auto& box = holder->held.control;
        // Item IDs start at 1 because a JUCE combo box reserves ID 0 for having no selection.
        for (int i = 1; i <= items; ++i)
            box.addItem (juce::String (i) + " Bar", i);
        box.setSelectedId (items, juce::dontSendNotification);
        return holder;
    }

    // One benchmark: its name after "paintLook/" and a factory that builds the control with its
    // look for that benchmark's run.
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<Holder>()> make;
    };

    const std::vector<Case>& cases()
    {
        // A function-local static, built once on first use; its elements stay in place for the
        // whole program, which the registering lambdas need because they keep a reference to their
        // Case.
        static const std::vector<Case> all {
            // Value boxes: the step-size numeral 16, the longest clock division, the largest icon.
            { "StepSizebox", [] { return valueBox<VoCLAF_StepSizebox> (40, 46, 15, 15); } },
            { "StepSizebox2", [] { return valueBox<VoCLAF_StepSizebox2> (70, 30, 15, 15); } },
            { "StepSizebox3", [] { return valueBox<VoCLAF_StepSizebox3> (72, 32, 15, 15); } },
            { "CtrlBox", [] { return valueBox<VoCLAF_CtrlBox> (90, 40, 13, 13, 0); } },
            { "CtrlBoxCc", [] { return valueBox<VoCLAF_CtrlBoxCc> (70, 30, 128, 75); } },
            { "Dirbox", [] { return valueBox<VoCLAF_Dirbox> (40, 30, 5, 5); } },
            { "Numbox2", [] { return valueBox<VoCLAF_Numbox2> (60, 40, 100, 88); } },
            { "Barbox", [] { return valueBox<VoCLAF_Barbox> (100, 24, 64, 64); } },

            // Text and toggle buttons.
            { "RndRstButton", [] { return button<VoCLAF_RndRstButton> ("Randomize", 90, 26, true); } },
            { "RstLocksButton", [] { return button<VoCLAF_RstLocksButton> ("Reset Locks", 180, 26, true); } },
            { "ClkGateButton", [] { return button<VoCLAF_ClkGateButton> ("Scale Lock", 80, 24, true); } },
            { "OkButton", [] { return button<VoCLAF_OkButton> ("Cancel", 70, 24, false); } },
            { "MidiKeyButton", [] { return button<VoCLAF_MidiKeyButton> ("Midi Ptrn", 90, 24, true); } },
            { "SecTopButton", [] { return button<VoCLAF_SecTopButton> ("Velocity", 90, 20, true); } },
            { "GlobalSettingButton", [] { return button<VoCLAF_GlobalSettingButton> ({}, 160, 30, true); } },
            { "ScalePresetButton", [] { return button<VoCLAF_ScalePresetButton> ("Harmonic Minor", 130, 26, false); } },
            { "GenButton", [] { return button<VoCLAF_GenButton> ({}, 30, 30, false); } },
            { "ScaleNoteButton", [] { return button<VoCLAF_ScaleNoteButton> ("C#", 30, 30, true, StyleProperties::istext, 1); } },
            { "PatternButton", [] { return button<VoCLAF_PatternButton> ("12", 40, 30, true); } },
            { "PatternButton2", [] { return button<VoCLAF_PatternButton2> ("12", 40, 40, true); } },

            // Icon buttons: the largest icons.
            { "NudgeButton", [] { return button<VoCLAF_NudgeButton> ("1", 30, 30, false); } },
            { "NudgeButton3", [] { return button<VoCLAF_NudgeButton3> ("1", 36, 36, false); } },
            { "DirSvgButton", [] { return button<VoCLAF_DirSvgButton> ("5", 50, 30, true, StyleProperties::index, 5); } },
            { "IconButton", [] { return button<VoCLAF_IconButton> ("dice", 24, 40, false); } },
            { "IconMenuButton", [] { return button<VoCLAF_IconMenuButton> ("pen", 30, 30, true); } },
            { "DirButton", [] { return button<VoCLAF_DirButton> ("Export", 100, 30, true); } },
            { "StpLockButton", [] { return button<VoCLAF_StpLockButton> ("lock", 40, 40, true); } },
            { "PresetButton", [] { return button<VoCLAF_PresetButton> ("heart", 40, 40, false, StyleProperties::svg, 1); } },

            // Labels.
            { "NameLabel", [] { return label<VoCLAF_NameLabel> ("Velocity", 150, 31); } },
            { "Label", [] { return label<VoCLAF_Label> ("Midi File", 120, 24); } },
            { "MidiMapLabel", [] { return label<VoCLAF_MidiMapLabel> ("MIDI PATTERN", 120, 24); } },
            { "Label2", [] { return label<VoCLAF_Label2> ("Transpose", 120, 24); } },
            { "TooltipLabel", [] { return label<VoCLAF_TooltipLabel> ("Velocity Value: 100_Adjust the velocity.", 900, 24); } },
            { "InfoSvgLabel", [] { return label<VoCLAF_InfoSvgLabel> ({}, 20, 20); } },

            // Combo boxes, with their text labels.
            { "Menu", [] { return menu<VoCLAF_Menu> (100, 30, 64); } },
            { "NoteMenu", [] { return menu<VoCLAF_NoteMenu> (80, 30, 128); } },
            { "MenuBox", [] { return menu<VoCLAF_MenuBox> (120, 26, 3); } },
        };
        return all;
    }

    void paintLook (benchmark::State& state, const Case& c)
    {
        // The look scope is declared before the holder, so the control is destroyed while the look
        // set-up is still in force.
        GuiBench::ScopedVureLook look;
        auto holder = c.make();
        PaintBench::paintRepeatedly (state, holder->component(), 1.0f);
        state.SetLabel (std::to_string (holder->component().getWidth()) + " x "
                        + std::to_string (holder->component().getHeight()) + ", scale 1");
    }

    // Runs during static initialisation, before main calls benchmark::Initialize, registering one
    // benchmark per case in microseconds.
    const bool registered = [] {
        for (auto& c : cases())
            benchmark::RegisterBenchmark ((std::string ("paintLook/") + c.name).c_str(),
                                          [&c] (benchmark::State& state) { paintLook (state, c); })
                ->Unit (benchmark::kMicrosecond);
        // The result only gives the registering lambda something to initialise, so that it runs at
        // namespace scope.
        return true;
    }();
}
