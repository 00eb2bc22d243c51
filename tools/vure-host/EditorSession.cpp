/*
 * Drives a VST2 plug-in's editor from the command line. parseEditorOption turns each editor option
 * into a setting, or into an EditorAction appended in command-line order, and runEditorSession
 * carries these out. It opens a window of the size the editor reports and starts an AudioThread
 * that calls processBlock in real time. It then opens the editor in the window and lets a Session
 * replay the actions, pumping window events and effEditIdle on the calling thread. Afterwards it
 * closes the editor, checks for leftover plug-in windows, destroys the window, pumps briefly,
 * stops the audio, optionally writes the received events and resets the host.
 */
#include "EditorSession.h"

#include "CommandLineNumbers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
    using Clock = std::chrono::steady_clock;

    // How long the editor gets to take in each step of a mouse action, as a hand would leave it.
    constexpr int settleAfterMoveMs = 30;
    // Settle times in milliseconds: the editor runs for this long after each button change.
    constexpr int settleAfterButtonMs = 50;
    constexpr int dragStepMs = 10;
    // A drag moves at most 16 pixels per step, 10 ms apart, so a 100-pixel drag takes ceil(100 /
    // 16) = 7 steps.
    constexpr double dragStepPixels = 16.0;
    // Moves by a distance go in steps of a few pixels, each from where the pointer is then, as a
    // hand moves a mouse: a plug-in that puts the pointer elsewhere meanwhile keeps it there.
    constexpr double relativeStepPixels = 4.0;
    // Pause between the two full clicks of a double click.
    constexpr int doubleClickGapMs = 60;
    // After the last action, before the editor closes: the editor's polling timers run once more.
    constexpr int settleAtEndMs = 200;
    // After the editor closed and the window went: longer than the plug-in framework's housekeeping
    // timer (4 Hz), which runs what it deferred.
    constexpr int settleAfterCloseMs = 400;
    // Before the first action the editor paints; before a picture it finishes a repaint in progress.
    constexpr int settleAfterShowMs = 200;
    // Used when a screenshot names no time: the picture is taken this long after the screenshot
    // action starts.
    constexpr int settleBeforeScreenshotMs = 30;
    // Length of one pump round, which is also the granularity of every settle time.
    constexpr int idleIntervalMs = 10;
    // How long window.show may take.
    constexpr int showTimeoutMs = 20000;
    // How long the window and the plug-in's window in it may take to agree on a new size.
    constexpr int resizeTimeoutMs = 10000;

    using CommandLine::parseNumber;

    // Splits at the first comma, and both parts must be whole numbers of text. "10,20" passes,
    // while "10,20,30" fails because "20,30" is not one number. Each coordinate is limited to
    // ±100000.
    bool parsePoint (const std::string& text, double& x, double& y)
    {
        const auto comma = text.find (',');
        return comma != std::string::npos && parseNumber (text.substr (0, comma), x) && parseNumber (text.substr (comma + 1), y)
               && std::abs (x) <= 100000.0 && std::abs (y) <= 100000.0;
    }

    // Whole milliseconds from zero to one hour.
    bool parseMilliseconds (const std::string& text, int& result)
    {
        double value = 0.0;

        if (! parseNumber (text, value) || value < 0.0 || value > 3600000.0 || value != std::floor (value))
            return false;

        result = (int) value;
        return true;
    }

    // One action option with its kind and button. Kinds that press no button never read the
    // button, so those rows just carry left.
    struct ActionOption
    {
        const char* name;
        EditorAction::Kind kind;
        EditorWindow::Button button;
    };

    const ActionOption actionOptions[] = {
        { "--wait", EditorAction::Kind::wait, EditorWindow::Button::left },
        { "--screenshot", EditorAction::Kind::screenshot, EditorWindow::Button::left },
        { "--move", EditorAction::Kind::move, EditorWindow::Button::left },
        { "--move-by", EditorAction::Kind::moveBy, EditorWindow::Button::left },
        { "--press", EditorAction::Kind::press, EditorWindow::Button::left },
        { "--release", EditorAction::Kind::release, EditorWindow::Button::left },
        { "--right-press", EditorAction::Kind::press, EditorWindow::Button::right },
        { "--right-release", EditorAction::Kind::release, EditorWindow::Button::right },
        { "--click", EditorAction::Kind::click, EditorWindow::Button::left },
        { "--right-click", EditorAction::Kind::click, EditorWindow::Button::right },
        { "--quick-click", EditorAction::Kind::quickClick, EditorWindow::Button::left },
        { "--quick-right-click", EditorAction::Kind::quickClick, EditorWindow::Button::right },
        { "--double-click", EditorAction::Kind::doubleClick, EditorWindow::Button::left },
        { "--drag", EditorAction::Kind::drag, EditorWindow::Button::left },
        { "--right-drag", EditorAction::Kind::drag, EditorWindow::Button::right },
        { "--drag-by", EditorAction::Kind::dragBy, EditorWindow::Button::left },
        { "--right-drag-by", EditorAction::Kind::dragBy, EditorWindow::Button::right },
        { "--scroll", EditorAction::Kind::scroll, EditorWindow::Button::left },
        { "--modifiers", EditorAction::Kind::modifiers, EditorWindow::Button::left },
        { "--key", EditorAction::Kind::key, EditorWindow::Button::left },
        { "--type", EditorAction::Kind::type, EditorWindow::Button::left },
    };

    // Linear search; nullptr for any option that is not an action, such as --canvas.
    const ActionOption* findActionOption (const std::string& option)
    {
        for (const auto& action : actionOptions)
            if (option == action.name)
                return &action;

        return nullptr;
    }

    /** Drives one open editor: its window, the idle calls and the audio thread. */
    class Session
    {
    public:
        Session (Vst2Host& h, EditorWindow& w, const EditorOptions& o) : host (h), window (w), options (o) {}

        /** Handles the window's events and gives the editor its idle calls until the time. */
        bool pumpUntil (Clock::time_point end)
        {
            // do-while, so one round of events and idle always runs, even when the end has already
            // passed. Returns false as soon as the window was closed.
            do
            {
                window.handleEvents();
                host.dispatch (effEditIdle);

                if (window.wasClosed())
                    return false;

                std::this_thread::sleep_for (std::chrono::milliseconds (idleIntervalMs));
            } while (Clock::now() < end);

            return true;
        }

        // Pumps for a duration in milliseconds rather than until a time point.
        bool pump (int milliseconds)
        {
            return pumpUntil (Clock::now() + std::chrono::milliseconds (milliseconds));
        }

        // shownAt is set before the first settle, so a screenshot's @MS counts from the start of
        // the session.
        bool run (std::string& error)
        {
            shownAt = Clock::now();

            if (! settle (settleAfterShowMs, error))
                return false;

            for (const auto& action : options.actions)
                if (! perform (action, error))
                    return false;

            return settle (settleAtEndMs, error);
        }

    private:
        /** Lets the editor run for a while; false (with the reason) when its window was closed. */
        bool settleUntil (Clock::time_point end, std::string& error)
        {
            // Turns a closed window into the error text shared by every action.
            if (pumpUntil (end))
                return true;

            error = "the editor window was closed before the actions ended";
            return false;
        }

        bool settle (int milliseconds, std::string& error)
        {
            return settleUntil (Clock::now() + std::chrono::milliseconds (milliseconds), error);
        }

        /** Lets the editor run until its window and the host's have the size the plug-in asked for
            last: an action or a picture before that would hit or show a window half resized. */
        bool settleSize (std::string& error)
        {
            // Events are handled before each size check so that pending resize notifications are
            // seen. difference keeps the last mismatch for the timeout message.
            const auto end = Clock::now() + std::chrono::milliseconds (resizeTimeoutMs);
            std::string difference;

            for (;;)
            {
                window.handleEvents();

                if (window.hasSettledSize (difference))
                    return true;

                if (Clock::now() > end)
                {
                    error = "the editor's window did not take its new size within " + std::to_string (resizeTimeoutMs) + " ms: " + difference;
                    return false;
                }

                if (! pump (idleIntervalMs))
                {
                    error = "the editor window was closed before the actions ended";
                    return false;
                }
            }
        }

        // Maps canvas coordinates to window pixels. With a 400-pixel canvas and an 800-pixel
        // window, 10.3 becomes lround(20.6) = 21. Without --canvas the factor is 1.
        int scaled (double value) const
        {
            const auto factor = options.canvasWidth > 0.0 ? window.getWidth() / options.canvasWidth : 1.0;
            return (int) std::lround (value * factor);
        }

        bool moveTo (double x, double y, std::string& error)
        {
            return window.movePointer (scaled (x), scaled (y), error);
        }

        // Every button change is followed by settleAfterButtonMs, so each press and release
        // reaches the editor separately.
        bool button (EditorWindow::Button which, bool down, std::string& error)
        {
            return window.setButton (which, down, error) && settle (settleAfterButtonMs, error);
        }

        bool click (const EditorAction& action, std::string& error)
        {
            return moveTo (action.x, action.y, error) && settle (settleAfterMoveMs, error)
                   && button (action.button, true, error) && button (action.button, false, error);
        }

        // Press, stepped moves, settle, then release at the end point. An error at any stage
        // returns at once and can leave the button down.
        bool drag (const EditorAction& action, std::string& error)
        {
            if (! moveTo (action.x, action.y, error) || ! settle (settleAfterMoveMs, error)
                || ! button (action.button, true, error))
                return false;

            // The step count comes from the distance in window pixels: (0,0) to (30,40) after
            // scaling is 50 pixels, so ceil(50 / 16) = 4 steps.
            const auto distance = std::hypot (scaled (action.toX) - scaled (action.x), scaled (action.toY) - scaled (action.y));
            const auto steps = std::max (1, (int) std::ceil (distance / dragStepPixels));

            for (int step = 1; step <= steps; ++step)
            {
                const auto t = (double) step / steps;

                // Each point is interpolated in canvas coordinates and scaled by moveTo, so the
                // last step, t = 1, lands exactly on toX,toY.
                if (! moveTo (action.x + (action.toX - action.x) * t, action.y + (action.toY - action.y) * t, error)
                    || ! settle (dragStepMs, error))
                    return false;
            }

            return settle (settleAfterMoveMs, error) && button (action.button, false, error);
        }

        /** Moves the pointer by the action's distance (toX, toY) in small steps, each from where
            the pointer is by then. */
        bool moveBy (const EditorAction& action, std::string& error)
        {
            // Relative moves go in steps of at most 4 window pixels. dx = 10 gives ceil(10 / 4) =
            // 3 steps.
            const auto dx = scaled (action.toX), dy = scaled (action.toY);
            const auto steps = std::max (1, (int) std::ceil (std::hypot (dx, dy) / relativeStepPixels));
            int movedX = 0, movedY = 0;

            for (int step = 1; step <= steps; ++step)
            {
                // Targets are rounded from the running total and each step sends only the
                // difference, so the steps sum exactly to dx,dy. For dx = 10 the targets 3, 7, 10
                // send 3, 4, 3.
                const auto x = (int) std::lround ((double) dx * step / steps);
                const auto y = (int) std::lround ((double) dy * step / steps);

                if (! window.movePointerBy (x - movedX, y - movedY, error) || ! settle (dragStepMs, error))
                    return false;

                movedX = x;
                movedY = y;
            }

            return true;
        }

        // moveBy works from wherever the pointer is, so the release happens where the pointer ends
        // up, not at X+DX.
        bool dragBy (const EditorAction& action, std::string& error)
        {
            return moveTo (action.x, action.y, error) && settle (settleAfterMoveMs, error)
                   && button (action.button, true, error) && moveBy (action, error)
                   && settle (settleAfterMoveMs, error) && button (action.button, false, error);
        }

        bool screenshot (const EditorAction& action, std::string& error)
        {
            // A screenshot with @MS waits until that time after shownAt. If that time has already
            // passed, settleUntil still pumps one round. Without @MS it waits 30 ms from now.
            const auto at = action.amount >= 0 ? shownAt + std::chrono::milliseconds (action.amount)
                                               : Clock::now() + std::chrono::milliseconds (settleBeforeScreenshotMs);

            // The size must have settled as well, or the picture could show a window that is only
            // half resized.
            if (! settleUntil (at, error) || ! settleSize (error))
                return false;

            RgbImage image;

            if (! window.capture (image, error))
                return false;

            return writePngFile (image, action.text, error);
        }

        bool perform (const EditorAction& action, std::string& error)
        {
            using Kind = EditorAction::Kind;

            // Every action waits first until a resize that the plug-in requested has taken effect,
            // so that it cannot hit a window of the old size.
            if (! settleSize (error))
                return false;

            switch (action.kind)
            {
                case Kind::wait: return settle (action.amount, error);
                case Kind::screenshot: return screenshot (action, error);
                case Kind::move: return moveTo (action.x, action.y, error) && settle (settleAfterMoveMs, error);
                case Kind::moveBy: return moveBy (action, error) && settle (settleAfterMoveMs, error);
                case Kind::press:
                case Kind::release:
                    return moveTo (action.x, action.y, error) && settle (settleAfterMoveMs, error)
                           && button (action.button, action.kind == Kind::press, error);
                case Kind::click: return click (action, error);
                case Kind::quickClick:
                    return moveTo (action.x, action.y, error) && settle (settleAfterMoveMs, error)
                           && window.clickQuickly (action.button, error) && settle (settleAfterButtonMs, error);
                case Kind::doubleClick:
                    // Two complete clicks, each with its own settles, separated by
                    // doubleClickGapMs.
                    return click (action, error) && settle (doubleClickGapMs, error) && click (action, error);
                case Kind::drag: return drag (action, error);
                case Kind::dragBy: return dragBy (action, error);
                case Kind::scroll:
                    return moveTo (action.x, action.y, error) && settle (settleAfterMoveMs, error)
                           && window.scrollWheel (action.amount, error) && settle (settleAfterButtonMs, error);
                // amount carries the shiftKey, ctrlKey and altKey flags that parseEditorOption
                // collected. Zero releases all of them.
                case Kind::modifiers: return window.holdModifiers ((unsigned) action.amount, error) && settle (settleAfterMoveMs, error);
                // amount is an index into EditorWindow::keyNames.
                case Kind::key: return window.pressKey (action.amount, error) && settle (settleAfterButtonMs, error);
                case Kind::type: return window.typeText (action.text, error) && settle (settleAfterButtonMs, error);
            }

            return true;
        }

        Vst2Host& host;
        EditorWindow& window;
        const EditorOptions& options;
        Clock::time_point shownAt;
    };

    /** Calls processReplacing in real time on a thread of its own, as a host's audio thread does,
        while the editor is open on the main thread. */
    class AudioThread
    {
    public:
        AudioThread (Vst2Host& h, const SessionTransport& t, bool rollingTransport)
            : host (h), transport (t), rolling (rollingTransport)
        {
            // The thread starts only in the constructor body, after every member, including
            // stopRequested, is initialised.
            thread = std::thread ([this] { run(); });
        }

        // Joining in the destructor keeps the thread from outliving the host reference it uses.
        ~AudioThread() { stop(); }

        // Can be called twice: after the first join the thread is no longer joinable.
        void stop()
        {
            stopRequested = true;

            if (thread.joinable())
                thread.join();
        }

        /** Samples processed while the transport played (read after stop). */
        std::int64_t getSamplesRolled() const noexcept { return samplesRolled; }

    private:
        void run()
        {
            const auto start = Clock::now();

            while (! stopRequested)
            {
                // The time at which host.samplesProcessed samples would have played. At 48000 Hz,
                // with 96000 samples processed, the next block is due 2 s after start. When
                // behind, blocks run back to back until caught up.
                const auto due = start + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> ((double) host.samplesProcessed / transport.sampleRate));
                const auto now = Clock::now();

                if (now < due)
                {
                    // Sleeps at most 2 ms, so a stop request is noticed quickly.
                    std::this_thread::sleep_for (std::min<Clock::duration> (due - now, std::chrono::milliseconds (2)));
                    continue;
                }

                host.processBlock (transport.blockSize);
            }

            if (rolling)
            {
                // The host stops the transport before it stops processing, as a user presses stop.
                samplesRolled = host.samplesProcessed;
                // samplesRolled is taken before the last block, so R counts only samples processed
                // while playing. That final block lets the plug-in see the transport stop.
                host.transport.playing = false;
                host.processBlock (transport.blockSize);
            }
        }

        Vst2Host& host;
        const SessionTransport transport;
        const bool rolling;
        // Written only by the audio thread. It is read through getSamplesRolled after stop has
        // joined that thread.
        std::int64_t samplesRolled = 0;
        std::atomic<bool> stopRequested { false };
        std::thread thread;
    };

    // Truncates or creates the file. A stream that failed to open stays failed through the writes,
    // so the flush check reports it.
    bool writeRollMidi (const Vst2Host& host, std::int64_t samplesRolled, const std::string& path, std::string& error)
    {
        std::ofstream out (std::filesystem::u8path (path), std::ios::binary | std::ios::trunc);
        out << "# samples " << host.samplesProcessed << " rolled " << samplesRolled << "\n";

        for (const auto& event : host.received)
            out << formatEventLine (event) << "\n";

        if (! out.flush())
        {
            error = "cannot write " + path;
            return false;
        }

        return true;
    }
}

