#pragma once

// The headless GUI test bench: what every GUI test needs to look at the editor's looks, controls
// and panels without a display.
//
//   GuiBench::ScopedVureLook look;              // the editor's default look, as the editor installs it
//   MyPanel panel;  panel.setSize (912, 52);
//   auto image = GuiBench::paintToImage (panel, 2.0f);           // paint at scale 2
//   EXPECT_TRUE (GuiBench::pixelIs (image, 10, 10, juce::Colour (0xff303135)));
//
//   GuiBench::tickTimer (button, 10);           // ten fade ticks of 22 ms, no waiting
//
//   GuiBench::SyntheticMouse mouse (panel);     // events on the main mouse source, delivered as a
//   mouse.press ({ 30, 20 });                   // window would: to the component under the pointer
//   mouse.dragTo ({ 300, 5 });
//   mouse.release();
//   mouse.press ({ 30, 20 }, GuiBench::rightButton);   // right press: RealtimeModifiers answers too
//   mouse.quickClick ({ 30, 20 }, GuiBench::rightButton);   // ... except when released at once
//
//   GuiBench::ContactSheet sheet ("step-gate-button", 4);   // one PNG per look or control, every
//   sheet.add ("on, fade 1", image);                         // state it draws, labelled
//   sheet.write();                               // -> <build>/contact-sheets/step-gate-button.png
//
//   EXPECT_TRUE (GuiBench::matchesGolden (image, "mbutton-gate-row"));   // tests/fixtures/gui/*.png
//
// Golden images: a test compares its picture with tests/fixtures/gui/<name>.png, channel by channel
// within a small tolerance. A missing or differing golden fails and leaves the picture, and a
// picture of the differences, in <build>/golden-failures/. To accept new pictures deliberately,
// run the tests with VURE_BLESS_GOLDEN=1 (for instance
// `VURE_BLESS_GOLDEN=1 ctest --test-dir build -R <test>`), look at the written PNGs, and commit
// them.
//
// Messages: tests run inside the test main's juce::ScopedJuceInitialiser_GUI, detached from any X
// display. GuiBench::dispatchPendingMessages delivers what is already posted (asynchronous updates,
// values following their tree properties, command messages); TestEnvironment::pumpMessagesUntil
// (harness/TestEnvironment.h) waits for real timers. Stand-ins for a step editor's lane row, the
// editor window and the playing-step poll are in gui/StepEditorStandIns.h; bound step rows of each
// kind in gui/StepRows.h. Popup menus, call-out boxes and dialogs
// cannot open a window here: paint their looks directly (see LookAndFeelBaseTests) or drive their
// asynchronous forms with a pumped loop. JUCE is compiled once, with the plug-in's configuration,
// so modal loops stay off (JUCE_MODAL_LOOPS_PERMITTED 0) here as in the plug-in.
//
// Text: every look draws with the embedded face, so pictures do not depend on the fonts of the
// machine. ScopedVureLook also makes fonts asked for by name (as the framework's own components do)
// resolve to that face.

