// cRenderer: capabilities, device creation and shutdown, the lost-device state machine, the layer list and
// the frame.
#include "graphics/cRenderer.h"

#include "base/FatalMessage.h"
#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "graphics/cDrawable.h"
#include "graphics/cLayer.h"
#include "graphics/cLightSource.h"
#include "graphics/cMaterial.h"
#include "graphics/cPrimitiveLayer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cScreen.h"
#include "graphics/cTexture.h"
#include "platform/cClock.h"
#include "platform/video/cGraphicsSystem.h"
#include "platform/video/cRenderDevice.h"
#include "platform/video/cWindowSystem.h"
#include "scene/cBody.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace
{
// How long the device is left alone after a loss or a reset.
constexpr uint32_t kDeviceWait = 500;
// A device whose smaller texture side is below this gets a fatal message from Initialise.
constexpr int kSmallestTextureLimit = 512;
// This is the height of the virtual interface space that scissor rectangles are given in. The
// virtual width follows the screen's aspect.
constexpr float kInterfaceHeight = 1200.0f;

// What a failed reset reports; any other result is reported by its number.
struct ResetFailure
{
    RenderResult result;
    const char* line;
};

const ResetFailure kResetFailures[] = {
    {RenderResult::DeviceLost, "... device lost."},
    {RenderResult::DeviceNotReset, "... not reset."},
    {RenderResult::OutOfVideoMemory, "... out of video memory."},
    {RenderResult::DriverError, "... driver error."},
};

struct TextureFormat
{
    RenderFormat device;
    int bytesPerPixel;
};

// By texture format: none, 8-bit alpha, 32-bit XRGB, 32-bit ARGB.
const TextureFormat kTextureFormats[] = {
    {RenderFormat::Unknown, 0},
    {RenderFormat::A8, 1},
    {RenderFormat::X8R8G8B8, 4},
    {RenderFormat::A8R8G8B8, 4},
};
} // namespace

cRenderer::cRenderer(cWindowSystem& windowSystem) : windows(windowSystem)
{
    // current tracks the renderer made last. The destructor clears it only while it still points
    // here.
    current = this;
    name = "Renderer";
    className = "RENDERER";
}

cRenderer::~cRenderer()
{
    ShutdownDevice();
    shutDown = true;
    if (current == this)
        current = nullptr;
}

RenderFormat cRenderer::DeviceFormat(int format)
{
    // A format index outside the table maps to Unknown; for example, format 3 gives A8R8G8B8.
    return format >= 0 && format < int(std::size(kTextureFormats)) ? kTextureFormats[format].device
                                                                   : RenderFormat::Unknown;
}

int cRenderer::FormatBytesPerPixel(int format)
{
    // Out of range gives 0; for example, format 2 gives 4 bytes per pixel.
    return format >= 0 && format < int(std::size(kTextureFormats)) ? kTextureFormats[format].bytesPerPixel
                                                                   : 0;
}

cRenderDevice* cRenderer::GetDevice() const
{
    return screen ? screen->GetDevice() : nullptr;
}

bool cRenderer::CanBlendOnDevice(int count) const
{
    const cRenderDevice* device = GetDevice();
    // For example, with a device limit of 4 matrices, a count of 5 returns false and the model
    // draws its own vertices.
    return blendOnDevice && device && count > 0 && uint32_t(count) <= device->GetMaxBlendMatrices();
}

int32_t cRenderer::GetVirtualWidth() const
{
    if (!screen || screen->GetHeight() == 0)
        return 0;
    // The width is scaled to a virtual height of 1200 in 64 bits. A 1920 by 1080 screen gives 1920
    // * 1200 / 1080 = 2133.
    return int32_t(int64_t(screen->GetWidth()) * 1200 / screen->GetHeight());
}

void cRenderer::Sleep(uint32_t milliseconds)
{
    if (clock)
        clock->Sleep(milliseconds);
    else
        SleepMilliseconds(milliseconds);
}

// ---- Device ----

