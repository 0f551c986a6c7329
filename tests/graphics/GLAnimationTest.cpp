// An animated model drawn on the OpenGL device (SDL's offscreen driver) in a scene: at two times of its animation the picture differs where the moving node is.
#include "GraphicsFixture.h"

#include "graphics/cAnimatedObject.h"
#include "graphics/cSceneLayer.h"
#include "platform/video/cGLGraphicsSystem.h"
#include "platform/video/cGLRenderDevice.h"
#include "platform/video/cSdlWindowSystem.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kSize = 64;

std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// A red square of 2 x 2 units, both sides drawn, that its animation carries from left to right in two
// seconds (the file's x is mirrored into the engine's).
const std::string kFlag = Lines({"*MESH flag", "*VERTICES 4", "-1 -1 0", "1 -1 0", "1 1 0", "-1 1 0",
                                 "*VERTEXCOLORS", "255 0 0 255", "255 0 0 255", "255 0 0 255", "255 0 0 255",
                                 "*INDICES 4", "0 1 2", "0 2 3", "0 2 1", "0 3 2", "*PARENT Scene_Root"});
const std::string kSlide =
    Lines({"*BONE flag", "*LOCALPOS", "0 3 0 0", "30 -3 0 0", "*LOCALROT", "0 0 0 0", "30 0 0 0"});

class GLAnimationTest : public GraphicsTest
{
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

    // The red channel of the scene's picture at a pixel. The scene draws into a texture: what a back
    // buffer holds after it was presented is not defined.
    static int RedAt(cRenderDevice& device, cTexture& target, int x, int y)
    {
        std::unique_ptr<cRenderTexture> copy;
        if (device.CreateTexture(kSize, kSize, 1, 0, RenderFormat::A8R8G8B8, MemoryPool::SystemMemory,
                                 copy) != RenderResult::Ok ||
            device.GetRenderTargetData(target.GetRenderTexture()->GetSurfaceLevel(0),
                                       copy->GetSurfaceLevel(0)) != RenderResult::Ok)
            return -1;
        LockedRect locked;
        if (copy->LockRect(0, locked, LockReadOnly) != RenderResult::Ok)
            return -1;
        uint32_t value = 0;
        std::memcpy(
            &value,
            static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch) + size_t(x) * 4, 4);
        copy->UnlockRect(0);
        return int((value >> 16) & 0xFF);
    }
};
} // namespace

TEST_F(GLAnimationTest, AnAnimatedNodeIsDrawnWhereItsAnimationHasCarriedIt)
{
    cSdlWindowSystem sdlWindows;
    cGLGraphicsSystem gl;
    cRenderer frameRenderer(sdlWindows);
    frameRenderer.SetClock(&clock);
    if (!frameRenderer.Initialise(&gl) || !frameRenderer.CreateDevice("probe", kSize, kSize, true))
        GTEST_SKIP() << "No OpenGL 3.3 device: " << gl.GetError();
    WriteFile("Data/Models/Test/flag.q3dt", kFlag);
    WriteFile("Data/Models/Test/flag_slide.qant", kSlide);

    // Ten units in front of the model, looking along +y with up -z: the world's x runs to the right.
    cTexture* picture = frameRenderer.GetResourceManager()->CreateTexture(
        "picture", kSize, cTexture::kFormatArgb32, cTexture::kUsageRenderTarget, false);
    ASSERT_NE(picture, nullptr);
    cSceneLayer scene;
    scene.SetRenderTarget(picture);
    scene.LookAt({0, -10, 0}, {0, 0, 0});
    cAnimatedObject* flag = scene.AddModel("Test/flag", 1.0f, {0, 0, 0});
    ASSERT_NE(flag, nullptr);
    ASSERT_TRUE(flag->LoadAnimation("Test/flag_slide", 0, false));
    flag->SetMeshMaterial("SYSTEM/default");
    flag->SetAnimation(0);
    // The first frame measures the screen; the second draws with its aspect. (A step of 0 would not pose
    // the model at all.)
    frameRenderer.RenderFrame(0.0005f);
    frameRenderer.RenderFrame(0.0005f);
    cRenderDevice& device = *frameRenderer.GetDevice();
    // At 3 units left of the middle, 10 units away, under a 60 degree view: about 17 pixels left of 32.
    EXPECT_GT(RedAt(device, *picture, 15, 32), 200) << "the square starts on the left";
    EXPECT_LT(RedAt(device, *picture, 49, 32), 30);
    EXPECT_LT(RedAt(device, *picture, 32, 32), 30);

    frameRenderer.RenderFrame(1.0f);
    EXPECT_GT(RedAt(device, *picture, 32, 32), 200) << "half way it is in the middle";
    frameRenderer.RenderFrame(1.5f);
    EXPECT_GT(RedAt(device, *picture, 49, 32), 200) << "it ends on the right";
    EXPECT_LT(RedAt(device, *picture, 15, 32), 30);
    EXPECT_EQ(flag->GetLoopsDone(), 1);
}
