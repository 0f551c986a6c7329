// cScreen: the size rules, the window, the presentation parameters and the twelve-step device creation chain.
#include "graphics/cScreen.h"

#include "base/FatalMessage.h"
#include "base/cConsole.h"
#include "graphics/cScreenHost.h"
#include "platform/video/cGraphicsSystem.h"
#include "platform/video/cRenderDevice.h"
#include "platform/video/cWindow.h"
#include "platform/video/cWindowSystem.h"

namespace
{
// Which back-buffer format an attempt asks for.
enum class eBackBuffer
{
    AsPresented, // the format of the presentation parameters: ARGB32 full screen, the desktop's in a window
    Argb32,
    Xrgb32,
    Desktop,
};

// One attempt of the creation chain: which back buffer, software or hardware vertex processing,
// the depth format, and the line logged after the attempt.
struct ChainStep
{
    eBackBuffer backBuffer;
    bool softwareVertexProcessing;
    RenderFormat depth;
    const char* logLine;
};

// Tried in order until a device is made; each attempt is followed by its line.
const ChainStep kCreationChain[] = {
    {eBackBuffer::AsPresented, false, RenderFormat::D24X8, "Trying backbuffer format ARGB32..."},
    {eBackBuffer::Xrgb32, false, RenderFormat::D24X8, "Trying backbuffer format XRGB32..."},
    {eBackBuffer::Desktop, false, RenderFormat::D24X8, "Trying backbuffer format DESKTOP..."},
    {eBackBuffer::Argb32, true, RenderFormat::D24X8,
     "Trying backbuffer format ARGB32 with software vertex processing..."},
    {eBackBuffer::Xrgb32, true, RenderFormat::D24X8,
     "Trying backbuffer format XRGB32 with software vertex processing..."},
    {eBackBuffer::Desktop, true, RenderFormat::D24X8,
     "Trying backbuffer format DESKTOP with software vertex processing..."},
    {eBackBuffer::Argb32, false, RenderFormat::D16,
     "Trying backbuffer format ARGB32 with 16 bit depth buffer..."},
    {eBackBuffer::Xrgb32, false, RenderFormat::D16,
     "Trying backbuffer format XRGB32 with 16 bit depth buffer..."},
    {eBackBuffer::Desktop, false, RenderFormat::D16,
     "Trying backbuffer format DESKTOP with 16 bit depth buffer..."},
    {eBackBuffer::Argb32, true, RenderFormat::D16,
     "Trying backbuffer format ARGB32 with 16 bit depth buffer and software processing..."},
    {eBackBuffer::Xrgb32, true, RenderFormat::D16,
     "Trying backbuffer format XRGB32 with 16 bit depth buffer and software processing..."},
    {eBackBuffer::Desktop, true, RenderFormat::D16,
     "Trying backbuffer format DESKTOP with 16 bit depth buffer and software processing..."},
};

// The full-screen width that falls back to 800 x 600 before trying a window.
constexpr int32_t kWideModeWidth = 960;

// AsPresented falls to the default case and takes the parameters' own format, which
// MakePresentParameters sets to ARGB32 full screen and to the desktop's format in a window.
RenderFormat ChosenFormat(eBackBuffer choice, const PresentParameters& parameters, RenderFormat desktopFormat)
{
    switch (choice)
    {
    case eBackBuffer::Argb32:
        return RenderFormat::A8R8G8B8;
    case eBackBuffer::Xrgb32:
        return RenderFormat::X8R8G8B8;
    case eBackBuffer::Desktop:
        return desktopFormat;
    default:
        return parameters.backBufferFormat;
    }
}

// 800 and 600 give "800X600.", with the full stop the log lines end on.
cString SizeText(int32_t width, int32_t height)
{
    return cString::Format("%dX%d.", int(width), int(height));
}
} // namespace

cScreen::cScreen(cWindowSystem& windowSystem) : windows(windowSystem)
{
    name = "Screen";
    className = "SCREEN";
}

cScreen::~cScreen()
{
    Destroy();
}

void cScreen::Initialise(cGraphicsSystem* graphicsSystem)
{
    direct3d = graphicsSystem;
    // Create checks the graphics system itself; this flag only records whether one was handed
    // over.
    initialised = graphicsSystem != nullptr;
}

