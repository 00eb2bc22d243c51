/*
 * Implements the editor window on X11. create opens a display connection, checks for XTest and
 * makes a fixed-size top-level window, whose id getParentHandle hands out. show maps the window
 * and pumps handleEvents until a MapNotify arrives, and handleEvents also applies any size from
 * takeRequestedSize and records close requests. The input methods fake pointer, wheel and key
 * events through XTest, placed relative to the window's current screen origin, and capture reads
 * the client area back off the root window. The window-counting methods walk the window tree with
 * the server grabbed, and destroy releases held modifiers before closing the connection.
 */
#include "EditorWindow.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <cstdlib>
#include <thread>
#include <vector>

#include <unistd.h>

// Keeps everything X-specific out of the header: the connection, the host window, the
// delete-window protocol atom and whether the server last reported the window mapped.
struct EditorWindow::Native
{
    Display* display = nullptr;
    Window window = 0;
    Atom deleteWindow = 0;
    bool mapped = false;
    // Set by create; while it is present, setFixedSize sends it as a user-specified position so
    // that a window manager places the window there.
    std::optional<Position> position; // asked of the window manager

    Window root() const { return DefaultRootWindow (display); }

    // Copies XQueryTree's list so that the server-allocated array can be freed at once; the result
    // is empty if the query fails or parent has no children.
    std::vector<Window> childrenOf (Window parent) const
    {
        std::vector<Window> result;
        Window rootFound = 0, parentFound = 0, *children = nullptr;
        unsigned count = 0;

        if (XQueryTree (display, parent, &rootFound, &parentFound, &children, &count) != 0 && children != nullptr)
        {
            result.assign (children, children + count);
            XFree (children);
        }

        return result;
    }

