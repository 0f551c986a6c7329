// Pixel probes of the OpenGL device: set-ups drawn into a 64x64 back buffer and read back.
#include "GLDeviceFixture.h"

#include "platform/PlatformLog.h"

#include <cmath>
#include <functional>
#include <thread>

#include <epoxy/gl.h>

namespace
{
// Each probe names one back-buffer pixel, counted from the top-left because ReadPixels returns the
// top row first. RunCases reads it at pixels[y * kSize + x], so x and y must both stay below kSize
// (64).
struct Probe
{
    uint32_t x;
    uint32_t y;
    uint32_t colour; // ARGB; the back buffer is XRGB, so alpha reads FF
};

// A case is a name, a draw step and the pixels to check. The draw step runs after RunCases has
// reset and cleared the device, so it starts from the same state every time.
struct ProbeCase
{
    const char* name;
    // Each lambda captures the fixture by this, so it draws on whichever device the fixture holds
    // when RunCases calls it.
    std::function<void()> draw;
    std::vector<Probe> probes;
};

// A 2x2 texture: red, green on the top row, blue, white below.
const std::vector<uint32_t> kQuadrants = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
} // namespace

// Runs table-driven pixel cases. Its helpers set a whole blend or texture stage in one call and
// keep any textures made inside a case alive until the test ends.
class GLRenderDevice : public GLDeviceFixture
{
protected:
    // Cases run in list order on one device. Each starts with a Reset to the device's own present
    // parameters, so culling, blend, stage or fog settings from the previous case do not carry
    // over.
    void RunCases(const std::vector<ProbeCase>& cases)
    {
        for (const ProbeCase& entry : cases)
        {
            // The trace adds the case name to every failure raised in this iteration, including
            // the ASSERT below.
            SCOPED_TRACE(entry.name);
            PresentParameters parameters = device->GetPresentParameters();
            // A failed ASSERT here returns from RunCases alone, so the later cases in the list are
            // skipped but the calling test goes on.
            ASSERT_EQ(device->Reset(parameters), RenderResult::Ok);
            // A Reset leaves lighting on (the lost-device test expects Lighting to read 1 after
            // one), so it is turned off to let vertex colours reach the screen as given.
            device->SetRenderState(RenderState::Lighting, 0);
            // With depth off, overlapping quads are settled by draw order alone. Depth cases turn
            // it back on inside their draw step.
            device->SetRenderState(RenderState::ZEnable, 0);
            // Opaque black is what every probe expecting 0xFF000000 relies on for untouched
            // pixels. Depth is cleared to 1.0, so any quad nearer than that passes a less-equal
            // test.
            device->Clear(ClearTarget | ClearZBuffer, 0xFF000000, 1.0f);
            // The default 64x64 pixel space lets DrawQuad coordinates be read directly as
            // back-buffer pixels.
            UsePixelSpace();
            entry.draw();
            // Read back without EndScene or Present, so what is checked is the back buffer itself
            // rather than the window.
            const std::vector<uint32_t> pixels = ReadPixels(device->GetBackBuffer());
            for (const Probe& probe : entry.probes)
            {
                // The default tolerance of 3 per channel absorbs rounding differences such as 0x7F
                // against 0x80.
                EXPECT_TRUE(ColourNear(pixels[probe.y * kSize + probe.x], probe.colour))
                    << "at " << probe.x << "," << probe.y;
            }
        }
    }

    // Result is source times source factor, combined by the operation (add unless given) with
    // destination times destination factor. A case needs only one call, since RunCases resets the
    // state between cases.
    void Blend(uint32_t source, uint32_t destination, uint32_t operation = BlendOpAdd)
    {
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        device->SetRenderState(RenderState::SrcBlend, source);
        device->SetRenderState(RenderState::DestBlend, destination);
        device->SetRenderState(RenderState::BlendOp, operation);
    }

    // Sets all six colour and alpha operation and argument states of one stage. Arguments are
    // passed in arg1, arg2 order.
    void Stage(uint32_t stage, uint32_t colourOp, uint32_t colourArg1, uint32_t colourArg2, uint32_t alphaOp,
               uint32_t alphaArg1, uint32_t alphaArg2)
    {
        device->SetTextureStageState(stage, StageState::ColorOp, colourOp);
        device->SetTextureStageState(stage, StageState::ColorArg1, colourArg1);
        device->SetTextureStageState(stage, StageState::ColorArg2, colourArg2);
        device->SetTextureStageState(stage, StageState::AlphaOp, alphaOp);
        device->SetTextureStageState(stage, StageState::AlphaArg1, alphaArg1);
        device->SetTextureStageState(stage, StageState::AlphaArg2, alphaArg2);
    }

    // Owns textures created inside case lambdas, so a pointer bound with SetTexture stays valid
    // after the lambda returns.
    std::vector<std::unique_ptr<cRenderTexture>> textures;

    // The returned raw pointer stays valid while the vector lives, because growing the vector
    // moves only the unique_ptrs, not the textures they own.
    cRenderTexture* Keep(std::unique_ptr<cRenderTexture> texture)
    {
        textures.push_back(std::move(texture));
        return textures.back().get();
    }

    // A 1x1 texture gives every uv the same texel, so a stage sees a constant colour. For A8, argb
    // carries the alpha byte, as in Solid(0x80, RenderFormat::A8).
    cRenderTexture* Solid(uint32_t argb, RenderFormat format = RenderFormat::A8R8G8B8)
    {
        return Keep(MakeTexture(1, 1, {argb}, format));
    }
};

TEST_F(GLRenderDevice, ClearsAndDrawsVertexColoursWithCulling)
{
    RunCases({
        {"clear colour",
         [this] { device->Clear(ClearTarget, 0xFF336699, 1.0f); },
         {{0, 0, 0xFF336699}, {63, 63, 0xFF336699}}},
        {"untextured quad keeps the vertex colour",
         [this] { DrawQuad(8, 8, 24, 24, 0xFFFF8000); },
         {{16, 16, 0xFFFF8000}, {4, 4, 0xFF000000}, {30, 30, 0xFF000000}}},
        {"clockwise on screen survives counter-clockwise culling",
         [this] { DrawQuad(0, 0, 32, 32, 0xFF00FF00, 0.5f, false); },
         {{16, 16, 0xFF00FF00}}},
        {"counter-clockwise on screen is culled",
         [this] { DrawQuad(0, 0, 32, 32, 0xFF00FF00, 0.5f, true); },
         {{16, 16, 0xFF000000}}},
        {"clockwise culling removes the clockwise quad",
         [this]
         {
             // With clockwise culling, the clockwise quad at the top-left is removed and (16,16)
             // stays black. The reversed quad at the bottom-right is drawn blue.
             device->SetRenderState(RenderState::CullMode, CullClockwise);
             DrawQuad(0, 0, 32, 32, 0xFF00FF00, 0.5f, false);
             DrawQuad(32, 32, 64, 64, 0xFF0000FF, 0.5f, true);
         },
         {{16, 16, 0xFF000000}, {48, 48, 0xFF0000FF}}},
        {"no culling draws both",
         [this]
         {
             // With no culling, the reversed quad that the default culling removed in the case
             // before now shows green.
             device->SetRenderState(RenderState::CullMode, CullNone);
             DrawQuad(0, 0, 32, 32, 0xFF00FF00, 0.5f, true);
         },
         {{16, 16, 0xFF00FF00}}},
    });
}

