// Tests of the renderer on the null device: forced states, the lost-device cycle, layer order, passes and
// targets.
#include "GraphicsFixture.h"

#include "graphics/cLightSource.h"
#include "tools/datagen/cImage.h"
#include "tools/datagen/cTextureWriter.h"

#include "graphics/cModel.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
class RendererTest : public GraphicsTest
{
protected:
    void SetUp() override { CreateRenderer(); }

    // The calls of the kinds that tell targets, scenes and draws apart.
    std::vector<std::string> FrameOutline()
    {
        std::vector<std::string> outline;
        for (const std::string& call : TakeCalls())
        {
            for (const char* kind : {"SetRenderTarget", "Clear", "BeginScene", "EndScene", "StretchRect",
                                     "DrawIndexedPrimitiveUP", "Present"})
            {
                if (call.rfind(kind, 0) == 0)
                    outline.push_back(call);
            }
        }
        return outline;
    }

    cMaterial* Material(const char* materialName, bool blended)
    {
        cMaterial* material = manager->CreateMaterial(materialName);
        material->renderStates[kStateAlphaBlend] = blended ? 1 : 0;
        return material;
    }
    void Use(cTestQuad& quad, cMaterial* material)
    {
        quad.parts[0].material = material;
        manager->AllocateMaterial(material, &quad, 0);
    }
    static std::string Draw(int vertexCount)
    {
        return "DrawIndexedPrimitiveUP TriangleList " + std::to_string(vertexCount) + " 2 16 0x142";
    }
};

struct LossCase
{
    const char* name;
    std::function<void(cNullRenderDevice&)> inject;
    std::vector<std::string> lines;
    // Whether the device may draw afterwards (the back buffer is held again).
    bool usable;
};
} // namespace

TEST_F(RendererTest, TheStatesSentAtCreationAreSentAgainAfterAReset)
{
    const auto created =
        std::find_if(creationCalls.begin(), creationCalls.end(),
                     [](const std::string& call) { return call.rfind("CreateDevice", 0) == 0; });
    ASSERT_NE(created, creationCalls.end());
    const std::vector<std::string> sentAtCreation(created + 1, creationCalls.end());
    EXPECT_EQ(sentAtCreation.front(), "SetTextureStageState 0 TexCoordIndex 0");
    for (const char* state :
         {"SetRenderState ZFunc 4", "SetRenderState FogEnable 0", "SetRenderState FogTableMode 3",
          "SetRenderState ColorVertex 1", "SetRenderState LocalViewer 1",
          "SetRenderState MultisampleAntialias 0", "SetTexture 7 null"})
        EXPECT_NE(std::find(sentAtCreation.begin(), sentAtCreation.end(), state), sentAtCreation.end())
            << state;

    Device().AllowReset();
    renderer->RenderFrame(0.01f);
    renderer->RenderFrame(0.01f);
    std::vector<std::string> calls = TakeCalls();
    const auto reset = std::find(calls.begin(), calls.end(), "Reset 0x0 -> Ok");
    ASSERT_NE(reset, calls.end());
    EXPECT_EQ(std::vector<std::string>(reset + 1, calls.end()), sentAtCreation);
}

