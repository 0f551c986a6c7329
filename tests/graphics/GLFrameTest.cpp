// One frame of the renderer on the OpenGL device (SDL's offscreen driver): a textured, blended quad drawn through a material, probed pixel by pixel.
#include "GraphicsFixture.h"

#include "graphics/cScreen.h"
#include "platform/video/cGLGraphicsSystem.h"
#include "platform/video/cGLRenderDevice.h"
#include "platform/video/cSdlWindowSystem.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kSize = 64;

// A layer whose camera maps back-buffer pixels (y down) straight to the screen.
class cPixelLayer : public cTestLayer
{
public:
    cPixelLayer()
    {
        SetProjectionMode(kOrthographic);
        Projection() = cMatrix();
        Projection().m[0][0] = 2.0f / float(kSize);
        Projection().m[1][1] = -2.0f / float(kSize);
        Projection().m[3][0] = -1.0f;
        Projection().m[3][1] = 1.0f;
    }
};
} // namespace

class GLFrameTest : public GraphicsTest
{
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

    // Opens the renderer on an offscreen OpenGL device of the probe's size; false when there is none.
    bool OpenProbeDevice(cRenderer& frameRenderer, cGLGraphicsSystem& gl)
    {
        frameRenderer.SetClock(&clock);
        return frameRenderer.Initialise(&gl) && frameRenderer.CreateDevice("probe", kSize, kSize, true);
    }

    // The back buffer shows the quad: its four texels over the layer's grey.
    static void ExpectPicture(cRenderDevice& device)
    {
        const std::vector<uint32_t> pixels = ReadBackBuffer(device);
        ASSERT_EQ(pixels.size(), size_t(kSize * kSize));
        auto pixel = [&](int x, int y) { return pixels[size_t(y * kSize + x)]; };
        const struct
        {
            int x, y;
            uint32_t rgb;
            const char* what;
        } probes[] = {
            {4, 4, 0x404040, "the layer's clear colour"},
            {24, 24, 0xFF0000, "opaque red"},
            {40, 24, 0x20A020, "half green over grey"},
            {24, 40, 0x0000FF, "opaque blue"},
            {40, 40, 0x404040, "a transparent texel leaves the background"},
            {60, 60, 0x404040, "outside the quad"},
        };
        for (const auto& probe : probes)
            EXPECT_TRUE(ColourNear(pixel(probe.x, probe.y), probe.rgb, 4))
                << probe.what << ": " << std::hex << pixel(probe.x, probe.y);
    }
};

TEST_F(GLFrameTest, ATexturedBlendedQuadLandsThroughItsMaterialAndAgainAfterADeviceLoss)
{
    cSdlWindowSystem sdlWindows;
    cGLGraphicsSystem gl;
    cRenderer frameRenderer(sdlWindows);
    if (!OpenProbeDevice(frameRenderer, gl))
        GTEST_SKIP() << "No OpenGL 3.3 device: " << gl.GetError();
    ASSERT_EQ(frameRenderer.GetScreen()->GetWidth(), kSize);
    cResourceManager* resources = frameRenderer.GetResourceManager();

    // Red and half-transparent green on top, blue and fully transparent white below.
    cTexture* picture =
        resources->CreateTexture("picture", 2, cTexture::kFormatArgb32, cTexture::kUsageNormal, false);
    ASSERT_TRUE(picture->Lock(false));
    const uint32_t texels[4] = {0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0x00FFFFFF};
    for (int y = 0; y < 2; ++y)
        std::memcpy(picture->GetLockBits() + size_t(y) * size_t(picture->GetLockPitch()), texels + 2 * y, 8);
    picture->Unlock();

    cMaterial* material = resources->CreateMaterial("probe");
    material->renderStates[kStateAlphaBlend] = 1;
    material->renderStates[kStateZWrite] = 0;
    material->renderStates[kStateMagFilter] = FilterPoint;
    material->renderStates[kStateMinFilter] = FilterPoint;
    material->SetStageTexture(0, picture);
    cTestQuad quad;
    quad.SetRect(16, 16, 48, 48, 0xFFFFFFFF);
    quad.parts[0].material = material;
    resources->AllocateMaterial(material, &quad, 0);
    cPixelLayer layer;
    layer.SetClearColour(0xFF404040);
    layer.quads = {&quad};
    frameRenderer.AddLayer(&layer);

    frameRenderer.RenderFrame(0.01f);
    ExpectPicture(*frameRenderer.GetDevice());

    // Lost, then reset: the frames in between are skipped, then the same picture comes back.
    static_cast<cGLRenderDevice*>(frameRenderer.GetDevice())->InjectDeviceLoss();
    TakePrinted();
    for (int frame = 0; frame < 3; ++frame)
        frameRenderer.RenderFrame(0.01f);
    EXPECT_EQ(TakePrinted(), (std::vector<std::string>{"Renderer[RENDERER]: Device lost.",
                                                       "Renderer[RENDERER]: Device tries to reset...",
                                                       "Renderer[RENDERER]: Device reset."}));
    frameRenderer.RenderFrame(0.01f);
    ExpectPicture(*frameRenderer.GetDevice());

    frameRenderer.RemoveLayer(&layer);
    resources->ReleaseMaterial(material, &quad, 0);
}

