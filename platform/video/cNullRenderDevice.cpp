// cNullRenderDevice: a rendering device without hardware that records every call.
#include "platform/video/cNullRenderDevice.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace
{

// Gives log labels only: any surface that is not the back buffer is labelled texture.
const char* SurfaceName(const cRenderSurface* surface)
{
    if (!surface)
    {
        return "null";
    }
    return surface->IsBackBuffer() ? "backbuffer" : "texture";
}
} // namespace

// A log that lets its lines go (the engine's own device, benchmarks) is spared the formatting.
void cNullRenderDevice::RecordFormat(const char* format, ...)
{
    if (!log->IsKeepingLines())
        return;
    // Lines longer than the buffer are cut short by vsnprintf rather than overflowing.
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    log->Add(line);
}

cNullRenderDevice::cNullRenderDevice(std::shared_ptr<cRenderCallLog> callLog,
                                     const PresentParameters& initial, uint32_t windowWidth,
                                     uint32_t windowHeight)
    : log(std::move(callLog)), parameters(initial), clientWidth(windowWidth), clientHeight(windowHeight),
      backBuffer(nullptr, 0, 0, 0, RenderFormat::Unknown), renderTarget(&backBuffer)
{
    // Applies the member copy, so zero sizes are resolved before anyone reads
    // GetPresentParameters.
    ApplyParameters(parameters);
}

cNullRenderDevice::~cNullRenderDevice()
{
    Record("Release device");
}

void cNullRenderDevice::ApplyParameters(PresentParameters& newParameters)
{
    // Writes into the caller's structure too, so a Reset caller sees the resolved size, for
    // example 1024x768 with the default client size.
    if (newParameters.backBufferWidth == 0)
    {
        newParameters.backBufferWidth = clientWidth;
    }
    if (newParameters.backBufferHeight == 0)
    {
        newParameters.backBufferHeight = clientHeight;
    }
    parameters = newParameters;
    RenderFormat format = parameters.backBufferFormat;
    // Only the surface gets X8R8G8B8; the stored parameters keep Unknown.
    if (format == RenderFormat::Unknown)
    {
        format = RenderFormat::X8R8G8B8;
    }
    backBuffer = cRenderSurface(nullptr, 0, parameters.backBufferWidth, parameters.backBufferHeight, format);
    // After construction or a Reset, drawing goes to the new back buffer. All states return to
    // their defaults for its size, and any open scene is dropped.
    renderTarget = &backBuffer;
    states.SetDefaults(parameters.backBufferWidth, parameters.backBufferHeight);
    inScene = false;
}

RenderResult cNullRenderDevice::TestCooperativeLevel()
{
    return cooperativeLevel;
}

RenderResult cNullRenderDevice::Reset(PresentParameters& newParameters)
{
    RenderResult result = RenderResult::Ok;
    // A Reset while the device is lost fails with DeviceLost. After AllowReset the level is
    // DeviceNotReset and Reset goes ahead.
    if (cooperativeLevel == RenderResult::DeviceLost)
    {
        result = RenderResult::DeviceLost;
    }
    // Each Reset uses up one queued result. The queued result overrides even the lost case.
    if (!resetResults.empty())
    {
        result = resetResults.front();
        resetResults.pop_front();
    }
    RecordFormat("Reset %ux%u -> %s", newParameters.backBufferWidth, newParameters.backBufferHeight,
                 RenderResultName(result));
    // A failed Reset changes neither parameters, states nor the cooperative level.
    if (Failed(result))
    {
        return result;
    }
    ApplyParameters(newParameters);
    // Only a successful Reset restores the level to Ok.
    cooperativeLevel = RenderResult::Ok;
    return result;
}

RenderResult cNullRenderDevice::BeginScene()
{
    Record("BeginScene");
    // A nested BeginScene is still recorded, then refused; the open scene stays open.
    if (inScene)
    {
        return RenderResult::InvalidCall;
    }
    inScene = true;
    return RenderResult::Ok;
}

RenderResult cNullRenderDevice::EndScene()
{
    Record("EndScene");
    if (!inScene)
    {
        return RenderResult::InvalidCall;
    }
    inScene = false;
    return RenderResult::Ok;
}

RenderResult cNullRenderDevice::Clear(uint32_t flags, uint32_t colour, float z)
{
    // Clear is recorded only; it checks no flags and needs no scene.
    RecordFormat("Clear %u %08X %g", flags, colour, double(z));
    return RenderResult::Ok;
}

