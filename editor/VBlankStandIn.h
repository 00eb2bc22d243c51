#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Sends out the plug-in's pending repaints when the display's vertical blanks do not come.

    On Windows the framework keeps every repaint a window asks for until the next vertical blank of
    its display, which a thread of its own waits for through DXGI. Where that wait always fails
    (wine has no real display to wait on) the windows get only the paints the system starts
    itself: an edit never shows. This watches the vertical blanks of one component's window; while
    none has come for a few frames it paints, once a frame, what every window of this plug-in has
    asked for. Where the blanks arrive it leaves the painting to the framework.

    Only the plug-in's own windows are touched: the framework's list of windows is this library's
    own, so the host's windows and other plug-ins' never appear in it. Message thread only.
*/
class VBlankStandIn : private juce::Timer
{
public:
    using Clock = std::function<double()>;

    /** Watches the vertical blanks of the window that shows `watched` (which must outlive this),
        timed by the clock (milliseconds). */
    explicit VBlankStandIn (
        juce::Component& watched, Clock clock = [] { return juce::Time::getMillisecondCounterHiRes(); });
    ~VBlankStandIn() override;

    /** True while no vertical blank has come for `silenceMs`: the repaints are sent from here. */
    bool isStandingIn() const;

    /** Paints what every window of this plug-in has asked for, now. */
    static void repaintAllWindowsNow();

    static constexpr int framesPerSecond = 60;
    static constexpr double silenceMs = 50.0; // three frames at 60 Hz

    /** What is done once a frame while no vertical blank comes; tests put their own here. */
    std::function<void()> repaintNow = repaintAllWindowsNow;

    /** What a vertical blank of the watched window does. */
    void vBlankArrived();

    void timerCallback() override;

private:
    const Clock now;
    double lastVBlankMs;
    juce::VBlankAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VBlankStandIn)
};
