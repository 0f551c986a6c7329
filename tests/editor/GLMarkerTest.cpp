// A marker drawn on the OpenGL device (SDL offscreen) over the ground its entity stands on, probed by pixel.
#include "editor/cEditorObject.h"
#include "graphics/cSprite.h"
#include "platform/video/cGLGraphicsSystem.h"
#include "platform/video/cSdlWindowSystem.h"
#include "tests/graphics/GLProbeFixture.h"
#include "tests/graphics/GraphicsFixture.h"

#include <memory>

namespace
{
constexpr int kSize = 128;

class GLMarkerTest : public GraphicsTest
{
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

    void SetUp() override
    {
        glRenderer = StartGLRenderer(sdlWindows, gl, &clock, kSize);
        if (!glRenderer)
            FAIL_OR_SKIP_WITHOUT_OPENGL("No OpenGL 3.3 device: " + gl.GetError());
    }
    void TearDown() override
    {
        if (glRenderer && layer)
            glRenderer->RemoveLayer(layer.get());
        layer.reset();
        glRenderer.reset();
    }

    cSdlWindowSystem sdlWindows;
    cGLGraphicsSystem gl;
    std::unique_ptr<cRenderer> glRenderer;
    std::unique_ptr<cLayer> layer;
};
} // namespace

// The entity stands on uneven ground, a little into it where the ground rises: the marker still shows whole.
TEST_F(GLMarkerTest, AMarkerShowsOverTheGroundItsEntityStandsOn)
{
    layer = std::make_unique<cLayer>();
    layer->SetPerspective(cLayer::kDefaultFieldOfView, 1.0f, 1.0f, 1000.0f);
    layer->View() = cMatrix();
    layer->EnableUpdating();
    glRenderer->AddLayer(layer.get());

    // Dark red ground across the whole view, facing it as the ground faces a camera above it, one unit
    // nearer than the entity.
    cBody ground;
    cSprite* plane = QNEW cSprite;
    plane->SetSize(200.0f, 200.0f);
    plane->SetColour(0xFF400000);
    plane->SetPartMaterialByName(0, "SYSTEM/default");
    ground.AddModel(plane);
    ground.SetPosition(0.0f, 0.0f, 79.0f);
    cBody flower;
    flower.name = "Flower1";
    flower.className = "FLOWER";
    flower.SetPosition(0.0f, 0.0f, 80.0f);
    flower.Render(cMatrix(), false);
    cEditorObject marker(&flower);
    layer->AddBody(&ground);
    layer->AddBody(&marker);

    glRenderer->RenderFrame(0.01f);
    glRenderer->RenderFrame(0.01f);
    const std::vector<uint32_t> pixels = ReadBackBuffer(*glRenderer->GetDevice());
    ASSERT_EQ(pixels.size(), size_t(kSize * kSize));
    const struct
    {
        int x, y;
        uint32_t rgb;
        const char* what;
    } probes[] = {
        {kSize / 2, kSize / 2, 0x80FF80, "the direction triangle's opaque middle"},
        {8, 8, 0x400000, "the ground beside it"},
    };
    for (const auto& probe : probes)
    {
        const uint32_t pixel = pixels[size_t(probe.y * kSize + probe.x)];
        EXPECT_TRUE(ColourNear(pixel, probe.rgb, 8))
            << probe.what << ": " << std::hex << (pixel & 0xFFFFFF) << " instead of " << probe.rgb;
    }
    layer->RemoveBody(&marker);
    layer->RemoveBody(&ground);
}