TEST_F(GLRenderDevice, BlendModes)
{
    RunCases({
        {"source alpha over inverse source alpha",
         [this]
         {
             // Alpha 0x80 is about 0.502. Red: 255 × 0.502 ≈ 0x80. Blue: 255 × 0.498 ≈ 0x7F.
             // Together these give the expected 0xFF80007F.
             device->Clear(ClearTarget, 0xFF0000FF, 1.0f);
             Blend(BlendSrcAlpha, BlendInvSrcAlpha);
             DrawQuad(0, 0, 64, 64, 0x80FF0000);
         },
         {{10, 10, 0xFF80007F}}},
        {"additive one, one",
         [this]
         {
             device->Clear(ClearTarget, 0xFF404040, 1.0f);
             // One, one adds channel by channel: 0x40+0x20=0x60, 0x40+0x40=0x80, 0x40+0x60=0xA0.
             Blend(BlendOne, BlendOne);
             DrawQuad(0, 0, 64, 64, 0xFF204060);
         },
         {{10, 10, 0xFF6080A0}}},
        {"multiply: zero, source colour",
         [this]
         {
             device->Clear(ClearTarget, 0xFF808080, 1.0f);
             // Zero and source colour multiply the destination by the source: 0x80×0xFF/255=0x80,
             // 0x80×0x80/255≈0x40, 0x80×0=0.
             Blend(BlendZero, BlendSrcColour);
             DrawQuad(0, 0, 64, 64, 0xFFFF8000);
         },
         {{10, 10, 0xFF804000}}},
        {"both source alpha sets the destination factor too",
         [this]
         {
             device->Clear(ClearTarget, 0xFF000000, 1.0f);
             // BothSrcAlpha sets the source factor to alpha and the destination factor to one
             // minus alpha, overriding the BlendOne passed. Over black, white at alpha 0x40 gives
             // 0x40 in each channel.
             Blend(BlendBothSrcAlpha, BlendOne);
             DrawQuad(0, 0, 64, 64, 0x40FFFFFF);
         },
         {{10, 10, 0xFF404040}}},
        {"reverse subtract",
         [this]
         {
             device->Clear(ClearTarget, 0xFFC0C0C0, 1.0f);
             // Reverse subtract is destination minus source: 0xC0−0x40=0x80, 0xC0−0x80=0x40,
             // 0xC0−0xC0=0.
             Blend(BlendOne, BlendOne, BlendOpRevSubtract);
             DrawQuad(0, 0, 64, 64, 0xFF4080C0);
         },
         {{10, 10, 0xFF804000}}},
        {"blending off replaces",
         [this]
         {
             device->Clear(ClearTarget, 0xFF0000FF, 1.0f);
             // With blending off, the quad's alpha of 0x10 has no effect and red simply replaces
             // the blue.
             DrawQuad(0, 0, 64, 64, 0x10FF0000);
         },
         {{10, 10, 0xFFFF0000}}},
    });
}

TEST_F(GLRenderDevice, AlphaTestComparesAgainstTheByteReference)
{
    RunCases({
        {"greater-or-equal 128",
         [this]
         {
             // Against a reference of 0x80 with greater-or-equal, alpha 0x7F fails and leaves the
             // left half black, while alpha 0x80 passes on the right.
             device->SetRenderState(RenderState::AlphaTestEnable, 1);
             device->SetRenderState(RenderState::AlphaFunc, CompareGreaterEqual);
             device->SetRenderState(RenderState::AlphaRef, 0x80);
             DrawQuad(0, 0, 32, 64, 0x7FFF0000);
             DrawQuad(32, 0, 64, 64, 0x80FF0000);
         },
         {{16, 16, 0xFF000000}, {48, 16, 0xFFFF0000}}},
        {"alpha from an 8-bit alpha texture",
         [this]
         {
             device->SetRenderState(RenderState::AlphaTestEnable, 1);
             device->SetRenderState(RenderState::AlphaFunc, CompareGreater);
             device->SetRenderState(RenderState::AlphaRef, 0x10);
             // A 2x1 A8 texture holds alpha 0 in its left texel and 0xFF in its right, so across
             // the full-screen quad the left half fails the greater-than-0x10 test.
             device->SetTexture(0, Keep(MakeTexture(2, 1, {0x00, 0xFF}, RenderFormat::A8)));
             // Colour selects arg2, the green diffuse, while alpha selects the texture, so only
             // the texture's alpha decides which pixels survive.
             Stage(0, StageSelectArg2, ArgTexture, ArgDiffuse, StageSelectArg1, ArgTexture, ArgDiffuse);
             DrawQuad(0, 0, 64, 64, 0xFF00FF00);
         },
         {{16, 16, 0xFF000000}, {48, 16, 0xFF00FF00}}},
    });
}

