// Tests of the renderer's state cache against the null device's call log: what each change of material sends.
#include "graphics/cStateCache.h"

#include "GraphicsFixture.h"

#include <functional>

namespace
{
// One row of the table. Before sending, the ambient scale is given to SetAmbientScale. 0x20202020
// halves the ambient and 0x80808080 doubles it, so a scale byte of 0x40 would leave a channel
// unchanged: 0x40 becomes 0x20 at the default scale and 0x80 at 0x80.
struct CacheCase
{
    const char* name;
    // Changes a material that starts at the renderer's defaults ...
    std::function<void(MaterialStates&, MaterialColours&, StageRecord&)> change;
    // ... and the calls sending it produces.
    std::vector<std::string> calls;
    uint32_t ambientScale = 0x20202020;
};

class StateCacheTest : public ::testing::Test
{
protected:
    // The null device writes each call it gets into the shared log. The 8 passed to SetDevice is
    // the number of stages the cache serves, which is why sending the defaults produces 8 stages
    // of 8 stage states and 8 SetTexture calls.
    StateCacheTest() : device(log, PresentParameters(), 64, 64) { cache.SetDevice(&device, 8); }

    std::shared_ptr<cRenderCallLog> log = std::make_shared<cRenderCallLog>();
    cNullRenderDevice device;
    cStateCache cache;
};
} // namespace

TEST_F(StateCacheTest, EachChangeSendsOnlyWhatDiffers)
{
    // The colour rows print red, green, blue, alpha, each divided by 20. For diffuse 0x14140A28
    // that is 20/20, 10/20, 40/20 and alpha 20/20, giving 1 0.5 2 1. The white default diffuse of
    // 0xFF per channel prints as 255/20 = 12.75.
    const std::vector<CacheCase> cases = {
        {"the same material again", [](MaterialStates&, MaterialColours&, StageRecord&) {}, {}},
        {"only the mip filter",
         [](MaterialStates& states, MaterialColours&, StageRecord&)
         { states[kStateMipFilter] = FilterPoint; },
         {"SetSamplerState 0 MipFilter 1", "SetSamplerState 1 MipFilter 1"}},
        {"depth writes and blending",
         [](MaterialStates& states, MaterialColours&, StageRecord&)
         {
             states[kStateZWrite] = 0;
             states[kStateAlphaBlend] = 1;
         },
         {"SetRenderState ZWriteEnable 0", "SetRenderState AlphaBlendEnable 1"}},
        {"a colour byte of 20 is 1.0, a diffuse colour that is not white tints the light",
         [](MaterialStates&, MaterialColours& colours, StageRecord&) { colours.diffuse = 0x14140A28; },
         {"SetMaterial diffuse 1 0.5 2 1 emissive 0 0 0 specular 0 0 0 power 1",
          "SetRenderState DiffuseMaterialSource 0"}},
        {"the ambient colour is halved by the default scale",
         [](MaterialStates&, MaterialColours& colours, StageRecord&) { colours.ambient = 0xFF404040; },
         {"SetRenderState Ambient 2132811808"}}, // 7F202020
        {"a scale of 128 doubles the ambient, up to 255",
         [](MaterialStates&, MaterialColours& colours, StageRecord&) { colours.ambient = 0xFF404090; },
         {"SetRenderState Ambient 4286611711"}, // FF8080FF
         0x80808080},
        {"a specular colour switches specular lighting on",
         [](MaterialStates&, MaterialColours& colours, StageRecord&)
         {
             colours.specular = 0xFF141414;
             colours.power = 50.0f;
         },
         {"SetMaterial diffuse 12.75 12.75 12.75 12.75 emissive 0 0 0 specular 1 1 1 power 50",
          "SetRenderState SpecularEnable 1"}},
        {"a stage state and one element of the texture matrix",
         [](MaterialStates&, MaterialColours&, StageRecord& stage)
         {
             stage.colorOp = StageModulate2x;
             stage.transform.m[2][1] = 0.5f;
         },
         {"SetTextureStageState 0 ColorOp 5", "SetTransform 16"}},
    };
    for (const CacheCase& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        // The cache is reset, given the row's scale and sent in full before the row's change.
        // Cache and device then agree, and only the difference can reach the log.
        cache.ResetToDefaults();
        cache.SetAmbientScale(entry.ambientScale);
        cache.SendAllDefaults();
        MaterialStates states;
        MaterialColours colours = cStateCache::DefaultColours();
        StageRecord stage;
        entry.change(states, colours, stage);
        // The log is cleared after the defaults go out, so only the calls caused by the change are
        // compared.
        log->Clear();
        cache.SendStates(states);
        cache.SendColours(colours);
        cache.SendStage(0, stage);
        EXPECT_EQ(log->Lines(), entry.calls);
        // The second send must find everything already cached. This shows that the first send
        // recorded what it sent.
        log->Clear();
        cache.SendStates(states);
        cache.SendColours(colours);
        cache.SendStage(0, stage);
        EXPECT_TRUE(log->Lines().empty()) << "a second send of the same values sends nothing";
    }
}