TEST_F(RendererTest, ALostDeviceSkipsFramesLogsEachStepAndResetsWhenItCan)
{
    cTexture* target =
        manager->CreateTexture("target", 64, cTexture::kFormatArgb32, cTexture::kUsageRenderTarget, false);
    cTexture* plain =
        manager->CreateTexture("plain", 64, cTexture::kFormatArgb32, cTexture::kUsageNormal, false);
    ASSERT_TRUE(target->Prepare() && plain->Prepare());

    const std::vector<LossCase> cases = {
        {"lost, not resettable yet",
         [](cNullRenderDevice& device) { device.LoseDevice(); },
         {"Device lost."},
         false},
        {"still lost: nothing more is said", [](cNullRenderDevice&) {}, {}, false},
        {"resettable: the reset succeeds and its frame is skipped",
         [](cNullRenderDevice& device) { device.AllowReset(); },
         {"Device tries to reset...", "Device reset."},
         true},
        {"lost and resettable at once",
         [](cNullRenderDevice& device) { device.AllowReset(); },
         {"Device lost (and tries to reset)."},
         false},
        {"the reset finds the device lost again",
         [](cNullRenderDevice& device) { device.QueueResetResult(RenderResult::DeviceLost); },
         {"Device tries to reset...", "... device lost."},
         false},
        {"not resettable after all",
         [](cNullRenderDevice& device) { device.QueueResetResult(RenderResult::DeviceNotReset); },
         {"Device tries to reset...", "... not reset."},
         false},
        {"out of video memory",
         [](cNullRenderDevice& device) { device.QueueResetResult(RenderResult::OutOfVideoMemory); },
         {"Device tries to reset...", "... out of video memory."},
         false},
        {"a driver error",
         [](cNullRenderDevice& device) { device.QueueResetResult(RenderResult::DriverError); },
         {"Device tries to reset...", "... driver error."},
         false},
        {"any other failure by its code",
         [](cNullRenderDevice& device) { device.QueueResetResult(RenderResult::InvalidCall); },
         {"Device tries to reset...", "-2"},
         false},
        {"and then it works", [](cNullRenderDevice&) {}, {"Device tries to reset...", "Device reset."}, true},
    };
    for (const LossCase& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        entry.inject(Device());
        TakePrinted();
        TakeCalls();
        const double before = clock.TickCount();
        renderer->RenderFrame(0.01f);
        std::vector<std::string> expected;
        for (const std::string& line : entry.lines)
            expected.push_back("Renderer[RENDERER]: " + line);
        EXPECT_EQ(TakePrinted(), expected);
        EXPECT_EQ(CountCalls("Present"), 0u) << "no frame is drawn";
        EXPECT_EQ(renderer->IsDeviceUsable(), entry.usable);
        // Each step that speaks also waits half a second; a successful reset waits twice.
        const size_t waits = entry.lines.size() == 2 && entry.usable ? 2 : (entry.lines.empty() ? 0 : 1);
        EXPECT_EQ(clock.TickCount() - before, 500.0 * double(waits));
        // Render targets live in video memory only; plain textures survive.
        EXPECT_EQ(target->IsPrepared(), entry.usable);
        EXPECT_TRUE(plain->IsPrepared());
    }
    renderer->RenderFrame(0.01f);
    EXPECT_EQ(CountCalls("Present"), 1u);
}

TEST_F(RendererTest, LayersDrawByKeyAndBlendedMaterialsAfterTheOpaqueOnesOfTheirLayer)
{
    // Blended sorts first by name; the pass order puts it last all the same.
    cMaterial* blended = Material("a-blended", true);
    cMaterial* opaque = Material("z-opaque", false);
    cTestQuad world(4), glass(5), interfaceQuad(6), interfaceGlass(7);
    Use(world, opaque);
    Use(glass, blended);
    Use(interfaceQuad, opaque);
    Use(interfaceGlass, blended);
    cTestLayer front, back;
    front.quads = {&interfaceGlass, &interfaceQuad};
    back.quads = {&glass, &world};
    back.sortKey = 192;
    renderer->AddLayer(&front);
    renderer->AddLayer(&back);
    ASSERT_EQ(renderer->GetLayer(0), &back);

    renderer->RenderFrame(0.01f);
    std::vector<std::string> draws;
    for (const std::string& call : FrameOutline())
    {
        if (call.rfind("Draw", 0) == 0)
            draws.push_back(call);
    }
    EXPECT_EQ(draws, (std::vector<std::string>{Draw(4), Draw(5), Draw(6), Draw(7)}));
    EXPECT_EQ(back.ticks, 1);

    // Drawing cleared the queue marks: a layer that no longer queues draws nothing.
    back.quads.clear();
    front.quads.clear();
    renderer->RenderFrame(0.01f);
    EXPECT_EQ(CountCalls("DrawIndexedPrimitiveUP"), 0u);
    renderer->RemoveLayer(&front);
    renderer->RemoveLayer(&back);
}

