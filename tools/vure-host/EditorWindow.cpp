#include "EditorWindow.h"

// What the window does alike on every platform; the rest is in EditorWindowX11.cpp and
// EditorWindowWin32.cpp.

void EditorWindow::requestSize (int newWidth, int newHeight)
{
    if (newWidth > 0 && newHeight > 0)
        requestedSize = ((std::uint64_t) (std::uint32_t) newWidth << 32) | (std::uint32_t) newHeight;
}

bool EditorWindow::takeRequestedSize (int& newWidth, int& newHeight)
{
    const auto size = requestedSize.exchange (0);

    if (size == 0)
        return false;

    newWidth = (int) (size >> 32);
    newHeight = (int) (size & 0xffffffffu);
    return newWidth != width || newHeight != height;
}