TEST_F(GLRenderDevice, TextureStagesAndFormats)
{
    RunCases({
        {"texture rows start at the top, texels are B G R A in memory",
         [this]
         {
             // The probes check that the first row of texel data lands at the top of the screen
             // and that each 32-bit value keeps its ARGB meaning.
             device->SetTexture(0, Keep(MakeTexture(2, 2, kQuadrants)));
             DrawQuad(0, 0, 64, 64, 0xFFFFFFFF);
         },
         {{16, 16, 0xFFFF0000}, {48, 16, 0xFF00FF00}, {16, 48, 0xFF0000FF}, {48, 48, 0xFFFFFFFF}}},
        {"modulate by the diffuse colour",
         [this]
         {
             // The stage's starting operation modulates: 0xFF×0x80/255=0x80, 0x80×0x80/255≈0x40,
             // 0x40×0x80/255≈0x20.
             device->SetTexture(0, Solid(0xFFFF8040));
             DrawQuad(0, 0, 64, 64, 0xFF808080);
         },
         {{10, 10, 0xFF804020}}},
        {"modulate x2 over-drives and clamps",
         [this]
         {
             device->SetTexture(0, Solid(0xFFC0C0FF));
             // Doubled modulate: 2×0xC0×0x80/255 ≈ 192.8, which reads as 0xC1. For blue,
             // 2×0xFF×0x80/255 ≈ 256, which clamps to 0xFF.
             Stage(0, StageModulate2x, ArgTexture, ArgDiffuse, StageSelectArg1, ArgTexture, ArgDiffuse);
             DrawQuad(0, 0, 64, 64, 0xFF808080);
         },
         {{10, 10, 0xFFC1C1FF}}},
        {"modulate x4 and add",
         [this]
         {
             device->SetTexture(0, Solid(0xFF202020));
             device->SetTexture(1, Solid(0xFF104000));
             // Stage 0 gives 4×0x20×0x80/255 ≈ 0x40 per channel. Stage 1 then adds the texture
             // (0x10,0x40,0x00), giving 0x50,0x80,0x40.
             Stage(0, StageModulate4x, ArgTexture, ArgDiffuse, StageSelectArg1, ArgTexture, ArgDiffuse);
             Stage(1, StageAdd, ArgTexture, ArgCurrent, StageSelectArg1, ArgCurrent, ArgDiffuse);
             DrawQuad(0, 0, 64, 64, 0xFF808080);
         },
         {{10, 10, 0xFF508040}}},
        {"blend by the texture factor's alpha",
         [this]
         {
             device->SetTexture(0, Solid(0xFFFF0000));
             device->SetTexture(1, Solid(0xFF0000FF));
             device->SetRenderState(RenderState::TextureFactor, 0x40FFFFFF);
             Stage(0, StageSelectArg1, ArgTexture, ArgDiffuse, StageSelectArg1, ArgTexture, ArgDiffuse);
             // The factor's alpha 0x40 is about 0.251. The result is blue texture × 0.251 plus red
             // current × 0.749, giving red 0xBF and blue 0x40.
             Stage(1, StageBlendFactorAlpha, ArgTexture, ArgCurrent, StageSelectArg1, ArgCurrent, ArgDiffuse);
             DrawQuad(0, 0, 64, 64, 0xFFFFFFFF);
         },
         {{10, 10, 0xFFBF0040}}},
        {"a stage without a texture ends the cascade",
         [this]
         {
             device->SetTexture(0, Solid(0xFF808080));
             // Stage 1 has no texture, so the cascade stops after stage 0. Stage 2's add of a
             // white texture is never reached, and grey modulated by white stays 0x808080.
             Stage(1, StageAdd, ArgTexture, ArgCurrent, StageSelectArg1, ArgCurrent, ArgDiffuse);
             Stage(2, StageAdd, ArgTexture, ArgCurrent, StageSelectArg1, ArgCurrent, ArgDiffuse);
             device->SetTexture(2, Solid(0xFFFFFFFF));
             DrawQuad(0, 0, 64, 64, 0xFFFFFFFF);
         },
         {{10, 10, 0xFF808080}}},
        {"no texture in stage 0 leaves the diffuse colour",
         [this]
         {
             // Stage 1's black texture would replace the colour if it were reached. Because stage
             // 0 has no texture, the diffuse 0x336699 is what shows.
             device->SetTexture(1, Solid(0xFF000000));
             Stage(1, StageSelectArg1, ArgTexture, ArgCurrent, StageSelectArg1, ArgTexture, ArgCurrent);
             DrawQuad(0, 0, 64, 64, 0xFF336699);
         },
         {{10, 10, 0xFF336699}}},
        {"a disabled stage ends the cascade",
         [this]
         {
             device->SetTexture(0, Solid(0xFF00FF00));
             device->SetTexture(1, Solid(0xFFFF0000));
             Stage(0, StageSelectArg1, ArgTexture, ArgDiffuse, StageSelectArg1, ArgTexture, ArgDiffuse);
             // Disabling stage 1 leaves stage 0's green, even though stage 1 holds a red texture
             // and selects it.
             Stage(1, StageDisable, ArgTexture, ArgCurrent, StageDisable, ArgTexture, ArgCurrent);
             DrawQuad(0, 0, 64, 64, 0xFFFFFFFF);
         },
         {{10, 10, 0xFF00FF00}}},
        {"8-bit alpha texture reads black with its alpha",
         [this]
         {
             device->Clear(ClearTarget, 0xFFFFFFFF, 1.0f);
             // An A8 texel reads as black colour with alpha 0x80. Blended over white: 0xFF × (1 −
             // 0.502) ≈ 0x7F in each channel. The red diffuse is never used, because both
             // operations select the texture.
             device->SetTexture(0, Solid(0x80, RenderFormat::A8));
             Stage(0, StageSelectArg1, ArgTexture, ArgDiffuse, StageSelectArg1, ArgTexture, ArgDiffuse);
             Blend(BlendSrcAlpha, BlendInvSrcAlpha);
             DrawQuad(0, 0, 64, 64, 0xFFFF0000);
         },
         {{10, 10, 0xFF7F7F7F}}},
        {"XRGB texture ignores its stored alpha",
         [this]
         {
             // The stored alpha of 00 is read as opaque. Source-alpha blending therefore shows
             // 0x112233 in full, where an alpha of 0 would have left the black clear colour.
             device->SetTexture(0, Solid(0x00112233, RenderFormat::X8R8G8B8));
             Stage(0, StageSelectArg1, ArgTexture, ArgDiffuse, StageSelectArg1, ArgTexture, ArgDiffuse);
             Blend(BlendSrcAlpha, BlendInvSrcAlpha);
             DrawQuad(0, 0, 64, 64, 0xFFFFFFFF);
         },
         {{10, 10, 0xFF112233}}},
        {"complement and alpha replicate modifiers",
         [this]
         {
             device->SetTexture(0, Solid(0x40FF0000));
             // The complement of red is 1 − (1,0,0), which gives cyan on the left half.
             Stage(0, StageSelectArg1, ArgTexture | ArgComplement, ArgDiffuse, StageSelectArg1, ArgTexture,
                   ArgDiffuse);
             DrawQuad(0, 0, 32, 64, 0xFFFFFFFF);
             // Alpha replicate copies the texel alpha 0x40 into red, green and blue, giving grey
             // 0x404040 on the right half. The stage is changed between the two draws within one
             // case.
             Stage(0, StageSelectArg1, ArgTexture | ArgAlphaReplicate, ArgDiffuse, StageSelectArg1,
                   ArgTexture, ArgDiffuse);
             DrawQuad(32, 0, 64, 64, 0xFFFFFFFF);
         },
         {{10, 10, 0xFF00FFFF}, {48, 10, 0xFF404040}}},
    });
}