bool cRenderer::Initialise(cGraphicsSystem* graphicsSystem)
{
    // A second call does nothing and reports success.
    if (initialised)
        return true;
    Log("Creating DirectX 9 renderer...");
    DeviceCaps caps;
    if (graphicsSystem && !windows.StartVideo(cScreen::kWindowClassName) && windows.IsDisplayMissing())
    {
        FatalMessage(cScreen::kNoDisplayText);
        return false;
    }
    if (!graphicsSystem || !windows.StartVideo(cScreen::kWindowClassName) ||
        Failed(graphicsSystem->GetDeviceCaps(0, DeviceType::Hardware, caps)))
    {
        FatalMessage("DirectX 9 cannot be initialized.");
        return false;
    }
    direct3d = graphicsSystem;
    // The smaller side limits square textures. Stages are capped at kMaterialStages, the number a
    // material holds.
    maxTextureSize = int(std::min(caps.maxTextureWidth, caps.maxTextureHeight));
    maxSimultaneousTextures = int(std::min<uint32_t>(caps.maxSimultaneousTextures, kMaterialStages));
    maxTextureBlendStages = int(caps.maxTextureBlendStages);
    Log(cString::Format("MaxTextureSize: %d", maxTextureSize));
    Log(cString::Format("MaxTextureBlendStages: %d", maxTextureBlendStages));
    if (maxTextureSize < kSmallestTextureLimit)
        FatalMessage("GPU cannot support large textures!");
    totalTime = 0.0f;
    frameCount = 0;
    inverseFrameTime = 0.0f;
    Log("Initialized.");
    ConsolePrint(" ");
    initialised = true;
    return true;
}

bool cRenderer::CreateDevice(const cString& title, int32_t width, int32_t height, bool windowed)
{
    // A second call first tears down the old resource manager and screen.
    if (screen)
        ShutdownDevice();
    screen = QNEW cScreen(windows);
    screen->SetHost(screenHost);
    // direct3d comes from Initialise, which must have succeeded first.
    screen->Initialise(direct3d);
    AddChild(screen);
    cRenderDevice* device = screen->Create(title, width, height, 32, windowed);
    // On failure deviceReady stays false, so CheckDevice skips every frame.
    if (!device)
        return false;
    // The state cache needs the device before SendCreationStates sends through it.
    states.SetDevice(device, maxSimultaneousTextures);
    SendCreationStates();

    resourceManager = QNEW cResourceManager;
    resourceManager->SetEditorLink(editorLink);
    resourceManager->Initialise();
    // Scripts build scenes of primitives in layers they spawn ("Spawn <name> PRIMITIVES").
    resourceManager->RegisterGenerator(cPrimitiveLayer::CreateGenerator());
    AddChild(resourceManager);

    // backBuffer keeps the device's own target. currentTarget tracks what is bound, so
    // SelectTarget switches only when the layer wants another surface.
    backBuffer = currentTarget = device->GetRenderTarget();
    Log("Device initialized.");
    ConsolePrint(" ");
    deviceReady = true;
    return true;
}

void cRenderer::SendCreationStates()
{
    cRenderDevice* device = GetDevice();
    states.ResetToDefaults();
    // Forgetting the FVF and the applied material makes the next DrawModel and ApplyMaterial send
    // both again.
    vertexFormat = 0;
    appliedMaterial = nullptr;
    device->SetTextureStageState(0, StageState::TexCoordIndex, 0);
    device->SetTextureStageState(1, StageState::TexCoordIndex, 0);
    states.SetRenderState(RenderState::ZFunc, CompareLessEqual, true);
    states.SetRenderState(RenderState::FogEnable, 0, true);
    states.SetRenderState(RenderState::FogTableMode, FogLinear, true);
    states.SetRenderState(RenderState::ColorVertex, 1, true);
    states.SetRenderState(RenderState::SpecularMaterialSource, SourceMaterial, true);
    states.SetRenderState(RenderState::DiffuseMaterialSource, SourceMaterial, true);
    states.SetRenderState(RenderState::MultisampleAntialias, 0, true);
    states.SetRenderState(RenderState::LocalViewer, 1, true);
    // Wireframe is sent here so that it also survives a device reset.
    if (wireframe)
        states.SetRenderState(RenderState::FillMode, FillWireframe, true);
    states.SendAllDefaults();
}

void cRenderer::ShutdownDevice()
{
    // The resource manager goes before the screen whose device its resources were made on.
    if (resourceManager)
    {
        RemoveChild(resourceManager);
        delete resourceManager;
        resourceManager = nullptr;
    }
    backBuffer = currentTarget = nullptr;
    states.SetDevice(nullptr, 0);
    if (screen)
    {
        RemoveChild(screen);
        delete screen;
        screen = nullptr;
    }
    deviceReady = false;
}

