// cGLGraphicsSystem: the graphics system on SDL2 and OpenGL: desktop mode, adapter limits, GL devices.
#include "platform/video/cGLGraphicsSystem.h"

#include "platform/video/GLDriverModules.h"
#include "platform/video/cGLRenderDevice.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace
{
// Every query in this file calls this first and returns NotAvailable when it fails, with the
// reason left in the error member.
bool VideoReady(std::string& error)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        return true;
    }
    error = "SDL video is not initialised.";
    return false;
}
} // namespace

RenderResult cGLGraphicsSystem::GetAdapterDisplayMode(uint32_t adapter, DisplayMode& mode)
{
    // Only adapter 0 exists, and it always reads SDL display 0.
    if (adapter != 0)
    {
        return RenderResult::InvalidCall;
    }
    if (!VideoReady(error))
    {
        return RenderResult::NotAvailable;
    }
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
    {
        error = SDL_GetError();
        return RenderResult::NotAvailable;
    }
    mode.width = uint32_t(desktop.w);
    mode.height = uint32_t(desktop.h);
    mode.refreshRate = uint32_t(desktop.refresh_rate);
    // Only the pixel depth of SDL's format is used: 16 bits gives R5G6B5, and every other depth
    // gives X8R8G8B8.
    mode.format = SDL_BITSPERPIXEL(desktop.format) == 16 ? RenderFormat::R5G6B5 : RenderFormat::X8R8G8B8;
    return RenderResult::Ok;
}

std::vector<DisplayMode> cGLGraphicsSystem::GetAdapterModes(uint32_t adapter)
{
    std::vector<DisplayMode> listed;
    // An empty list can mean a wrong adapter or SDL video not being ready; only the second case
    // sets error.
    if (adapter != 0 || !VideoReady(error))
        return listed;
    const int count = SDL_GetNumDisplayModes(0);
    for (int index = 0; index < count; ++index)
    {
        SDL_DisplayMode mode;
        // A mode SDL cannot describe is skipped, so the list can be shorter than count.
        if (SDL_GetDisplayMode(0, index, &mode) != 0)
            continue;
        listed.push_back(
            {uint32_t(mode.w), uint32_t(mode.h), uint32_t(mode.refresh_rate),
             SDL_BITSPERPIXEL(mode.format) == 16 ? RenderFormat::R5G6B5 : RenderFormat::X8R8G8B8});
    }
    return listed;
}

RenderResult cGLGraphicsSystem::ProbeCaps()
{
    // The probe makes its own context current, so the caller's window and context are saved here
    // and made current again at the end.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
    // These SDL attributes stay set after the probe; the device sets the same three again before
    // it creates its context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = probe ? SDL_GL_CreateContext(probe) : nullptr;
    RenderResult result = RenderResult::NotAvailable;
    if (context)
        KeepGLDriverLoadedForLeakChecks();
    // epoxy gives the version as major times ten plus minor, so 33 means OpenGL 3.3.
    if (context && epoxy_gl_version() >= 33)
    {
        GLint size = 0;
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
        caps.maxTextureWidth = caps.maxTextureHeight = uint32_t(size);
        // Texture units are capped at kMaxTextureStages. Blend stages and lights are the device's
        // fixed counts and are not asked of GL.
        caps.maxSimultaneousTextures = uint32_t(std::min(units, GLint(kMaxTextureStages)));
        caps.maxTextureBlendStages = kMaxTextureStages;
        caps.maxActiveLights = kMaxLights;
        // probed is set only on success, so the next GetDeviceCaps retries a failed probe.
        probed = true;
        result = RenderResult::Ok;
    }
    else
    {
        error = std::string("No OpenGL 3.3 context: ") + SDL_GetError();
    }
    if (context)
    {
        SDL_GL_DeleteContext(context);
    }
    if (probe)
    {
        SDL_DestroyWindow(probe);
    }
    // With no previous context, none is current after the probe, because its own context is
    // already deleted.
    if (previousContext)
    {
        SDL_GL_MakeCurrent(previousWindow, previousContext);
    }
    return result;
}

RenderResult cGLGraphicsSystem::GetDeviceCaps(uint32_t adapter, DeviceType type, DeviceCaps& result)
{
    if (adapter != 0)
    {
        return RenderResult::InvalidCall;
    }
    if (type != DeviceType::Hardware || !VideoReady(error))
    {
        return RenderResult::NotAvailable;
    }
    // The first call that reaches this point pays for the hidden window; later calls copy the
    // stored caps.
    if (!probed && Failed(ProbeCaps()))
    {
        return RenderResult::NotAvailable;
    }
    result = caps;
    return RenderResult::Ok;
}

RenderResult cGLGraphicsSystem::CreateDevice(uint32_t adapter, DeviceType type, void* focusWindow,
                                             uint32_t behaviour, PresentParameters& parameters,
                                             std::unique_ptr<cRenderDevice>& device)
{
    device.reset();
    error.clear();
    // hardware == software rejects both cases: neither flag set and both flags set.
    const bool hardware = behaviour & BehaviourHardwareVertexProcessing;
    const bool software = behaviour & BehaviourSoftwareVertexProcessing;
    if (adapter != 0 || hardware == software)
    {
        error = "Invalid adapter or vertex processing.";
        return RenderResult::InvalidCall;
    }
    if (type != DeviceType::Hardware)
    {
        error = "Only the hardware device type exists.";
        return RenderResult::NotAvailable;
    }
    if (!VideoReady(error))
    {
        return RenderResult::NotAvailable;
    }
    // The device fills in defaults on a copy. The caller's parameters are overwritten only after
    // Initialise succeeds, so a failure leaves them as they were passed.
    PresentParameters accepted = parameters;
    auto created = std::make_unique<cGLRenderDevice>(static_cast<SDL_Window*>(parameters.deviceWindow),
                                                     static_cast<SDL_Window*>(focusWindow));
    const RenderResult result = created->Initialise(accepted);
    if (Failed(result))
    {
        // The reason is copied before created is destroyed on return.
        error = created->GetError();
        return result;
    }
    parameters = accepted;
    device = std::move(created);
    return result;
}
