// The interface on the OpenGL device (offscreen): a nested element under a half-covering fader, probed.
#include "InterfaceFixture.h"

#include "graphics/cRectangle.h"
#include "platform/video/cGLGraphicsSystem.h"
#include "platform/video/cSdlWindowSystem.h"

#include <cstdlib>
#include <cstring>

namespace
{
bool Near(uint32_t actual, uint32_t expected, int tolerance = 4)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

class GLInterfaceTest : public GraphicsTest
{
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
};
} // namespace

TEST_F(GLInterfaceTest, ElementsLandWhereTheirUnitsSayUnderTheFadersCover)
{
    // 160 x 120 pixels: the space is 1600 x 1200 units, ten units a pixel.
    cSdlWindowSystem sdlWindows;
    cGLGraphicsSystem gl;
    cRenderer frameRenderer(sdlWindows);
    frameRenderer.SetClock(&clock);
    if (!frameRenderer.Initialise(&gl) || !frameRenderer.CreateDevice("probe", 160, 120, true))
    {
        // ./run.sh test sets QORN_REQUIRE_GL: there a missing OpenGL is a fault, not a skip.
        const char* required = std::getenv("QORN_REQUIRE_GL");
        if (required && required[0] && std::strcmp(required, "0") != 0)
            FAIL() << "No OpenGL 3.3 device: " << gl.GetError() << " (QORN_REQUIRE_GL is set)";
        GTEST_SKIP() << "No OpenGL 3.3 device: " << gl.GetError();
    }
    cInterface* ui = QNEW cInterface;
    ui->Create(nullptr);
    ASSERT_EQ(ui->GetWidth(), 1600);

    // A blue rectangle of 200 x 150 units at (100, 100) in a parent at (400, 300): pixels 50..70, 40..55.
    cInterfaceObject* parent = QNEW cInterfaceObject;
    parent->SetPosition2D(400, 300);
    parent->SetSize(800, 600);
    ui->AddElement(parent);
    cInterfaceObject* child = QNEW cInterfaceObject;
    child->SetPosition2D(100, 100);
    child->SetSize(200, 150);
    child->SetFitModels(true);
    cRectangle* blue = QNEW cRectangle;
    blue->SetPartMaterialByName(0, cInterfaceObject::kInterfaceMaterial);
    blue->SetColour(0xFF0000FF);
    child->AddModel(blue);
    parent->AddChild(child);
    // The middle fader half covers everything in red; the start's fade from black is over at once.
    ui->GetTopFader()->FadeFromColor(0.0f);
    ui->GetMiddleFader()->SetColor(0xFFFF0000);
    ui->GetMiddleFader()->FadeToColor(1.0f);

    frameRenderer.RenderFrame(0.5f);
    cRenderDevice& device = *frameRenderer.GetDevice();
    std::unique_ptr<cRenderTexture> copy;
    ASSERT_EQ(device.CreateTexture(160, 120, 1, 0, RenderFormat::A8R8G8B8, MemoryPool::SystemMemory, copy),
              RenderResult::Ok);
    ASSERT_EQ(device.GetRenderTargetData(device.GetBackBuffer(), copy->GetSurfaceLevel(0)), RenderResult::Ok);
    LockedRect locked;
    ASSERT_EQ(copy->LockRect(0, locked, LockReadOnly), RenderResult::Ok);
    auto pixel = [&](int x, int y)
    {
        uint32_t value = 0;
        std::memcpy(
            &value,
            static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch) + size_t(x) * 4, 4);
        return value;
    };
    const struct
    {
        int x, y;
        uint32_t rgb;
        const char* what;
    } probes[] = {
        {10, 10, 0x800000, "half red over black"},
        {60, 47, 0x80007F, "half red over blue"},
        {51, 41, 0x80007F, "the rectangle's top left"},
        {69, 54, 0x80007F, "its bottom right"},
        {48, 47, 0x800000, "left of it"},
        {72, 47, 0x800000, "right of it"},
        {60, 38, 0x800000, "above it"},
        {60, 57, 0x800000, "below it"},
        {150, 110, 0x800000, "the far corner"},
    };
    for (const auto& probe : probes)
        EXPECT_TRUE(Near(pixel(probe.x, probe.y), probe.rgb))
            << probe.what << ": " << std::hex << pixel(probe.x, probe.y);
    copy->UnlockRect(0);
    delete ui;
}
