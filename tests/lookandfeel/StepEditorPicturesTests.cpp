// Pictures of the animated controls and of the five step rows in every state they show: contact
// sheets to look at (build/contact-sheets/) and golden images of the key states.

#include "gui/GuiBench.h"
#include "gui/StepRows.h"
#include "harness/HostHarness.h"
#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/StyleProperties.h"

#include <gtest/gtest.h>

using namespace GuiBench;

namespace
{

    /** The states every animated control distinguishes. */
    enum class StepState
    {
        off,
        on,
        hoverStart,
        hoverFull,
        pressed,
        disabled,
        playing
    };

    const std::pair<StepState, const char*> states[] = {
        { StepState::off, "off" },
        { StepState::on, "on" },
        { StepState::hoverStart, "hover, fade 0" },
        { StepState::hoverFull, "hover, fade 1" },
        { StepState::pressed, "pressed" },
        { StepState::disabled, "disabled" },
        { StepState::playing, "playing" },
    };

    /** Puts a step toggle, bar or button into a state the way its users do. */
    template <typename Control>
    void enter (Control& c, StepState state)
    {
        // The on, pressed and playing states all start from an on control. Buttons get toggle
        // state true, except pressed, which stays off and is shown only by buttonDown. Other
        // controls get value 0.7, which the value text shows as 88 (0.7 × 127 = 88.9, floored).
        if (state == StepState::on || state == StepState::pressed || state == StepState::playing)
        {
            // if constexpr makes only the branch matching Control compile, since sliders have no
            // setToggleState and buttons have no setValue.
            if constexpr (std::is_base_of_v<juce::Button, Control>)
                c.setToggleState (state != StepState::pressed, juce::dontSendNotification);
            else
                c.setValue (0.7, juce::dontSendNotification);
        }

        if (state == StepState::pressed)
        {
            if constexpr (std::is_base_of_v<juce::Button, Control>)
                c.setState (juce::Button::buttonDown);
            else
            {
                // Sliders have no down state, so pressed is shown as the pair mouseover plus
                // mousedown. The bar looks show value text only when both flags are set.
                c.getProperties().set (StyleProperties::mouseover, 1);
                c.getProperties().set (StyleProperties::mousedown, 1);
            }
        }

        if (state == StepState::hoverStart || state == StepState::hoverFull)
        {
            // The hover fade starts on mouseEnter; hoverStart is painted right after, at fade 0.
            c.mouseEnter (anyEvent (c));
            // hoverFull ticks the control's timer ten times before painting, for the "hover, fade
            // 1" picture.
            if (state == StepState::hoverFull)
                tickTimer (c, 10);
        }

        if (state == StepState::disabled)
            c.setEnabled (false);

        if (state == StepState::playing)
        {
            // Only AniStepButton and AniStepSlider have setPlayHighlight, so the lock toggle and
            // AniSlider show playing as their plain on state.
            if constexpr (std::is_base_of_v<AniStepButton, Control> || std::is_base_of_v<AniStepSlider, Control>)
                c.setPlayHighlight (true);
        }
    }