void cRenderer::Resize(int32_t width, int32_t height)
{
    if (screen)
        screen->Resize(width, height);
}

// ---- Lost device ----

void cRenderer::LetGoOfVideoMemory()
{
    // A null backBuffer is the mark that CheckDevice and RenderFrame read as video memory having
    // been let go.
    backBuffer = currentTarget = nullptr;
    if (resourceManager)
        resourceManager->ReleaseVideoMemory();
}

// False when the frame is to be skipped: the device is lost, was just reset, or cannot draw.
bool cRenderer::CheckDevice()
{
    if (!deviceReady)
        return false;
    cRenderDevice* device = GetDevice();
    // This is a state machine across frames. The first lost frame lets go and skips. Later lost
    // frames return true, but RenderFrame still skips them because backBuffer is null. Once the
    // device reports not reset, it is reset.
    const RenderResult level = device->TestCooperativeLevel();
    if (level == RenderResult::DeviceLost)
    {
        // Once let go of, drawing calls fail quietly until the device can be reset.
        if (!backBuffer)
            return true;
        LetGoOfVideoMemory();
        Log("Device lost.");
        Sleep(kDeviceWait);
        return false;
    }
    // Any other level means the device can draw.
    if (level != RenderResult::DeviceNotReset)
        return true;
    // If the device reports not reset before memory was ever let go, this frame only lets go, and
    // the reset comes next frame.
    if (backBuffer)
    {
        LetGoOfVideoMemory();
        Log("Device lost (and tries to reset).");
        Sleep(kDeviceWait);
        return false;
    }
    Sleep(kDeviceWait);
    Log("Device tries to reset...");
    if (!ResetDevice())
        return false;
    Sleep(kDeviceWait);
    // After a reset the target, the video memory and the creation states are made again, yet this
    // frame is still skipped, and drawing resumes on the next one.
    backBuffer = currentTarget = device->GetRenderTarget();
    if (resourceManager)
        resourceManager->RecreateVideoMemory();
    Log("Device reset.");
    SendCreationStates();
    return false;
}

bool cRenderer::ResetDevice()
{
    PresentParameters parameters = screen->GetPresentParameters();
    const RenderResult result = GetDevice()->Reset(parameters);
    if (result == RenderResult::Ok)
        return true;
    // A known failure logs its line and fails. An unknown result logs its number and counts as
    // success unless Failed says otherwise.
    for (const ResetFailure& failure : kResetFailures)
    {
        if (failure.result == result)
        {
            Log(failure.line);
            return false;
        }
    }
    Log(cString::Format("%d", int(result)));
    return !Failed(result);
}

// ---- Layers ----

void cRenderer::AddLayer(cLayer* layer)
{
    if (!layer)
        return;
    // Layers are re-sorted on every add. Adding the same layer twice lists it twice.
    layers.Add(layer);
    SortByKey(layers);
}

void cRenderer::RemoveLayer(cLayer* layer)
{
    // The walk goes backwards so Remove never shifts an entry not yet visited, and every copy of
    // the layer goes.
    for (int index = layers.Count() - 1; index >= 0; --index)
    {
        if (layers[index] == layer)
            layers.Remove(index);
    }
}

// ---- The frame ----

void cRenderer::RenderFrame(float elapsed)
{
    // Timings advance even on skipped frames. An elapsed time of zero gives an inverse of 0 rather
    // than a division by zero.
    totalTime += elapsed;
    frameCount += 1;
    inverseFrameTime = elapsed > 0.0f ? 1.0f / elapsed : 0.0f;
    frameInProgress = true;
    if (!CheckDevice() || !backBuffer)
    {
        frameInProgress = false;
        return;
    }
    cRenderDevice* device = GetDevice();
    // The previous frame may have ended on a layer's texture target.
    if (currentTarget != backBuffer)
        device->SetRenderTarget(backBuffer);
    currentTarget = backBuffer;
    device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f);
    device->BeginScene();
    {
        // Materials and textures stay put while the frame walks them.
        std::lock_guard<std::recursive_mutex> guard(cResourceManager::ListLock());
        resourceManager->PrepareMaterials(elapsed);
        for (int index = 0; index < layers.Count(); ++index)
            DrawLayer(*layers[index], elapsed);
    }
    device->EndScene();
    // The capture is taken after EndScene and before Present, while the back buffer still holds
    // the finished frame.
    if (captureRequested)
        CaptureBackBuffer();
    device->Present();
    frameInProgress = false;
}