TEST_F(GLRenderDevice, DotProductMultiplyAddAndLerpStages)
{
    RunCases({
        {"dot product of the colours around their middle, times four",
         [this]
         {
             device->SetTexture(0, Solid(0xFFC08080));
             // Red: (0xC0/255 − 0.5) × (1 − 0.5) × 4 ≈ 0.506 ≈ 0x81. Green and blue: (0x80/255 −
             // 0.5)² is nearly 0. The sum, 0x81, appears in every channel.
             Stage(0, StageDotProduct3, ArgTexture, ArgDiffuse, StageSelectArg1, ArgTexture, ArgDiffuse);
             DrawQuad(0, 0, 64, 64, 0xFFFF8080);
         },
         {{10, 10, 0xFF818181}}},
        {"the dot product is the alpha too, whatever the alpha operation says",
         [this]
         {
             device->SetTexture(0, Solid(0xFFC08080));
             // Alpha is told to select the diffuse alpha of 0, yet the expected result shows the
             // dot product 0x81 (≈0.506) serving as alpha. Over black, 0x81 × 0.506 ≈ 0x41.
             Stage(0, StageDotProduct3, ArgTexture, ArgDiffuse, StageSelectArg1, ArgDiffuse, ArgTexture);
             Blend(BlendSrcAlpha, BlendInvSrcAlpha);
             DrawQuad(0, 0, 64, 64, 0x00FF8080);
         },
         {{10, 10, 0xFF414141}}},
        {"multiply-add adds the product to the current colour",
         [this]
         {
             device->SetTexture(0, Solid(0xFF204060));
             device->SetTexture(1, Solid(0xFF808080));
             Stage(0, StageSelectArg1, ArgTexture, ArgDiffuse, StageSelectArg1, ArgTexture, ArgDiffuse);
             // Texture times diffuse: 0x80×(0x40,0x60,0x80)/255 ≈ (0x20,0x30,0x40). Adding stage
             // 0's (0x20,0x40,0x60) gives (0x40,0x70,0xA0).
             Stage(1, StageMultiplyAdd, ArgTexture, ArgDiffuse, StageSelectArg1, ArgCurrent, ArgDiffuse);
             DrawQuad(0, 0, 64, 64, 0xFF406080);
         },
         {{10, 10, 0xFF4070A0}}},
        {"lerp goes from the second argument to the first by the current colour",
         [this]
         {
             device->SetTexture(0, Solid(0xFF4080C0));
             device->SetTexture(1, Solid(0xFFFF0000));
             Stage(0, StageSelectArg1, ArgTexture, ArgDiffuse, StageSelectArg1, ArgTexture, ArgDiffuse);
             // Per channel the result is arg1 × current + arg2 × (1 − current), with current
             // (0.251,0.502,0.753). Red: 0xFF×0.251=0x40. Green: 0. Blue: 0xFF×0.247≈0x3F.
             Stage(1, StageLerp, ArgTexture, ArgDiffuse, StageSelectArg1, ArgCurrent, ArgDiffuse);
             DrawQuad(0, 0, 64, 64, 0xFF0000FF);
         },
         {{10, 10, 0xFF40003F}}},
    });
}

namespace
{
// Kept at file scope so that a plain function pointer, the receiver, can append to it. The test
// clears it before use.
std::vector<std::string> warnings;

// Stores each warning as "source: text", which is the exact form the expected list below spells
// out.
void RecordWarning(const char* source, const char* text)
{
    warnings.push_back(std::string(source) + ": " + text);
}
} // namespace

TEST_F(GLRenderDevice, AnOperationTheDeviceCannotDoIsNamedOnceAndSelectsItsFirstArgument)
{
    warnings.clear();
    // The previous receiver is restored at the end. Since an ASSERT inside RunCases returns only
    // from RunCases, that restore is still reached if a case fails.
    const PlatformWarningReceiver previous = SetPlatformWarningReceiver(&RecordWarning);
    RunCases({
        {"bump mapping, twice",
         [this]
         {
             device->SetTexture(0, Solid(0xFF336699));
             Stage(0, StageBumpEnvironmentMap, ArgTexture, ArgDiffuse, StageSelectArg1, ArgTexture,
                   ArgDiffuse);
             // Two draws use the same operation, yet only one bump-map warning is expected. The
             // probe colour equal to the texture's shows the stage selecting its first argument.
             DrawQuad(0, 0, 32, 64, 0xFFFFFFFF);
             DrawQuad(32, 0, 64, 64, 0xFFFFFFFF);
         },
         {{10, 10, 0xFF336699}, {50, 10, 0xFF336699}}},
        {"premodulate in the alpha, and a number that names no operation",
         [this]
         {
             device->SetTexture(0, Solid(0xFF336699));
             device->SetTexture(1, Solid(0xFF000000));
             Stage(0, StageSelectArg1, ArgTexture, ArgDiffuse, StagePremodulate, ArgTexture, ArgDiffuse);
             // Operation 40 names nothing, so stage 1 selects arg1, the current colour. The black
             // texture of stage 1 then has no effect, and 0x336699 remains.
             Stage(1, 40, ArgCurrent, ArgTexture, StageSelectArg1, ArgCurrent, ArgTexture);
             DrawQuad(0, 0, 64, 64, 0xFFFFFFFF);
             DrawQuad(0, 0, 64, 64, 0xFFFFFFFF);
         },
         {{10, 10, 0xFF336699}}},
    });
    SetPlatformWarningReceiver(previous);
    // Warnings are expected in the order their operations are first met, one per operation across
    // all draws and both cases. The value in brackets is the operation number as passed.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "RenderDevice: Cannot do the texture-stage operation 'bump environment map' (22). "
                  "The stage selects its first argument instead.",
                  "RenderDevice: Cannot do the texture-stage operation 'premodulate' (17). The stage "
                  "selects its first argument instead.",
                  "RenderDevice: Cannot do the texture-stage operation 'unknown' (40). The stage selects "
                  "its first argument instead.",
              }));
}