//==============================================================================
bool isEditorOption (const std::string& option, bool& takesValue)
{
    // takesValue defaults to true. Only --editor and --roll are bare flags.
    takesValue = true;

    if (option == "--editor" || option == "--roll")
    {
        takesValue = false;
        return true;
    }

    return option == "--canvas" || option == "--roll-midi" || findActionOption (option) != nullptr;
}

std::string parseEditorOption (const std::string& option, const std::string& value, EditorOptions& options)
{
    // Every editor option opens the editor, even one whose value is then rejected.
    options.open = true;

    if (option == "--editor")
        return {};

    if (option == "--roll")
    {
        options.roll = true;
        return {};
    }

    if (option == "--canvas")
    {
        // The width must be from 1 to 100000 pixels, which keeps the divisor in scaled away from
        // zero.
        if (! parseNumber (value, options.canvasWidth) || options.canvasWidth < 1.0 || options.canvasWidth > 100000.0)
            return "--canvas wants the canvas width in pixels";

        return {};
    }

    if (option == "--roll-midi")
    {
        options.rollMidiFile = value;
        return {};
    }

    const auto* found = findActionOption (option);

    if (found == nullptr)
        return "unknown option " + option;

    // The kind and button come from the table; the switch below fills the coordinates, amount or
    // text.
    EditorAction action;
    action.kind = found->kind;
    action.button = found->button;

    using Kind = EditorAction::Kind;

    switch (action.kind)
    {
        case Kind::wait:
            if (! parseMilliseconds (value, action.amount))
                return "--wait wants milliseconds";
            break;

        case Kind::screenshot:
        {
            // FILE@MS: the picture is taken MS after the window was shown (or at once, if that is past).
            action.text = value;
            action.amount = -1;
            const auto at = value.rfind ('@');

            if (at != std::string::npos && parseMilliseconds (value.substr (at + 1), action.amount))
                action.text = value.substr (0, at);
            else
                action.amount = -1;

            if (action.text.empty())
                return "--screenshot wants a file name";
            break;
        }

        case Kind::move:
        case Kind::press:
        case Kind::release:
        case Kind::click:
        case Kind::quickClick:
        case Kind::doubleClick:
            if (! parsePoint (value, action.x, action.y))
                return option + " wants X,Y, not \"" + value + "\"";
            break;

        case Kind::moveBy:
            if (! parsePoint (value, action.toX, action.toY))
                return option + " wants DX,DY, not \"" + value + "\"";
            break;

        case Kind::drag:
        case Kind::dragBy:
        {
            const auto colon = value.find (':');

            // Both halves must be full points. For --drag the second half is an absolute end
            // point; for --drag-by it is a distance.
            if (colon == std::string::npos || ! parsePoint (value.substr (0, colon), action.x, action.y)
                || ! parsePoint (value.substr (colon + 1), action.toX, action.toY))
                return option + (action.kind == Kind::drag ? " wants X1,Y1:X2,Y2, not \"" : " wants X,Y:DX,DY, not \"") + value + "\"";
            break;
        }

        case Kind::scroll:
        {
            const auto colon = value.find (':');
            double notches = 0.0;

            // N must be a whole number from -100 to 100 and not zero. "100,50:3" scrolls three
            // steps up at 100,50.
            if (colon == std::string::npos || ! parsePoint (value.substr (0, colon), action.x, action.y)
                || ! parseNumber (value.substr (colon + 1), notches) || notches != std::floor (notches)
                || notches == 0.0 || std::abs (notches) > 100.0)
                return "--scroll wants X,Y:N with N wheel steps (positive up, negative down), not \"" + value + "\"";

            action.amount = (int) notches;
            break;
        }

        case Kind::modifiers:
        {
            if (value == "none")
                break;

            size_t start = 0;

            while (start <= value.size())
            {
                // Names are split at '+' or ','. Because the loop runs while start <= size, a
                // trailing separator leaves an empty name and is rejected: "shift+" fails and
                // "shift+ctrl" sets both flags.
                const auto end = std::min (value.find_first_of ("+,", start), value.size());
                const auto name = value.substr (start, end - start);

                if (name == "shift")
                    action.amount |= EditorWindow::shiftKey;
                else if (name == "ctrl")
                    action.amount |= EditorWindow::ctrlKey;
                else if (name == "alt")
                    action.amount |= EditorWindow::altKey;
                else
                    return "--modifiers wants shift, ctrl and alt joined by '+', or none, not \"" + value + "\"";

                start = end + 1;
            }
            break;
        }

        case Kind::key:
        {
            // The key's position in EditorWindow::keyNames becomes amount, which perform passes to
            // pressKey.
            const auto found = std::find (std::begin (EditorWindow::keyNames), std::end (EditorWindow::keyNames), value);

            if (found == std::end (EditorWindow::keyNames))
                return "--key knows no key \"" + value + "\"";

            action.amount = (int) (found - std::begin (EditorWindow::keyNames));
            break;
        }

        case Kind::type:
            // Only characters from space to '~'; empty text is rejected.
            if (value.empty() || ! std::all_of (value.begin(), value.end(), [] (char c) { return c >= 0x20 && c <= 0x7e; }))
                return "--type wants printable ASCII text";

            action.text = value;
            break;
    }

    // Actions keep command-line order, which Session::run follows.
    options.actions.push_back (action);
    return {};
}