    // Viewable means the window and all its ancestors are mapped, so a mapped window inside an
    // unmapped frame does not count.
    bool isShown (Window w) const
    {
        XWindowAttributes attributes {};
        return XGetWindowAttributes (display, w, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    /** Calls visit for every shown window at the top of the screen or in a window manager's
        frame, but skip and what is in it. Walk it with the server held (HeldServer). */
    template <typename Visit>
    void forEachShownWindow (Window skip, Visit&& visit) const
    {
        // Walks only two levels: the top-level windows, and their direct children, which is where
        // a reparenting window manager puts client windows.
        for (auto top : childrenOf (root()))
        {
            // Skipping top also skips its children, so nothing directly inside skip is visited.
            if (top == skip)
                continue;

            if (isShown (top))
                visit (top);

            for (auto inner : childrenOf (top))
                if (inner != skip && isShown (inner))
                    visit (inner);
        }
    }

    /** The server held while it lives: the plug-in's own thread may take windows down meanwhile,
        and a window gone between two requests would be an X error. */
    struct HeldServer
    {
        explicit HeldServer (Display* d) : display (d) { XGrabServer (display); }

        // Syncing after the ungrab makes the server actually release the grab before the caller
        // goes on, instead of leaving the request queued.
        ~HeldServer()
        {
            XUngrabServer (display);
            XSync (display, False);
        }

        Display* display;
    };

    // Compares w's WM_NAME with title exactly; a window with no name never matches.
    bool hasTitle (Window w, const std::string& title) const
    {
        char* name = nullptr;

        if (XFetchName (display, w, &name) == 0 || name == nullptr)
            return false;

        const auto same = title == name;
        XFree (name);
        return same;
    }

    /** Where the client area's top-left corner is on the screen now (the window manager may have
        moved the frame since the last time). */
    bool origin (int& x, int& y) const
    {
        Window child = 0;
        // Translating the client area's (0,0) to root coordinates gives its screen position,
        // including any frame offset.
        return XTranslateCoordinates (display, window, root(), 0, 0, &x, &y, &child) != 0;
    }

    void setFixedSize (int w, int h) const
    {
        XSizeHints hints {};
        // Equal minimum and maximum sizes ask the window manager not to let the user resize the
        // window. The hints are replaced as a whole on each call, so the position has to be sent
        // again with them.
        hints.flags = PMinSize | PMaxSize;

        if (position.has_value())
        {
            hints.flags |= USPosition;
            hints.x = position->x;
            hints.y = position->y;
        }

        hints.min_width = hints.max_width = w;
        hints.min_height = hints.max_height = h;
        XSetWMNormalHints (display, window, &hints);
    }

    bool key (KeySym symbol, bool down, std::string& error) const
    {
        const auto code = XKeysymToKeycode (display, symbol);

        // A keycode of 0 means that no key in the current keyboard map produces this symbol.
        if (code == 0)
        {
            error = "the X keyboard map has no key for " + std::string (XKeysymToString (symbol) != nullptr ? XKeysymToString (symbol) : "?");
            return false;
        }

        XTestFakeKeyEvent (display, code, down ? True : False, CurrentTime);
        // Syncing flushes the request and waits, so the server has processed the fake event before
        // the caller continues.
        XSync (display, False);
        return true;
    }

    bool tap (KeySym symbol, std::string& error) const
    {
        // The release is sent only if the press succeeded; when either step fails, error holds
        // that step's message.
        return key (symbol, true, error) && key (symbol, false, error);
    }
};

EditorWindow::EditorWindow() : native (std::make_unique<Native>()) {}

EditorWindow::~EditorWindow()
{
    // destroy returns at once when no display is open, so an object that was never created can be
    // destroyed as well.
    destroy();
}

bool EditorWindow::create (const std::string& title, int newWidth, int newHeight, std::string& error, std::optional<Position> position)
{
    // A second create first closes any earlier connection and window.
    destroy();
    // Turns on Xlib's locking for use from more than one thread, and it is called before this
    // object's XOpenDisplay.
    XInitThreads();

    native->display = XOpenDisplay (nullptr);

    if (native->display == nullptr)
    {
        const char* name = std::getenv ("DISPLAY");
        error = "cannot open the X display \"" + std::string (name != nullptr ? name : "") + "\" (run under tools/gui/run-in-xvfb.sh for a private one)";
        return false;
    }

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    // Every fake pointer and key event below needs XTest, so if the extension is missing, create
    // fails and closes the display again.
    if (! XTestQueryExtension (native->display, &eventBase, &errorBase, &major, &minor))
    {
        error = "the X server lacks the XTest extension, which drives the pointer";
        destroy();
        return false;
    }

    // Clamped to at least 1 because X rejects zero-sized windows; for example, a request for 0x300
    // becomes 1x300.
    width = std::max (1, newWidth);
    height = std::max (1, newHeight);

    auto* display = native->display;
    const auto screen = DefaultScreen (display);
    native->position = position;
    // Without a position the window is created at (0,0) with no position hint, which leaves
    // placement to the window manager.
    native->window = XCreateSimpleWindow (display, native->root(), position ? position->x : 0, position ? position->y : 0,
                                          (unsigned) width, (unsigned) height, 0,
                                          BlackPixel (display, screen), BlackPixel (display, screen));
    XStoreName (display, native->window, title.c_str());

    XClassHint classHint {};
    // A writable array is used because XClassHint holds non-const char pointers.
    char className[] = "vure-host";
    classHint.res_name = className;
    classHint.res_class = className;
    XSetClassHint (display, native->window, &classHint);

    native->setFixedSize (width, height);
    // Registering WM_DELETE_WINDOW makes a window manager send a ClientMessage on close instead of
    // dropping the connection; handleEvents turns that message into closeRequested.
    native->deleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols (display, native->window, &native->deleteWindow, 1);
    // StructureNotifyMask is what delivers the MapNotify and UnmapNotify events that handleEvents
    // tracks.
    XSelectInput (display, native->window, StructureNotifyMask);
    XSync (display, False);
    return true;
}

void* EditorWindow::getParentHandle() const
{
    // Returns the X window id cast to a pointer, not an address.
    return reinterpret_cast<void*> (native->window);
}

bool EditorWindow::show (int timeoutMs, std::string& error)
{
    // A window manager may delay the map, so the method waits for the server's MapNotify rather
    // than assuming the window is shown.
    XMapRaised (native->display, native->window);
    XSync (native->display, False);

    // For example, timeoutMs 1000 allows roughly 200 polls at the 5 ms pause, and a timeout of 0
    // still polls once before it fails.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (! native->mapped)
    {
        handleEvents();

        if (std::chrono::steady_clock::now() > end)
        {
            error = "the window was not shown within " + std::to_string (timeoutMs) + " ms";
            return false;
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    return true;
}

void EditorWindow::handleEvents()
{
    if (native->display == nullptr)
        return;

    int newWidth = 0, newHeight = 0;

    // Applies a size taken from takeRequestedSize before draining events, so the change is made on
    // this call.
    if (takeRequestedSize (newWidth, newHeight))
    {
        width = newWidth;
        height = newHeight;
        // The hints must change before the resize, because while minimum and maximum are still
        // fixed at the old size, a window manager may hold the window to it.
        native->setFixedSize (width, height);
        XResizeWindow (native->display, native->window, (unsigned) width, (unsigned) height);
        XSync (native->display, False);
    }

    // XPending flushes and does not block, so the loop drains only the events already queued.
    while (XPending (native->display) > 0)
    {
        XEvent event {};
        XNextEvent (native->display, &event);

        if (event.type == MapNotify)
            native->mapped = true;
        else if (event.type == UnmapNotify)
            native->mapped = false;
        else if (event.type == ClientMessage && (Atom) event.xclient.data.l[0] == native->deleteWindow)
            closeRequested = true;
    }
}

// Returns true when the host window and each of its viewable children measure width x height. On a
// mismatch it fills difference, for example "the plug-in's window is 640x480, the size asked for
// is 800x600".
bool EditorWindow::hasSettledSize (std::string& difference) const
{
    // With no display there is nothing to compare, so the size counts as settled.
    if (native->display == nullptr)
        return true;

    // Asked of the server (a round trip), not taken from events still queued.
    const auto sizeOf = [this] (Window window, int& w, int& h) {
        Window root = 0;
        int x = 0, y = 0;
        unsigned ww = 0, hh = 0, border = 0, depth = 0;

        if (XGetGeometry (native->display, window, &root, &x, &y, &ww, &hh, &border, &depth) == 0)
            return false;

        w = (int) ww;
        h = (int) hh;
        return true;
    };

    const auto describe = [] (const char* what, int w, int h) {
        return std::string (what) + " is " + std::to_string (w) + "x" + std::to_string (h);
    };

    const auto wanted = describe ("the size asked for", width, height);
    int w = 0, h = 0;

    // If XGetGeometry fails, w and h stay 0, so the message reports 0x0.
    if (! sizeOf (native->window, w, h) || w != width || h != height)
    {
        difference = describe ("the host window", w, h) + ", " + wanted;
        return false;
    }

    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;

    // A failed tree query counts as settled, since the host window itself already matched.
    if (XQueryTree (native->display, native->window, &root, &parent, &children, &count) == 0)
        return true;

    auto settled = true;

    // The loop stops at the first mismatched child, so difference names that child.
    for (unsigned i = 0; i < count && settled; ++i)
    {
        XWindowAttributes attributes {};

        // Only what is shown: a plug-in may keep unmapped helper windows of any size.
        if (XGetWindowAttributes (native->display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;

        if (attributes.width != width || attributes.height != height)
        {
            difference = describe ("the plug-in's window", attributes.width, attributes.height) + ", " + wanted;
            settled = false;
        }
    }

    if (children != nullptr)
        XFree (children);

    return settled;
}

// x and y are relative to the client area; for example, with the client area at (100,50) on the
// screen, movePointer (10, 20) puts the pointer at (110,70).
bool EditorWindow::movePointer (int x, int y, std::string& error)
{
    int originX = 0, originY = 0;

    if (! native->origin (originX, originY))
    {
        error = "cannot find the window on the screen";
        return false;
    }

    XTestFakeMotionEvent (native->display, DefaultScreen (native->display), originX + x, originY + y, CurrentTime);
    XSync (native->display, False);
    return true;
}

bool EditorWindow::movePointerBy (int dx, int dy, std::string& error)
{
    // From where the server has the pointer now: after a warp by the plug-in, the move starts
    // there, as a hand's does. (A relative XTest motion would also go through the server's pointer
    // acceleration; this moves exactly.)
    Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;

    // XQueryPointer returns false when the pointer is on another screen than root; otherwise x and
    // y are root coordinates.
    if (! XQueryPointer (native->display, native->root(), &root, &child, &x, &y, &windowX, &windowY, &mask))
    {
        error = "the pointer is on another screen";
        return false;
    }

    // For example, with the pointer at (300,200), dx -5 and dy 10 move it to (295,210).
    XTestFakeMotionEvent (native->display, DefaultScreen (native->display), x + dx, y + dy, CurrentTime);
    XSync (native->display, False);
    return true;
}

bool EditorWindow::setButton (Button button, bool down, std::string& error)
{
    (void) error;
    // X button 1 is the left button and 3 the right one; any Button value other than left maps to
    // 3.
    XTestFakeButtonEvent (native->display, button == Button::left ? 1u : 3u, down ? True : False, CurrentTime);
    XSync (native->display, False);
    return true;
}

bool EditorWindow::clickQuickly (Button button, std::string& error)
{
    (void) error;
    const auto number = button == Button::left ? 1u : 3u;
    // The press and release go out together under a single sync, so nothing comes between them.
    XTestFakeButtonEvent (native->display, number, True, CurrentTime);
    XTestFakeButtonEvent (native->display, number, False, CurrentTime);
    XSync (native->display, False);
    return true;
}

bool EditorWindow::scrollWheel (int notches, std::string& error)
{
    (void) error;
    // X reports each wheel step as a press and release of button 4 (up) or 5 (down).
    const auto button = notches > 0 ? 4u : 5u;

    for (int i = 0; i < std::abs (notches); ++i)
    {
        XTestFakeButtonEvent (native->display, button, True, CurrentTime);
        XTestFakeButtonEvent (native->display, button, False, CurrentTime);
    }

    XSync (native->display, False);
    return true;
}

bool EditorWindow::holdModifiers (unsigned modifiers, std::string& error)
{
    // Only the keys whose flag differs between heldModifiers and modifiers are pressed or
    // released, in Shift, Control, Alt order; going from Shift to Shift plus Ctrl presses only the
    // left Control key.
    static const std::pair<unsigned, KeySym> keys[] = { { shiftKey, XK_Shift_L }, { ctrlKey, XK_Control_L }, { altKey, XK_Alt_L } };

    for (const auto& [flag, symbol] : keys)
        if (((heldModifiers ^ modifiers) & flag) != 0)
            if (! native->key (symbol, (modifiers & flag) != 0, error))
                return false;

    // Reached only when every key change succeeded; if a later key fails, earlier keys in the list
    // may already have changed while heldModifiers keeps its old value.
    heldModifiers = modifiers;
    return true;
}

bool EditorWindow::reassertModifiers (std::string&)
{
    return true; // keys pressed through XTest stay down until released
}

bool EditorWindow::pressKey (int index, std::string& error)
{
    // In the order of keyNames.
    static const KeySym keys[] = { XK_Return, XK_Escape, XK_Tab, XK_BackSpace, XK_Delete, XK_Left, XK_Right, XK_Up, XK_Down, XK_Home, XK_End, XK_space };
    // Keeps this table the same length as keyNames, so any index valid for one is valid for the
    // other.
    static_assert (std::size (keys) == std::size (keyNames));

    // Rejects negative and too-large indexes before they can reach the table.
    if (index < 0 || index >= (int) std::size (keys))
    {
        error = "no such key";
        return false;
    }

    return native->tap (keys[index], error);
}

bool EditorWindow::typeText (const std::string& text, std::string& error)
{
    for (const auto character : text)
    {
        // The printable ASCII characters are their own keysyms.
        const auto symbol = (KeySym) character;
        const auto code = XKeysymToKeycode (native->display, symbol);

        if (code == 0)
        {
            error = std::string ("the X keyboard map has no key for '") + character + "'";
            return false;
        }

        // Shift is needed when the key's first level gives a different symbol and its second level
        // gives this one; on a US layout, for example, '!' sits on the shifted level of the key
        // whose plain symbol is '1'.
        const auto needsShift = XkbKeycodeToKeysym (native->display, code, 0, 0) != symbol
                                && XkbKeycodeToKeysym (native->display, code, 0, 1) == symbol;
        // When Shift is already held through holdModifiers, it is neither pressed nor released
        // here, so the held state survives the typing.
        const auto pressShift = needsShift && (heldModifiers & shiftKey) == 0;

        // Shift goes down before the tap and up after it; any failure stops the text at that
        // character.
        if ((pressShift && ! native->key (XK_Shift_L, true, error))
            || ! native->tap (symbol, error)
            || (pressShift && ! native->key (XK_Shift_L, false, error)))
            return false;
    }

    return true;
}

// Reads from the root window, so the image shows whatever is on screen over the client area,
// including other windows on top.
bool EditorWindow::capture (RgbImage& image, std::string& error)
{
    int originX = 0, originY = 0;

    if (! native->origin (originX, originY))
    {
        error = "cannot find the window on the screen";
        return false;
    }

    XWindowAttributes rootAttributes {};
    XGetWindowAttributes (native->display, native->root(), &rootAttributes);

    // The part of the client area that is on the screen; anything beyond stays black.
    const auto left = std::max (0, originX), top = std::max (0, originY);
    // For example, a 400x300 area at (-50,20) on a 1920x1080 screen reads columns 0 to 349 and
    // rows 20 to 319, placed in the image from x 50.
    const auto right = std::min (rootAttributes.width, originX + width);
    const auto bottom = std::min (rootAttributes.height, originY + height);

    // The image is sized before the off-screen check, so it has the window's size even when
    // capture fails.
    image.setSize (width, height);

    if (right <= left || bottom <= top)
    {
        error = "the window is off the screen";
        return false;
    }

    auto* shot = XGetImage (native->display, native->root(), left, top, (unsigned) (right - left), (unsigned) (bottom - top), AllPlanes, ZPixmap);

    if (shot == nullptr)
    {
        error = "cannot read the screen";
        return false;
    }

    // Scales a masked field to 0..255; with a mask of 0xF800 the shift is 11 and the maximum is
    // 31, so a field of 31 gives 255.
    const auto channel = [] (unsigned long pixel, unsigned long mask) -> std::uint8_t {
        if (mask == 0)
            return 0;

        int shift = 0;
        while (((mask >> shift) & 1) == 0)
            ++shift;

        const auto maximum = mask >> shift;
        return (std::uint8_t) (((pixel & mask) >> shift) * 255 / maximum);
    };

    for (int y = top; y < bottom; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            // XGetPixel takes coordinates within the shot and image.pixel takes coordinates within
            // the client area, hence the two different offsets.
            const auto value = XGetPixel (shot, x - left, y - top);
            auto* out = image.pixel (x - originX, y - originY);
            out[0] = channel (value, shot->red_mask);
            out[1] = channel (value, shot->green_mask);
            out[2] = channel (value, shot->blue_mask);
        }
    }

    XDestroyImage (shot);
    return true;
}

int EditorWindow::countPlugInWindows() const
{
    if (native->display == nullptr || native->window == 0)
        return 0;

    // Asked of the server: the plug-in's own connection has sent its requests by now or not.
    auto* display = native->display;
    // With only_if_exists set, the atom is None when no client has interned _NET_WM_PID, and then
    // no window outside the host counts as the plug-in's.
    const auto pidAtom = XInternAtom (display, "_NET_WM_PID", True);
    const auto ourPid = (unsigned long) getpid();

    const auto isOurs = [display, pidAtom, ourPid] (Window window) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        auto ours = false;

        if (pidAtom != None
            && XGetWindowProperty (display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success
            && data != nullptr)
        {
            // Xlib returns format-32 properties as an array of long, hence the read as unsigned
            // long.
            ours = format == 32 && items == 1 && *reinterpret_cast<unsigned long*> (data) == ourPid;
            XFree (data);
        }

        return ours;
    };

    // The grab lasts until return, covering the child query and the whole walk.
    const Native::HeldServer held (display);

    // Whatever is in the host's window is the plug-in's; elsewhere, the shown windows marked with
    // this process's id.
    auto count = (int) native->childrenOf (native->window).size();

    // Passing the host window as skip keeps it out of the walk, and when it is top-level, its
    // children too, so none of them is counted twice.
    native->forEachShownWindow (native->window, [&] (Window window) {
        if (isOurs (window))
            ++count;
    });

    return count;
}

// True if any viewable top-level window, or any viewable child of one, has exactly this WM_NAME.
bool EditorWindow::isWindowShown (const std::string& title) const
{
    if (native->display == nullptr)
        return false;

    const Native::HeldServer held (native->display);
    auto found = false;

    // Once found is true, || skips hasTitle for the remaining windows.
    native->forEachShownWindow (0, [&] (Window window) { found = found || native->hasTitle (window, title); });
    return found;
}

void EditorWindow::destroy()
{
    if (native->display == nullptr)
        return;

    std::string ignored;
    // Modifiers are released before the connection closes, so Shift, Control or Alt are not left
    // held on the server for whatever runs next.
    holdModifiers (0, ignored);

    if (native->window != 0)
        XDestroyWindow (native->display, native->window);

    XCloseDisplay (native->display);
    // The fields are reset so that destroy can run again, as the destructor does, without touching
    // a closed display.
    native->display = nullptr;
    native->window = 0;
    native->mapped = false;
}