TEST_F(GLRenderDevice, FogAndLighting)
{
    RunCases({
        {"linear fog on depth under an orthographic projection",
         [this]
         {
             device->SetRenderState(RenderState::FogEnable, 1);
             device->SetRenderState(RenderState::FogTableMode, FogLinear);
             device->SetRenderState(RenderState::FogColor, 0xFF0000FF);
             // FloatBits carries the float's bit pattern through the 32-bit render-state value.
             device->SetRenderState(RenderState::FogStart, FloatBits(0.0f));
             device->SetRenderState(RenderState::FogEnd, FloatBits(1.0f));
             // Linear fog keeps (end − z)/(end − start) of the colour. At z 0.25 that is 0.75 red
             // plus 0.25 blue fog (0xBF, 0x40). At z 1.0 the right half is all fog.
             DrawQuad(0, 0, 32, 64, 0xFFFF0000, 0.25f);
             DrawQuad(32, 0, 64, 64, 0xFFFF0000, 1.0f);
         },
         {{10, 10, 0xFFBF0040}, {48, 10, 0xFF0000FF}}},
        {"exponential fog",
         [this]
         {
             device->SetRenderState(RenderState::FogEnable, 1);
             device->SetRenderState(RenderState::FogTableMode, FogExp);
             device->SetRenderState(RenderState::FogColor, 0xFF000000);
             // Exponential fog keeps exp(−density × z) = exp(−2 × 0.5) ≈ 0.368 of white, so 0xFF ×
             // 0.368 ≈ 0x5E against black fog.
             device->SetRenderState(RenderState::FogDensity, FloatBits(2.0f));
             DrawQuad(0, 0, 64, 64, 0xFFFFFFFF, 0.5f);
         },
         {{10, 10, 0xFF5E5E5E}}},
        {"lighting: directional light, material source and clamp",
         [this]
         {
             device->SetRenderState(RenderState::Lighting, 1);
             // The diffuse comes from the material, not from the green vertex colour. The expected
             // colour equals the material diffuse under full light: 2.0 clamps to 0xFF, 0.5 gives
             // 0x80 and 0.25 gives 0x40.
             device->SetRenderState(RenderState::DiffuseMaterialSource, SourceMaterial);
             RenderMaterial material;
             material.diffuse = {2.0f, 0.5f, 0.25f, 1.0f};
             device->SetMaterial(material);
             RenderLight light;
             light.type = LightType::Directional;
             light.diffuse = {1, 1, 1, 1};
             light.direction = {0, 0, 1};
             device->SetLight(0, light);
             device->LightEnable(0, true);
             DrawLitQuad(0, 0, 64, 64, 0xFF00FF00);
         },
         {{10, 10, 0xFFFF8040}}},
        {"lighting: vertex colour as diffuse source and global ambient",
         [this]
         {
             device->SetRenderState(RenderState::Lighting, 1);
             // Ambient: the material's 1 times the global 0x20 gives 0x20 per channel. Diffuse:
             // the red vertex colour times a light of 0.5 adds 0x80 to red. The sum is
             // 0xA0,0x20,0x20.
             device->SetRenderState(RenderState::Ambient, 0xFF202020);
             device->SetRenderState(RenderState::AmbientMaterialSource, SourceMaterial);
             RenderMaterial material;
             material.ambient = {1, 1, 1, 1};
             device->SetMaterial(material);
             RenderLight light;
             light.type = LightType::Directional;
             light.diffuse = {0.5f, 0.5f, 0.5f, 1};
             light.direction = {0, 0, 1};
             device->SetLight(0, light);
             device->LightEnable(0, true);
             DrawLitQuad(0, 0, 64, 64, 0xFFFF0000);
         },
         {{10, 10, 0xFFA02020}}},
        {"lighting: point light with attenuation, out of range",
         [this]
         {
             device->SetRenderState(RenderState::Lighting, 1);
             device->SetRenderState(RenderState::DiffuseMaterialSource, SourceMaterial);
             RenderMaterial material;
             material.diffuse = {1, 1, 1, 1};
             device->SetMaterial(material);
             // Lighting is per vertex: the light stands far in front so every corner sees it alike.
             RenderLight light;
             // With a constant attenuation of 2 the light gives half, so white reads 0x80. The
             // quad lies about 1000 units from the light: inside a range of 2000, but outside the
             // range of 900 used for the right half, which stays black.
             light.type = LightType::Point;
             light.diffuse = {1, 1, 1, 1};
             light.position = {32, 32, -1000};
             light.range = 2000;
             light.attenuation0 = 2;
             device->SetLight(0, light);
             device->LightEnable(0, true);
             DrawLitQuad(0, 0, 32, 64, 0xFFFFFFFF);
             light.range = 900;
             device->SetLight(0, light);
             DrawLitQuad(32, 0, 64, 64, 0xFFFFFFFF);
         },
         {{16, 32, 0xFF808080}, {48, 32, 0xFF000000}}},
    });
}

TEST_F(GLRenderDevice, DepthScissorAndViewport)
{
    RunCases({
        {"depth test keeps the nearer quad",
         [this]
         {
             device->SetRenderState(RenderState::ZEnable, 1);
             device->SetRenderState(RenderState::ZFunc, CompareLessEqual);
             // Green at depth 0.2 is drawn first, so red at 0.8 fails less-equal on the left. Blue
             // on the right is drawn after depth is turned off, so it shows despite its depth.
             DrawQuad(0, 0, 64, 64, 0xFF00FF00, 0.2f);
             DrawQuad(0, 0, 32, 64, 0xFFFF0000, 0.8f);
             device->SetRenderState(RenderState::ZEnable, 0);
             DrawQuad(32, 0, 64, 64, 0xFF0000FF, 0.8f);
         },
         {{10, 10, 0xFF00FF00}, {48, 10, 0xFF0000FF}}},
        {"depth writes off leave the depth buffer",
         [this]
         {
             device->SetRenderState(RenderState::ZEnable, 1);
             // With depth writes off, the green quad leaves the cleared 1.0 in place, so red at
             // 0.8 still passes and covers it.
             device->SetRenderState(RenderState::ZWriteEnable, 0);
             DrawQuad(0, 0, 64, 64, 0xFF00FF00, 0.2f);
             DrawQuad(0, 0, 64, 64, 0xFFFF0000, 0.8f);
         },
         {{10, 10, 0xFFFF0000}}},
        {"scissor limits drawing and clearing",
         [this]
         {
             device->SetRenderState(RenderState::ScissorTestEnable, 1);
             // RenderRect is left, top, right, bottom. Green fills only x 0–31 and y 0–15, so
             // (40,10) and (10,30) fall outside it.
             device->SetScissorRect(RenderRect{0, 0, 32, 16});
             DrawQuad(0, 0, 64, 64, 0xFF00FF00);
             device->SetScissorRect(RenderRect{0, 48, 64, 64});
             // The clear obeys the scissor too, painting blue only in rows 48–63.
             device->Clear(ClearTarget, 0xFF0000FF, 1.0f);
         },
         {{10, 10, 0xFF00FF00}, {40, 10, 0xFF000000}, {10, 30, 0xFF000000}, {40, 56, 0xFF0000FF}}},
        {"viewport places the picture",
         [this]
         {
             // A viewport 32 pixels wide and high at x 32 squeezes the whole 64x64 picture into
             // the top-right quadrant.
             device->SetViewport(RenderViewport{32, 0, 32, 32, 0.0f, 1.0f});
             DrawQuad(0, 0, 64, 64, 0xFF00FF00);
         },
         {{10, 10, 0xFF000000}, {48, 16, 0xFF00FF00}, {48, 48, 0xFF000000}}},
    });
}

