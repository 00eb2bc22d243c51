/*
 * Helpers for GUI tests: running queued messages, painting components into software images and
 * checking their pixels, driving a component tree with synthetic mouse events, recording which
 * areas repaint per frame, laying out contact sheets, and comparing images against golden PNG
 * files. SyntheticMouse keeps shared state between calls (the component under the pointer, the
 * pressed one, the held buttons), so a press is followed by drags and a release, and the release
 * resets that state. FrameRecorder gathers the areas its window is asked to repaint and, on each
 * tick, paints only those into its image. Every PNG, golden or not, goes through writePng.
 */
#include "GuiBench.h"
#include "harness/TestFolders.h"

#include <cstdlib>

namespace juce
{
    // Declared here so the loop below can dispatch one system message at a time; with true it
    // returns false once nothing is pending, which ends the loop.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace GuiBench
{
    void dispatchPendingMessages()
    {
        // Capped at 100000 messages, so a message that keeps posting another cannot loop forever.
        for (int i = 0; i < 100000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
        {
        }
    }

    // Remembers the current default look so the destructor can restore it, then makes base the
    // default; clearing the typeface cache makes fonts resolve afresh under the new look.
    ScopedVureLook::ScopedVureLook()
        : previous (&juce::LookAndFeel::getDefaultLookAndFeel())
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&base.get());
        juce::Typeface::clearTypefaceCache();
    }

    ScopedVureLook::~ScopedVureLook()
    {
        // If the previous default was base itself, nullptr is passed, so the default is reset to
        // the framework's own rather than left pointing at base.
        juce::LookAndFeel::setDefaultLookAndFeel (previous == &base.get() ? nullptr : previous);
        juce::Typeface::clearTypefaceCache();
    }

    //==============================================================================
    juce::Image paintToImage (int width, int height, float scale, juce::Colour background,
                              const std::function<void (juce::Graphics&)>& paint)
    {
        // Pixel size is logical size times scale, rounded, and at least 1 so an empty component
        // still gives a valid image: 100 wide at 1.5 gives 150, 0 wide at 2 gives 1.
        const auto w = juce::jmax (1, juce::roundToInt ((float) width * scale));
        const auto h = juce::jmax (1, juce::roundToInt ((float) height * scale));

        // Cleared to transparent; a software image so its pixels can be read back directly.
        juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        juce::Graphics g (image);

        // A transparent background skips the fill, leaving the cleared pixels transparent.
        if (! background.isTransparent())
            g.fillAll (background);

        // The painter draws in logical coordinates; this transform maps them onto the scaled
        // pixels.
        g.addTransform (juce::AffineTransform::scale (scale));
        paint (g);
        return image;
    }

    juce::Image paintToImage (juce::Component& component, float scale, juce::Colour background)
    {
        // true ignores the component's own alpha level, so the picture shows its contents at full
        // opacity.
        return paintToImage (component.getWidth(), component.getHeight(), scale, background,
                             [&component] (juce::Graphics& g) { component.paintEntireComponent (g, true); });
    }

    // Calls the callback directly, so ticks run whether or not the timer was started or a message
    // loop runs.
    void tickTimer (juce::Timer& timer, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            timer.timerCallback();
    }

    // Returns the number of ticks run: a timer that stops itself in its third callback gives 3,
    // one that is not running gives 0, one that never stops gives maxTicks.
    int tickUntilStopped (juce::Timer& timer, int maxTicks)
    {
        int ticks = 0;

        while (timer.isTimerRunning() && ticks < maxTicks)
        {
            timer.timerCallback();
            ++ticks;
        }

        return ticks;
    }

