// cGLRenderDevice: the rendering device on OpenGL 3.3 core, presenting into an SDL window.
#include "platform/video/cGLRenderDevice.h"

#include "platform/video/GLDriverModules.h"
#include "platform/video/cGLTexture.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Any value not listed here, such as one outside the compare range, gives GL_ALWAYS.
GLenum CompareOf(uint32_t function)
{
    switch (function)
    {
    case CompareNever:
        return GL_NEVER;
    case CompareLess:
        return GL_LESS;
    case CompareEqual:
        return GL_EQUAL;
    case CompareLessEqual:
        return GL_LEQUAL;
    case CompareGreater:
        return GL_GREATER;
    case CompareNotEqual:
        return GL_NOTEQUAL;
    case CompareGreaterEqual:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// Any value not listed here gives GL_ONE. The two "both" factors never reach this function as the
// source factor, because ApplyBlendState expands them first.
GLenum BlendFactorOf(uint32_t factor)
{
    switch (factor)
    {
    case BlendZero:
        return GL_ZERO;
    case BlendSrcColour:
        return GL_SRC_COLOR;
    case BlendInvSrcColour:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendSrcAlpha:
        return GL_SRC_ALPHA;
    case BlendInvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendDestAlpha:
        return GL_DST_ALPHA;
    case BlendInvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendDestColour:
        return GL_DST_COLOR;
    case BlendInvDestColour:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendSrcAlphaSat:
        return GL_SRC_ALPHA_SATURATE;
    case BlendFactorColour:
        return GL_CONSTANT_COLOR;
    case BlendInvFactorColour:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
        return GL_ONE;
    }
}

// Any operation not listed here blends by adding.
GLenum BlendEquationOf(uint32_t operation)
{
    switch (operation)
    {
    case BlendOpSubtract:
        return GL_FUNC_SUBTRACT;
    case BlendOpRevSubtract:
        return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOpMin:
        return GL_MIN;
    case BlendOpMax:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// Any address mode not listed here wraps with GL_REPEAT.
GLenum AddressOf(uint32_t address)
{
    switch (address)
    {
    case AddressMirror:
        return GL_MIRRORED_REPEAT;
    case AddressClamp:
        return GL_CLAMP_TO_EDGE;
    case AddressBorder:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

// The min filter picks nearest or linear sampling within a level; any value at or above
// FilterLinear counts as linear. The mip filter picks no mipmaps, the nearest level, or (for any
// other value) a blend between levels. For example, min FilterLinear with mip FilterPoint gives
// GL_LINEAR_MIPMAP_NEAREST.
GLenum MinFilterOf(uint32_t minFilter, uint32_t mipFilter)
{
    const bool linear = minFilter >= FilterLinear;
    if (mipFilter == FilterNone)
    {
        return linear ? GL_LINEAR : GL_NEAREST;
    }
    if (mipFilter == FilterPoint)
    {
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// These two 32-bit formats are the only ones accepted for back buffers and render targets.
bool IsColourFormat(RenderFormat format)
{
    return format == RenderFormat::X8R8G8B8 || format == RenderFormat::A8R8G8B8;
}

// A rectangle inside a surface, or the whole surface for none.
bool ResolveRect(const RenderRect* rect, const cRenderSurface& surface, RenderRect& resolved)
{
    // With no rectangle the whole surface is used, and that is always valid.
    if (!rect)
    {
        resolved = RenderRect{0, 0, int32_t(surface.GetWidth()), int32_t(surface.GetHeight())};
        return true;
    }
    resolved = *rect;
    // A given rectangle must be non-empty and lie inside the surface, with right and bottom
    // exclusive; {0,0,640,480} fits a 640x480 surface. resolved is filled in even when the check
    // fails.
    return rect->left >= 0 && rect->top >= 0 && rect->left < rect->right && rect->top < rect->bottom &&
           rect->right <= int32_t(surface.GetWidth()) && rect->bottom <= int32_t(surface.GetHeight());
}
} // namespace

// The focus window falls back to the device window. backBuffer starts as a sizeless placeholder
// that CreateBackBuffer replaces, and renderTarget points at it from the start.
cGLRenderDevice::cGLRenderDevice(SDL_Window* deviceWindow, SDL_Window* focus)
    : window(deviceWindow), focusWindow(focus ? focus : deviceWindow),
      registry(std::make_shared<cGLTextureRegistry>()), program(std::make_unique<cGLFixedFunctionProgram>()),
      backBuffer(nullptr, 0, 0, 0, RenderFormat::Unknown), renderTarget(&backBuffer)
{
}

cGLRenderDevice::~cGLRenderDevice()
{
    // The registry is detached even when no context was ever created; every texture made by
    // CreateTexture holds this same registry.
    registry->DetachDevice();
    if (!context)
    {
        return;
    }
    // The GL objects belong to this context, so it is made current before any deletion. program is
    // reset here, while the context still exists, rather than when the members are destroyed after
    // it is gone.
    MakeCurrent();
    DestroyBackBuffer();
    glDeleteSamplers(kMaxTextureStages, samplers);
    geometry.Release();
    program.reset();
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
}

RenderResult cGLRenderDevice::CheckParameters(PresentParameters& newParameters)
{
    // A windowed device may leave the format unknown and gets X8R8G8B8; a full-screen device must
    // name a format.
    if (newParameters.backBufferFormat == RenderFormat::Unknown && newParameters.windowed)
    {
        newParameters.backBufferFormat = RenderFormat::X8R8G8B8;
    }
    if (!IsColourFormat(newParameters.backBufferFormat))
    {
        error = std::string("Back-buffer format ") + RenderFormatName(newParameters.backBufferFormat) +
                " is not offered.";
        return RenderResult::NotAvailable;
    }
    // The depth format is checked only when automatic depth is on.
    if (newParameters.enableAutoDepthStencil && newParameters.autoDepthStencilFormat != RenderFormat::D24X8 &&
        newParameters.autoDepthStencilFormat != RenderFormat::D16)
    {
        error = std::string("Depth format ") + RenderFormatName(newParameters.autoDepthStencilFormat) +
                " is not offered.";
        return RenderResult::NotAvailable;
    }
    if (newParameters.multiSampleType != 0)
    {
        error = "Multisampling is not offered.";
        return RenderResult::NotAvailable;
    }
    // More than 3 is an error and 0 becomes 1. Whatever the count, CreateBackBuffer makes a single
    // colour renderbuffer.
    if (newParameters.backBufferCount > 3)
    {
        error = "Too many back buffers.";
        return RenderResult::InvalidCall;
    }
    newParameters.backBufferCount = std::max(1u, newParameters.backBufferCount);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // A width or height of zero takes the window's size, at least 1.
    if (newParameters.backBufferWidth == 0)
    {
        newParameters.backBufferWidth = uint32_t(std::max(1, width));
    }
    if (newParameters.backBufferHeight == 0)
    {
        newParameters.backBufferHeight = uint32_t(std::max(1, height));
    }
    // maxTextureSize is still 0 during Initialise's first check, so the size limit applies only
    // from the second check on.
    if (maxTextureSize &&
        (newParameters.backBufferWidth > maxTextureSize || newParameters.backBufferHeight > maxTextureSize))
    {
        error = "The back buffer is larger than the device can draw.";
        return RenderResult::InvalidCall;
    }
    return RenderResult::Ok;
}

RenderResult cGLRenderDevice::Initialise(PresentParameters& newParameters)
{
    // A null window is the caller's error (InvalidCall); a window without the OpenGL flag cannot
    // hold a context (NotAvailable).
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
    {
        error = "The device window is not an OpenGL window.";
        return window ? RenderResult::NotAvailable : RenderResult::InvalidCall;
    }
    // The format checks run before any context is created, so bad parameters cost nothing.
    const RenderResult checked = CheckParameters(newParameters);
    if (Failed(checked))
    {
        return checked;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    context = SDL_GL_CreateContext(window);
    if (!context)
    {
        error = std::string("No OpenGL 3.3 context: ") + SDL_GetError();
        return RenderResult::NotAvailable;
    }
    KeepGLDriverLoadedForLeakChecks();
    MakeCurrent();
    // On this and any later failure the context stays in the member, and the destructor deletes
    // it.
    if (epoxy_gl_version() < 33)
    {
        error = "OpenGL 3.3 is not available.";
        return RenderResult::NotAvailable;
    }
    // Presentation never waits for the vertical blank.
    SDL_GL_SetSwapInterval(0);
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    maxTextureSize = uint32_t(size);
    // The blend matrices take 12 components each; the rest of the shaders' uniforms stay under 1,024.
    GLint components = 0;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &components);
    // Blend matrices are all or nothing: if the limit cannot hold 12 components per matrix plus
    // 1,024 more, maxBlendMatrices is 0 and SetBlendMatrices refuses any count above zero.
    maxBlendMatrices = uint32_t(components) >= 12 * kMaxBlendMatrices + 1024 ? kMaxBlendMatrices : 0;
    // The back buffer's size could not be checked before the context told the limit.
    const RenderResult sized = CheckParameters(newParameters);
    if (Failed(sized))
    {
        return sized;
    }
    if (!program->Build(error))
    {
        return RenderResult::DriverError;
    }
    geometry.Create();
    CreateSamplers();
    // The samplers must exist before this call, because StartBackBuffer writes their parameters.
    return StartBackBuffer(newParameters);
}

void cGLRenderDevice::MakeCurrent()
{
    // Switches only when another context is current, such as one left by another device or by the
    // capability probe.
    if (SDL_GL_GetCurrentContext() != context)
    {
        SDL_GL_MakeCurrent(window, context);
    }
}

// parameters is stored first because CreateBackBuffer reads its size. The states then go back to
// their defaults for that size, so a Reset discards everything set earlier, and every sampler
// object is rewritten to match.
RenderResult cGLRenderDevice::StartBackBuffer(const PresentParameters& newParameters)
{
    parameters = newParameters;
    if (!CreateBackBuffer())
    {
        return RenderResult::OutOfVideoMemory;
    }
    states.SetDefaults(parameters.backBufferWidth, parameters.backBufferHeight);
    for (uint32_t sampler = 0; sampler < kMaxTextureStages; ++sampler)
    {
        UpdateSampler(sampler);
    }
    return RenderResult::Ok;
}

bool cGLRenderDevice::CreateBackBuffer()
{
    const GLsizei width = GLsizei(parameters.backBufferWidth);
    const GLsizei height = GLsizei(parameters.backBufferHeight);
    // The back buffer is an offscreen framebuffer; Present copies it into the window. A8R8G8B8
    // gets storage with alpha and any other format gets none.
    glGenRenderbuffers(1, &backColour);
    glBindRenderbuffer(GL_RENDERBUFFER, backColour);
    glRenderbufferStorage(GL_RENDERBUFFER,
                          parameters.backBufferFormat == RenderFormat::A8R8G8B8 ? GL_RGBA8 : GL_RGB8, width,
                          height);
    glGenFramebuffers(1, &backFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, backColour);
    if (parameters.enableAutoDepthStencil)
    {
        glGenRenderbuffers(1, &backDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, backDepth);
        // D16 gets 16-bit depth and the other accepted format gets 24-bit; no stencil is attached.
        glRenderbufferStorage(GL_RENDERBUFFER,
                              parameters.autoDepthStencilFormat == RenderFormat::D16 ? GL_DEPTH_COMPONENT16
                                                                                     : GL_DEPTH_COMPONENT24,
                              width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, backDepth);
    }
    // On failure the created names stay in the members, where DestroyBackBuffer deletes them.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        error = "The back buffer cannot be created.";
        return false;
    }
    backBuffer = cRenderSurface(nullptr, 0, parameters.backBufferWidth, parameters.backBufferHeight,
                                parameters.backBufferFormat);
    // Any texture that was the render target is dropped here, so after a Reset drawing goes to the
    // back buffer.
    renderTarget = &backBuffer;
    return true;
}

void cGLRenderDevice::DestroyBackBuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &backFramebuffer);
    glDeleteRenderbuffers(1, &backColour);
    glDeleteRenderbuffers(1, &backDepth);
    // The names are zeroed so that a second call only deletes name 0, which GL ignores.
    backFramebuffer = backColour = backDepth = 0;
}

void cGLRenderDevice::CreateSamplers()
{
    glGenSamplers(kMaxTextureStages, samplers);
    for (uint32_t sampler = 0; sampler < kMaxTextureStages; ++sampler)
    {
        // Sampler i is bound to unit i once and stays bound; UpdateSampler only changes its
        // parameters, so stage N always samples through samplers[N].
        glBindSampler(sampler, samplers[sampler]);
    }
}

void cGLRenderDevice::UpdateSampler(uint32_t sampler)
{
    const GLuint name = samplers[sampler];
    glSamplerParameteri(name, GL_TEXTURE_WRAP_S,
                        GLint(AddressOf(states.GetSamplerState(sampler, SamplerState::AddressU))));
    glSamplerParameteri(name, GL_TEXTURE_WRAP_T,
                        GLint(AddressOf(states.GetSamplerState(sampler, SamplerState::AddressV))));
    const uint32_t magFilter = states.GetSamplerState(sampler, SamplerState::MagFilter);
    // Magnification has no mip choice: it is linear at or above FilterLinear and nearest
    // otherwise.
    glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, magFilter >= FilterLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER,
                        GLint(MinFilterOf(states.GetSamplerState(sampler, SamplerState::MinFilter),
                                          states.GetSamplerState(sampler, SamplerState::MipFilter))));
}

void cGLRenderDevice::DeleteRetired()
{
    std::vector<uint32_t> textures;
    std::vector<uint32_t> framebuffers;
    std::vector<uint32_t> depthBuffers;
    // Textures only collect retired names in the registry; the deletion happens here, with this
    // context current, at each Present and each immediate draw.
    registry->TakeRetired(textures, framebuffers, depthBuffers);
    if (!textures.empty())
    {
        glDeleteTextures(GLsizei(textures.size()), textures.data());
    }
    if (!framebuffers.empty())
    {
        glDeleteFramebuffers(GLsizei(framebuffers.size()), framebuffers.data());
    }
    if (!depthBuffers.empty())
    {
        glDeleteRenderbuffers(GLsizei(depthBuffers.size()), depthBuffers.data());
    }
}

bool cGLRenderDevice::IsMinimisedFullScreen() const
{
    // Only a full-screen device can be lost through minimising; a minimised windowed device stays
    // usable.
    return !parameters.windowed && focusWindow && (SDL_GetWindowFlags(focusWindow) & SDL_WINDOW_MINIMIZED);
}

RenderResult cGLRenderDevice::TestCooperativeLevel()
{
    // The states move None → Lost when the full-screen window is minimised. Lost stays until
    // DeviceLost has been returned once and the window is restored; the state is then NotReset
    // until Reset. After a restore, the next call moves to NotReset and returns DeviceNotReset.
    if (loss == LossState::None && IsMinimisedFullScreen())
    {
        loss = LossState::Lost;
        lossReported = false;
    }
    if (loss == LossState::Lost && lossReported && !IsMinimisedFullScreen())
    {
        loss = LossState::NotReset;
    }
    if (loss == LossState::Lost)
    {
        lossReported = true;
        return RenderResult::DeviceLost;
    }
    return loss == LossState::NotReset ? RenderResult::DeviceNotReset : RenderResult::Ok;
}

void cGLRenderDevice::InjectDeviceLoss()
{
    // Batched draws are thrown away, not drawn. Because lossReported is false, the next check
    // returns DeviceLost even if the window was never minimised, and the call after that returns
    // DeviceNotReset.
    batch.Clear();
    loss = LossState::Lost;
    lossReported = false;
}

RenderResult cGLRenderDevice::Reset(PresentParameters& newParameters)
{
    // During a loss, FlushBatch only empties the batch.
    FlushBatch();
    // This check can itself move Lost to NotReset, so Reset succeeds in both the NotReset and the
    // Ok state.
    if (TestCooperativeLevel() == RenderResult::DeviceLost)
    {
        return RenderResult::DeviceLost;
    }
    const RenderResult checked = CheckParameters(newParameters);
    if (Failed(checked))
    {
        return checked;
    }
    MakeCurrent();
    DestroyBackBuffer();
    const RenderResult started = StartBackBuffer(newParameters);
    if (Failed(started))
    {
        return started;
    }
    // A successful Reset closes any open scene and ends the loss.
    inScene = false;
    loss = LossState::None;
    return RenderResult::Ok;
}

RenderResult cGLRenderDevice::BeginScene()
{
    if (inScene)
    {
        return RenderResult::InvalidCall;
    }
    inScene = true;
    return RenderResult::Ok;
}

RenderResult cGLRenderDevice::EndScene()
{
    // The batch is flushed even when the call is refused because no scene is open.
    FlushBatch();
    if (!inScene)
    {
        return RenderResult::InvalidCall;
    }
    inScene = false;
    return RenderResult::Ok;
}

uint32_t cGLRenderDevice::FramebufferOf(cRenderSurface* surface)
{
    if (surface->IsBackBuffer())
    {
        return backFramebuffer;
    }
    // IsOurTarget has already checked that this texture is a render target, so the cast and its
    // framebuffer are valid here.
    return static_cast<cGLTexture*>(surface->GetTexture())->GetFramebuffer();
}

bool cGLRenderDevice::IsOurTarget(cRenderSurface* surface) const
{
    if (!surface)
    {
        return false;
    }
    if (surface->IsBackBuffer())
    {
        return surface == &backBuffer;
    }
    // A back-buffer surface from another device fails the pointer comparison. Other surfaces
    // qualify only as level 0 of a render-target texture.
    return surface->GetTexture()->IsRenderTarget() && surface->GetLevel() == 0;
}

void cGLRenderDevice::BindTarget()
{
    glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(renderTarget));
}

RenderResult cGLRenderDevice::Clear(uint32_t flags, uint32_t colour, float z)
{
    FlushBatch();
    // While the device is lost, clears are skipped but still report Ok.
    if (loss != LossState::None)
    {
        return RenderResult::Ok;
    }
    MakeCurrent();
    BindTarget();
    // A clear covers the viewport, cut by the scissor rectangle while the scissor test is on.
    RenderRect area{int32_t(states.viewport.x), int32_t(states.viewport.y),
                    int32_t(states.viewport.x + states.viewport.width),
                    int32_t(states.viewport.y + states.viewport.height)};
    // With the viewport at 0,0,640,480 and the scissor rectangle at {100,100,200,200}, only the
    // 100 by 100 square from 100 to 200 is cleared.
    if (states.GetRenderState(RenderState::ScissorTestEnable))
    {
        area.left = std::max(area.left, states.scissor.left);
        area.top = std::max(area.top, states.scissor.top);
        area.right = std::min(area.right, states.scissor.right);
        area.bottom = std::min(area.bottom, states.scissor.bottom);
    }
    // The scissor test is always enabled for a clear so nothing outside the area is touched;
    // ApplyRasterState sets it again at the next draw. max(0, …) gives an empty overlap zero size.
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.left, area.top, std::max(0, area.right - area.left), std::max(0, area.bottom - area.top));
    GLbitfield mask = 0;
    if (flags & ClearTarget)
    {
        // GL clears obey the write masks, so the colour mask and, below, the depth mask are opened
        // first; otherwise ZWriteEnable off would block the depth clear.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The colour is packed as ARGB: 0xFF204080 gives red 0x20/255, green 0x40/255, blue
        // 0x80/255 and alpha 1.
        glClearColor(float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                     float(colour & 0xFF) / 255.0f, float(colour >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & ClearZBuffer)
    {
        glDepthMask(GL_TRUE);
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(mask);
    return RenderResult::Ok;
}

RenderResult cGLRenderDevice::Present()
{
    FlushBatch();
    if (inScene)
    {
        return RenderResult::InvalidCall;
    }
    // A device that is lost or not yet reset presents nothing and reports DeviceLost.
    if (TestCooperativeLevel() != RenderResult::Ok)
    {
        return RenderResult::DeviceLost;
    }
    MakeCurrent();
    DeleteRetired();
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    // shown is where the back buffer lands in the drawable, with rows counted from the top.
    const RenderRect shown = LetterboxRect(backBuffer.GetWidth(), backBuffer.GetHeight(),
                                           uint32_t(drawableWidth), uint32_t(drawableHeight));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The whole window is cleared to black first, so any bars around shown stay black.
    glClear(GL_COLOR_BUFFER_BIT);
    // The window's rows run bottom up, the back buffer's top down.
    const bool sameSize = shown.right - shown.left == int32_t(backBuffer.GetWidth()) &&
                          shown.bottom - shown.top == int32_t(backBuffer.GetHeight());
    // The destination rows are flipped: in a 720-row drawable with shown spanning rows 0 to 720,
    // the blit goes to GL rows 720 down to 0. The copy is nearest at equal size and linear when
    // scaled.
    glBlitFramebuffer(0, 0, GLint(backBuffer.GetWidth()), GLint(backBuffer.GetHeight()), shown.left,
                      drawableHeight - shown.top, shown.right, drawableHeight - shown.bottom,
                      GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window);
    // The geometry cache counts frames by Present calls, so kUnusedFrames counts presented frames.
    geometry.EndFrame();
    return RenderResult::Ok;
}

RenderResult cGLRenderDevice::SetRenderTarget(cRenderSurface* surface)
{
    FlushBatch();
    if (!IsOurTarget(surface))
    {
        return RenderResult::InvalidCall;
    }
    renderTarget = surface;
    // Changing the target resets the viewport and scissor to cover the whole new target,
    // discarding earlier settings.
    states.viewport = RenderViewport{0, 0, surface->GetWidth(), surface->GetHeight(), 0.0f, 1.0f};
    states.scissor = RenderRect{0, 0, int32_t(surface->GetWidth()), int32_t(surface->GetHeight())};
    return RenderResult::Ok;
}

RenderResult cGLRenderDevice::StretchRect(cRenderSurface* source, const RenderRect* sourceRect,
                                          cRenderSurface* destination, const RenderRect* destinationRect,
                                          TextureFilter filter)
{
    FlushBatch();
    RenderRect from;
    RenderRect to;
    // Both surfaces must be render targets of this device and must differ, and both rectangles
    // must lie inside their surfaces.
    if (!IsOurTarget(source) || !IsOurTarget(destination) || source == destination ||
        !ResolveRect(sourceRect, *source, from) || !ResolveRect(destinationRect, *destination, to))
    {
        return RenderResult::InvalidCall;
    }
    // The checks run before the loss test, so a lost device still rejects bad calls; a valid copy
    // is skipped and reports Ok.
    if (loss != LossState::None)
    {
        return RenderResult::Ok;
    }
    MakeCurrent();
    const GLuint readFramebuffer = FramebufferOf(source);
    const GLuint drawFramebuffer = FramebufferOf(destination);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Every target keeps its top row first, so rectangles map without flipping.
    glBlitFramebuffer(from.left, from.top, from.right, from.bottom, to.left, to.top, to.right, to.bottom,
                      GL_COLOR_BUFFER_BIT, filter >= FilterLinear ? GL_LINEAR : GL_NEAREST);
    return RenderResult::Ok;
}

RenderResult cGLRenderDevice::GetRenderTargetData(cRenderSurface* source, cRenderSurface* destination)
{
    FlushBatch();
    // The source must be this device's render target. The destination can be any surface that is
    // not a back buffer.
    if (!IsOurTarget(source) || !destination || destination->IsBackBuffer())
    {
        return RenderResult::InvalidCall;
    }
    cGLTexture* texture = static_cast<cGLTexture*>(destination->GetTexture());
    // No conversion or scaling is done: the destination must be a system-memory texture with
    // 4-byte pixels and the same size as the source.
    if (texture->GetPool() != MemoryPool::SystemMemory || BytesPerPixel(destination->GetFormat()) != 4 ||
        source->GetWidth() != destination->GetWidth() || source->GetHeight() != destination->GetHeight())
    {
        return RenderResult::InvalidCall;
    }
    // Unlike Clear and StretchRect, a lost device fails this call, since the destination would
    // receive nothing.
    if (loss != LossState::None)
    {
        return RenderResult::DeviceLost;
    }
    MakeCurrent();
    // Bound for drawing as well: with only the read binding, the software driver was seen to hand back
    // the picture of a frame before the last.
    glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(source));
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Rows are written back to back with no padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    {
        auto guard = texture->LockPixels();
        // GL_BGRA with unsigned bytes stores each pixel as the bytes B, G, R, A. The read happens
        // while the texture's pixels are locked, and the level is marked written after the lock is
        // released.
        glReadPixels(0, 0, GLsizei(source->GetWidth()), GLsizei(source->GetHeight()), GL_BGRA,
                     GL_UNSIGNED_BYTE, texture->LevelPixels(destination->GetLevel()));
    }
    texture->MarkWritten(destination->GetLevel());
    return RenderResult::Ok;
}

RenderResult cGLRenderDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                            RenderFormat format, MemoryPool pool,
                                            std::unique_ptr<cRenderTexture>& texture)
{
    texture.reset();
    // A size of zero, or one above the GL limit, is refused.
    if (width == 0 || height == 0 || width > maxTextureSize || height > maxTextureSize)
    {
        return RenderResult::InvalidCall;
    }
    // Only A8 and the two colour formats can be created, and A8 cannot be a render target.
    if (format != RenderFormat::A8 && !IsColourFormat(format))
    {
        return RenderResult::NotAvailable;
    }
    // Render-target and dynamic textures must be in the default pool.
    const bool defaultPoolOnly = (usage & (UsageRenderTarget | UsageDynamic)) != 0;
    if (defaultPoolOnly && pool != MemoryPool::Default)
    {
        return RenderResult::InvalidCall;
    }
    if ((usage & UsageRenderTarget) && !IsColourFormat(format))
    {
        return RenderResult::NotAvailable;
    }
    texture = std::make_unique<cGLTexture>(registry, width, height, levels, usage, format, pool,
                                           parameters.autoDepthStencilFormat == RenderFormat::D16);
    return RenderResult::Ok;
}

RenderResult cGLRenderDevice::SetTransform(TransformType type, const cMatrix& matrix)
{
    // Gathered draws carry their world transforms in their vertices; any other transform ends them.
    if (type != TransformType::World)
    {
        FlushBatch();
    }
    // The flush for a non-world transform happens even when SetTransform then refuses the call.
    return states.SetTransform(type, matrix) ? RenderResult::Ok : RenderResult::InvalidCall;
}

RenderResult cGLRenderDevice::SetMaterial(const RenderMaterial& material)
{
    // The material is compared byte for byte; setting an identical material keeps the batch open.
    FlushBatchIf(std::memcmp(&material, &states.material, sizeof material) != 0);
    states.material = material;
    states.Touch();
    return RenderResult::Ok;
}

RenderResult cGLRenderDevice::SetLight(uint32_t index, const RenderLight& light)
{
    // An out-of-range index flushes the batch, and because || stops at the first true test,
    // GetLight is never asked for that index. SetLight then refuses the call.
    FlushBatchIf(index >= kMaxLights || std::memcmp(&light, &states.GetLight(index), sizeof light) != 0);
    return states.SetLight(index, light) ? RenderResult::Ok : RenderResult::InvalidCall;
}

RenderResult cGLRenderDevice::LightEnable(uint32_t index, bool enable)
{
    FlushBatchIf(states.IsLightEnabled(index) != enable);
    return states.EnableLight(index, enable) ? RenderResult::Ok : RenderResult::InvalidCall;
}

RenderResult cGLRenderDevice::SetRenderState(RenderState state, uint32_t value)
{
    // The same short-circuit keeps GetRenderState from being asked for a state at or beyond Count.
    FlushBatchIf(state >= RenderState::Count || states.GetRenderState(state) != value);
    return states.SetRenderState(state, value) ? RenderResult::Ok : RenderResult::InvalidCall;
}

RenderResult cGLRenderDevice::SetTexture(uint32_t stage, cRenderTexture* texture)
{
    FlushBatchIf(states.GetTexture(stage) != texture);
    return states.SetTexture(stage, texture) ? RenderResult::Ok : RenderResult::InvalidCall;
}

RenderResult cGLRenderDevice::SetTextureStageState(uint32_t stage, StageState state, uint32_t value)
{
    // The range tests come before the lookup, so an out-of-range stage or state flushes the batch
    // without being read.
    FlushBatchIf(stage >= kMaxTextureStages || state >= StageState::Count ||
                 states.GetStageState(stage, state) != value);
    return states.SetStageState(stage, state, value) ? RenderResult::Ok : RenderResult::InvalidCall;
}

RenderResult cGLRenderDevice::SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value)
{
    FlushBatchIf(sampler >= kMaxTextureStages || state >= SamplerState::Count ||
                 states.GetSamplerState(sampler, state) != value);
    // The GL sampler object is rewritten only after the state has been stored.
    if (!states.SetSamplerState(sampler, state, value))
    {
        return RenderResult::InvalidCall;
    }
    MakeCurrent();
    UpdateSampler(sampler);
    return RenderResult::Ok;
}

RenderResult cGLRenderDevice::SetScissorRect(const RenderRect& rect)
{
    FlushBatchIf(std::memcmp(&rect, &states.scissor, sizeof rect) != 0);
    states.scissor = rect;
    states.Touch();
    return RenderResult::Ok;
}

RenderResult cGLRenderDevice::SetViewport(const RenderViewport& viewport)
{
    FlushBatchIf(std::memcmp(&viewport, &states.viewport, sizeof viewport) != 0);
    // The viewport must fit inside the current target; the batch has already been flushed even
    // when the call is refused.
    if (viewport.x + viewport.width > renderTarget->GetWidth() ||
        viewport.y + viewport.height > renderTarget->GetHeight())
    {
        return RenderResult::InvalidCall;
    }
    states.viewport = viewport;
    states.Touch();
    return RenderResult::Ok;
}

RenderResult cGLRenderDevice::SetBlendMatrices(const cMatrix* matrices, uint32_t count)
{
    // A count of zero is accepted as long as matrices is not null.
    if (!matrices || count > maxBlendMatrices)
    {
        return RenderResult::InvalidCall;
    }
    // Each matrix keeps its four rows of three columns and drops the fourth column, giving 12
    // floats; two matrices take 24.
    blendRows.resize(size_t(count) * 12);
    float* rows = blendRows.data();
    for (uint32_t i = 0; i < count; ++i)
    {
        for (int r = 0; r < 4; ++r)
        {
            for (int c = 0; c < 3; ++c)
            {
                *rows++ = matrices[i].m[r][c];
            }
        }
    }
    blendCount = count;
    // The version goes up on every call, even when the data is unchanged, which tells the program
    // to send the matrices again at its next draw.
    ++blendVersion;
    return RenderResult::Ok;
}

RenderResult cGLRenderDevice::SetFVF(uint32_t format)
{
    FlushBatchIf(format != states.vertexFormat);
    // A format with stride 0 is refused, after the batch has already been flushed.
    if (VertexStride(format) == 0)
    {
        return RenderResult::InvalidCall;
    }
    states.vertexFormat = format;
    states.Touch();
    return RenderResult::Ok;
}

void cGLRenderDevice::ApplyBlendState()
{
    if (!states.GetRenderState(RenderState::AlphaBlendEnable))
    {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    uint32_t source = states.GetRenderState(RenderState::SrcBlend);
    uint32_t destination = states.GetRenderState(RenderState::DestBlend);
    // The "both" factors set the destination factor too.
    if (source == BlendBothSrcAlpha)
    {
        source = BlendSrcAlpha;
        destination = BlendInvSrcAlpha;
    }
    else if (source == BlendBothInvSrcAlpha)
    {
        source = BlendInvSrcAlpha;
        destination = BlendSrcAlpha;
    }
    glBlendFunc(BlendFactorOf(source), BlendFactorOf(destination));
    glBlendEquation(BlendEquationOf(states.GetRenderState(RenderState::BlendOp)));
    // The constant blend colour is the texture factor.
    const uint32_t factor = states.GetRenderState(RenderState::TextureFactor);
    // The factor is unpacked as ARGB, the same way as Clear's colour.
    glBlendColor(float((factor >> 16) & 0xFF) / 255.0f, float((factor >> 8) & 0xFF) / 255.0f,
                 float(factor & 0xFF) / 255.0f, float(factor >> 24) / 255.0f);
}

void cGLRenderDevice::ApplyRasterState()
{
    if (states.GetRenderState(RenderState::ZEnable))
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareOf(states.GetRenderState(RenderState::ZFunc)));
    }
    else
    {
        glDisable(GL_DEPTH_TEST);
    }
    // Depth writes follow ZWriteEnable even while the depth test is off.
    glDepthMask(states.GetRenderState(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    ApplyBlendState();
    // Targets are drawn with y flipped, which turns the winding seen on screen around: a triangle
    // clockwise on screen is counter-clockwise to GL, GL's front face.
    const uint32_t cull = states.GetRenderState(RenderState::CullMode);
    if (cull == CullNone)
    {
        glDisable(GL_CULL_FACE);
    }
    else
    {
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        // CullCounterClockwise culls GL's back faces; any other value except CullNone culls GL's
        // front faces.
        glCullFace(cull == CullCounterClockwise ? GL_BACK : GL_FRONT);
    }
    const uint32_t fill = states.GetRenderState(RenderState::FillMode);
    glPolygonMode(GL_FRONT_AND_BACK, fill == FillWireframe ? GL_LINE
                                     : fill == FillPoint   ? GL_POINT
                                                           : GL_FILL);
    if (states.GetRenderState(RenderState::ScissorTestEnable))
    {
        const RenderRect& rect = states.scissor;
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect.left, rect.top, std::max(0, rect.right - rect.left),
                  std::max(0, rect.bottom - rect.top));
    }
    else
    {
        glDisable(GL_SCISSOR_TEST);
    }
    const RenderViewport& viewport = states.viewport;
    // Viewport, depth range, scissor and every other state are applied in full at each draw, not
    // only when they change.
    glViewport(GLint(viewport.x), GLint(viewport.y), GLsizei(viewport.width), GLsizei(viewport.height));
    glDepthRange(viewport.minZ, viewport.maxZ);
}

int cGLRenderDevice::BindStageTextures()
{
    int count = 0;
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage)
    {
        cRenderTexture* texture = states.GetTexture(stage);
        // Stages are taken in order up to the first one whose colour op is disabled or that has no
        // texture. With textures on stages 0 and 2 but none on 1, the count is 1.
        if (states.GetStageState(stage, StageState::ColorOp) == StageDisable || !texture)
        {
            break;
        }
        glActiveTexture(GL_TEXTURE0 + stage);
        // Realise runs with this stage's unit active.
        static_cast<cGLTexture*>(texture)->Realise();
        ++count;
    }
    // Unit 0 is left active when the function returns.
    glActiveTexture(GL_TEXTURE0);
    return count;
}