TEST_F(GLRenderDevice, LinesSphereMapsAndMipmaps)
{
    RunCases({
        {"line list",
         [this]
         {
             // A y of 10.5 runs the line through the centre of pixel row 10. One line primitive
             // from two vertices.
             const TexturedVertex vertices[2] = {{0, 10.5f, 0.5f, 0xFFFFFF00, 0, 0},
                                                 {64, 10.5f, 0.5f, 0xFFFFFF00, 0, 0}};
             const uint16_t indices[2] = {0, 1};
             device->SetFVF(kVertexPositionDiffuseTex);
             device->DrawIndexedPrimitiveUP(PrimitiveType::LineList, 0, 2, 1, indices, IndexFormat::Index16,
                                            vertices, sizeof(TexturedVertex));
         },
         {{30, 10, 0xFFFFFF00}, {30, 20, 0xFF000000}}},
        {"sphere map: a surface facing the viewer samples the centre",
         [this]
         {
             // The quad lies 1000 units ahead on the view axis, so every corner faces the viewer.
             cMatrix view;
             // The view moves the quad's centre to the origin and 1000 units ahead of the viewer.
             view.m[3][0] = -32;
             view.m[3][1] = -32;
             view.m[3][2] = 1000;
             cMatrix projection;
             // The projection is orthographic. It maps −32..32 to clip −1..1 and flips y, while a
             // z of about 1000 lands near depth 0.5.
             projection.m[0][0] = 2.0f / 64;
             projection.m[1][1] = -2.0f / 64;
             projection.m[2][2] = 1.0f / 2000;
             device->SetTransform(TransformType::View, view);
             device->SetTransform(TransformType::Projection, projection);
             // A 3x3 texture: all blue except a red centre texel. A normal facing the viewer
             // generates sphere-map coordinates at the centre, so both probes read red.
             std::vector<uint32_t> texels(9, 0xFF0000FF);
             texels[4] = 0xFFFF0000;
             device->SetTexture(0, Keep(MakeTexture(3, 3, texels)));
             device->SetTextureStageState(0, StageState::TexCoordIndex, TexCoordSphereMap);
             Stage(0, StageSelectArg1, ArgTexture, ArgDiffuse, StageSelectArg1, ArgTexture, ArgDiffuse);
             DrawLitQuad(0, 0, 64, 64, 0xFFFFFFFF);
         },
         {{10, 10, 0xFFFF0000}, {50, 50, 0xFFFF0000}}},
        {"texture transform moves 2D coordinates by row 2",
         [this]
         {
             device->SetTexture(0, Keep(MakeTexture(2, 2, kQuadrants)));
             cMatrix shift;
             // For two coordinates, row 2 carries the translation, so u moves by 0.5. At (8,8) uv
             // is about (0.27,0.27), which becomes u 0.77: the green top-right texel.
             shift.m[2][0] = 0.5f;
             device->SetTransform(TransformType::Texture0, shift);
             device->SetTextureStageState(0, StageState::TextureTransformFlags, TextureTransformCount2);
             DrawQuad(0, 0, 32, 32, 0xFFFFFFFF);
         },
         {{8, 8, 0xFF00FF00}}},
        {"chosen mip levels are sampled when minified",
         [this]
         {
             std::unique_ptr<cRenderTexture> texture;
             // Four by four with two levels, so level 1 is 2x2.
             device->CreateTexture(4, 4, 2, 0, RenderFormat::A8R8G8B8, MemoryPool::Managed, texture);
             for (uint32_t level = 0; level < 2; ++level)
             {
                 LockedRect locked;
                 texture->LockRect(level, locked, 0);
                 const uint32_t colour = level == 0 ? 0xFFFF0000 : 0xFF00FF00;
                 for (uint32_t y = 0; y < texture->GetHeight(level); ++y)
                 {
                     for (uint32_t x = 0; x < texture->GetWidth(level); ++x)
                     {
                         // Rows step by the locked pitch, which can exceed four bytes times the
                         // width. Each texel is written as one 32-bit ARGB value.
                         std::memcpy(static_cast<uint8_t*>(locked.bits) + y * uint32_t(locked.pitch) + 4 * x,
                                     &colour, 4);
                     }
                 }
                 texture->UnlockRect(level);
             }
             device->SetTexture(0, Keep(std::move(texture)));
             // A 2x2 quad shows the 4x4 texture at half size, so point mip filtering picks level 1
             // (green). The 32x32 quad magnifies and samples level 0 (red).
             device->SetSamplerState(0, SamplerState::MipFilter, FilterPoint);
             DrawQuad(0, 0, 2, 2, 0xFFFFFFFF);
             DrawQuad(8, 8, 40, 40, 0xFFFFFFFF);
         },
         {{1, 1, 0xFF00FF00}, {20, 20, 0xFFFF0000}}},
        {"generated mipmaps average level 0",
         [this]
         {
             // Zero levels with automatic generation gives a full chain. A 1x1 quad samples the
             // 1x1 level, the average of two reds and two blues: about 0x80,0,0x80.
             device->SetTexture(0, Keep(MakeTexture(2, 2, {0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000},
                                                    RenderFormat::A8R8G8B8, 0, UsageAutoGenMipmap)));
             device->SetSamplerState(0, SamplerState::MipFilter, FilterPoint);
             DrawQuad(0, 0, 1, 1, 0xFFFFFFFF);
         },
         {{0, 0, 0xFF800080}}},
    });
}

TEST_F(GLRenderDevice, RenderTargetsAndCopiesKeepTheTopRowFirst)
{
    std::unique_ptr<cRenderTexture> target;
    ASSERT_EQ(device->CreateTexture(32, 32, 1, UsageRenderTarget, RenderFormat::X8R8G8B8, MemoryPool::Default,
                                    target),
              RenderResult::Ok);
    cRenderSurface* surface = target->GetSurfaceLevel(0);

    // StretchRect: a red top-left quadrant stays top-left at half size.
    DrawQuad(0, 0, 32, 32, 0xFFFF0000);
    // Null rectangles copy the whole 64x64 back buffer into the 32x32 target. The red 32x32 quad
    // becomes the top-left 16x16, so (2,2) is red and (30,30) black.
    ASSERT_EQ(device->StretchRect(device->GetBackBuffer(), nullptr, surface, nullptr, FilterPoint),
              RenderResult::Ok);
    std::vector<uint32_t> copied = ReadPixels(surface);
    EXPECT_TRUE(ColourNear(copied[2 * 32 + 2], 0xFFFF0000));
    EXPECT_TRUE(ColourNear(copied[30 * 32 + 30], 0xFF000000));

    // A sub-rectangle copy.
    RenderRect from{0, 0, 32, 32};
    // The destination 16..32 on both axes is the target's bottom-right quadrant. The back buffer's
    // green top-left 32x32 is halved into it, while (2,2) keeps the red of the first copy.
    RenderRect to{16, 16, 32, 32};
    ASSERT_EQ(device->Clear(ClearTarget, 0xFF0000FF, 1.0f), RenderResult::Ok);
    DrawQuad(0, 0, 32, 32, 0xFF00FF00);
    ASSERT_EQ(device->StretchRect(device->GetBackBuffer(), &from, surface, &to, FilterLinear),
              RenderResult::Ok);
    copied = ReadPixels(surface);
    EXPECT_TRUE(ColourNear(copied[24 * 32 + 24], 0xFF00FF00));
    EXPECT_TRUE(ColourNear(copied[2 * 32 + 2], 0xFFFF0000));
    // A 64x64 destination does not fit the 32x32 surface, so the copy is refused.
    RenderRect outside{0, 0, 64, 64};
    EXPECT_EQ(device->StretchRect(device->GetBackBuffer(), nullptr, surface, &outside, FilterPoint),
              RenderResult::InvalidCall);

    // Render to the texture: blue in its top-left, then draw it on the back buffer.
    ASSERT_EQ(device->SetRenderTarget(surface), RenderResult::Ok);
    // Setting a target resizes the viewport to that target.
    EXPECT_EQ(device->GetViewport().width, 32u);
    device->Clear(ClearTarget | ClearZBuffer, 0xFF00FF00, 1.0f);
    // Pixel space is matched to the 32x32 target, so the blue 16x16 quad covers exactly its
    // top-left quarter.
    UsePixelSpace(32, 32);
    DrawQuad(0, 0, 16, 16, 0xFF0000FF);
    ASSERT_EQ(device->SetRenderTarget(device->GetBackBuffer()), RenderResult::Ok);
    device->Clear(ClearTarget, 0xFF000000, 1.0f);
    UsePixelSpace();
    // Drawn across the whole screen, the target's blue quarter must show at the top-left and green
    // elsewhere, which proves rows are not flipped.
    device->SetTexture(0, target.get());
    DrawQuad(0, 0, 64, 64, 0xFFFFFFFF);
    device->SetTexture(0, nullptr);
    EXPECT_TRUE(ColourNear(ReadPixel(8, 8), 0xFF0000FF));
    EXPECT_TRUE(ColourNear(ReadPixel(56, 56), 0xFF00FF00));
    EXPECT_TRUE(ColourNear(ReadPixel(56, 8), 0xFF00FF00));

    // Only render targets and the back buffer are targets.
    std::unique_ptr<cRenderTexture> plain = MakeTexture(1, 1, {0});
    // A plain texture can be neither a render target nor the destination of GetRenderTargetData.
    EXPECT_EQ(device->SetRenderTarget(plain->GetSurfaceLevel(0)), RenderResult::InvalidCall);
    EXPECT_EQ(device->GetRenderTargetData(surface, plain->GetSurfaceLevel(0)), RenderResult::InvalidCall);
}

