// Cost of the renderer's frame: 500 draws of rectangles over 20 materials and 2 layers on the null device,
// against every state sent unconditionally and the same draws sent straight to the device.
//
// Prints the device calls of one frame and the best time of a run of frames for each way, then the
// goal lines: how many times fewer state calls the cache sends than the unconditional frame, and the
// renderer's frame time over the straight submission's.
#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "graphics/cDrawable.h"
#include "graphics/cLayer.h"
#include "graphics/cMaterial.h"
#include "graphics/cRectangle.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cTexture.h"
#include "platform/cClock.h"
#include "platform/video/cNullGraphicsSystem.h"
#include "platform/video/cNullWindowSystem.h"
#include "platform/video/cRenderDevice.h"
#include "scene/cBody.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// With positions taken as index % 25 and index / 25, the 500 bodies form 20 rows of 25, e.g. draw
// 30 sits at (5, 1, 10).
constexpr int kDraws = 500;
constexpr int kMaterials = 20;
constexpr int kLayers = 2;
// Each timing is the best of kRuns runs, each run kFramesPerRun frames long, divided down to one
// frame.
constexpr int kFramesPerRun = 40;
constexpr int kRuns = 9;

// The model drawn: a textured rectangle, a quad that its body renders and queues.
using cBenchModel = cRectangle;

// Counts of one frame's logged device calls: state holds those IsStateCall accepts, all holds
// every line.
struct CallCount
{
    size_t state = 0;
    size_t all = 0;
};

// The calls that set a state: render, sampler and stage states, textures, the material, texture matrices.
bool IsStateCall(const std::string& call)
{
    // rfind with a start of 0 only looks at position 0, so each test is a prefix match on the
    // logged call's name.
    for (const char* kind :
         {"SetRenderState ", "SetSamplerState ", "SetTextureStageState ", "SetTexture ", "SetMaterial "})
    {
        if (call.rfind(kind, 0) == 0)
            return true;
    }
    // Of the transforms, only texture matrices count as state; world, view and projection
    // transforms are left out.
    if (call.rfind("SetTransform ", 0) != 0)
        return false;
    // 13 is the length of "SetTransform ", so atoi reads the transform number that follows the
    // name in the log line.
    const int type = std::atoi(call.c_str() + 13);
    return type >= int(TransformType::Texture0) && type < int(TransformType::Texture0) + kMaterialStages;
}

class cBenchScene
{
public:
    // Clock, graphics system and device come first: the resource manager that makes materials and
    // textures is taken from the renderer only after CreateDevice.
    cBenchScene() : renderer(windows)
    {
        console.Initialise();
        renderer.SetClock(&clock);
        renderer.Initialise(&graphics);
        renderer.CreateDevice("bench", 1024, 768, true);
        cResourceManager& resources = *renderer.GetResourceManager();
        for (int index = 0; index < kMaterials; ++index)
            materials.push_back(MakeMaterial(resources, index));
        for (int index = 0; index < kLayers; ++index)
        {
            cLayer* layer = QNEW cLayer;
            // The two layers get sort keys 128 and 192.
            layer->sortKey = 128 + 64 * index;
            layer->EnableUpdating();
            layers.push_back(layer);
            renderer.AddLayer(layer);
        }
        for (int index = 0; index < kDraws; ++index)
        {
            cBody* body = QNEW cBody;
            body->SetPosition(float(index % 25), float(index / 25), 10.0f);
            cBenchModel* model = QNEW cBenchModel;
            model->SetSize(1.0f, 1.0f);
            body->AddModel(model);
            // Material index % 20 and layer index % 2: since 20 is even, even materials (opaque)
            // land only in layer 0 and odd (blended) ones only in layer 1, e.g. draw 7 uses
            // material 7 in layer 1.
            model->SetPartMaterial(0, materials[size_t(index % kMaterials)]);
            layers[size_t(index % kLayers)]->AddBody(body);
            bodies.push_back(body);
            models.push_back(model);
        }
        // Drops the calls made while building the scene, so the first counted frame holds only its
        // own calls.
        graphics.GetLog()->Clear();
    }
    ~cBenchScene()
    {
        // Layers are taken out of the renderer before they are deleted, and before the bodies they
        // hold are deleted.
        for (cLayer* layer : layers)
        {
            renderer.RemoveLayer(layer);
            delete layer;
        }
        for (cBody* body : bodies)
            delete body;
        renderer.ShutdownDevice();
        console.Shutdown();
    }

