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
    frameRenderer.SetClock(&clock);
    if (!frameRenderer.Initialise(&gl) || !frameRenderer.CreateDevice("probe", kSize, kSize, true))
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