TEST_F(RendererTest, TargetsAreSwitchedAndClearedAndAnInvisibleLayerStillCaptures)
{
    cTexture* offscreen =
        manager->CreateTexture("offscreen", 64, cTexture::kFormatArgb32, cTexture::kUsageRenderTarget, false);
    cTexture* capture =
        manager->CreateTexture("capture", 64, cTexture::kFormatArgb32, cTexture::kUsageRenderTarget, false);
    cMaterial* material = Material("plain", false);
    cTestQuad hidden(9);
    Use(hidden, material);
    cTestLayer intoTexture, loading, world;
    intoTexture.sortKey = 100;
    intoTexture.SetRenderTarget(offscreen);
    world.sortKey = 128;
    world.SetClearColour(0xFF302000);
    loading.sortKey = 192;
    loading.SetCopyTarget(capture);
    loading.SetVisible(false);
    loading.quads = {&hidden};
    for (cLayer* layer : std::initializer_list<cLayer*>{&loading, &world, &intoTexture})
        renderer->AddLayer(layer);

    renderer->RenderFrame(0.01f);
    EXPECT_EQ(FrameOutline(), (std::vector<std::string>{
                                  "Clear 3 FF000000 1",
                                  "BeginScene",
                                  // into the texture: transparent black
                                  "EndScene",
                                  "SetRenderTarget texture",
                                  "Clear 3 00000000 1",
                                  "BeginScene",
                                  // back to the back buffer, in the world's colour
                                  "EndScene",
                                  "SetRenderTarget backbuffer",
                                  "Clear 3 FF302000 1",
                                  "BeginScene",
                                  // the hidden loading layer copies what is there
                                  "EndScene",
                                  "StretchRect backbuffer texture 2",
                                  "BeginScene",
                                  "EndScene",
                                  "Present",
                              }));
    EXPECT_EQ(loading.ticks, 0) << "an invisible layer is not ticked";
    EXPECT_EQ(world.ticks, 1);

    // The back buffer again at the start of the next frame; a layer on the current target clears
    // depth, and colour only when it has one.
    intoTexture.SetRenderTarget(nullptr);
    renderer->RenderFrame(0.01f);
    std::vector<std::string> clears;
    for (const std::string& call : FrameOutline())
    {
        if (call.rfind("Clear", 0) == 0 || call.rfind("SetRenderTarget", 0) == 0)
            clears.push_back(call);
    }
    EXPECT_EQ(clears,
              (std::vector<std::string>{"Clear 3 FF000000 1", "Clear 2 00000000 1", "Clear 3 FF302000 1"}));
    for (cLayer* layer : std::initializer_list<cLayer*>{&loading, &world, &intoTexture})
        renderer->RemoveLayer(layer);
}

TEST_F(RendererTest, FogLightsAndTheFrameInProgress)
{
    struct cTestLight : cLightSource
    {
        void GetLight(RenderLight& light) const override { light.type = LightType::Point; }
    };
    cTestLight sun, lamp;
    cArray<cLightSource*> lights;
    lights.Add(&sun);
    lights.Add(&lamp);

    struct cWatchingLayer : cTestLayer
    {
        void Tick(float elapsed) override
        {
            cTestLayer::Tick(elapsed);
            sawFrameInProgress = cRenderer::Get()->IsFrameInProgress();
        }
        bool sawFrameInProgress = false;
    } layer;
    layer.SetLinearFog(100.0f, 400.0f, 0xFF302000);
    layer.SetLights(&lights);
    renderer->AddLayer(&layer);
    renderer->RenderFrame(0.01f);
    EXPECT_TRUE(layer.sawFrameInProgress);
    EXPECT_FALSE(renderer->IsFrameInProgress());
    const std::vector<std::string> calls = TakeCalls();
    for (const char* expected :
         {"SetRenderState FogEnable 1", "SetRenderState FogColor 4281344000", "SetLight 0 type 1",
          "SetLight 1 type 1", "LightEnable 1 1", "LightEnable 2 0", "LightEnable 7 0"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), expected), calls.end()) << expected;
    renderer->RemoveLayer(&layer);
}