    // Without isgate the step is a slide-lane step, which draws the arrow instead of the number.
    struct PictureGateStep : AniStepButton
    {
        PictureGateStep (bool gate, juce::LookAndFeel& look)
        {
            setLookAndFeel (&look);
            setButtonText ("7");
            setColour (juce::TextButton::buttonColourId, juce::Colour (0xffffafe4));
            setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202121));
            if (gate)
                getProperties().set (StyleProperties::isgate, 1);
            // 56 x 52 in a 60 x 56 cell leaves a 2 px margin on every side once centred.
            setSize (56, 52);
        }
        // Detaches the shared look so the button keeps no pointer to it once the button is
        // destroyed.
        ~PictureGateStep() override { setLookAndFeel (nullptr); }
    };

    struct ValueBar : AniStepSlider
    {
        explicit ValueBar (juce::LookAndFeel& look)
        {
            setLookAndFeel (&look);
            setSliderStyle (juce::Slider::LinearBarVertical);
            setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            setRange (0.0, 1.0);
            setValue (0.3, juce::dontSendNotification);
            thumbBaseColour = juce::Colour (0xfff6c481);
            // The thumb is drawn at half alpha (0x80); the row test builds its expected thumb
            // colour the same way.
            setColour (juce::Slider::thumbColourId, thumbBaseColour.withAlpha ((juce::uint8) 0x80));
            textFromValueFunction = [] (double v) { return juce::String ((int) std::floor (v * 127.0)); };
            setSize (56, 68);
        }
        ~ValueBar() override { setLookAndFeel (nullptr); }
    };

    // Drawn at 8 x 8 in 14 x 14 cells, so the strip is painted at scale 4 to be readable.
    struct LockToggle : AniButton
    {
        explicit LockToggle (juce::LookAndFeel& look)
        {
            setLookAndFeel (&look);
            colourOn = juce::Colour (0xffffafe4);
            colourOff = juce::Colour (0x734e5257);
            amountOn = 0.2f;
            amountOff = 0.07f;
            setColour (juce::TextButton::buttonOnColourId, colourOn);
            setColour (juce::TextButton::buttonColourId, colourOff);
            setSize (8, 8);
        }
        ~LockToggle() override { setLookAndFeel (nullptr); }
    };

    /** A row of one control in every state, side by side on the step background. */
    template <typename Make>
    juce::Image stateStrip (Make&& make, int width, int height, float scale)
    {
        // The strip is one cell per entry in states, for example 7 × 60 = 420 px wide for the gate
        // step.
        const auto count = (int) std::size (states);
        return paintToImage (count * width, height, scale, juce::Colour (0xff27282c), [&] (juce::Graphics& g) {
            for (int i = 0; i < count; ++i)
            {
                // Each cell gets a new control, so toggle, enabled and hover settings never leak
                // from one state into the next.
                auto control = make();
                enter (*control, states[i].first);
                // Restores the origin after each cell; without it the offsets of later cells would
                // add up.
                juce::Graphics::ScopedSaveState save (g);
                // Centres the control in cell i. For the gate step that is x = 60i + (60 − 56) / 2
                // = 60i + 2 and y = 2.
                g.setOrigin (i * width + (width - control->getWidth()) / 2, (height - control->getHeight()) / 2);
                control->paintEntireComponent (g, true);
            }
        });
    }

    /** A step row in the states the lane rows show: on and off steps, a hovered step, the playing
        step, steps disabled after the last step, lock toggles shown (some on), and for value rows
        one bar being edited with its value text. */
    void showEveryState (StepRows::Row& row, juce::ValueTree tree)
    {
        // Rows with switches are on/off lanes; the others are value rows edited with bars.
        const bool switches = row.switches() != nullptr;

        for (int i = 0; i < 16; ++i)
        {
            if (switches)
                tree.setProperty (row.stepProperty (i), i % 3 != 1, nullptr);
            else
                tree.setProperty (row.stepProperty (i), row.kind() == StepRows::Kind::cc ? (i * 17 + 5) % 128 : ((i * 37 + 11) % 100) / 100.0, nullptr);
            // Locks are on at indices 2, 6, 10 and 14, so both lock states appear.
            tree.setProperty (row.lockProperty (i), i % 4 == 2, nullptr);
        }
        // Handles the messages queued by the property changes before the row's state is set and
        // painted.
        dispatchPendingMessages();

        // Last step 12 leaves indices 12..15 (steps 13..16) disabled; index 5 (step 6) plays.
        row.setLastStep (12);
        row.setStepLocksVisible (true);
        row.setCurrentStep (5);

        if (switches)
        {
            auto& hovered = row.switches()->step (2);
            hovered.mouseEnter (anyEvent (hovered));
            tickTimer (hovered, 10);
        }
        else
        {
            auto& hovered = row.bars()->bar (2);
            hovered.mouseEnter (anyEvent (hovered));
            tickTimer (hovered, 10);
            // The hovered bar also gets both flags, so its value text is painted.
            hovered.getProperties().set (StyleProperties::mouseover, 1);
            hovered.getProperties().set (StyleProperties::mousedown, 1);
        }
    }

    const StepRows::Kind allKinds[] = { StepRows::Kind::gate, StepRows::Kind::slide, StepRows::Kind::pitch,
                                        StepRows::Kind::velocity, StepRows::Kind::cc };
}