RenderResult cNullRenderDevice::Present()
{
    Record("Present");
    // Any level other than Ok, DeviceNotReset included, makes Present report DeviceLost. This is
    // checked before the scene state.
    if (cooperativeLevel != RenderResult::Ok)
    {
        return RenderResult::DeviceLost;
    }
    return inScene ? RenderResult::InvalidCall : RenderResult::Ok;
}

RenderResult cNullRenderDevice::SetRenderTarget(cRenderSurface* surface)
{
    RecordFormat("SetRenderTarget %s", SurfaceName(surface));
    // The target must be the back buffer or a texture created with render-target usage. On success
    // the viewport and scissor cover the whole surface: a 256x128 target gives viewport
    // 0,0,256,128 with depth 0..1 and scissor 0,0,256,128.
    if (!surface || (!surface->IsBackBuffer() && !surface->GetTexture()->IsRenderTarget()))
    {
        return RenderResult::InvalidCall;
    }
    renderTarget = surface;
    states.viewport = RenderViewport{0, 0, surface->GetWidth(), surface->GetHeight(), 0.0f, 1.0f};
    states.scissor = RenderRect{0, 0, int32_t(surface->GetWidth()), int32_t(surface->GetHeight())};
    return RenderResult::Ok;
}

RenderResult cNullRenderDevice::StretchRect(cRenderSurface* source, const RenderRect* sourceRect,
                                            cRenderSurface* destination, const RenderRect* destinationRect,
                                            TextureFilter filter)
{
    RecordFormat("StretchRect %s %s %u", SurfaceName(source), SurfaceName(destination), uint32_t(filter));
    // The rectangles and filter are not checked. Only the surfaces are: both must be given and
    // distinct, and the destination must be renderable.
    if (!source || !destination || source == destination)
    {
        return RenderResult::InvalidCall;
    }
    if (!destination->IsBackBuffer() && !destination->GetTexture()->IsRenderTarget())
    {
        return RenderResult::InvalidCall;
    }
    return RenderResult::Ok;
}

RenderResult cNullRenderDevice::GetRenderTargetData(cRenderSurface* source, cRenderSurface* destination)
{
    RecordFormat("GetRenderTargetData %s %s", SurfaceName(source), SurfaceName(destination));
    // The destination must be a system-memory texture surface of exactly the source's size. The
    // source's kind is not checked.
    if (!source || !destination || destination->IsBackBuffer() ||
        destination->GetTexture()->GetPool() != MemoryPool::SystemMemory ||
        source->GetWidth() != destination->GetWidth() || source->GetHeight() != destination->GetHeight())
    {
        return RenderResult::InvalidCall;
    }
    return RenderResult::Ok;
}

RenderResult cNullRenderDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                              uint32_t usage, RenderFormat format, MemoryPool pool,
                                              std::unique_ptr<cRenderTexture>& texture)
{
    RecordFormat("CreateTexture %ux%u levels %u usage 0x%X format %s pool %u", width, height, levels, usage,
                 RenderFormatName(format), uint32_t(pool));
    // The output is cleared first, so every failure leaves it null.
    texture.reset();
    // An injected failure wins over the argument checks below.
    if (Failed(createTextureResult))
    {
        return createTextureResult;
    }
    // A zero size, or a format with no known pixel size, is refused.
    if (width == 0 || height == 0 || BytesPerPixel(format) == 0)
    {
        return RenderResult::InvalidCall;
    }
    // Render-target or dynamic usage is accepted only in the Default pool.
    if ((usage & (UsageRenderTarget | UsageDynamic)) && pool != MemoryPool::Default)
    {
        return RenderResult::InvalidCall;
    }
    texture = std::make_unique<cRenderTexture>(width, height, levels, usage, format, pool);
    return RenderResult::Ok;
}

RenderResult cNullRenderDevice::SetTransform(TransformType type, const cMatrix& matrix)
{
    RecordFormat("SetTransform %u", uint32_t(type));
    // The state block decides validity, for example of the transform type. A refusal becomes
    // InvalidCall and is still recorded.
    return states.SetTransform(type, matrix) ? RenderResult::Ok : RenderResult::InvalidCall;
}