// Each layer lights its materials with its own ambient scale: a mission's light of 80808080 doubles the
// ambient colour (FF202020 gives FF404040, the alpha capped), and the next layer is back at the default,
// which halves it (7F101010).
TEST_F(RendererTest, EachLayerDrawsWithItsOwnAmbientLight)
{
    cTestLayer lit, plain;
    lit.sortKey = 1;
    plain.sortKey = 2;
    lit.SetAmbientScale(0x80808080u);
    renderer->AddLayer(&plain);
    renderer->AddLayer(&lit);
    renderer->RenderFrame(0.01f);
    const std::vector<std::string> calls = TakeCalls();
    std::vector<std::string> ambient;
    for (const std::string& call : calls)
    {
        if (call.rfind("SetRenderState Ambient ", 0) == 0)
            ambient.push_back(call.substr(23));
    }
    EXPECT_EQ(ambient, (std::vector<std::string>{std::to_string(0xFF404040u), std::to_string(0x7F101010u)}));
    renderer->RemoveLayer(&plain);
    renderer->RemoveLayer(&lit);
}

TEST_F(RendererTest, UpdatingLayersQueueTheirBodiesAndInOrderLayersDrawTheTreeBeforeTheMaterials)
{
    cMaterial* material = Material("plain", false);
    cBody parent, second;
    cBody* child = QNEW cBody;
    cBody* hiddenChild = QNEW cBody;
    child->name = "child";
    hiddenChild->name = "hidden";
    parent.AddChild(child);
    parent.AddChild(hiddenChild);
    hiddenChild->SetVisible(false);
    cTestModel* models[4] = {QNEW cTestModel(4), QNEW cTestModel(5), QNEW cTestModel(6), QNEW cTestModel(7)};
    cBody* owners[4] = {&parent, child, &second, hiddenChild};
    for (int index = 0; index < 4; ++index)
    {
        owners[index]->AddModel(models[index]);
        Use(*models[index], material);
    }
    cLayer layer;
    layer.AddBody(&second);
    layer.AddBody(&parent);
    layer.EnableUpdating();
    renderer->AddLayer(&layer);

    // By material: in the order the parts allocated the material.
    renderer->RenderFrame(0.25f);
    std::vector<std::string> draws;
    for (const std::string& call : FrameOutline())
    {
        if (call.rfind("Draw", 0) == 0)
            draws.push_back(call);
    }
    EXPECT_EQ(draws, (std::vector<std::string>{Draw(4), Draw(5), Draw(6)}))
        << "the hidden body's model is not queued";
    EXPECT_EQ(models[2]->steps, std::vector<float>{0.25f});

    // In order: the layer's bodies in list order, each before its children; culling off meanwhile.
    layer.SetDrawInOrder(true);
    layer.SetPaused(true);
    renderer->RenderFrame(0.25f);
    std::vector<std::string> calls;
    for (const std::string& call : TakeCalls())
    {
        if (call.rfind("Draw", 0) == 0 || call.rfind("SetRenderState CullMode", 0) == 0)
            calls.push_back(call);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"SetRenderState CullMode 1", Draw(6), Draw(4), Draw(5),
                                               "SetRenderState CullMode 3"}));
    EXPECT_EQ(models[2]->steps, std::vector<float>{0.25f})
        << "a paused layer steps by 0, which animates nothing";
    renderer->RemoveLayer(&layer);
    for (cTestModel* model : models)
        manager->ReleaseMaterial(material, model, 0);
}