TEST (StepEditorPictures, AnimatedControlsInEveryState)
{
    ScopedVureLook installed;
    juce::SharedResourcePointer<VoCLAF_StepGateButton2> stepLook;
    juce::SharedResourcePointer<VoCLAF_MSlider> barLook;
    juce::SharedResourcePointer<VoCLAF_StpLckButton> lockLook;

    // A lambda rather than an image, because the gate strip is painted at 1x and 2x and again for
    // each sample.
    const auto gateStrip = [&] (float scale) { return stateStrip ([&] { return std::make_unique<PictureGateStep> (true, stepLook.get()); }, 60, 56, scale); };
    const auto slideStrip = stateStrip ([&] { return std::make_unique<PictureGateStep> (false, stepLook.get()); }, 60, 56, 1.0f);
    const auto barStrip = stateStrip ([&] { return std::make_unique<ValueBar> (barLook.get()); }, 60, 72, 1.0f);
    const auto lockStrip = stateStrip ([&] { return std::make_unique<LockToggle> (lockLook.get()); }, 14, 14, 4.0f);

    const auto makeSlider = [] {
        auto s = std::make_unique<AniSlider>();
        s->baseColour = juce::Colour (0xff121212);
        s->amount = 0.06f;
        s->setColour (juce::Slider::backgroundColourId, s->baseColour);
        s->setSliderStyle (juce::Slider::LinearBar);
        s->setRange (0.0, 1.0);
        s->setSize (54, 20);
        return s;
    };
    const auto sliderStrip = stateStrip (makeSlider, 60, 24, 1.0f);

    ContactSheet sheet ("animated-controls", 1);
    juce::String labels;
    // Labels are joined with " | " after every state but playing, which must stay last in states.
    for (auto& [state, label] : states)
        labels << label << (state == StepState::playing ? "" : " | ");
    sheet.add ("step toggle, gate (AniStepButton): " + labels, gateStrip (1.0f));
    sheet.add ("step toggle, gate, 2x", gateStrip (2.0f));
    sheet.add ("step toggle, slide", slideStrip);
    sheet.add ("step bar (AniStepSlider), pressed = hovered and edited", barStrip);
    sheet.add ("step-lock toggle (AniButton), 4x", lockStrip);
    sheet.add ("AniSlider on the framework's bar drawing (its looks come with the panels)", sliderStrip);
    sheet.write();

    EXPECT_TRUE (matchesGolden (gateStrip (1.0f), "animated-step-toggle-states"));
    EXPECT_TRUE (matchesGolden (barStrip, "animated-step-bar-states"));
    EXPECT_TRUE (matchesGolden (lockStrip, "animated-lock-toggle-states"));

    // Samples of the strips: the gate step at rest and after a full fade-in, and while playing.
    EXPECT_TRUE (pixelIs (gateStrip (1.0f), 60 * 0 + 4, 4, juce::Colour (0xff27282c)));
    // Cell 3 is hoverFull; x = 60 × 3 + 4 lies 2 px inside the step. The lit hover background
    // differs from the rest colour sampled in cell 0.
    EXPECT_TRUE (pixelIs (gateStrip (1.0f), 60 * 3 + 4, 4, juce::Colour (0xff303135)));
    // Cell 6 is playing and has its own, brighter background.
    EXPECT_TRUE (pixelIs (gateStrip (1.0f), 60 * 6 + 4, 4, juce::Colour (0xff404144)));
}

