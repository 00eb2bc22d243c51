#include "EditorWindow.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

namespace
{
    const char windowClassName[] = "VureHostEditorWindow";

    const std::pair<unsigned, WORD> modifierKeys[] = { { EditorWindow::shiftKey, VK_SHIFT },
                                                       { EditorWindow::ctrlKey, VK_CONTROL },
                                                       { EditorWindow::altKey, VK_MENU } };

    constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

    bool send (INPUT* inputs, UINT count, std::string& error)
    {
        if (SendInput (count, inputs, sizeof (INPUT)) == count)
            return true;

        error = "SendInput failed (error " + std::to_string ((unsigned long) GetLastError()) + ")";
        return false;
    }

    bool sendKey (WORD virtualKey, bool down, std::string& error)
    {
        INPUT input {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        return send (&input, 1, error);
    }
}

struct EditorWindow::Native
{
    HWND window = nullptr;

    bool origin (int& x, int& y) const
    {
        POINT point { 0, 0 };

        if (window == nullptr || ! ClientToScreen (window, &point))
            return false;

        x = point.x;
        y = point.y;
        return true;
    }

    static LRESULT CALLBACK windowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_CLOSE)
        {
            // Only the host destroys the window, after the editor is closed.
            if (auto* owner = reinterpret_cast<bool*> (GetWindowLongPtrW (window, GWLP_USERDATA)))
                *owner = true;

            return 0;
        }

        return DefWindowProcA (window, message, wParam, lParam);
    }
};

EditorWindow::EditorWindow() : native (std::make_unique<Native>()) {}

EditorWindow::~EditorWindow()
{
    destroy();
}