    // Odd materials are blended; filters, colours, stage operations and textures differ between them.
    static cMaterial* MakeMaterial(cResourceManager& resources, int index)
    {
        cMaterial* material = resources.CreateMaterial(("bench/" + std::to_string(index)).c_str());
        material->renderStates[kStateAlphaBlend] = uint32_t(index % 2);
        material->renderStates[kStateZWrite] = index % 2 ? 0 : 1;
        // Every third material (index 0, 3, 6, ...) uses point mip filtering; the rest use linear.
        material->renderStates[kStateMipFilter] = index % 3 == 0 ? FilterPoint : FilterLinear;
        // Every fourth material is white; the others differ by their index, e.g. index 5 gives
        // 0xFF101015.
        material->colours.diffuse = index % 4 == 0 ? 0xFFFFFFFF : 0xFF101010 + uint32_t(index);
        material->stages[0].colorOp = index % 2 ? StageModulate : StageModulate2x;
        cTexture* texture =
            resources.CreateTexture(("bench/" + std::to_string(index)).c_str(), 16, cTexture::kFormatArgb32,
                                    cTexture::kUsageMipmapped, false);
        material->SetStageTexture(0, texture);
        return material;
    }

    void RendererFrame() { renderer.RenderFrame(0.01f); }

    // The same draws, grouped by material and pass as the renderer groups them, sent without a cache:
    // each material's states once per group, each draw's transform and geometry.
    void RawFrame()
    {
        cRenderDevice& device = *renderer.GetDevice();
        // Target and depth are cleared once per frame, and depth again per layer, so layer 1 is
        // not hidden by layer 0.
        device.Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f);
        device.BeginScene();
        for (size_t layerIndex = 0; layerIndex < layers.size(); ++layerIndex)
        {
            cLayer& layer = *layers[layerIndex];
            device.Clear(ClearZBuffer, 0, 1.0f);
            device.SetTransform(TransformType::Projection, layer.Projection());
            device.SetTransform(TransformType::View, layer.View());
            // Pass 0 takes materials whose blend state is 0 (opaque) and pass 1 those with 1
            // (blended); MakeMaterial sets only these two values.
            for (int pass = 0; pass < 2; ++pass)
            {
                for (cMaterial* material : materials)
                {
                    if (int(material->renderStates[kStateAlphaBlend]) != pass)
                        continue;
                    // Sent for each material of the pass in every layer, even when that layer has
                    // no draw with it, so a frame sends 40 material groups.
                    SendMaterial(device, *material);
                    // Starting at layerIndex and stepping by kLayers visits exactly the models
                    // added to this layer, since layer was chosen as index % kLayers.
                    for (size_t index = layerIndex; index < models.size(); index += kLayers)
                    {
                        if (models[index]->parts[0].material == material)
                            SendDraw(device, *models[index]);
                    }
                }
            }
        }
        device.EndScene();
        device.Present();
    }

    // The log is cleared before the frame so earlier calls are not counted, and after it so the
    // next measure starts empty.
    CallCount CountOneFrame(void (cBenchScene::*frame)())
    {
        graphics.GetLog()->Clear();
        (this->*frame)();
        CallCount count;
        for (const std::string& call : graphics.GetLog()->Lines())
        {
            ++count.all;
            count.state += IsStateCall(call) ? 1 : 0;
        }
        graphics.GetLog()->Clear();
        return count;
    }

    // The best time of a run of frames, per frame, in seconds.
    double TimeFrames(void (cBenchScene::*frame)())
    {
        // Without the clear inside the loop the log would grow over 40 frames; its cost falls in
        // the timed span of both ways alike.
        double best = 0.0;
        for (int run = 0; run < kRuns; ++run)
        {
            const auto start = std::chrono::steady_clock::now();
            for (int index = 0; index < kFramesPerRun; ++index)
            {
                (this->*frame)();
                graphics.GetLog()->Clear();
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                kFramesPerRun;
            if (run == 0 || seconds < best)
                best = seconds;
        }
        return best;
    }

    // Gives main access to the renderer's cache to switch between filtering and sending every
    // state.
    cStateCache& Cache() { return renderer.GetStateCache(); }

private:
    // Every state is sent as it stands, with no comparison to what the device holds, as a
    // cache-less path would.
    static void SendMaterial(cRenderDevice& device, const cMaterial& material)
    {
        const MaterialStates& states = material.renderStates;
        device.SetRenderState(RenderState::Lighting, states[kStateLighting]);
        device.SetRenderState(RenderState::ZEnable, states[kStateZEnable]);
        device.SetRenderState(RenderState::ZWriteEnable, states[kStateZWrite]);
        device.SetRenderState(RenderState::AlphaBlendEnable, states[kStateAlphaBlend]);
        device.SetRenderState(RenderState::SrcBlend, states[kStateSrcBlend]);
        device.SetRenderState(RenderState::DestBlend, states[kStateDestBlend]);
        device.SetRenderState(RenderState::AlphaFunc, states[kStateAlphaFunc]);
        device.SetRenderState(RenderState::AlphaRef, states[kStateAlphaRef]);
        device.SetRenderState(RenderState::AlphaTestEnable, states[kStateAlphaTest]);
        device.SetRenderState(RenderState::TextureFactor, states[kStateTextureFactor]);
        device.SetSamplerState(0, SamplerState::MagFilter, states[kStateMagFilter]);
        device.SetSamplerState(0, SamplerState::MinFilter, states[kStateMinFilter]);
        device.SetSamplerState(0, SamplerState::MipFilter, states[kStateMipFilter]);
        // Only the power is taken into the device material; ambient goes separately as a render
        // state.
        RenderMaterial colours;
        colours.power = material.colours.power;
        device.SetMaterial(colours);
        device.SetRenderState(RenderState::Ambient, material.colours.ambient);
        // Every stage state of stage 0 is sent, from 0 up to StageState::Count.
        for (uint32_t state = 0; state < uint32_t(StageState::Count); ++state)
            device.SetTextureStageState(0, StageState(state), material.stages[0].State(StageState(state)));
        device.SetTexture(0, material.GetStageTexture(0)->GetRenderTexture());
    }

    static void SendDraw(cRenderDevice& device, const cBenchModel& model)
    {
        // Two primitives: the rectangle's two triangles, drawn from its own vertex and index
        // arrays.
        device.SetTransform(TransformType::World, model.worldMatrix);
        device.SetFVF(cDrawable::FormatFlags(model.vertexFormat));
        device.DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, uint32_t(model.VertexCount()), 2,
                                      model.parts[0].indexData, IndexFormat::Index16, model.vertexData,
                                      cDrawable::FormatStride(model.vertexFormat));
    }

    cConsole console;
    cManualClock clock;
    cNullWindowSystem windows;
    cNullGraphicsSystem graphics;
    cRenderer renderer;
    std::vector<cMaterial*> materials;
    std::vector<cLayer*> layers;
    std::vector<cBody*> bodies;
    std::vector<cBenchModel*> models;
};