    //==============================================================================
    juce::Colour pixel (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y);
    }

    bool coloursClose (juce::Colour a, juce::Colour b, int tolerance)
    {
        // Each channel, alpha included, must be within the tolerance on its own; a tolerance of 0
        // needs an exact match.
        const auto near = [tolerance] (int p, int q) { return std::abs (p - q) <= tolerance; };
        return near (a.getAlpha(), b.getAlpha()) && near (a.getRed(), b.getRed())
               && near (a.getGreen(), b.getGreen()) && near (a.getBlue(), b.getBlue());
    }

    ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance)
    {
        // A point off the image fails with its own message instead of reading a pixel.
        if (! image.getBounds().contains (x, y))
            return ::testing::AssertionFailure() << "(" << x << ", " << y << ") lies outside the image";

        const auto actual = pixel (image, x, y);

        if (coloursClose (actual, expected, tolerance))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toString()
                                             << ", expected " << expected.toString() << " within " << tolerance;
    }

    ::testing::AssertionResult areaIs (const juce::Image& image, juce::Rectangle<int> area, juce::Colour expected,
                                       int tolerance)
    {
        // The whole area must lie inside the image; the check stops at the first pixel out of
        // tolerance and names the area in the message.
        if (! image.getBounds().contains (area))
            return ::testing::AssertionFailure() << area.toString() << " lies outside the image";

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (auto result = pixelIs (image, x, y, expected, tolerance); ! result)
                    return result << " (in " << area.toString() << ")";

        return ::testing::AssertionSuccess();
    }

    int countPixels (const juce::Image& image, juce::Rectangle<int> area,
                     const std::function<bool (juce::Colour)>& predicate)
    {
        int count = 0;
        // Clipped to the image, so an area reaching past its edges counts only existing pixels,
        // and one wholly outside counts 0.
        const auto clipped = area.getIntersection (image.getBounds());

        for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
            for (int x = clipped.getX(); x < clipped.getRight(); ++x)
                if (predicate (pixel (image, x, y)))
                    ++count;

        return count;
    }

    //==============================================================================
    SyntheticMouse::SyntheticMouse (juce::Component& rootComponent)
        : root (rootComponent)
    {
    }

    SyntheticMouse::~SyntheticMouse()
    {
        // Clears the framework's global modifier state so buttons held here do not carry over into
        // later tests.
        juce::ModifierKeys::currentModifiers = {};
    }

    juce::MouseEvent SyntheticMouse::eventFor (juce::Component& target, juce::Point<float> position,
                                               juce::ModifierKeys mods) const
    {
        // Every event gets its own time, as a real source's would: a slider takes two wheel events
        // with one time for a duplicate.
        static juce::int64 clock = 1000000;
        // The counter is shared by every mouse and advances one millisecond per event.
        const juce::Time now (++clock);

        // Positions are given in root coordinates and converted to the target's; while a button is
        // pressed the event carries the press position and time as its down position and time,
        // otherwise its own.
        const auto local = target.getLocalPoint (&root, position);
        const auto localDown = pressed != nullptr ? target.getLocalPoint (&root, downPosition) : local;

        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), local, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &target, &target, now, localDown,
                                 pressed != nullptr ? downTime : now, 1, dragged);
    }

    void SyntheticMouse::updateModifiers (juce::ModifierKeys buttons)
    {
        heldButtons = buttons;
        // The keyboard modifiers are kept and the mouse button flags replaced by the given ones;
        // both the global current modifiers and realtime are set, so components asking either see
        // the same buttons.
        const auto all = keys.withoutMouseButtons().withFlags (buttons.getRawFlags());
        juce::ModifierKeys::currentModifiers = all;
        realtime.set (all);
    }

    void SyntheticMouse::setUnder (juce::Component* component, juce::Point<float> position)
    {
        // Nothing is sent when the component is unchanged, so repeated moves over one component
        // give no repeated enter and exit.
        if (component == under.getComponent())
            return;

        const auto mods = keys.withoutMouseButtons();

        // under is read through getComponent, so an old component already deleted gets no exit
        // event.
        if (auto* old = under.getComponent())
            old->mouseExit (eventFor (*old, position, mods));

        under = component;

        if (component != nullptr)
            component->mouseEnter (eventFor (*component, position, mods));
    }

    juce::Component* SyntheticMouse::componentAt (juce::Point<float> position) const
    {
        // The root need not be showing (a test rarely puts it on screen): search its children as a
        // window would, then take the root itself.
        const auto p = position.roundToInt();

        // A point outside the root hits nothing.
        if (! root.getLocalBounds().contains (p))
            return nullptr;

        // Children are searched from last to first, the topmost first in z order, skipping
        // invisible ones.
        for (int i = root.getNumChildComponents(); --i >= 0;)
        {
            auto* child = root.getChildComponent (i);
            if (child->isVisible() && child->getBounds().contains (p))
                if (auto* found = child->getComponentAt (child->getLocalPoint (&root, p)))
                    return found;
        }

        // When no child claims the point, the root takes it only if it intercepts clicks itself.
        bool rootTakesClicks = false, childrenTakeClicks = false;
        root.getInterceptsMouseClicks (rootTakesClicks, childrenTakeClicks);
        return rootTakesClicks ? &root : nullptr;
    }

    void SyntheticMouse::moveTo (juce::Point<float> position)
    {
        lastPosition = position;
        // A move reports no buttons held; dragTo is the move with buttons held.
        updateModifiers ({});
        setUnder (componentAt (position), position);

        if (auto* c = under.getComponent())
            c->mouseMove (eventFor (*c, position, keys.withoutMouseButtons()));
    }

    void SyntheticMouse::press (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        pressWith (position, buttons, true);
    }

    void SyntheticMouse::pressWith (juce::Point<float> position, juce::ModifierKeys buttons, bool realtimeHoldsButtons)
    {
        moveTo (position);
        updateModifiers (buttons);

        // With false, the real-time state reports no buttons during the press while the current
        // modifiers still hold them; quickClick uses this.
        if (! realtimeHoldsButtons)
            realtime.set (keys.withoutMouseButtons());

        // The component under the press stays the target of every drag and of the release, even
        // when the pointer leaves it.
        pressed = under;
        downPosition = position;
        downTime = juce::Time::getCurrentTime();
        dragged = false;

        if (auto* c = pressed.getComponent())
            c->mouseDown (eventFor (*c, position, juce::ModifierKeys::currentModifiers));
    }

    void SyntheticMouse::dragTo (juce::Point<float> position)
    {
        lastPosition = position;
        // Becomes true once any drag position differs from the press position and stays true until
        // the release.
        dragged = dragged || position != downPosition;
        updateModifiers (heldButtons);

        if (auto* c = pressed.getComponent())
            c->mouseDrag (eventFor (*c, position, juce::ModifierKeys::currentModifiers));
    }

    void SyntheticMouse::release()
    {
        // The release reports no buttons held, as the framework's does.
        updateModifiers ({});

        // The mouse-up event still carries the released buttons in its modifiers, while the
        // current modifiers already show none.
        if (auto* c = pressed.getComponent())
            c->mouseUp (eventFor (*c, lastPosition, keys.withoutMouseButtons().withFlags (heldButtons.getRawFlags())));

        pressed = nullptr;
        dragged = false;
        heldButtons = {};

        // Back to following the pointer: whatever lies under it now has it (entered, not moved).
        setUnder (componentAt (lastPosition), lastPosition);
    }

    void SyntheticMouse::click (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        // Sends the events of a press and release at the same point, with no drag between them.
        press (position, buttons);
        release();
    }

    void SyntheticMouse::quickClick (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        pressWith (position, buttons, false);
        release();
    }

    void SyntheticMouse::leave()
    {
        updateModifiers ({});
        // Sends an exit to the component under the pointer, at the last position.
        setUnder (nullptr, lastPosition);
    }

    void SyntheticMouse::wheel (juce::Point<float> position, float deltaY)
    {
        // Moving first delivers any enter and move before the wheel event reaches the component
        // under the pointer.
        moveTo (position);
        juce::MouseWheelDetails details {};
        // Only the vertical delta is set; every other wheel detail stays zero.
        details.deltaY = deltaY;

        if (auto* c = under.getComponent())
            c->mouseWheelMove (eventFor (*c, position, keys.withoutMouseButtons()), details);
    }

    //==============================================================================
    namespace
    {
        juce::File outputFolder (const char* name)
        {
            // Created on every call; an existing folder is kept.
            const auto folder = TestFolders::guiOutput().getChildFile (name);
            folder.createDirectory();
            return folder;
        }

        // Height of the label over each tile and the gap around tiles, in sheet pixels.
        constexpr int labelHeight = 18;
        constexpr int tileGap = 10;
    }

    juce::File contactSheetFolder()
    {
        return outputFolder ("contact-sheets");
    }

    //==============================================================================
    /** Sits where a window's own cached image would: every repaint that reaches the top of the
        component tree arrives here. */
    struct FrameRecorder::AreaCollector : public juce::CachedComponentImage
    {
        explicit AreaCollector (FrameRecorder& r) : recorder (r) {}

        void paint (juce::Graphics&) override {}

        bool invalidateAll() override
        {
            // A full repaint counts as the window's whole area.
            return invalidate (recorder.window.getLocalBounds());
        }

        bool invalidate (const juce::Rectangle<int>& area) override
        {
            // As the window does: areas in the window's pixels, at its scale.
            const auto scaled = (area.toFloat() * recorder.scale).getSmallestIntegerContainer();
            // At scale 1.5, area (3, 3, 1, 1) becomes 4.5 to 6 and so (4, 4, 2, 2) after rounding
            // outward, then it is clipped to the image.
            recorder.pending.add (scaled.getIntersection (recorder.image.getBounds()));
            return false;
        }

        void releaseResources() override {}

        FrameRecorder& recorder;
    };

    FrameRecorder::FrameRecorder (juce::Component& c, float s)
        : content (c),
          scale (s)
    {
        // The window matches the content's size and is visible so that repaints of the content
        // reach it.
        window.setBounds (c.getLocalBounds());
        window.setVisible (true);
        image = juce::Image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) window.getWidth() * scale)),
                             juce::jmax (1, juce::roundToInt ((float) window.getHeight() * scale)), true,
                             juce::SoftwareImageType());
        // The collector goes on before the content is added, so no repaint request misses it.
        window.setCachedComponentImage (new AreaCollector (*this));
        window.addAndMakeVisible (content);
        content.setTopLeftPosition (0, 0);
        // The first frame paints the whole image.
        pending.add (image.getBounds());
    }

    FrameRecorder::~FrameRecorder()
    {
        stopTimer();
        // The content is removed before the window goes, and the collector is dropped with the
        // cached image.
        window.removeChildComponent (&content);
        window.setCachedComponentImage (nullptr);
    }

    juce::RectangleList<int> FrameRecorder::paintPendingFrame()
    {
        // Pending areas are taken and cleared before painting, so repaints requested while
        // painting fall into the next frame.
        auto area = pending;
        pending.clear();

        // With nothing pending, nothing is painted and no frame is counted.
        if (area.isEmpty())
            return area;

        for (auto r : area)
        {
            // Each area is cleared so stale pixels do not show through translucent painting; a 10
            // by 20 area adds 200 to the pixel count.
            image.clear (r);
            pixelsPainted += (juce::int64) r.getWidth() * r.getHeight();
        }

        {
            // The renderer is clipped to the pending areas, so painting the whole component
            // touches only their pixels.
            juce::LowLevelGraphicsSoftwareRenderer context (image, {}, area);
            context.addTransform (juce::AffineTransform::scale (scale));
            juce::Graphics g (context);
            content.paintEntireComponent (g, true);
        }

        ++framesPainted;
        return area;
    }

    void FrameRecorder::start (int framesPerSecond)
    {
        startTimerHz (framesPerSecond);
    }

    void FrameRecorder::stop()
    {
        stopTimer();
    }

    void FrameRecorder::timerCallback()
    {
        paintPendingFrame();
    }

    ContactSheet::ContactSheet (const juce::String& sheetName, int columnCount)
        : name (sheetName), columns (juce::jmax (1, columnCount))
    {
    }

    void ContactSheet::add (const juce::String& label, const juce::Image& image)
    {
        tiles.add ({ label, image });
    }

    void ContactSheet::add (const juce::String& label, juce::Component& component, float scale)
    {
        add (label, paintToImage (component, scale));
    }

    juce::File ContactSheet::write() const
    {
        // Rows round up: 5 tiles in 2 columns give 3 rows.
        const auto rows = (tiles.size() + columns - 1) / columns;
        juce::Array<int> columnWidths, rowHeights;
        columnWidths.insertMultiple (0, 0, columns);
        rowHeights.insertMultiple (0, 0, rows);

        for (int i = 0; i < tiles.size(); ++i)
        {
            const auto& image = tiles.getReference (i).second;
            // A column is as wide as its widest image but at least 120 pixels, so labels have
            // room; a row is as tall as its tallest image.
            columnWidths.set (i % columns, juce::jmax (columnWidths[i % columns], image.getWidth(), 120));
            rowHeights.set (i / columns, juce::jmax (rowHeights[i / columns], image.getHeight()));
        }

        // 24 pixels are kept for the title band; two columns of width 120 give a width of 10 + 130
        // + 130 = 270.
        int width = tileGap, height = tileGap + 24;
        for (auto w : columnWidths)
            width += w + tileGap;
        for (auto h : rowHeights)
            height += h + labelHeight + tileGap;

        juce::Image sheet (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff585a60));
        VoCLAF_Base::drawGlyphText (g, name, "Regular", { (float) tileGap, 4.0f, (float) width, 20.0f },
                                    juce::Colours::white, juce::Justification::centredLeft, 14.0f);

        int y = tileGap + 24;
        for (int row = 0; row < rows; ++row)
        {
            int x = tileGap;
            for (int column = 0; column < columns; ++column)
            {
                const auto index = row * columns + column;
                // The last row stops at the last tile.
                if (index >= tiles.size())
                    break;

                const auto& [label, image] = tiles.getReference (index);
                VoCLAF_Base::drawGlyphText (g, label, "Regular",
                                            { (float) x, (float) y, (float) columnWidths[column], (float) labelHeight },
                                            juce::Colour (0xffe0e0e0), juce::Justification::centredLeft, 11.0f);

                // A checkerboard under each picture shows what is transparent.
                const juce::Rectangle<int> area (x, y + labelHeight, image.getWidth(), image.getHeight());
                g.setColour (juce::Colour (0xff2a2a2a));
                g.fillRect (area);
                g.setColour (juce::Colour (0xff333333));
                // Squares are 8 pixels, every other row shifted by 8, and clipped at the picture's
                // right and bottom edges.
                for (int cy = 0; cy < area.getHeight(); cy += 8)
                    for (int cx = ((cy / 8) % 2) * 8; cx < area.getWidth(); cx += 16)
                        g.fillRect (area.getX() + cx, area.getY() + cy, juce::jmin (8, area.getWidth() - cx),
                                    juce::jmin (8, area.getHeight() - cy));

                g.drawImageAt (image, area.getX(), area.getY());
                x += columnWidths[column] + tileGap;
            }

            y += rowHeights[row] + labelHeight + tileGap;
        }

        // Named after the sheet, so a later write of the same name replaces it.
        const auto file = contactSheetFolder().getChildFile (name + ".png");
        writePng (sheet, file);
        return file;
    }

    //==============================================================================
    juce::Image readPng (const juce::File& file)
    {
        // A missing or unreadable file gives an invalid image, which callers test with isValid.
        if (! file.existsAsFile())
            return {};

        juce::PNGImageFormat png;
        juce::FileInputStream in (file);
        return in.openedOk() ? png.decodeImage (in) : juce::Image();
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        // Written whole or not at all, so a reader never sees half a picture.
        juce::TemporaryFile temporary (file);
        {
            juce::FileOutputStream out (temporary.getFile());
            juce::PNGImageFormat png;
            // On failure the temporary file is left behind for its destructor, and the target
            // stays as it was.
            if (! out.openedOk() || ! png.writeImageToStream (image, out))
                return false;
        }
        return temporary.overwriteTargetFileWithTemporary();
    }

    juce::File goldenFile (const juce::String& name)
    {
        return TestFolders::fixtures().getChildFile ("gui").getChildFile (name + ".png");
    }

    ::testing::AssertionResult matchesGolden (const juce::Image& image, const juce::String& name, int tolerance)
    {
        const auto golden = goldenFile (name);

        // The variable only needs to be set; then the image becomes the golden and the check
        // passes without comparing.
        if (std::getenv ("VURE_BLESS_GOLDEN") != nullptr)
        {
            golden.getParentDirectory().createDirectory();
            if (! writePng (image, golden))
                return ::testing::AssertionFailure() << "cannot write " << golden.getFullPathName();
            return ::testing::AssertionSuccess() << "blessed " << golden.getFullPathName();
        }

        // On a failure the actual image is kept under the golden's name in this folder, with a
        // difference image beside it.
        const auto failures = outputFolder ("golden-failures");
        const auto keepActual = [&] { writePng (image, failures.getChildFile (name + ".png")); };

        const auto expected = readPng (golden);
        if (! expected.isValid())
        {
            keepActual();
            return ::testing::AssertionFailure() << "no golden image " << golden.getFullPathName()
                                                 << " (run with VURE_BLESS_GOLDEN=1 to write it)";
        }

        // Different sizes fail before any pixel is compared.
        if (expected.getBounds() != image.getBounds())
        {
            keepActual();
            return ::testing::AssertionFailure() << name << ": size " << image.getWidth() << "x" << image.getHeight()
                                                 << ", golden " << expected.getWidth() << "x" << expected.getHeight();
        }

        juce::Image difference (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
        int differing = 0, worst = 0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto a = image.getPixelAt (x, y), b = expected.getPixelAt (x, y);
                // The largest single-channel difference decides a pixel; worst is tracked over
                // every pixel, including those within tolerance.
                const auto channelDifference = juce::jmax (std::abs (a.getAlpha() - b.getAlpha()),
                                                           std::abs (a.getRed() - b.getRed()),
                                                           std::abs (a.getGreen() - b.getGreen()),
                                                           std::abs (a.getBlue() - b.getBlue()));
                worst = juce::jmax (worst, channelDifference);

                if (channelDifference > tolerance)
                {
                    ++differing;
                    // Differing pixels are red in the difference image; all others stay
                    // transparent.
                    difference.setPixelAt (x, y, juce::Colours::red);
                }
            }
        }

        if (differing == 0)
            return ::testing::AssertionSuccess();

        keepActual();
        writePng (difference, failures.getChildFile (name + "-difference.png"));
        return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ by more than " << tolerance
                                             << " (worst " << worst << "); see " << failures.getFullPathName();
    }
}
