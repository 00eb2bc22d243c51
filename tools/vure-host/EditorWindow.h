#pragma once

#include "PngFile.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

/** The host's own top-level window that holds a plug-in's editor, and the desktop around it as a
    test needs it: the pointer and keys driven as a user would, and the pixels on screen read back.

    Linux: an Xlib window on $DISPLAY, input through the XTest extension, pixels from the root
    window. Windows (also under wine): a Win32 window, input through SendInput, pixels from the
    screen. Either way what is pressed and read is the real desktop, so other windows in front of
    the editor (pop-up menus, call-outs) take part as they would for a user.

    Everything runs on the thread that created the window, except requestSize.
*/
class EditorWindow
{
public:
    EditorWindow();
    ~EditorWindow();

    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    /** Where a window's frame goes on the screen; the window manager's choice when none is given. */
    struct Position
    {
        int x = 0, y = 0;
    };

    /** Creates the window, hidden, with a client area of this size. False and a message on failure. */
    bool create (const std::string& title, int width, int height, std::string& error, std::optional<Position> position = {});

    /** What effEditOpen takes as its parent: the X window id or the HWND. */
    void* getParentHandle() const;

    /** Shows the window and waits (handling its events) until the window manager has mapped it,
        for at most timeoutMs. */
    bool show (int timeoutMs, std::string& error);

    /** Handles what waits in the window's event queue (and, on Windows, the whole thread's). */
    void handleEvents();

    /** True once the user (or the window manager) asked to close the window. */
    bool wasClosed() const noexcept { return closeRequested; }

    /** Size of the client area. */
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

    /** May be called from any thread (the plug-in asks from its message thread); the new size is
        applied by the next handleEvents. */
    void requestSize (int newWidth, int newHeight);

    /** True when the window on screen has the size asked for last and so has every window the
        plug-in put in it; otherwise false and what differs. A resize reaches the screen through
        the window manager and the plug-in's own window follows in its own time, so a user only
        acts on the editor once both agree. */
    bool hasSettledSize (std::string& difference) const;

    enum class Button
    {
        left,
        right
    };

    enum Modifier : unsigned
    {
        shiftKey = 1,
        ctrlKey = 2,
        altKey = 4
    };

    /** Pointer to a point of the client area (which may lie outside it). */
    bool movePointer (int x, int y, std::string& error);

    /** Pointer moved by dx, dy from wherever it is now, also where the plug-in last put it. */
    bool movePointerBy (int dx, int dy, std::string& error);

    bool setButton (Button button, bool down, std::string& error);

    /** A press and its release sent together, as a quick click of a real mouse: both have reached
        the window system before the plug-in handles the press. */
    bool clickQuickly (Button button, std::string& error);

    /** One step of the wheel at the pointer: positive up, negative down. */
    bool scrollWheel (int notches, std::string& error);

    /** Holds exactly these modifier keys down from now on (a combination of Modifier flags). */
    bool holdModifiers (unsigned modifiers, std::string& error);

    /** The keys pressKey presses, by name. */
    static constexpr const char* keyNames[] = { "return", "escape", "tab", "backspace", "delete", "left",
                                                "right", "up", "down", "home", "end", "space" };

    /** The key keyNames[index] pressed and released. */
    bool pressKey (int index, std::string& error);

    /** Types printable ASCII text (and nothing else), character by character. */
    bool typeText (const std::string& text, std::string& error);

    /** The pixels of the client area as the screen shows them now. */
    bool capture (RgbImage& image, std::string& error);

    /** How many windows of the plug-in are still on screen: any window in the host's window, and
        any other shown window of this process (the plug-in runs in it) than the host's own. */
    int countPlugInWindows() const;

    /** Whether a window with this title is shown on the screen, whichever program's it is. */
    bool isWindowShown (const std::string& title) const;

    /** Destroys the window (the editor must be closed first). */
    void destroy();

private:
    struct Native;
    std::unique_ptr<Native> native;
    int width = 0;
    int height = 0;
    bool closeRequested = false;
    unsigned heldModifiers = 0;
    std::atomic<std::uint64_t> requestedSize { 0 }; ///< width in the high half, height in the low; 0: none

    /** Presses the held modifier keys again, where the platform may have let go of them. */
    bool reassertModifiers (std::string& error);

    /** The size requestSize asked for last, once; false when there is none. */
    bool takeRequestedSize (int& newWidth, int& newHeight);
};