void cRenderer::CaptureBackBuffer()
{
    // The request is dropped even when the capture fails. captured then stays empty, so
    // TakeCapture returns false.
    captureRequested = false;
    captured.clear();
    cRenderDevice* device = GetDevice();
    const uint32_t width = backBuffer->GetWidth();
    const uint32_t height = backBuffer->GetHeight();
    std::unique_ptr<cRenderTexture> copy;
    // The render target cannot be read directly. Its contents are copied into a system-memory
    // texture that can be locked.
    if (Failed(device->CreateTexture(width, height, 1, 0, RenderFormat::X8R8G8B8, MemoryPool::SystemMemory,
                                     copy)) ||
        Failed(device->GetRenderTargetData(backBuffer, copy->GetSurfaceLevel(0))))
        return;
    LockedRect locked;
    if (Failed(copy->LockRect(0, locked, LockReadOnly)))
        return;
    captured.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
    {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.bits) +
                                                            size_t(locked.pitch) * y);
        for (uint32_t x = 0; x < width; ++x)
            captured[size_t(y) * width + x] = row[x] | 0xFF000000u;
    }
    copy->UnlockRect(0);
    capturedWidth = int(width);
    capturedHeight = int(height);
}

bool cRenderer::TakeCapture(std::vector<uint32_t>& argb, int& width, int& height)
{
    if (captured.empty())
        return false;
    // The buffer is handed over by swap, with no copy. Each capture can be taken only once.
    argb.swap(captured);
    captured.clear();
    width = capturedWidth;
    height = capturedHeight;
    return true;
}

void cRenderer::DrawLayer(cLayer& layer, float elapsed)
{
    // An invisible layer draws nothing, but it still copies the back buffer to its target below.
    if (layer.IsVisible())
    {
        cRenderDevice* device = GetDevice();
        SelectTarget(layer);
        states.SendStates(MaterialStates());
        // Before the colours: the scale is part of the ambient light they send.
        states.SetAmbientScale(layer.GetAmbientScale());
        states.SendColours(cStateCache::DefaultColours());
        SendFog(layer);
        device->SetTransform(TransformType::Projection, layer.Projection());
        device->SetTransform(TransformType::View, layer.View());
        // The inverse view is kept for the billboards in DrawAllocations.
        inverseView = layer.View().Inverse();
        // The layer's default states replaced what a material had sent.
        appliedMaterial = nullptr;
        // Tick runs after the camera is sent and before SendLights, so the lights are sent as they
        // stand after the tick.
        layer.Tick(elapsed);
        SendLights(layer);
        // In-order bodies draw first, then opaque materials, then blended ones over them.
        // DrawModel clears each part's queued flag, so the passes do not draw a part twice.
        if (layer.DrawsInOrder())
            DrawInOrder(layer);
        DrawMaterialPass(false);
        DrawMaterialPass(true);
    }
    CopyToTarget(layer);
}

void cRenderer::SwitchTarget(cRenderSurface* target, uint32_t clearColour)
{
    cRenderDevice* device = GetDevice();
    // The target can only change outside a scene, so the scene is ended and begun around the
    // switch.
    device->EndScene();
    device->SetRenderTarget(target);
    currentTarget = target;
    device->Clear(ClearTarget | ClearZBuffer, clearColour, 1.0f);
    device->BeginScene();
}

void cRenderer::SelectTarget(cLayer& layer)
{
    cTexture* texture = layer.GetTargetTexture();
    cRenderSurface* wanted = backBuffer;
    // A texture is drawn into only when the layer does not copy to it and it has prepared as a
    // render target. Otherwise the layer draws to the back buffer.
    if (texture && !layer.CopiesToTarget() && texture->Prepare() && texture->IsRenderTarget())
        wanted = texture->GetRenderTexture()->GetSurfaceLevel(0);
    if (wanted != currentTarget)
    {
        // A render-target texture starts transparent black, the back buffer in the layer's colour.
        SwitchTarget(wanted, wanted == backBuffer ? layer.GetClearColour() : 0);
        return;
    }
    const uint32_t colour = layer.GetClearColour();
    // When the target stays the same, depth is always cleared. Colour is cleared only for a
    // non-zero clear colour, so a layer with colour 0 draws over the layers before it.
    GetDevice()->Clear(ClearZBuffer | (colour != 0 ? uint32_t(ClearTarget) : 0u), colour, 1.0f);
}