TEST_F(GLRenderDevice, RefusesWhatItCannotDraw)
{
    std::unique_ptr<cRenderTexture> texture;
    // Each call is refused in a different way. Afterwards texture must still be null, so no
    // refusal hands back a texture.
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, RenderFormat::R5G6B5, MemoryPool::Managed, texture),
              RenderResult::NotAvailable);
    EXPECT_EQ(
        device->CreateTexture(4, 4, 1, UsageRenderTarget, RenderFormat::A8, MemoryPool::Default, texture),
        RenderResult::NotAvailable);
    EXPECT_EQ(device->CreateTexture(4, 4, 1, UsageDynamic, RenderFormat::A8, MemoryPool::Managed, texture),
              RenderResult::InvalidCall);
    EXPECT_EQ(device->CreateTexture(0, 4, 1, 0, RenderFormat::A8, MemoryPool::Managed, texture),
              RenderResult::InvalidCall);
    EXPECT_EQ(texture, nullptr);

    const TexturedVertex vertices[3] = {};
    // Index 3 points past the three vertices.
    const uint16_t outOfRange[3] = {0, 1, 3};
    device->SetFVF(kVertexPositionDiffuseTex);
    EXPECT_EQ(device->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 3, 1, outOfRange,
                                             IndexFormat::Index16, vertices, sizeof(TexturedVertex)),
              RenderResult::InvalidCall);
    // The same draw with a 16-byte stride, shorter than the 24-byte TexturedVertex, is refused as
    // well.
    EXPECT_EQ(device->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 3, 1, outOfRange,
                                             IndexFormat::Index16, vertices, 16),
              RenderResult::InvalidCall);
    EXPECT_EQ(device->SetFVF(0x100), RenderResult::InvalidCall);

    struct Refused
    {
        RenderFormat backBuffer;
        RenderFormat depth;
        uint32_t multiSample;
        RenderResult result;
    };
    const Refused cases[] = {
        {RenderFormat::R5G6B5, RenderFormat::D24X8, 0, RenderResult::NotAvailable},
        {RenderFormat::X8R8G8B8, RenderFormat::A8, 0, RenderResult::NotAvailable},
        {RenderFormat::A8R8G8B8, RenderFormat::D16, 4, RenderResult::NotAvailable},
    };
    // Each entry changes a working set of parameters in one respect. CreateDevice on the same
    // window must return NotAvailable and leave other null.
    for (const Refused& entry : cases)
    {
        PresentParameters parameters = device->GetPresentParameters();
        parameters.backBufferFormat = entry.backBuffer;
        parameters.autoDepthStencilFormat = entry.depth;
        parameters.multiSampleType = entry.multiSample;
        std::unique_ptr<cRenderDevice> other;
        EXPECT_EQ(system.CreateDevice(0, DeviceType::Hardware, window, BehaviourHardwareVertexProcessing,
                                      parameters, other),
                  entry.result);
        EXPECT_EQ(other, nullptr);
    }
    PresentParameters parameters = device->GetPresentParameters();
    std::unique_ptr<cRenderDevice> other;
    // A reference device is not offered. Asking for hardware and software vertex processing at
    // once is an invalid call.
    EXPECT_EQ(system.CreateDevice(0, DeviceType::Reference, window, BehaviourHardwareVertexProcessing,
                                  parameters, other),
              RenderResult::NotAvailable);
    EXPECT_EQ(system.CreateDevice(0, DeviceType::Hardware, window,
                                  BehaviourHardwareVertexProcessing | BehaviourSoftwareVertexProcessing,
                                  parameters, other),
              RenderResult::InvalidCall);
}

TEST_F(GLRenderDevice, LostDeviceCycleAndResetToANewSize)
{
    EXPECT_EQ(device->TestCooperativeLevel(), RenderResult::Ok);
    // After an injected loss, the first query reports DeviceLost, Present reports it too, and
    // later queries report DeviceNotReset until a Reset.
    gl->InjectDeviceLoss();
    EXPECT_EQ(device->TestCooperativeLevel(), RenderResult::DeviceLost);
    EXPECT_EQ(device->Present(), RenderResult::DeviceLost);
    EXPECT_EQ(device->TestCooperativeLevel(), RenderResult::DeviceNotReset);
    // Drawing while lost quietly does nothing.
    EXPECT_EQ(device->Clear(ClearTarget, 0xFFFFFFFF, 1.0f), RenderResult::Ok);
    PresentParameters parameters = device->GetPresentParameters();
    parameters.backBufferWidth = 40;
    parameters.backBufferHeight = 20;
    // The Reset resizes the back buffer to 40x20 and the viewport with it. The last index,
    // 20×40−1, is the bottom-right pixel of the new buffer.
    ASSERT_EQ(device->Reset(parameters), RenderResult::Ok);
    EXPECT_EQ(device->TestCooperativeLevel(), RenderResult::Ok);
    EXPECT_EQ(device->GetBackBuffer()->GetWidth(), 40u);
    EXPECT_EQ(device->GetViewport().height, 20u);
    EXPECT_EQ(device->GetRenderState(RenderState::Lighting), 1u);
    device->Clear(ClearTarget, 0xFF123456, 1.0f);
    EXPECT_TRUE(ColourNear(ReadPixels(device->GetBackBuffer())[20 * 40 - 1], 0xFF123456));
    // Present inside a scene is refused. It succeeds once the scene has ended.
    EXPECT_EQ(device->BeginScene(), RenderResult::Ok);
    EXPECT_EQ(device->Present(), RenderResult::InvalidCall);
    EXPECT_EQ(device->EndScene(), RenderResult::Ok);
    EXPECT_EQ(device->Present(), RenderResult::Ok);
}