void printEditorUsage (std::FILE* to)
{
    std::fprintf (to,
                  "\n"
                  "Editor mode (any of these options): the plug-in's editor opens in a window of the host's\n"
                  "own on the X display ($DISPLAY; the Windows build under wine uses wine's), sized as the\n"
                  "plug-in asks. The plug-in processes on an audio thread meanwhile, in real time. The actions\n"
                  "below run in the order given, as a user's pointer and keys; then the editor closes, the\n"
                  "state is saved (--save-state) and, only if --bars is given, the bars are played and printed.\n"
                  "The window goes as soon as the editor is closed; the run fails when a window of the plug-in\n"
                  "is still shown then.\n"
                  "When the editor has closed, standard error lists the plug-in's calls to the host since the\n"
                  "load (not those of every block): \"vure-host: host call OPCODE INDEX VALUE at MS ms\".\n"
                  "  --editor            open the editor (implied by every option below)\n"
                  "  --roll              the transport plays from the start while the editor is open\n"
                  "  --roll-midi FILE    write the events sent while the editor was open to FILE: a first\n"
                  "                      line \"# samples N rolled R\" (N processed, the first R of them with\n"
                  "                      the transport playing), then one line per event\n"
                  "  --canvas W          coordinates are on a canvas W pixels wide, scaled to the editor's width\n"
                  "  --wait MS           let the editor run for MS milliseconds\n"
                  "  --screenshot FILE[@MS]  save the editor's pixels on screen as a PNG file, at once or\n"
                  "                      when MS milliseconds have passed since the window was shown\n"
                  "  --move X,Y          move the pointer to X,Y in the editor\n"
                  "  --move-by DX,DY     move the pointer by DX,DY in steps of a few pixels, each from where\n"
                  "                      the pointer is then (also where the plug-in put it meanwhile)\n"
                  "  --click X,Y         left press and release at X,Y (--right-click, --double-click)\n"
                  "  --quick-click X,Y   left press and release at X,Y sent together, as a quick click: both\n"
                  "                      reach the window system before the plug-in sees the press\n"
                  "                      (--quick-right-click)\n"
                  "  --press X,Y         left button down at X,Y (--release, --right-press, --right-release)\n"
                  "  --drag X1,Y1:X2,Y2  left press at X1,Y1, move in small steps to X2,Y2, release (--right-drag)\n"
                  "  --drag-by X,Y:DX,DY left press at X,Y, move by DX,DY as --move-by does, release where the\n"
                  "                      pointer is then (--right-drag-by)\n"
                  "  --scroll X,Y:N      N wheel steps at X,Y, positive up\n"
                  "  --modifiers KEYS    hold shift, ctrl, alt (joined by '+') from now on; \"none\" lets go\n"
                  "                      (under wine they reach presses, releases and wheel steps, and the\n"
                  "                      moves of a drag while the pointer stays over the control it pressed:\n"
                  "                      beyond it wine sometimes takes them from the X server, where they are up)\n"
                  "  --key NAME          press a key: return escape tab backspace delete left right up down\n"
                  "                      home end space\n"
                  "  --type TEXT         type printable ASCII text\n");
}

