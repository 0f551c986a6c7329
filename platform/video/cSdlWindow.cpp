// cSdlWindow: window creation, showing and focus, and the mapping of the pointer into back-buffer pixels.
#include "platform/video/cSdlWindow.h"

#include "platform/video/RenderTypes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// The engine's titles are 8-bit text, one character per byte; SDL wants UTF-8.
std::string Latin1ToUtf8(const std::string& text)
{
    // Every byte of 0x80 or above becomes two UTF-8 bytes; for example 0xE9 gives 0xC0|(0xE9>>6) =
    // 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
    std::string converted;
    // The worst case is every byte needing two, so the string is never regrown.
    converted.reserve(text.size() * 2);
    for (unsigned char c : text)
    {
        if (c < 0x80)
        {
            converted += char(c);
            continue;
        }
        converted += char(0xC0 | (c >> 6));
        converted += char(0x80 | (c & 0x3F));
    }
    return converted;
}
} // namespace

cSdlWindow::cSdlWindow(const WindowDescription& description)
    : backBufferWidth(description.width), backBufferHeight(description.height),
      fullScreen(description.fullScreen)
{
    uint32_t flags = SDL_WINDOW_OPENGL | (description.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    int shownWidth = description.width;
    int shownHeight = description.height;
    if (fullScreen)
    {
        // Full screen covers the desktop and shows the back buffer letterboxed, so the window is
        // made at the desktop's size whatever the back buffer asks (SDL refuses sizes past 16384).
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_DisplayMode desktop;
        // If the desktop mode cannot be read, the full-screen window falls back to the back
        // buffer's size.
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
        {
            shownWidth = desktop.w;
            shownHeight = desktop.h;
        }
    }
    window = SDL_CreateWindow(Latin1ToUtf8(description.title).c_str(), SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, shownWidth, shownHeight, flags);
    // On failure the window stays null, and every other method checks for that before touching
    // SDL.
    if (window)
        id = SDL_GetWindowID(window);
}

cSdlWindow::~cSdlWindow()
{
    if (window)
        SDL_DestroyWindow(window);
}

uint32_t cSdlWindow::Flags() const
{
    return window ? SDL_GetWindowFlags(window) : 0;
}

void cSdlWindow::Show()
{
    if (window)
        SDL_ShowWindow(window);
}

void cSdlWindow::Hide()
{
    if (window)
        SDL_HideWindow(window);
}

void cSdlWindow::BringToFront()
{
    if (!window)
        return;
    // The window is restored before it is shown and raised, so a minimised window comes back on
    // screen rather than only taking focus.
    if (IsMinimised())
        SDL_RestoreWindow(window);
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
}

bool cSdlWindow::IsVisible() const
{
    return (Flags() & SDL_WINDOW_SHOWN) != 0;
}

bool cSdlWindow::IsMinimised() const
{
    return (Flags() & SDL_WINDOW_MINIMIZED) != 0;
}

bool cSdlWindow::IsInFront() const
{
    return (Flags() & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void cSdlWindow::SetClientSize(int width, int height)
{
    // A full-screen window keeps the desktop's size, and zero or negative sizes are ignored; in
    // both cases the back buffer size stays as it was.
    if (!window || fullScreen || width <= 0 || height <= 0)
        return;
    // SDL keeps the top-left corner when only the size changes.
    SDL_SetWindowSize(window, width, height);
    backBufferWidth = width;
    backBufferHeight = height;
}

void cSdlWindow::MapPointer(int windowX, int windowY, int& x, int& y) const
{
    x = windowX;
    y = windowY;
    // In a window the client pixels are the back buffer's pixels one to one, so the coordinates
    // pass through unchanged.
    if (!window || !fullScreen)
        return;
    int shownWidth = 0;
    int shownHeight = 0;
    SDL_GetWindowSize(window, &shownWidth, &shownHeight);
    MapLetterboxed(shownWidth, shownHeight, backBufferWidth, backBufferHeight, x, y);
}

void cSdlWindow::MapLetterboxed(int shownWidth, int shownHeight, int bufferWidth, int bufferHeight, int& x,
                                int& y)
{
    // Any zero or negative size leaves the coordinates as they came in.
    if (shownWidth <= 0 || shownHeight <= 0 || bufferWidth <= 0 || bufferHeight <= 0)
        return;
    // The same rectangle the device presents into.
    const RenderRect shown = LetterboxRect(uint32_t(bufferWidth), uint32_t(bufferHeight),
                                           uint32_t(shownWidth), uint32_t(shownHeight));
    // At least 1, so the divisions below never divide by zero.
    const int shownRectWidth = std::max(1, shown.right - shown.left);
    const int shownRectHeight = std::max(1, shown.bottom - shown.top);
    // Floor rather than truncation keeps points left of or above the picture negative, outside the
    // buffer. With a 640-wide buffer and a rectangle from 240 to 1680 (1440 wide), pointer x 960
    // gives floor(720*640/1440) = 320.
    x = int(std::floor(double(x - shown.left) * bufferWidth / shownRectWidth));
    y = int(std::floor(double(y - shown.top) * bufferHeight / shownRectHeight));
}

bool cSdlWindow::TakeMouseLeave()
{
    // The flag is read and cleared together, so each leave that was asked for is reported once.
    const bool wanted = trackingMouseLeave;
    trackingMouseLeave = false;
    return wanted;
}

bool cSdlWindow::TakeRestoreFromMinimised()
{
    // This is cleared on read, so one restore after a minimise is told apart from the restores
    // that follow.
    const bool restored = wasMinimised;
    wasMinimised = false;
    return restored;
}
