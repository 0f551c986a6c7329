// cGraphicsSystem: the entry to the rendering devices: display mode, capabilities, device creation.
#pragma once

#include "platform/video/RenderTypes.h"
#include "platform/video/cRenderDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Adapter 0 is the only adapter.
class cGraphicsSystem
{
public:
    virtual ~cGraphicsSystem() = default;

    virtual uint32_t GetAdapterCount() const { return 1; }
    // The desktop's current mode.
    virtual RenderResult GetAdapterDisplayMode(uint32_t adapter, DisplayMode& mode) = 0;
    // The modes the display offers (a full-screen device may take any of them), as the system lists
    // them; none when it does not say.
    virtual std::vector<DisplayMode> GetAdapterModes(uint32_t adapter) { return {}; }
    virtual RenderResult GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps& caps) = 0;
    // Creates a device presenting into parameters.deviceWindow. focusWindow is the window whose focus
    // and minimising decide whether a full-screen device is lost. behaviour combines DeviceBehaviour
    // flags. A width or height of 0 in the parameters is replaced by the window's client size.
    virtual RenderResult CreateDevice(uint32_t adapter, DeviceType type, void* focusWindow,
                                      uint32_t behaviour, PresentParameters& parameters,
                                      std::unique_ptr<cRenderDevice>& device) = 0;
    // Why the last failed call failed, for the log; empty when the system does not say.
    virtual std::string GetError() const { return std::string(); }
};