// Returns false with error set when the plug-in has no editor, no size or no window, or when any
// step of the session fails. The host is reset at the end whenever the window was created.
bool runEditorSession (Vst2Host& host, const EditorOptions& options, const SessionTransport& transport, std::string& error)
{
    auto* effect = host.getEffect();

    if (effect == nullptr || (effect->flags & effFlagsHasEditor) == 0)
    {
        error = "the plug-in has no editor";
        return false;
    }

    const auto size = host.getEditorSize();

    if (! size || size->first <= 0 || size->second <= 0)
    {
        error = "the plug-in reports no editor size";
        return false;
    }

    EditorWindow window;

    if (! window.create (host.getText (effGetEffectName) + " (vure-host)", size->first, size->second, error))
        return false;

    // A fresh transport that plays from the start only with --roll.
    host.transport = HostTransport {};
    host.transport.playing = options.roll;
    host.transport.tempo = transport.bpm;
    host.transport.timeSigNumerator = transport.timeSigNumerator;
    host.transport.timeSigDenominator = transport.timeSigDenominator;
    // Prepared before the audio thread starts, so the first processBlock sees this sample rate and
    // block size.
    host.prepare (transport.sampleRate, transport.blockSize);
    // As before playing without the editor: what a state load left for the message thread is done
    // before the first block, so that the transport rolls into the same state.
    host.idle (200);

    auto ok = true;
    std::int64_t samplesRolled = 0;

    {
        // The audio thread runs from before effEditOpen until after the window is gone, so the
        // plug-in processes the whole time the editor exists.
        AudioThread audio (host, transport, options.roll);
        // Installed before effEditOpen so that resize requests made while the editor opens reach
        // the window. The lambda reports each request as taken.
        host.onSizeWindow = [&window] (int width, int height) {
            window.requestSize (width, height);
            return true;
        };

        // The window's parent handle is passed as the pointer argument. A zero result counts as
        // failure.
        if (host.dispatch (effEditOpen, 0, 0, window.getParentHandle()) == 0)
        {
            error = "the plug-in did not open its editor";
            ok = false;
        }
        else
        {
            std::fprintf (stderr, "vure-host: editor %dx%d\n", window.getWidth(), window.getHeight());
            Session session (host, window, options);
            // show must succeed before any action runs. run's error is the one kept.
            ok = window.show (showTimeoutMs, error) && session.run (error);

            // Sent even when show or run failed, so the editor is always closed before the window
            // goes.
            host.dispatch (effEditClose);

            // Hosts take their window down as soon as effEditClose returns: a window the plug-in
            // still has in it then would be handled later, after it is gone, and a dialog left on
            // screen would belong to no editor.
            if (const auto left = window.countPlugInWindows(); left > 0 && ok)
            {
                // Checked only when everything before succeeded, so an earlier error is not
                // overwritten.
                error = "the plug-in still showed " + std::to_string (left) + " window(s) after effEditClose";
                ok = false;
            }
        }

        // Cleared before destroy, so a late resize request cannot reach a window that no longer
        // exists.
        host.onSizeWindow = nullptr;
        window.destroy();

        // What the plug-in deferred runs now, as it would in a host that carries on: anything that
        // still reaches for the window shows here (on Linux an X error ends the host).
        for (const auto end = Clock::now() + std::chrono::milliseconds (settleAfterCloseMs); Clock::now() < end;)
        {
            // Only window events are handled here, with no effEditIdle, because the editor is
            // closed.
            window.handleEvents();
            std::this_thread::sleep_for (std::chrono::milliseconds (idleIntervalMs));
        }
        // Audio stops only after this final pump, so the plug-in keeps processing while its
        // deferred work runs.
        audio.stop();
        samplesRolled = audio.getSamplesRolled();
    }

    // The event file is written only after a successful session.
    if (ok && ! options.rollMidiFile.empty())
        ok = writeRollMidi (host, samplesRolled, options.rollMidiFile, error);

    // Returns the host to an unprepared state with a default transport, a zero sample count and no
    // received events, for whatever runs after the session.
    host.release();
    host.transport = HostTransport {};
    host.samplesProcessed = 0;
    host.received.clear();
    return ok;
}