TEST_F(RendererTest, AWorldLoadOnTheJobThreadBesideTheFramesLeavesTheListsWhole)
{
    WriteFile("Data/" + cTextureWriter::FileName("ground"), cTextureWriter::Encode(cImage(8, 8, 0xFF808080)));
    WriteFile("Data/Materials/rock.qsc", "ClearStage 9\r\n");
    cMaterial* always = manager->GetMaterial("SYSTEM/default", false);
    cTestQuad quad;
    Use(quad, always);
    cTestLayer layer;
    layer.quads = {&quad};
    renderer->AddLayer(&layer);

    // Creates, loads, binds and purges as a world load does, as fast as it can, while frames walk the
    // same lists.
    std::atomic<bool> loading{true};
    std::thread loader(
        [&]
        {
            for (int round = 0; round < 1000; ++round)
            {
                for (int index = 0; index < 16; ++index)
                {
                    const std::string name = "m" + std::to_string(index);
                    cMaterial* material = manager->CreateMaterial(name.c_str());
                    cTexture* texture = manager->CreateTexture(name.c_str(), 4, cTexture::kFormatArgb32,
                                                               cTexture::kUsageNormal, false);
                    if (material && texture)
                        material->SetStageTexture(0, texture);
                }
                manager->GetMaterial("rock", true)->SetStageTexture(1, manager->GetTexture("ground", true));
                manager->PurgeUnreferenced();
            }
            loading = false;
        });
    uint32_t frames = 0;
    for (; loading || frames < 100; ++frames)
        renderer->RenderFrame(0.01f);
    loader.join();

    EXPECT_EQ(manager->GetMaterialCount(), 14) << "everything made was purged again";
    // Only the water material's reflection stays, empty: there is no such file here.
    ASSERT_EQ(manager->GetTextureCount(), 1);
    EXPECT_EQ(manager->GetTextureAt(0)->name, "water_reflection_01");
    EXPECT_TRUE(manager->GetTextureAt(0)->IsEmpty());
    EXPECT_EQ(CountCalls("DrawIndexedPrimitiveUP"), frames);
    renderer->RemoveLayer(&layer);
}