cRenderDevice* cScreen::Create(const cString& title, int32_t newWidth, int32_t newHeight,
                               int32_t newBitsPerPixel, bool newWindowed)
{
    if (!direct3d)
    {
        Log("Cannot create the device. No graphics system was handed over.", 4);
        return nullptr;
    }
    int32_t tryWidth = newWidth;
    int32_t tryHeight = newHeight;
    bool tryWindowed = newWindowed;
    // Each Retry comes back with a smaller mode or a window. A 960-wide full screen that fails
    // tries 800 x 600 full screen, then a window, and a window that fails ends as Failed, so there
    // are at most three attempts.
    for (;;)
    {
        const eAttemptResult result = TryCreate(title, tryWidth, tryHeight, tryWindowed);
        if (result == eAttemptResult::Retry)
            continue;
        if (result == eAttemptResult::Failed)
            return nullptr;
        // The size stored is the one actually tried, which TryCreate may have replaced with a
        // default or fallback.
        width = tryWidth;
        height = tryHeight;
        bitsPerPixel = newBitsPerPixel;
        windowed = tryWindowed;
        created = true;
        return device.get();
    }
}

cScreen::eAttemptResult cScreen::TryCreate(const cString& title, int32_t& tryWidth, int32_t& tryHeight,
                                           bool& tryWindowed)
{
    // The previous window and class go first, or the class could not be registered again.
    if (window || classRegistered)
        Destroy();
    // Inside the editor the game keeps a window of its own beside the editor's.
    if (host && host->IsEditorPresent())
        tryWindowed = true;
    if (!windows.RegisterWindowClass(kWindowClassName))
    {
        FatalMessage(windows.IsDisplayMissing() ? kNoDisplayText : "Cannot register window class.");
        return eAttemptResult::Failed;
    }
    classRegistered = true;
    Log("Creating DirectX 9 device...");

    const DisplayMode desktop = ReadDesktopMode();
    const int32_t screenWidth = int32_t(desktop.width);
    const int32_t screenHeight = int32_t(desktop.height);
    // A size that is not positive counts as not given.
    const bool sizeGiven = tryWidth > 0 && tryHeight > 0;
    // In a window a size over seven eighths of the desktop, or none, becomes three quarters of it.
    // On 1920 x 1080 the limit is 1680 x 945, so 1700 wide gives 1440 x 810.
    if (tryWindowed)
    {
        const bool tooLarge =
            sizeGiven && (tryWidth > screenWidth / 8 * 7 || tryHeight > screenHeight / 8 * 7);
        if (tooLarge || !sizeGiven)
        {
            tryWidth = screenWidth / 4 * 3;
            tryHeight = screenHeight / 4 * 3;
        }
        Log("Window " + SizeText(tryWidth, tryHeight));
    }
    else
    {
        // Full screen takes the desktop size when none is given; a given size is not checked
        // against it.
        if (!sizeGiven)
        {
            tryWidth = screenWidth;
            tryHeight = screenHeight;
        }
        Log("Fullscreen " + SizeText(tryWidth, tryHeight));
    }

    if (!OpenWindow(title, tryWidth, tryHeight, !tryWindowed))
    {
        // The class goes too, or the next attempt could not register it again.
        Destroy();
        FatalMessage("Cannot create window.");
        return eAttemptResult::Failed;
    }
    PresentParameters parameters = MakePresentParameters(tryWidth, tryHeight, !tryWindowed, desktop.format);
    // presentParameters changes only after a device is made, so a failed attempt keeps the
    // previous ones.
    if (RunCreationChain(parameters, desktop.format))
    {
        Log("Device successfully created.");
        ConsolePrint(" ");
        presentParameters = parameters;
        return eAttemptResult::Created;
    }
    // A window is the last fallback: when every chain step fails there, the whole creation fails.
    if (tryWindowed)
    {
        FatalMessage("Suitable video mode cannot be found!");
        return eAttemptResult::Failed;
    }
    Destroy();
    // Only a width of exactly 960 drops to 800 x 600; any other full-screen size, 800 included,
    // goes to a window next.
    if (tryWidth == kWideModeWidth)
    {
        Log("Trying 800x600 mode...");
        tryWidth = 800;
        tryHeight = 600;
    }
    else
    {
        Log("Trying windowed mode...");
        tryWindowed = true;
    }
    return eAttemptResult::Retry;
}

DisplayMode cScreen::ReadDesktopMode()
{
    DisplayMode mode;
    // A failed read, or a width or height of zero, gives 1024 x 768 in X8R8G8B8 instead.
    if (!Failed(direct3d->GetAdapterDisplayMode(0, mode)) && mode.width > 0 && mode.height > 0)
        return mode;
    Log("Cannot read the desktop display mode. Assuming 1024X768.", 3);
    mode.width = 1024;
    mode.height = 768;
    mode.format = RenderFormat::X8R8G8B8;
    return mode;
}