TEST_F(GLRenderDevice, TexturesFilledOnAnotherThreadAreUploadedWhenBound)
{
    std::unique_ptr<cRenderTexture> texture;
    // The texture is created, locked and filled on another thread, which is joined before the
    // texture is bound. An ASSERT inside the lambda returns only from the lambda.
    std::thread loader(
        [this, &texture]
        {
            ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, RenderFormat::A8R8G8B8, MemoryPool::Managed, texture),
                      RenderResult::Ok);
            LockedRect locked;
            ASSERT_EQ(texture->LockRect(0, locked, 0), RenderResult::Ok);
            const uint32_t colour = 0xFF20C040;
            for (uint32_t i = 0; i < 64; ++i)
            {
                std::memcpy(static_cast<uint8_t*>(locked.bits) + 4 * i, &colour, 4);
            }
            texture->UnlockRect(0);
        });
    loader.join();
    device->SetTexture(0, texture.get());
    DrawQuad(0, 0, 64, 64, 0xFFFFFFFF);
    EXPECT_TRUE(ColourNear(ReadPixel(30, 30), 0xFF20C040));

    // A later change is uploaded at the next bind; a texture deleted elsewhere is released by the device.
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, 0), RenderResult::Ok);
    // Setting every byte to 0xFF makes all 64 texels opaque white. The change must reach the
    // screen on the next draw that binds the texture.
    std::memset(locked.bits, 0xFF, 8 * 8 * 4);
    texture->UnlockRect(0);
    DrawQuad(0, 0, 64, 64, 0xFFFFFFFF);
    EXPECT_TRUE(ColourNear(ReadPixel(30, 30), 0xFFFFFFFF));
    device->SetTexture(0, nullptr);
    // The texture is destroyed on another thread after being unbound. The Present that follows
    // must still succeed.
    std::thread unloader([&texture] { texture.reset(); });
    unloader.join();
    EXPECT_EQ(device->Present(), RenderResult::Ok);
}

TEST(LetterboxRect, KeepsTheAspectAndCentres)
{
    struct Case
    {
        uint32_t bufferWidth, bufferHeight, drawableWidth, drawableHeight;
        RenderRect expected;
    };
    // Scale is the smaller of the two ratios. 800x600 into 1920x1080 is ×1.8, giving 1440 wide,
    // left (1920−1440)/2=240. 1600x900 into 1280x1024 is ×0.8, giving 720 high, top
    // (1024−720)/2=152. A zero-sized buffer gets the whole drawable.
    const Case cases[] = {
        {800, 600, 800, 600, {0, 0, 800, 600}},
        {800, 600, 1920, 1080, {240, 0, 1680, 1080}},
        {1600, 900, 1280, 1024, {0, 152, 1280, 872}},
        {0, 0, 640, 480, {0, 0, 640, 480}},
    };
    for (const Case& entry : cases)
    {
        const RenderRect rect =
            LetterboxRect(entry.bufferWidth, entry.bufferHeight, entry.drawableWidth, entry.drawableHeight);
        EXPECT_EQ(rect.left, entry.expected.left);
        EXPECT_EQ(rect.top, entry.expected.top);
        EXPECT_EQ(rect.right, entry.expected.right);
        EXPECT_EQ(rect.bottom, entry.expected.bottom);
    }
}

TEST_F(GLRenderDevice, ReportsTheDesktopAndTheAdapterLimits)
{
    DisplayMode mode;
    ASSERT_EQ(system.GetAdapterDisplayMode(0, mode), RenderResult::Ok);
    EXPECT_GT(mode.width, 0u);
    EXPECT_GT(mode.height, 0u);
    EXPECT_EQ(mode.format, RenderFormat::X8R8G8B8);
    DeviceCaps caps;
    ASSERT_EQ(system.GetDeviceCaps(0, DeviceType::Hardware, caps), RenderResult::Ok);
    EXPECT_GE(caps.maxTextureWidth, 1024u);
    // The reported texture limit must match what the device reads from OpenGL.
    EXPECT_EQ(caps.maxTextureWidth, gl->GetMaxTextureSize());
    EXPECT_EQ(caps.maxSimultaneousTextures, 8u);
    // The probe leaves the device's context usable.
    device->Clear(ClearTarget, 0xFF102030, 1.0f);
    EXPECT_TRUE(ColourNear(ReadPixel(1, 1), 0xFF102030));
}

TEST_F(GLRenderDevice, TexturesMayOutliveTheirDevice)
{
    std::unique_ptr<cRenderTexture> texture = MakeTexture(2, 2, kQuadrants);
    std::unique_ptr<cRenderTexture> target;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, UsageRenderTarget, RenderFormat::A8R8G8B8, MemoryPool::Default,
                                    target),
              RenderResult::Ok);
    device->SetTexture(0, texture.get());
    DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    device->SetRenderTarget(target->GetSurfaceLevel(0));
    device->Clear(ClearTarget, 0, 1.0f);
    // The device is destroyed before the texture and the render target it created. The test passes
    // if releasing them afterwards does not crash.
    device.reset();
    texture.reset();
    target.reset();
}

TEST_F(GLRenderDevice, PresentScalesTheBackBufferIntoTheWindowLetterboxed)
{
    // A 32x16 back buffer in a 64x64 window: shown at 64x32, 16 rows of bars above and below.
    PresentParameters parameters = device->GetPresentParameters();
    // A 32x16 buffer in a 64x64 window scales by 2 to 64x32, leaving (64−32)/2 = 16 rows of bars
    // above and below. The red top half maps to window rows 16–31 and the blue to rows 32–47.
    parameters.backBufferWidth = 32;
    parameters.backBufferHeight = 16;
    ASSERT_EQ(device->Reset(parameters), RenderResult::Ok);
    device->SetRenderState(RenderState::Lighting, 0);
    UsePixelSpace(32, 16);
    device->Clear(ClearTarget | ClearZBuffer, 0xFF0000FF, 1.0f);
    DrawQuad(0, 0, 32, 8, 0xFFFF0000);
    ASSERT_EQ(device->Present(), RenderResult::Ok);

    // The window's own framebuffer, read bottom row first.
    std::vector<uint8_t> shown(kSize * kSize * 4);
    // Reads the window's default framebuffer straight through OpenGL after Present. BGRA bytes
    // read as little-endian 32-bit words give ARGB.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, GLsizei(kSize), GLsizei(kSize), GL_BGRA, GL_UNSIGNED_BYTE, shown.data());
    auto at = [&shown](uint32_t x, uint32_t yFromTop)
    {
        uint32_t argb;
        // OpenGL rows start at the bottom, so a row counted from the top is kSize − 1 − yFromTop.
        std::memcpy(&argb, &shown[((kSize - 1 - yFromTop) * kSize + x) * 4], 4);
        // Alpha is forced to 0xFF, so only the colour channels are compared.
        return argb | 0xFF000000;
    };
    EXPECT_TRUE(ColourNear(at(32, 4), 0xFF000000));
    EXPECT_TRUE(ColourNear(at(32, 20), 0xFFFF0000));
    EXPECT_TRUE(ColourNear(at(32, 44), 0xFF0000FF));
    EXPECT_TRUE(ColourNear(at(32, 60), 0xFF000000));
}