RenderResult cGLRenderDevice::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minVertexIndex,
                                                     uint32_t vertexCount, uint32_t primitiveCount,
                                                     const void* indices, IndexFormat indexFormat,
                                                     const void* vertices, uint32_t stride)
{
    // Draws from memory are drawn as geometry without a version.
    return DrawKeptIndexedPrimitive(KeptGeometry{}, type, minVertexIndex, vertexCount, primitiveCount,
                                    indices, indexFormat, vertices, stride);
}

RenderResult cGLRenderDevice::DrawKeptIndexedPrimitive(const KeptGeometry& kept, PrimitiveType type,
                                                       uint32_t minVertexIndex, uint32_t vertexCount,
                                                       uint32_t primitiveCount, const void* indices,
                                                       IndexFormat indexFormat, const void* vertices,
                                                       uint32_t stride)
{
    // Every type other than LineList is drawn as a triangle list, so 10 primitives take 30
    // indices.
    const uint32_t perPrimitive = type == PrimitiveType::LineList ? 2 : 3;
    // The stride must match the current vertex format.
    if (!indices || !vertices || primitiveCount == 0 || vertexCount == 0 || stride == 0 ||
        stride != VertexStride(states.vertexFormat))
    {
        return RenderResult::InvalidCall;
    }
    if (loss != LossState::None)
    {
        return RenderResult::Ok;
    }
    cGLGeometryCache::Source source;
    source.vertices = vertices;
    source.minVertexIndex = minVertexIndex;
    source.vertexCount = vertexCount;
    source.stride = stride;
    source.vertexFormat = states.vertexFormat;
    source.indices = indices;
    source.indexCount = primitiveCount * perPrimitive;
    source.wideIndices = indexFormat == IndexFormat::Index32;
    // A draw the batch cannot take ends the batch, and the draw is tried again on the empty batch;
    // a draw that even the empty batch refuses goes straight to DrawNow. A draw the batch accepts
    // is appended without its KeptGeometry.
    if (!batch.Accepts(source.vertexFormat, type, vertexCount))
    {
        FlushBatch();
    }
    if (batch.Accepts(source.vertexFormat, type, vertexCount))
    {
        const bool added =
            batch.Append(states.GetTransform(TransformType::World), source.vertexFormat, type, vertices,
                         minVertexIndex, vertexCount, stride, indices, source.indexCount, source.wideIndices);
        // Any refusal from Append is reported as InvalidCall.
        return added ? RenderResult::Ok : RenderResult::InvalidCall;
    }
    return DrawNow(kept, source, type, false);
}