bool cScreen::OpenWindow(const cString& title, int32_t clientWidth, int32_t clientHeight, bool fullScreen)
{
    WindowDescription description;
    description.className = kWindowClassName;
    description.title = title.IsEmpty() ? "" : title.Text();
    description.width = clientWidth;
    description.height = clientHeight;
    description.fullScreen = fullScreen;
    // Without a host windows always open visible.
    description.visible = !host || host->IsWindowVisible();
    window = windows.CreateWindow(description);
    if (!window)
        return false;
    // mainWindow is static, so GetMainWindow finds this window from anywhere; Destroy clears it
    // only while it is this screen's window.
    mainWindow = window;
    if (description.visible)
        window->BringToFront();
    return true;
}

PresentParameters cScreen::MakePresentParameters(int32_t clientWidth, int32_t clientHeight, bool fullScreen,
                                                 RenderFormat desktopFormat) const
{
    PresentParameters parameters;
    // In a window 0 means the client size, at creation and at every reset.
    parameters.backBufferWidth = fullScreen ? uint32_t(clientWidth) : 0;
    parameters.backBufferHeight = fullScreen ? uint32_t(clientHeight) : 0;
    // Full screen asks for ARGB32; a window must match the desktop, so it takes the desktop's
    // format.
    parameters.backBufferFormat = fullScreen ? RenderFormat::A8R8G8B8 : desktopFormat;
    parameters.backBufferCount = 1;
    parameters.multiSampleType = 0;
    parameters.swapEffect = SwapEffect::Discard;
    parameters.deviceWindow = window->GetNativeHandle();
    parameters.windowed = !fullScreen;
    parameters.enableAutoDepthStencil = true;
    parameters.autoDepthStencilFormat = RenderFormat::D24X8;
    parameters.presentationInterval = PresentInterval::Immediate;
    return parameters;
}

bool cScreen::RunCreationChain(PresentParameters& parameters, RenderFormat desktopFormat)
{
    for (const ChainStep& step : kCreationChain)
    {
        // Each step starts from a fresh copy of the base parameters, so one step's format or depth
        // never carries into the next.
        PresentParameters attempt = parameters;
        attempt.backBufferFormat = ChosenFormat(step.backBuffer, parameters, desktopFormat);
        attempt.autoDepthStencilFormat = step.depth;
        // Every attempt is multithreaded, because the world loads on another thread, and asks for
        // software or hardware vertex processing as the step says.
        const uint32_t behaviour =
            BehaviourMultithreaded | (step.softwareVertexProcessing ? BehaviourSoftwareVertexProcessing
                                                                    : BehaviourHardwareVertexProcessing);
        // The device may fill in what it chose; the screen keeps what it asked for.
        PresentParameters asked = attempt;
        std::unique_ptr<cRenderDevice> made;
        const RenderResult result = direct3d->CreateDevice(0, DeviceType::Hardware, window->GetNativeHandle(),
                                                           behaviour, attempt, made);
        // The line is logged after the attempt, whether it succeeded or not.
        Log(step.logLine);
        if (!Failed(result) && made)
        {
            device = std::move(made);
            // The caller's parameters take this step's format and depth as asked, not what the
            // device may have written back into attempt.
            parameters = asked;
            return true;
        }
        // A failed step logs the reason only when the graphics system gives one, then the next
        // step is tried.
        const std::string reason = direct3d->GetError();
        if (!reason.empty())
            Log(cString("Cannot create the device. ") + reason.c_str(), 2);
    }
    return false;
}

void cScreen::Destroy()
{
    // The device goes before the window it was made on.
    device.reset();
    bool succeeded = true;
    if (window)
    {
        cWindow* closing = window;
        // The pointer is cleared before DestroyWindow, so a failed destroy is not retried by a
        // later call.
        window = nullptr;
        if (mainWindow == closing)
            mainWindow = nullptr;
        if (!windows.DestroyWindow(closing))
        {
            Log("Cannot destroy window.", 3);
            succeeded = false;
        }
    }
    if (classRegistered)
    {
        classRegistered = false;
        if (!windows.UnregisterWindowClass(kWindowClassName))
        {
            Log("Cannot unregister class.", 3);
            succeeded = false;
        }
    }
    // After any failure the size and created state stay as they were, and the host is not told.
    if (!succeeded)
        return;
    created = false;
    width = 0;
    height = 0;
    bitsPerPixel = 0;
    if (host)
        host->OnWindowDestroyed();
}

void cScreen::Resize(int32_t newWidth, int32_t newHeight)
{
    // Only a created windowed screen with a window is resized, and only to a positive size.
    if (!created || !windowed || !window || newWidth <= 0 || newHeight <= 0)
        return;
    width = newWidth;
    height = newHeight;
    window->SetClientSize(newWidth, newHeight);
}