RenderResult cNullRenderDevice::SetMaterial(const RenderMaterial& material)
{
    RecordFormat("SetMaterial diffuse %g %g %g %g emissive %g %g %g specular %g %g %g power %g",
                 double(material.diffuse.r), double(material.diffuse.g), double(material.diffuse.b),
                 double(material.diffuse.a), double(material.emissive.r), double(material.emissive.g),
                 double(material.emissive.b), double(material.specular.r), double(material.specular.g),
                 double(material.specular.b), double(material.power));
    states.material = material;
    return RenderResult::Ok;
}

RenderResult cNullRenderDevice::SetLight(uint32_t index, const RenderLight& light)
{
    RecordFormat("SetLight %u type %u", index, uint32_t(light.type));
    // Light indices outside the range the state block keeps are refused the same way.
    return states.SetLight(index, light) ? RenderResult::Ok : RenderResult::InvalidCall;
}

RenderResult cNullRenderDevice::LightEnable(uint32_t index, bool enable)
{
    RecordFormat("LightEnable %u %d", index, enable ? 1 : 0);
    return states.EnableLight(index, enable) ? RenderResult::Ok : RenderResult::InvalidCall;
}

RenderResult cNullRenderDevice::SetRenderState(RenderState state, uint32_t value)
{
    RecordFormat("SetRenderState %s %u", RenderStateName(state), value);
    return states.SetRenderState(state, value) ? RenderResult::Ok : RenderResult::InvalidCall;
}

RenderResult cNullRenderDevice::SetTexture(uint32_t stage, cRenderTexture* texture)
{
    RecordFormat("SetTexture %u %s", stage, texture ? "texture" : "null");
    return states.SetTexture(stage, texture) ? RenderResult::Ok : RenderResult::InvalidCall;
}

RenderResult cNullRenderDevice::SetTextureStageState(uint32_t stage, StageState state, uint32_t value)
{
    RecordFormat("SetTextureStageState %u %s %u", stage, StageStateName(state), value);
    return states.SetStageState(stage, state, value) ? RenderResult::Ok : RenderResult::InvalidCall;
}

RenderResult cNullRenderDevice::SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value)
{
    RecordFormat("SetSamplerState %u %s %u", sampler, SamplerStateName(state), value);
    return states.SetSamplerState(sampler, state, value) ? RenderResult::Ok : RenderResult::InvalidCall;
}

RenderResult cNullRenderDevice::SetScissorRect(const RenderRect& rect)
{
    RecordFormat("SetScissorRect %d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
    // Scissor and viewport are stored as given, without checking them against the render target.
    states.scissor = rect;
    return RenderResult::Ok;
}

RenderResult cNullRenderDevice::SetViewport(const RenderViewport& viewport)
{
    RecordFormat("SetViewport %u %u %u %u", viewport.x, viewport.y, viewport.width, viewport.height);
    states.viewport = viewport;
    return RenderResult::Ok;
}

RenderResult cNullRenderDevice::SetFVF(uint32_t format)
{
    RecordFormat("SetFVF 0x%X", format);
    // A format whose stride is zero is refused and the previous format stays current.
    if (VertexStride(format) == 0)
    {
        return RenderResult::InvalidCall;
    }
    states.vertexFormat = format;
    return RenderResult::Ok;
}

RenderResult cNullRenderDevice::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minVertexIndex,
                                                       uint32_t vertexCount, uint32_t primitiveCount,
                                                       const void* indices, IndexFormat indexFormat,
                                                       const void* vertices, uint32_t stride)
{
    // Any type other than LineList is logged as TriangleList.
    RecordFormat("DrawIndexedPrimitiveUP %s %u %u %d 0x%X",
                 type == PrimitiveType::LineList ? "LineList" : "TriangleList", vertexCount, primitiveCount,
                 indexFormat == IndexFormat::Index32 ? 32 : 16, states.vertexFormat);
    // The stride must equal the current FVF's stride. minVertexIndex and the counts against the
    // buffers are not checked, and nothing is drawn.
    if (!indices || !vertices || primitiveCount == 0 || stride != VertexStride(states.vertexFormat))
    {
        return RenderResult::InvalidCall;
    }
    return RenderResult::Ok;
}

void cNullRenderDevice::LoseDevice()
{
    Record("LoseDevice");
    // After this, TestCooperativeLevel and Present report DeviceLost and Reset fails until
    // AllowReset.
    cooperativeLevel = RenderResult::DeviceLost;
}

void cNullRenderDevice::AllowReset()
{
    Record("AllowReset");
    // Reset can now succeed; until it does, Present still reports DeviceLost.
    cooperativeLevel = RenderResult::DeviceNotReset;
}