void cRenderer::SendFog(const cLayer& layer)
{
    switch (layer.GetFogMode())
    {
    case cLayer::kFogLinear:
        states.SetRenderState(RenderState::FogEnable, 1);
        // Fog values are floats passed as their bit patterns in DWORD render states.
        states.SetRenderState(RenderState::FogStart, FloatBits(layer.GetFogStart()));
        states.SetRenderState(RenderState::FogEnd, FloatBits(layer.GetFogEnd()));
        states.SetRenderState(RenderState::FogColor, layer.GetFogColour());
        states.SetRenderState(RenderState::FogTableMode, FogLinear);
        return;
    case cLayer::kFogExponential:
        states.SetRenderState(RenderState::FogEnable, 1);
        states.SetRenderState(RenderState::FogDensity, FloatBits(layer.GetFogDensity()));
        states.SetRenderState(RenderState::FogColor, layer.GetFogColour());
        states.SetRenderState(RenderState::FogTableMode, FogExp);
        return;
    default:
        states.SetRenderState(RenderState::FogEnable, 0);
        return;
    }
}

void cRenderer::SendLights(const cLayer& layer)
{
    cRenderDevice* device = GetDevice();
    const cArray<cLightSource*>* lights = layer.GetLights();
    // No more than kMaxLights are sent. The remaining slots, and null entries, are disabled so
    // that an earlier layer's lights do not carry over.
    const int count = lights ? std::min(lights->Count(), kMaxLights) : 0;
    for (int index = 0; index < kMaxLights; ++index)
    {
        const cLightSource* source = index < count ? (*lights)[index] : nullptr;
        if (source)
        {
            RenderLight light;
            source->GetLight(light);
            device->SetLight(uint32_t(index), light);
        }
        device->LightEnable(uint32_t(index), source != nullptr);
    }
}

void cRenderer::DrawBodyInOrder(cBody& body)
{
    // A hidden or suspended body also hides its whole subtree.
    if (!body.IsVisible() || body.IsSuspended())
        return;
    for (int index = 0; index < body.GetModelCount(); ++index)
    {
        // Models that draw are drawables as well; others (a pure animation, say) have nothing to draw.
        if (cDrawable* model = dynamic_cast<cDrawable*>(body.GetModel(index)))
            DrawModel(*model, -1);
    }
    for (cBody* child : body.ChildrenInKeyOrder())
        DrawBodyInOrder(*child);
}

void cRenderer::DrawInOrder(const cLayer& layer)
{
    // Culling is off while bodies draw in order, then back to the default counter-clockwise
    // culling.
    states.SetRenderState(RenderState::CullMode, CullNone);
    for (int index = 0; index < layer.GetBodyCount(); ++index)
        DrawBodyInOrder(*layer.GetBody(index));
    states.SetRenderState(RenderState::CullMode, CullCounterClockwise);
}

void cRenderer::CopyToTarget(cLayer& layer)
{
    cTexture* texture = layer.GetTargetTexture();
    if (!texture || !layer.CopiesToTarget() || !texture->Prepare() || !texture->IsRenderTarget())
        return;
    cRenderDevice* device = GetDevice();
    device->EndScene();
    // The whole back buffer is stretched into the texture's top level with linear filtering,
    // outside a scene.
    device->StretchRect(backBuffer, nullptr, texture->GetRenderTexture()->GetSurfaceLevel(0), nullptr,
                        FilterLinear);
    device->BeginScene();
}

// ---- Materials and models ----