bool EditorWindow::create (const std::string& title, int newWidth, int newHeight, std::string& error, std::optional<Position> position)
{
    destroy();

    const auto instance = GetModuleHandleA (nullptr);
    WNDCLASSEXA windowClass {};
    windowClass.cbSize = sizeof (windowClass);
    windowClass.lpfnWndProc = &Native::windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor (nullptr, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH) GetStockObject (BLACK_BRUSH);
    windowClass.lpszClassName = windowClassName;

    if (RegisterClassExA (&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    {
        error = "cannot register the window class (error " + std::to_string ((unsigned long) GetLastError()) + ")";
        return false;
    }

    width = std::max (1, newWidth);
    height = std::max (1, newHeight);

    RECT frame { 0, 0, width, height };
    AdjustWindowRectEx (&frame, windowStyle, FALSE, 0);

    native->window = CreateWindowExA (0, windowClassName, title.c_str(), windowStyle, position ? position->x : 40, position ? position->y : 40,
                                      frame.right - frame.left, frame.bottom - frame.top,
                                      nullptr, nullptr, instance, nullptr);

    if (native->window == nullptr)
    {
        error = "cannot create the window (error " + std::to_string ((unsigned long) GetLastError()) + ")";
        return false;
    }

    SetWindowLongPtrW (native->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR> (&closeRequested));
    return true;
}

void* EditorWindow::getParentHandle() const
{
    return native->window;
}

bool EditorWindow::show (int timeoutMs, std::string& error)
{
    ShowWindow (native->window, SW_SHOWNORMAL);
    UpdateWindow (native->window);
    SetForegroundWindow (native->window);

    // A window manager (wine's X11 driver under one) places the frame after it is shown; pointer
    // positions are only right once the window stays where it is.
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::milliseconds (timeoutMs);
    auto settledSince = start;
    int lastX = 0, lastY = 0;
    native->origin (lastX, lastY);

    for (;;)
    {
        handleEvents();
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

        const auto now = std::chrono::steady_clock::now();
        int x = 0, y = 0;

        if (! IsWindowVisible (native->window) || ! native->origin (x, y) || x != lastX || y != lastY)
        {
            settledSince = now;
            lastX = x;
            lastY = y;
        }
        else if (now - settledSince >= std::chrono::milliseconds (150))
        {
            return true;
        }

        if (now > end)
        {
            error = "the window was not shown within " + std::to_string (timeoutMs) + " ms";
            return false;
        }
    }
}

void EditorWindow::handleEvents()
{
    int newWidth = 0, newHeight = 0;

    if (native->window != nullptr && takeRequestedSize (newWidth, newHeight))
    {
        width = newWidth;
        height = newHeight;
        RECT frame { 0, 0, width, height };
        AdjustWindowRectEx (&frame, windowStyle, FALSE, 0);
        SetWindowPos (native->window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    MSG message;

    while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage (&message);
        DispatchMessageW (&message);
    }
}

bool EditorWindow::hasSettledSize (std::string&) const
{
    // SetWindowPos has changed the client area by the time it returns, and the plug-in sizes its
    // own child window in the same call that asked for the size.
    return true;
}

bool EditorWindow::movePointer (int x, int y, std::string& error)
{
    int originX = 0, originY = 0;

    if (! native->origin (originX, originY))
    {
        error = "cannot find the window on the screen";
        return false;
    }

    // SetCursorPos puts the pointer on the exact pixel; the empty relative move after it makes the
    // move a hardware input event, as a real mouse's is.
    if (! SetCursorPos (originX + x, originY + y))
    {
        error = "SetCursorPos failed (error " + std::to_string ((unsigned long) GetLastError()) + ")";
        return false;
    }

    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    return send (&input, 1, error);
}

bool EditorWindow::movePointerBy (int dx, int dy, std::string& error)
{
    // From where the pointer is now, also after the plug-in moved it; placed exactly (a relative
    // SendInput move would go through the system's pointer acceleration).
    POINT point {};

    if (! GetCursorPos (&point))
    {
        error = "GetCursorPos failed (error " + std::to_string ((unsigned long) GetLastError()) + ")";
        return false;
    }

    int originX = 0, originY = 0;

    if (! native->origin (originX, originY))
    {
        error = "cannot find the window on the screen";
        return false;
    }

    return movePointer (point.x + dx - originX, point.y + dy - originY, error);
}

namespace
{
    INPUT buttonInput (EditorWindow::Button button, bool down)
    {
        INPUT input {};
        input.type = INPUT_MOUSE;

        if (button == EditorWindow::Button::left)
            input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        else
            input.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;

        return input;
    }
}

bool EditorWindow::setButton (Button button, bool down, std::string& error)
{
    if (! reassertModifiers (error))
        return false;

    auto input = buttonInput (button, down);
    return send (&input, 1, error);
}

bool EditorWindow::clickQuickly (Button button, std::string& error)
{
    if (! reassertModifiers (error))
        return false;

    INPUT inputs[] = { buttonInput (button, true), buttonInput (button, false) };
    return send (inputs, 2, error);
}

bool EditorWindow::scrollWheel (int notches, std::string& error)
{
    if (! reassertModifiers (error))
        return false;

    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;

    for (int i = 0; i < std::abs (notches); ++i)
    {
        input.mi.mouseData = (DWORD) (notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA);

        if (! send (&input, 1, error))
            return false;
    }

    return true;
}

bool EditorWindow::holdModifiers (unsigned modifiers, std::string& error)
{
    for (const auto& [flag, virtualKey] : modifierKeys)
        if (((heldModifiers ^ modifiers) & flag) != 0)
            if (! sendKey (virtualKey, (modifiers & flag) != 0, error))
                return false;

    heldModifiers = modifiers;
    return true;
}

bool EditorWindow::reassertModifiers (std::string& error)
{
    // Under wine a pointer move may take the modifier keys' state from the X server, where the
    // keys this host pressed are up: pressed again, they hold for the button or wheel event that
    // follows. (Not before the moves of a drag: pressed again there, wine lets go of them for the
    // moves.) On Windows this only repeats a held key.
    for (const auto& [flag, virtualKey] : modifierKeys)
        if ((heldModifiers & flag) != 0 && ! sendKey (virtualKey, true, error))
            return false;

    return true;
}

bool EditorWindow::pressKey (int index, std::string& error)
{
    // In the order of keyNames.
    static const WORD keys[] = { VK_RETURN, VK_ESCAPE, VK_TAB, VK_BACK, VK_DELETE, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_SPACE };
    static_assert (std::size (keys) == std::size (keyNames));

    if (index < 0 || index >= (int) std::size (keys))
    {
        error = "no such key";
        return false;
    }

    return sendKey (keys[index], true, error) && sendKey (keys[index], false, error);
}

bool EditorWindow::typeText (const std::string& text, std::string& error)
{
    for (const auto character : text)
    {
        // The key of the current layout that gives the character, as a keyboard would press it
        // (the layout's translation makes the character message from it).
        const auto scan = VkKeyScanW ((WCHAR) character);

        if (scan == -1)
        {
            error = std::string ("the keyboard layout has no key for '") + character + "'";
            return false;
        }

        const auto virtualKey = (WORD) (scan & 0xff);
        const auto pressShift = (scan & 0x100) != 0 && (heldModifiers & shiftKey) == 0;

        if ((pressShift && ! sendKey (VK_SHIFT, true, error))
            || ! sendKey (virtualKey, true, error) || ! sendKey (virtualKey, false, error)
            || (pressShift && ! sendKey (VK_SHIFT, false, error)))
            return false;
    }

    return true;
}

bool EditorWindow::capture (RgbImage& image, std::string& error)
{
    // What the screen shows, as a user sees it: nothing is redrawn for the picture. The thread's
    // messages are handled for a moment first, so that paints already asked for (and wine's copy
    // of the windows to the X server) are not caught half done.
    for (int i = 0; i < 5; ++i)
    {
        handleEvents();
        Sleep (10);
    }

    int originX = 0, originY = 0;

    if (! native->origin (originX, originY))
    {
        error = "cannot find the window on the screen";
        return false;
    }

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    const auto screen = GetDC (nullptr);
    const auto memory = CreateCompatibleDC (screen);
    void* bits = nullptr;
    const auto bitmap = CreateDIBSection (screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto ok = bitmap != nullptr && bits != nullptr;

    if (ok)
    {
        const auto previous = SelectObject (memory, bitmap);
        ok = BitBlt (memory, 0, 0, width, height, screen, originX, originY, SRCCOPY | CAPTUREBLT) != 0;
        GdiFlush();

        if (ok)
        {
            image.setSize (width, height);
            const auto* source = static_cast<const std::uint8_t*> (bits);

            for (size_t i = 0; i < (size_t) width * (size_t) height; ++i)
            {
                image.pixels[i * 3 + 0] = source[i * 4 + 2];
                image.pixels[i * 3 + 1] = source[i * 4 + 1];
                image.pixels[i * 3 + 2] = source[i * 4 + 0];
            }
        }

        SelectObject (memory, previous);
    }

    if (bitmap != nullptr)
        DeleteObject (bitmap);

    DeleteDC (memory);
    ReleaseDC (nullptr, screen);

    if (! ok)
        error = "cannot read the screen";

    return ok;
}

bool EditorWindow::isWindowShown (const std::string& title) const
{
    const auto window = FindWindowA (nullptr, title.c_str());
    return window != nullptr && IsWindowVisible (window);
}

int EditorWindow::countPlugInWindows() const
{
    if (native->window == nullptr)
        return 0;

    // Whatever is in the host's window is the plug-in's.
    int count = 0;

    for (auto child = GetWindow (native->window, GW_CHILD); child != nullptr; child = GetWindow (child, GW_HWNDNEXT))
        ++count;

    // Elsewhere, the shown top-level windows of this process.
    struct Search
    {
        HWND host;
        int found;
    } search { native->window, 0 };

    EnumWindows (
        [] (HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*> (data);
            DWORD process = 0;
            GetWindowThreadProcessId (window, &process);

            if (window != s.host && process == GetCurrentProcessId() && IsWindowVisible (window))
                ++s.found;

            return TRUE;
        },
        reinterpret_cast<LPARAM> (&search));

    return count + search.found;
}

void EditorWindow::destroy()
{
    if (native->window == nullptr)
        return;

    std::string ignored;
    holdModifiers (0, ignored);
    DestroyWindow (native->window);
    native->window = nullptr;
    handleEvents();
}