// A model whose part holds a material is seen by every frame's material passes, even while the job
// thread is still giving it parts: its part list must not move while a frame walks it.
TEST_F(RendererTest, APartListTheFrameSeesGrowsOnlyBetweenFrames)
{
    cMaterial* stone = Material("stone", false);
    cModel model;
    model.SetPartMaterial(0, stone);
    // Runs during() in its first tick only.
    struct cWaitingLayer : cLayer
    {
        void Tick(float elapsed) override
        {
            cLayer::Tick(elapsed);
            std::function<void()> once;
            once.swap(during);
            if (once)
                once();
        }
        std::function<void()> during;
    } layer;
    // In the middle of the frame another thread gives the model 41 parts, a longer list than it has
    // room for; the frame gives it a generous while to get through before going on.
    std::atomic<bool> grown{false};
    bool grewInTheFrame = true;
    std::thread loader;
    layer.during = [&]
    {
        loader = std::thread(
            [&]
            {
                model.EnsureParts(41);
                grown = true;
                model.SetPartMaterial(40, stone);
            });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (!grown && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        grewInTheFrame = grown;
    };
    renderer->AddLayer(&layer);
    renderer->RenderFrame(0.01f);
    ASSERT_TRUE(loader.joinable());
    loader.join();
    EXPECT_FALSE(grewInTheFrame) << "the part list grew under the frame's material passes";
    EXPECT_EQ(model.GetPartCount(), 41);
    EXPECT_EQ(stone->Allocations().Count(), 2);
    renderer->RemoveLayer(&layer);
}

// Models filled on another thread as a loader fills them, part after part, once the first part already
// draws with a material, and thrown away again, while the frames draw that material; under the address
// sanitizer this catches any read of a part list that has moved.
TEST_F(RendererTest, ModelsFilledOnTheJobThreadBesideTheFramesAreNeverReadWhileTheirPartsMove)
{
    cMaterial* stone = Material("stone", false);
    cTestQuad quad;
    Use(quad, stone);
    cTestLayer layer;
    layer.quads = {&quad};
    renderer->AddLayer(&layer);

    std::atomic<bool> loading{true};
    std::thread loader(
        [&]
        {
            for (int round = 0; round < 100; ++round)
            {
                std::vector<cModel*> models;
                for (int index = 0; index < 8; ++index)
                {
                    models.push_back(QNEW cModel);
                    models.back()->SetPartMaterialByName(0, "stone");
                }
                for (int part = 1; part < 100; ++part)
                {
                    for (cModel* model : models)
                        model->SetIndexCount(part, 3, true);
                }
                for (size_t index = 0; index < models.size(); ++index)
                {
                    if (index % 2 == 0)
                        models[index]->ReleaseGeometry();
                    delete models[index];
                }
            }
            loading = false;
        });
    uint32_t frames = 0;
    for (; loading || frames < 50; ++frames)
        renderer->RenderFrame(0.01f);
    loader.join();

    EXPECT_EQ(stone->Allocations().Count(), 1) << "only the quad's part is left";
    EXPECT_EQ(CountCalls("DrawIndexedPrimitiveUP"), frames);
    renderer->RemoveLayer(&layer);
}

TEST_F(RendererTest, DrawModelClipsDrawsLinesAndOnlyTheQueuedPartsItIsAskedFor)
{
    cMaterial* material = Material("plain", false);
    cTestQuad quad(4);
    quad.parts.SetCount(2);
    quad.parts[1] = quad.parts[0];
    quad.parts[0].material = quad.parts[1].material = material;
    quad.worldMatrix.SetTranslation(cVector(400.0f, 300.0f, 0.0f));
    TakeCalls();

    // Part 1 alone; part 0 stays queued for a later draw.
    quad.QueueAllParts();
    renderer->DrawModel(quad, 1);
    EXPECT_TRUE(quad.parts[0].queued);
    EXPECT_FALSE(quad.parts[1].queued);
    EXPECT_EQ(CountCalls("DrawIndexedPrimitiveUP"), 1u);

    // Clipped to a rectangle from the model's place, in interface units of a 640 x 480 screen
    // (1600 x 1200): left 400 / 1600 x 640 = 160, top 300 / 1200 x 480 = 120.
    TakeCalls();
    quad.clipWidth = 800.0f;
    quad.clipHeight = 600.0f;
    renderer->DrawModel(quad, -1);
    std::vector<std::string> calls = TakeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetRenderState ScissorTestEnable 1"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetScissorRect 160 120 480 360"), calls.end());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), Draw(4)), 1) << "part 0, the one still queued";

    // A clip height of 0 switches clipping off; six indices as lines are three lines.
    quad.clipHeight = 0.0f;
    quad.lineList = true;
    quad.QueueAllParts();
    renderer->SetWireframe(true);
    renderer->DrawModel(quad, 0);
    calls = TakeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetRenderState ScissorTestEnable 0"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DrawIndexedPrimitiveUP LineList 4 3 16 0x142"),
              calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetRenderState FillMode 2"), calls.end());
    renderer->SetWireframe(false);
    manager->ReleaseMaterial(material, &quad, 0);
}

// Drawing in order, siblings go by their sort keys (equal keys in the children's order): the later lies on
// top.
TEST_F(RendererTest, InOrderLayersDrawSiblingsBySortKey)
{
    cMaterial* material = Material("plain", false);
    cBody parent;
    cBody* named[3] = {QNEW cBody, QNEW cBody, QNEW cBody};
    const char* names[3] = {"a", "b", "c"};
    const int keys[3] = {20, 10, 10};
    cTestModel* models[3] = {QNEW cTestModel(4), QNEW cTestModel(5), QNEW cTestModel(6)};
    for (int index = 0; index < 3; ++index)
    {
        named[index]->name = names[index];
        named[index]->sortKey = keys[index];
        named[index]->AddModel(models[index]);
        Use(*models[index], material);
        parent.AddChild(named[index]);
    }
    cLayer layer;
    layer.AddBody(&parent);
    layer.EnableUpdating();
    layer.SetDrawInOrder(true);
    renderer->AddLayer(&layer);
    TakeCalls();
    renderer->RenderFrame(0.25f);
    std::vector<std::string> draws;
    for (const std::string& call : TakeCalls())
    {
        if (call.rfind("Draw", 0) == 0)
            draws.push_back(call);
    }
    EXPECT_EQ(draws, (std::vector<std::string>{Draw(5), Draw(6), Draw(4)}));
    renderer->RemoveLayer(&layer);
    for (cTestModel* model : models)
        manager->ReleaseMaterial(material, model, 0);
}