TEST_F(StateCacheTest, ForcedSendsGoOutWhateverTheCacheHoldsAndStagesBeyondTheLimitNever)
{
    cache.SendAllDefaults();
    // Fourteen render-state calls: ten states, the scaled ambient and three colour switches. The
    // three colour switches include the DiffuseMaterialSource and SpecularEnable lines seen in the
    // table.
    EXPECT_EQ(log->LinesStartingWith("SetRenderState ").size(), 14u)
        << "10 states, ambient, 3 colour switches";
    EXPECT_EQ(log->LinesStartingWith("SetSamplerState ").size(), 10u)
        << "three filters and two address modes on samplers 0 and 1";
    EXPECT_EQ(log->LinesStartingWith("SetMaterial ").size(), 1u);
    EXPECT_EQ(log->LinesStartingWith("SetTextureStageState ").size(), 8u * 8u);
    EXPECT_EQ(log->LinesStartingWith("SetTexture ").size(), 8u);
    // FF202020 at the default scale: 0xFF becomes 0x7F and 0x20 becomes 0x10.
    EXPECT_TRUE(log->Contains("SetRenderState Ambient 2131759120")) << "FF202020 halved: 7F101010";

    log->Clear();
    // With the limit lowered to 2, stage index 2 and texture slot 5 lie past it. Even forced sends
    // to them must produce no calls.
    cache.SetDevice(&device, 2);
    cache.SendStage(2, StageRecord(), true);
    cache.BindTexture(5, nullptr, true);
    EXPECT_TRUE(log->Lines().empty());

    // With always-send on, a default MaterialStates still produces one call per state, with no
    // comparison against the cache.
    cache.SetAlwaysSend(true);
    cache.SendStates(MaterialStates());
    EXPECT_EQ(log->Lines().size(), 16u) << "the measure sends every state every time";
}

TEST_F(StateCacheTest, AddressingGoesToBothSamplersOnlyWhenItChanges)
{
    // Passing false asks for wrapping, which a new cache assumes the device already has. Passing
    // true sends the other mode to U and V on both samplers.
    cache.SendAddressing(false);
    EXPECT_TRUE(log->Lines().empty()) << "a new cache already holds the device's wrapping";

    cache.SendAddressing(true);
    EXPECT_EQ(log->LinesStartingWith("SetSamplerState "),
              (std::vector<std::string>{"SetSamplerState 0 AddressU 3", "SetSamplerState 0 AddressV 3",
                                        "SetSamplerState 1 AddressU 3", "SetSamplerState 1 AddressV 3"}));
    log->Clear();
    cache.SendAddressing(true);
    EXPECT_TRUE(log->Lines().empty());

    cache.SendAddressing(false);
    EXPECT_EQ(log->LinesStartingWith("SetSamplerState ").size(), 4u);
    EXPECT_TRUE(log->Contains("SetSamplerState 1 AddressV 1"));
    log->Clear();

    // After a device reset the cache is told to forget: wrapping again, nothing to send for it.
    cache.SendAddressing(true);
    // ResetToDefaults makes the cache believe the device is wrapping again. The later false
    // therefore matches the cache and sends nothing, even though the last mode sent was the other
    // one.
    cache.ResetToDefaults();
    log->Clear();
    cache.SendAddressing(false);
    EXPECT_TRUE(log->Lines().empty());
}