void cRenderer::ApplyMaterial(cMaterial& material, cTexture* const* partTextures)
{
    // A part's own texture wins over the material's in each stage.
    cTexture* chosen[kMaterialStages] = {};
    for (int stage = 0; stage < states.GetStageLimit(); ++stage)
    {
        // Stages beyond the stage limit stay null, so the comparison below still sees whole
        // arrays.
        chosen[stage] = partTextures ? partTextures[stage] : nullptr;
        if (!chosen[stage])
            chosen[stage] = material.GetStageTexture(stage);
    }
    // The parts of one material follow each other in its pass: what was applied last is applied still.
    if (&material == appliedMaterial && !states.IsAlwaysSend() &&
        std::equal(std::begin(chosen), std::end(chosen), appliedTextures))
        return;
    states.SendStates(material.renderStates);
    states.SendColours(material.colours);
    states.SendAddressing(material.clampsTextures);
    for (int stage = 0; stage < states.GetStageLimit(); ++stage)
    {
        if (!chosen[stage])
        {
            // An empty stage gets default states and no texture, so an earlier material's texture
            // does not show through.
            states.SendDefaultStage(stage);
            states.BindTexture(stage, nullptr);
            continue;
        }
        states.SendStage(stage, material.stages[stage]);
        states.BindTexture(stage, chosen[stage]->GetRenderTexture());
    }
    appliedMaterial = &material;
    std::copy(std::begin(chosen), std::end(chosen), appliedTextures);
}

void cRenderer::DrawAllocations(cMaterial& material, bool queueAgain)
{
    const cArray<cMaterial::Allocation>& allocations = material.Allocations();
    for (int index = 0; index < allocations.Count(); ++index)
    {
        cDrawable* model = allocations[index].user;
        const int part = allocations[index].part;
        // Entries without a model, with a part index out of range, or with a part not queued this
        // frame are passed over.
        if (!model || part < 0 || part >= model->parts.Count() || !model->parts[part].queued)
            continue;
        if (model->billboard)
        {
            // Facing the camera: the view's inverse, turned about the view axis, at the model's place.
            const cVector position = model->worldMatrix.GetTranslation();
            cMatrix facing = inverseView;
            if (model->billboardAngle != 0.0f)
                facing = cMatrix::RotationZ(model->billboardAngle) * inverseView;
            facing.SetTranslation(position);
            // The world matrix is replaced each frame, and only the model's translation is kept.
            model->worldMatrix = facing;
        }
        DrawModel(*model, part);
        if (queueAgain)
            model->parts[part].queued = true;
    }
}

void cRenderer::DrawMaterialPass(bool blended)
{
    if (!resourceManager)
        return;
    for (int index = 0; index < resourceManager->GetMaterialCount(); ++index)
    {
        cMaterial& material = *resourceManager->GetMaterialAt(index);
        // Opaque passes take materials with alpha blending off and blended passes take the rest.
        // Materials drawn separately are skipped in both.
        if (material.drawnSeparately || (material.renderStates[kStateAlphaBlend] != 0) != blended)
            continue;
        const cArray<cMaterial::Allocation>& allocations = material.Allocations();
        const bool anyQueued = std::any_of(allocations.begin(), allocations.end(),
                                           [](const cMaterial::Allocation& allocation)
                                           {
                                               const cDrawable* model = allocation.user;
                                               return model && allocation.part >= 0 &&
                                                      allocation.part < model->parts.Count() &&
                                                      model->parts[allocation.part].queued;
                                           });
        // Nothing of the material is drawn this frame: its states would change nothing on screen.
        if (!anyQueued)
            continue;
        ApplyMaterial(material, nullptr);
        if (material.backFacesFirst)
        {
            // Culling clockwise faces draws only back faces. The default culling then brings the
            // front faces on the second pass.
            states.SetRenderState(RenderState::CullMode, CullClockwise);
            DrawAllocations(material, true);
            states.SetRenderState(RenderState::CullMode, CullCounterClockwise);
        }
        DrawAllocations(material, false);
    }
}

void cRenderer::SetScissor(const cDrawable& model)
{
    cRenderDevice* device = GetDevice();
    // A clip height of 0 means the model is not clipped.
    if (model.clipHeight == 0.0f)
    {
        states.SetRenderState(RenderState::ScissorTestEnable, 0);
        return;
    }
    states.SetRenderState(RenderState::ScissorTestEnable, 1);
    const float virtualWidth = float(GetVirtualWidth());
    const cRenderSurface* target = currentTarget ? currentTarget : backBuffer;
    if (!target || virtualWidth <= 0.0f)
        return;
    const float bufferWidth = float(target->GetWidth());
    const float bufferHeight = float(target->GetHeight());
    const cVector position = model.worldMatrix.GetTranslation();
    // Virtual coordinates are scaled to pixels and truncated. For a 1920 by 1080 buffer, virtual
    // width 2133, position (1066, 600) and clip 200 by 120, the rect is 959, 540, 1139, 648.
    const float left = position.x / virtualWidth * bufferWidth;
    const float top = position.y / kInterfaceHeight * bufferHeight;
    RenderRect rect;
    rect.left = int32_t(left);
    rect.top = int32_t(top);
    rect.right = int32_t(model.clipWidth / virtualWidth * bufferWidth + left);
    rect.bottom = int32_t(model.clipHeight / kInterfaceHeight * bufferHeight + top);
    device->SetScissorRect(rect);
}