void cGLRenderDevice::FlushBatchIf(bool stateChanges)
{
    if (stateChanges)
    {
        FlushBatch();
    }
}

void cGLRenderDevice::FlushBatch()
{
    if (batch.IsEmpty())
    {
        return;
    }
    // During a loss the batch is dropped, not drawn.
    if (loss != LossState::None)
    {
        batch.Clear();
        return;
    }
    cGLGeometryCache::Source source;
    source.vertices = batch.GetVertices();
    source.vertexCount = batch.GetVertexCount();
    source.stride = batch.GetStride();
    source.vertexFormat = batch.GetVertexFormat();
    // Batched indices are always 32-bit, and minVertexIndex stays 0.
    source.indices = batch.GetIndices().data();
    source.indexCount = uint32_t(batch.GetIndices().size());
    source.wideIndices = true;
    // inWorldSpace is true because the batch stores each draw with its world matrix; the result of
    // DrawNow is not used here.
    DrawNow(KeptGeometry{}, source, batch.GetType(), true);
    batch.Clear();
}

RenderResult cGLRenderDevice::DrawNow(const KeptGeometry& kept, const cGLGeometryCache::Source& source,
                                      PrimitiveType type, bool inWorldSpace)
{
    MakeCurrent();
    DeleteRetired();
    int32_t baseVertex = 0;
    // When an index reaches outside the vertices, nothing is bound and nothing is drawn.
    if (!geometry.Bind(kept, source, baseVertex))
    {
        return RenderResult::InvalidCall;
    }
    BindTarget();
    ApplyRasterState();
    const int stageCount = BindStageTextures();
    // The program is applied last because it needs the stage count that binding the textures
    // returns.
    if (!program->Apply(states, source.vertexFormat, stageCount, inWorldSpace))
    {
        // A driver that cannot compile the blending shaders cannot blend: skins go back to the processor.
        if ((source.vertexFormat & VertexBlendIndexed4) &&
            states.GetRenderState(RenderState::IndexedVertexBlendEnable))
        {
            // With the limit at 0, later SetBlendMatrices calls accept only a count of zero.
            maxBlendMatrices = 0;
        }
        return RenderResult::DriverError;
    }
    program->SendBlendMatrices(blendRows.data(), blendCount, blendVersion);
    // The indices come from the element buffer bound by the cache, so the offset is null.
    // baseVertex is added to every index, and 16-bit indices are read as unsigned shorts.
    glDrawElementsBaseVertex(type == PrimitiveType::LineList ? GL_LINES : GL_TRIANGLES,
                             GLsizei(source.indexCount),
                             source.wideIndices ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr, baseVertex);
    // A flushed batch counts as a single draw call.
    ++drawCalls;
    return RenderResult::Ok;
}