#include "lookandfeel/RealtimeModifiers.h"
#include "lookandfeel/VoCLAF_Base.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace GuiBench
{
    /** A mouse event on the component with nothing in particular about it. */
    inline juce::MouseEvent anyEvent (juce::Component& c)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &c, &c, juce::Time(), {}, juce::Time(), 1, false);
    }

    //==============================================================================
    /** Installs the shared VoCLAF_Base as the process's default look, as the editor does, and
        forgets typefaces resolved before; restores the previous default when it goes. */
    class ScopedVureLook
    {
    public:
        ScopedVureLook();
        ~ScopedVureLook();

        VoCLAF_Base& look() { return base.get(); }

    private:
        juce::SharedResourcePointer<VoCLAF_Base> base;
        juce::LookAndFeel* previous = nullptr;
    };

    //==============================================================================
    /** Paints a component and its children into a new ARGB image at the given scale, on a
        transparent or the given background. */
    juce::Image paintToImage (juce::Component& component, float scale = 1.0f,
                              juce::Colour background = juce::Colours::transparentBlack);

    /** Paints with a drawing function into a new image of the given logical size and scale. */
    juce::Image paintToImage (int width, int height, float scale, juce::Colour background,
                              const std::function<void (juce::Graphics&)>& paint);

    /** Delivers every message already posted (asynchronous updates, value changes, command
        messages), and those they post in turn, without waiting for timers. Unlike a timed pump it
        cannot miss them on a busy machine. */
    void dispatchPendingMessages();

    /** Calls the timer's callback the given number of times, as ticks of its running timer would. */
    void tickTimer (juce::Timer& timer, int ticks);

    /** Calls the timer's callback until the timer stops itself (at most maxTicks times); returns
        the number of calls. */
    int tickUntilStopped (juce::Timer& timer, int maxTicks = 100);

    //==============================================================================
    // Pixel sampling. Coordinates are image pixels.

    juce::Colour pixel (const juce::Image& image, int x, int y);

    /** The pixel has the colour, each channel within the tolerance. */
    ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 0);

    /** Every pixel of the area has the colour, each channel within the tolerance. */
    ::testing::AssertionResult areaIs (const juce::Image& image, juce::Rectangle<int> area, juce::Colour expected,
                                       int tolerance = 0);

    /** The number of pixels of the area for which the predicate holds. */
    int countPixels (const juce::Image& image, juce::Rectangle<int> area,
                     const std::function<bool (juce::Colour)>& predicate);

    /** Every channel of the two colours lies within the tolerance. */
    bool coloursClose (juce::Colour a, juce::Colour b, int tolerance);

    //==============================================================================
    /** Mouse buttons for SyntheticMouse::press. */
    inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
    inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

    /** Mouse events on the main mouse source, delivered as a window would deliver them: to the
        deepest visible component under the pointer that takes clicks, entering and leaving
        components as the pointer moves; while a button is held every event goes to the component
        that was pressed. Positions are in the root component's coordinates. While it lives,
        RealtimeModifiers reports the buttons and keys it holds, so code that asks for the real-time
        state (a right press) sees them without a window system.

        Set `keys` to hold modifier keys (shift, ctrl, alt) for the following events. */
    class SyntheticMouse
    {
    public:
        explicit SyntheticMouse (juce::Component& root);
        ~SyntheticMouse();

        void moveTo (juce::Point<float> position);
        void press (juce::Point<float> position, juce::ModifierKeys buttons = leftButton);
        void dragTo (juce::Point<float> position);
        void release();
        void click (juce::Point<float> position, juce::ModifierKeys buttons = leftButton);

        /** A click so quick that the window system has taken the release by the time the press
            is handled: the press carries its button, the real-time state holds none. */
        void quickClick (juce::Point<float> position, juce::ModifierKeys buttons = leftButton);

        /** The pointer leaves the root component altogether. */
        void leave();

        void wheel (juce::Point<float> position, float deltaY);

        /** Modifier keys held for the following events. */
        juce::ModifierKeys keys;

        juce::Component* componentUnderMouse() const { return under.getComponent(); }

    private:
        juce::Component* componentAt (juce::Point<float> position) const;
        juce::MouseEvent eventFor (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods) const;
        void setUnder (juce::Component* component, juce::Point<float> position);
        void updateModifiers (juce::ModifierKeys buttons);
        void pressWith (juce::Point<float> position, juce::ModifierKeys buttons, bool realtimeHoldsButtons);

        juce::Component& root;
        juce::Component::SafePointer<juce::Component> under, pressed;
        juce::Point<float> lastPosition, downPosition;
        juce::ModifierKeys heldButtons;
        juce::Time downTime;
        bool dragged = false;
        RealtimeModifiers::ScopedOverride realtime { {} };
    };

    //==============================================================================
    /** Stands in for the window a component lives in, as far as painting goes: it collects the
        areas that the component and its children ask to repaint and, at each frame, paints them
        into an image of the window's size the way the platform's window does (each area cleared,
        then the component painted with those areas as the clip). Frames come from
        paintPendingFrame, or from a timer at the given rate after start. The counters say how much
        was painted, so a test can check that a change repaints only what it should and a
        benchmark can include the cost of painting. */
    class FrameRecorder : private juce::Timer
    {
    public:
        /** Puts the component into the stand-in window at (0, 0); it stays the caller's. */
        explicit FrameRecorder (juce::Component& content, float scale = 1.0f);
        ~FrameRecorder() override;

        /** Paints the areas asked for since the last frame, if any; returns them (window pixels). */
        juce::RectangleList<int> paintPendingFrame();

        /** Paints a frame at this rate from now on, as a window does at the display's rate. */
        void start (int framesPerSecond = 60);
        void stop();

        /** The areas asked for and not yet painted (window pixels). */
        const juce::RectangleList<int>& pendingArea() const { return pending; }

        /** Forgets everything asked for so far, without painting it. */
        void discardPending() { pending.clear(); }

        const juce::Image& picture() const { return image; }

        int framesPainted = 0;
        juce::int64 pixelsPainted = 0;

    private:
        struct AreaCollector;

        void timerCallback() override;

        juce::Component& content;
        juce::Component window;
        const float scale;
        juce::RectangleList<int> pending;
        juce::Image image;
    };

    //==============================================================================
    /** A labelled grid of pictures written as one PNG under <build>/contact-sheets/. */
    class ContactSheet
    {
    public:
        ContactSheet (const juce::String& name, int columns);

        /** Adds a picture with its label; pictures are shown at their pixel size. */
        void add (const juce::String& label, const juce::Image& image);

        /** Paints the component at the scale and adds it. */
        void add (const juce::String& label, juce::Component& component, float scale = 1.0f);

        /** Writes <build>/contact-sheets/<name>.png and returns the file. */
        juce::File write() const;

    private:
        juce::String name;
        int columns;
        juce::Array<std::pair<juce::String, juce::Image>> tiles;
    };

    /** The folder the contact sheets go to, created when missing. */
    juce::File contactSheetFolder();

    //==============================================================================
    /** Compares the picture with tests/fixtures/gui/<name>.png, each channel within the
        tolerance. With VURE_BLESS_GOLDEN set, writes the picture as the new golden instead. */
    ::testing::AssertionResult matchesGolden (const juce::Image& image, const juce::String& name, int tolerance = 8);

    juce::File goldenFile (const juce::String& name);

    /** Reads a PNG; an invalid image when there is none. */
    juce::Image readPng (const juce::File& file);
    bool writePng (const juce::Image& image, const juce::File& file);
}