void Report(const char* what, const CallCount& calls, double seconds)
{
    std::printf("%-30s %5zu state calls %5zu calls in all %8.1f us per frame\n", what, calls.state, calls.all,
                seconds * 1e6);
}
} // namespace

int main()
{
    cBenchScene scene;
    // The first frame of the renderer settles the cache; the measure is a frame like every later one.
    scene.RendererFrame();
    // Cached, raw and unconditional counts are each taken from a single frame after the settling
    // frame.
    const CallCount cached = scene.CountOneFrame(&cBenchScene::RendererFrame);
    const CallCount raw = scene.CountOneFrame(&cBenchScene::RawFrame);
    // With always-send on, the cache forwards every state, giving the unconditional baseline; it
    // is turned off again before the cached timings.
    scene.Cache().SetAlwaysSend(true);
    const CallCount unconditional = scene.CountOneFrame(&cBenchScene::RendererFrame);
    const double unconditionalSeconds = scene.TimeFrames(&cBenchScene::RendererFrame);
    scene.Cache().SetAlwaysSend(false);

    // Alternating, so that a slower stretch of the machine hits both ways alike.
    double cachedSeconds = 0.0;
    double rawSeconds = 0.0;
    // Each way's figure is the best of three rounds, each round itself the best of kRuns runs.
    for (int round = 0; round < 3; ++round)
    {
        const double renderer = scene.TimeFrames(&cBenchScene::RendererFrame);
        const double straight = scene.TimeFrames(&cBenchScene::RawFrame);
        cachedSeconds = round == 0 ? renderer : std::min(cachedSeconds, renderer);
        rawSeconds = round == 0 ? straight : std::min(rawSeconds, straight);
    }

    std::printf("%d draws over %d materials in %d layers, on the null device\n", kDraws, kMaterials, kLayers);
    Report("renderer, state cache", cached, cachedSeconds);
    Report("renderer, every state sent", unconditional, unconditionalSeconds);
    Report("straight to the device", raw, rawSeconds);
    // The max with 1 keeps the division defined if the cache sends no state call at all.
    std::printf("goal state-call-reduction: %.2f (want > 5)\n",
                double(unconditional.state) / double(std::max<size_t>(cached.state, 1)));
    // Cached renderer time over straight submission time, e.g. 150 us against 100 us gives 1.50.
    std::printf("goal renderer-vs-raw-submit: %.2f (want < 1.5)\n", cachedSeconds / rawSeconds);
    return 0;
}