TEST (StepEditorPictures, StepRowsInEveryState)
{
    ScopedVureLook installed;
    HostHarness host;
    ContactSheet sheet ("step-rows", 1);

    // Every kind is painted at 1x and 2x for the sheet; only the 1x images are compared with
    // goldens.
    for (auto scale : { 1.0f, 2.0f })
    {
        for (auto kind : allKinds)
        {
            // Each row reads the same host tree, and showEveryState rewrites all 16 step and lock
            // properties for each kind.
            StepRows::Row row (host.processor(), kind);
            showEveryState (row, host.processor().mainTree);
            const auto image = paintToImage (row.editor(), scale, juce::Colour (0xff27282c));
            sheet.add (juce::String (StepRows::name (kind)) + " row " + juce::String (scale, 0)
                           + "x: steps 13..16 after the last step, step 3 hovered, step 6 playing, locks shown",
                       image);

            if (scale == 1.0f)
            {
                EXPECT_TRUE (matchesGolden (image, juce::String ("step-row-") + StepRows::name (kind)));
            }
        }
    }

    // write returns the sheet's file, and the check only requires that it now exists.
    EXPECT_TRUE (sheet.write().existsAsFile());
}

TEST (StepEditorPictures, RowSamplesAtTheStatedGeometry)
{
    ScopedVureLook installed;
    HostHarness host;

    StepRows::Row gate (host.processor(), StepRows::Kind::gate);
    showEveryState (gate, host.processor().mainTree);
    const auto gateImage = paintToImage (gate.editor());

    // Step 3 (index 2) hovered at full fade, step 6 playing, step 1 at rest; the 1 px column gaps
    // stay transparent.
    EXPECT_TRUE (pixelIs (gateImage, 57 * 2 + 3, 3, juce::Colour (0xff303135)));
    // Step 6 (index 5) is the playing step set by showEveryState.
    EXPECT_TRUE (pixelIs (gateImage, 57 * 5 + 3, 3, juce::Colour (0xff404144)));
    EXPECT_TRUE (pixelIs (gateImage, 57 * 0 + 3, 3, juce::Colour (0xff27282c)));
    // Step columns repeat every 57 px, and x = 57 × 4 is expected to be one of the 1 px gaps.
    EXPECT_TRUE (pixelIs (gateImage, 57 * 4, 3, juce::Colours::transparentBlack));

    // Disabled steps after the last: their on circles in 0xff383b41.
    EXPECT_TRUE (pixelIs (gateImage, 57 * 15 + 29, 26 + 12, juce::Colour (0xff383b41)));

    // A lock that is off shows in lockOffColour, one that is on in the lane colour.
    EXPECT_TRUE (pixelIs (gateImage, 57 * 0 + 51, 46, juce::Colour (0xff27282c).overlaidWith (juce::Colour (0x734e5257)), 2));
    // Index 2 has its lock on (2 % 4 == 2), so it shows the gate lane colour; index 0 is off.
    EXPECT_TRUE (pixelIs (gateImage, 57 * 2 + 51, 46, juce::Colour (0xffffafe4)));

    // A value bar at 0 shows a 1 px bar at the bottom; a disabled bar is grey.
    StepRows::Row velocity (host.processor(), StepRows::Kind::velocity);
    // Velocity step 1 is set to 0, and step 15 to 0.5. Step 15 lies beyond the last step, so it is
    // drawn disabled.
    host.processor().mainTree.setProperty ("F_c0", 0.0, nullptr);
    host.processor().mainTree.setProperty ("F_c14", 0.5, nullptr);
    dispatchPendingMessages();
    velocity.setLastStep (12);
    const auto bars = paintToImage (velocity.editor());
    // The expected thumb is the bar colour at alpha 0x80 composited over the step background.
    const auto thumb = juce::Colour (0xff27282c).overlaidWith (juce::Colour (0x80f6c481));
    // At value 0 only the bottom row (y 67) is filled, across the bar's width in the first step.
    EXPECT_TRUE (areaIs (bars, { 3, 67, 50, 1 }, thumb, 1));
    EXPECT_TRUE (pixelIs (bars, 28, 66, juce::Colour (0xff27282c)));
    // x = 57 × 14 + 29 is the middle of step 15, which is disabled and so shows grey.
    EXPECT_TRUE (pixelIs (bars, 57 * 14 + 29, 60, juce::Colour (0xff373a40)));
}