// An interface picture scaled up with a linear filter must not blend its opposite edge into its
// transparent border (a faint line along the picture's edge), while a tiling texture keeps wrapping.
TEST_F(GLFrameTest, ClampingMaterialsKeepTransparentEdgesClearAndOthersWrap)
{
    cSdlWindowSystem sdlWindows;
    cGLGraphicsSystem gl;
    cRenderer frameRenderer(sdlWindows);
    if (!OpenProbeDevice(frameRenderer, gl))
        GTEST_SKIP() << "No OpenGL 3.3 device: " << gl.GetError();
    cResourceManager* resources = frameRenderer.GetResourceManager();

    // Opaque white along the left column and the top row, transparent elsewhere.
    constexpr int kTexels = 4;
    cTexture* picture =
        resources->CreateTexture("edged", kTexels, cTexture::kFormatArgb32, cTexture::kUsageNormal, false);
    ASSERT_TRUE(picture->Lock(false));
    for (int y = 0; y < kTexels; ++y)
    {
        uint32_t row[kTexels];
        for (int x = 0; x < kTexels; ++x)
            row[x] = (x == 0 || y == 0) ? 0xFFFFFFFF : 0x00FFFFFF;
        std::memcpy(picture->GetLockBits() + size_t(y) * size_t(picture->GetLockPitch()), row, sizeof row);
    }
    picture->Unlock();

    auto makeMaterial = [&](const char* name, bool clamps)
    {
        cMaterial* material = resources->CreateMaterial(name);
        material->renderStates[kStateAlphaBlend] = 1;
        material->renderStates[kStateZWrite] = 0;
        material->clampsTextures = clamps;
        material->SetStageTexture(0, picture);
        return material;
    };
    cMaterial* clamped = makeMaterial("clamped", true);
    cMaterial* wrapping = makeMaterial("wrapping", false);
    EXPECT_TRUE(resources->GetMaterial("SYSTEM/blendedgui", false)->clampsTextures)
        << "interface pictures clamp";
    EXPECT_FALSE(resources->GetMaterial("SYSTEM/default", false)->clampsTextures) << "3D textures tile";

    // The clamped picture top left, the wrapping one bottom right, each 8 pixels a texel.
    cTestQuad clampedQuad;
    clampedQuad.SetRect(0, 0, 32, 32, 0xFFFFFFFF);
    clampedQuad.parts[0].material = clamped;
    resources->AllocateMaterial(clamped, &clampedQuad, 0);
    cTestQuad wrappingQuad;
    wrappingQuad.SetRect(32, 32, 64, 64, 0xFFFFFFFF);
    wrappingQuad.parts[0].material = wrapping;
    resources->AllocateMaterial(wrapping, &wrappingQuad, 0);
    cPixelLayer layer;
    layer.SetClearColour(0xFF404040);
    layer.quads = {&clampedQuad, &wrappingQuad};
    frameRenderer.AddLayer(&layer);

    // Two frames: the second finds the cache holding the last material's addressing.
    for (int frame = 0; frame < 2; ++frame)
    {
        frameRenderer.RenderFrame(0.01f);
        const std::vector<uint32_t> pixels = ReadBackBuffer(*frameRenderer.GetDevice());
        ASSERT_EQ(pixels.size(), size_t(kSize * kSize));
        auto red = [&](int x, int y) { return (pixels[size_t(y * kSize + x)] >> 16) & 0xFF; };
        const struct
        {
            int x, y;
            uint32_t low, high;
            const char* what;
        } probes[] = {
            {1, 16, 0xF0, 0xFF, "the clamped picture's opaque left column"},
            {31, 16, 0x3C, 0x44, "the clamped picture's transparent right edge stays clear"},
            {16, 31, 0x3C, 0x44, "the clamped picture's transparent bottom edge stays clear"},
            {20, 20, 0x3C, 0x44, "the clamped picture's inside"},
            {63, 48, 0x80, 0xF0, "the wrapping picture's right edge picks up its left column"},
            {48, 63, 0x80, 0xF0, "the wrapping picture's bottom edge picks up its top row"},
            {52, 52, 0x3C, 0x44, "the wrapping picture's inside"},
        };
        for (const auto& probe : probes)
        {
            const uint32_t value = red(probe.x, probe.y);
            EXPECT_TRUE(value >= probe.low && value <= probe.high)
                << "frame " << frame << ", " << probe.what << ": red " << std::hex << value;
        }
    }

    frameRenderer.RemoveLayer(&layer);
    resources->ReleaseMaterial(clamped, &clampedQuad, 0);
    resources->ReleaseMaterial(wrapping, &wrappingQuad, 0);
}
