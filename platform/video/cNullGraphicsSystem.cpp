// cNullGraphicsSystem: a graphics system without hardware for tests, making null devices.
#include "platform/video/cNullGraphicsSystem.h"

#include "platform/video/cNullRenderDevice.h"

#include <cstdio>
#include <string>

cNullGraphicsSystem::cNullGraphicsSystem(std::shared_ptr<cRenderCallLog> callLog) : log(std::move(callLog)) {}

RenderResult cNullGraphicsSystem::GetAdapterDisplayMode(uint32_t adapter, DisplayMode& mode)
{
    if (adapter != 0)
    {
        return RenderResult::InvalidCall;
    }
    // A failed injected result leaves the caller's mode untouched; the injected result is returned
    // whether or not it is a failure.
    if (!Failed(displayModeResult))
    {
        mode = displayMode;
    }
    return displayModeResult;
}

std::vector<DisplayMode> cNullGraphicsSystem::GetAdapterModes(uint32_t adapter)
{
    if (adapter != 0)
        return {};
    // A list given through SetModes is returned as it stands, even when it is empty.
    if (modesSet)
        return modes;
    // A display like most: its own size and the common smaller ones, each at two refresh rates.
    std::vector<DisplayMode> listed;
    // The desktop mode comes first at its own rate. With the default 1920x1200 every size in the
    // table fits, giving 1 + 6 × 2 = 13 modes.
    listed.push_back(displayMode);
    const uint32_t common[][2] = {{1920, 1080}, {1600, 900}, {1280, 1024},
                                  {1280, 720},  {1024, 768}, {800, 600}};
    for (const auto& size : common)
    {
        // Sizes wider or taller than the desktop are skipped. For a 1280x1024 desktop, 1920x1080
        // and 1600x900 are dropped. 1280x1024 is still listed at 60 and 50, besides the desktop
        // entry itself.
        if (size[0] > displayMode.width || size[1] > displayMode.height)
            continue;
        for (uint32_t rate : {60u, 50u})
            listed.push_back({size[0], size[1], rate, displayMode.format});
    }
    return listed;
}

RenderResult cNullGraphicsSystem::GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps& result)
{
    if (adapter != 0)
    {
        return RenderResult::InvalidCall;
    }
    // The same injected caps are returned for every device type.
    result = caps;
    return RenderResult::Ok;
}

void cNullGraphicsSystem::SetWindowClientSize(uint32_t width, uint32_t height)
{
    clientWidth = width;
    clientHeight = height;
}

RenderResult cNullGraphicsSystem::CreateDevice(uint32_t adapter, DeviceType type, void* focusWindow,
                                               uint32_t behaviour, PresentParameters& parameters,
                                               std::unique_ptr<cRenderDevice>& device)
{
    RenderResult result = defaultCreateResult;
    // The queued result is taken before the adapter is checked, so a call on a bad adapter still
    // uses up one queued result.
    if (!createResults.empty())
    {
        result = createResults.front();
        createResults.pop_front();
    }
    if (adapter != 0)
    {
        result = RenderResult::InvalidCall;
    }
    // The attempt keeps the parameters as the caller passed them, with any zero size not yet
    // replaced, and the final result.
    attempts.push_back(NullCreateAttempt{adapter, type, focusWindow, behaviour, parameters, result});

    char line[256];
    std::snprintf(
        line, sizeof line,
        "CreateDevice adapter %u type %u behaviour 0x%X format %s depth %s size %ux%u windowed %d -> %s",
        adapter, uint32_t(type), behaviour, RenderFormatName(parameters.backBufferFormat),
        parameters.enableAutoDepthStencil ? RenderFormatName(parameters.autoDepthStencilFormat) : "none",
        parameters.backBufferWidth, parameters.backBufferHeight, parameters.windowed ? 1 : 0,
        RenderResultName(result));
    log->Add(line);

    // Cleared on every call, so GetError describes only the latest CreateDevice.
    error.clear();
    if (Failed(result))
    {
        error = createError;
        device.reset();
        return result;
    }
    device = std::make_unique<cNullRenderDevice>(log, parameters, clientWidth, clientHeight);
    // The device has replaced zero sizes with the client size; copying its parameters back shows
    // the caller the size it actually got.
    parameters = device->GetPresentParameters();
    return result;
}