void cRenderer::DrawModel(cDrawable& model, int partIndex)
{
    cRenderDevice* device = GetDevice();
    if (!device)
        return;
    if (wireframe)
        states.SetRenderState(RenderState::FillMode, model.IsDrawnSolid() ? FillSolid : FillWireframe);
    SetScissor(model);
    device->SetTransform(TransformType::World, model.worldMatrix);
    // A skinned mesh the device blends draws its blend vertices with this frame's matrices.
    const cDrawable::DeviceBlend* blend = model.GetDeviceBlend();
    // Without device support or complete blend data, the model's own unblended vertices are drawn.
    if (blend && (!CanBlendOnDevice(blend->matrixCount) || !blend->vertices || !blend->matrices))
        blend = nullptr;
    bool blending = false;
    const uint32_t flags =
        cDrawable::FormatFlags(model.vertexFormat) | (blend ? uint32_t(VertexBlendIndexed4) : 0u);
    const uint32_t stride =
        blend ? uint32_t(sizeof(cDrawable::BlendVertex)) : cDrawable::FormatStride(model.vertexFormat);
    const void* vertices = blend ? static_cast<const void*>(blend->vertices) : model.vertexData;
    const uint32_t vertexCount = blend ? uint32_t(blend->vertexCount) : uint32_t(model.VertexCount());
    const uint64_t geometryId = blend ? blend->geometryId : model.geometryId;
    const uint32_t geometryVersion = blend ? blend->geometryVersion : model.geometryVersion;
    // A negative part index draws all parts. An index past the end is clamped to the last part.
    const int first = partIndex < 0 ? 0 : partIndex;
    const int last = partIndex < 0 ? model.parts.Count() - 1 : std::min(partIndex, model.parts.Count() - 1);
    for (int index = first; index <= last; ++index)
    {
        cDrawable::Part& part = model.parts[index];
        if (!part.queued)
            continue;
        // The flag is cleared before the checks below, so a part that cannot draw also leaves the
        // queue.
        part.queued = false;
        const int indexCount = part.indexBytes / model.IndexSize();
        if (indexCount <= 0 || !part.material || stride == 0 || !vertices)
            continue;
        ApplyMaterial(*part.material, part.textures);
        // The FVF is sent only when it changes. SendCreationStates resets it to 0 to force a send.
        if (vertexFormat != flags)
        {
            device->SetFVF(flags);
            vertexFormat = flags;
        }
        // A line takes two indices and a triangle three, so 6 indices make 3 lines or 2 triangles.
        const uint32_t primitives = model.lineList ? uint32_t(indexCount / 2) : uint32_t(indexCount / 3);
        if (primitives == 0)
            continue;
        // Blend matrices are sent once per model, at its first drawable part, and blending is
        // switched off after the loop.
        if (blend && !blending)
        {
            device->SetBlendMatrices(blend->matrices, uint32_t(blend->matrixCount));
            device->SetRenderState(RenderState::IndexedVertexBlendEnable, 1);
            blending = true;
        }
        // The geometry is identified by id, version and part index for DrawKeptIndexedPrimitive.
        const KeptGeometry kept{geometryId, geometryVersion, uint32_t(index)};
        device->DrawKeptIndexedPrimitive(
            kept, model.lineList ? PrimitiveType::LineList : PrimitiveType::TriangleList, 0, vertexCount,
            primitives, part.indexData, model.indexFormat == 1 ? IndexFormat::Index32 : IndexFormat::Index16,
            vertices, stride);
    }
    if (blending)
        device->SetRenderState(RenderState::IndexedVertexBlendEnable, 0);
}

void cRenderer::SetWireframe(bool on)
{
    wireframe = on;
    // The flag is kept as well, so SendCreationStates sends the fill mode again after a reset.
    states.SetRenderState(RenderState::FillMode, on ? FillWireframe : FillSolid);
}
