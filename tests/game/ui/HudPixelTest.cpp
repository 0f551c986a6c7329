// The in-game interface drawn by the OpenGL device (SDL's offscreen driver), probed at chosen pixels: the top
// bar and the own hive's bar at full strength, falling, and at 40 %.
#include "HudFixture.h"
#include "tests/ui/QtxFile.h"

#include "game/menu/cLoadingScreen.h"
#include "graphics/cRenderer.h"
#include "graphics/cmatBlur.h"
#include "platform/video/cGLGraphicsSystem.h"
#include "platform/video/cRenderDevice.h"
#include "platform/video/cSdlWindowSystem.h"
#include "tests/graphics/GLProbeFixture.h"
#include "tests/graphics/GraphicsFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
// A window of 320 x 200 pixels: the space is 1920 x 1200 units, six units a pixel.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kUnitsPerPixel = 6;

// The offscreen window never has the focus, in which the game lets no time pass: here it always has it.
class cFocusedGame : public cHudRecordingGame
{
public:
    bool IsWindowInFront() const override { return true; }
};

bool Near(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

class HudPixelTest : public HudTest
{
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

    HudPixelTest()
    {
        // Plain pictures: a blue top bar, a grey hive plate and a white bar that takes the tints.
        auto solid = [](uint32_t argb) { return [argb](int, int) { return argb; }; };
        WriteFile(folder / "Data/Textures/GUI/Main/maingui_top.qtx", QtxBytes(512, 256, solid(0xFF2060A0)));
        WriteFile(folder / "Data/Textures/GUI/Main/maingui_base_small.qtx",
                  QtxBytes(512, 128, solid(0xFF404040)));
        WriteFile(folder / "Data/Textures/GUI/Main/maingui_basebar_small.qtx",
                  QtxBytes(256, 32, solid(0xFFFFFFFF)));
        WriteFile(UserFolder() / "config.qsc", "screensize 320 200\r\nfullscreen 0\r\ncustomcursors 0\r\n");
        WriteLevel("skirmish", "sp \"Type\" \"battle\"\nsp \"PlayerBaseSize\" 10\nsp \"EnemyBaseSize\" 5\n");
    }

    // The game goes before the window system and the device it draws with.
    ~HudPixelTest() override
    {
        if (!game)
            return;
        game->Shutdown();
        delete game;
        game = nullptr;
    }

    // False (the test skips or fails) without an OpenGL 3.3 device.
    bool StartOpenGL()
    {
        game = new cFocusedGame;
        game->SetClock(&clock);
        game->SetJobsInTurns(true);
        game->SetWindowSystem(&sdlWindows);
        game->SetGraphicsSystem(&gl);
        game->Initialise();
        return game->IsInitialised() && game->GetExitCode() == 0 && game->GetRenderer() &&
               game->GetRenderer()->GetDevice();
    }

    // The back buffer of the frame the last tick drew.
    void Read()
    {
        pixels = ReadBackBuffer(*game->GetRenderer()->GetDevice());
        ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight);
    }
    // The pixel at a point given in interface units.
    uint32_t At(float x, float y) const
    {
        return pixels[size_t(int(y) / kUnitsPerPixel) * kWidth + size_t(int(x) / kUnitsPerPixel)] & 0xFFFFFF;
    }

    cSdlWindowSystem sdlWindows;
    cGLGraphicsSystem gl;
    std::vector<uint32_t> pixels;
};

#define START_OPENGL_OR_SKIP()                                                                               \
    do                                                                                                       \
    {                                                                                                        \
        if (!StartOpenGL())                                                                                  \
            FAIL_OR_SKIP_WITHOUT_OPENGL("No OpenGL 3.3 device: " + gl.GetError());                           \
    } while (false)
} // namespace

// The bar's slot runs from (80, 1156) to (318, 1182) in units once the hive plate has slid in. Full, the
// bar covers it in its colour; falling from 100 % to 40 % it turns red; settled at 40 % its left part is
// the bar's colour again and the rest shows the slot's grey frame over the plate.
TEST_F(HudPixelTest, TheTopBarAndTheOwnHiveBarAtFullStrengthFallingAndAtFortyPercent)
{
    START_OPENGL_OR_SKIP();
    game->SetProfile(0, "profile0");
    Play("skirmish");
    Seconds(6.0);
    Read();
    const uint32_t barColour = cHudHives::kBarColour & 0xFFFFFF;
    EXPECT_TRUE(Near(At(400, 200), 0x2060A0, 6)) << "the top bar: " << std::hex << At(400, 200);
    EXPECT_TRUE(Near(At(120, 1170), barColour, 6)) << "the bar's left end: " << std::hex << At(120, 1170);
    EXPECT_TRUE(Near(At(300, 1170), barColour, 6)) << "the bar's right end: " << std::hex << At(300, 1170);
    EXPECT_TRUE(Near(At(40, 1170), 0x404040, 6))
        << "the plate left of the slot: " << std::hex << At(40, 1170);

    Player(0).DamageHive(6.0f);
    Ticks(2);
    Read();
    EXPECT_TRUE(Near(At(120, 1170), 0xFF0000, 6)) << "falling: " << std::hex << At(120, 1170);

    Seconds(12.0);
    Read();
    EXPECT_TRUE(Near(At(120, 1170), barColour, 6)) << "at 40 %: " << std::hex << At(120, 1170);
    // The frame's 0x80606060 half over the plate's grey.
    EXPECT_TRUE(Near(At(300, 1170), 0x505050, 8)) << "beyond 40 %: " << std::hex << At(300, 1170);
    EXPECT_TRUE(Near(At(400, 200), 0x2060A0, 6)) << "the top bar stays: " << std::hex << At(400, 200);
}

// While a world loads the game is in its loading state and the frames show the loading screen: the
// window's corners are its dark brown, with the blur's glow of the picture laid over it at a quarter of
// its strength (at full strength the glow would double the brown).
TEST_F(HudPixelTest, TheLoadingScreenFillsTheWindowWithItsDarkBrownWhileAWorldLoads)
{
    START_OPENGL_OR_SKIP();
    Seconds(2.5); // the start's fade from black
    game->GetInterpreter()->Execute("LoadLevel skirmish", nullptr);
    ASSERT_GE(TicksUntil([&] { return game->GetCurrentState() == cGame::StateLoading; }), 0);
    Ticks(30);
    ASSERT_EQ(game->GetProperty("State"), float(cGame::StateLoading));
    Read();
    const cmatBlur* blur = game->GetLoadingScreen()->GetBlur();
    ASSERT_NE(blur, nullptr);
    const float right = float(kWidth * kUnitsPerPixel - 1);
    const float bottom = float(kHeight * kUnitsPerPixel - 1);
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {right, 0.0f}, {0.0f, bottom}, {right, bottom}})
    {
        // The glow at that corner: the blurred picture's pixel, added to the brown at the rectangle's
        // quarter strength.
        const int column = x > 0.0f ? blur->GetWidth() - 2 : 1;
        const int row = y > 0.0f ? blur->GetHeight() - 2 : 1;
        const uint8_t* glow =
            blur->GetHistory() + 4 * (size_t(row) * size_t(blur->GetWidth()) + size_t(column));
        const float strength = float(cLoadingScreen::kGlowColour >> 24) / 255.0f;
        uint32_t expected = 0;
        for (int channel = 0; channel < 3; ++channel)
        {
            const int brown = int((cLoadingScreen::kBackground >> (8 * channel)) & 0xFF);
            const int added = int(std::lround(strength * float(glow[channel])));
            expected |= uint32_t(std::min(255, brown + added)) << (8 * channel);
        }
        EXPECT_TRUE(Near(At(x, y), expected, 10))
            << x << " " << y << ": " << std::hex << At(x, y) << " against " << expected;
        EXPECT_GE((At(x, y) >> 16) & 0xFF, (At(x, y) >> 8) & 0xFF) << "brown: red over green";
        EXPECT_GE((At(x, y) >> 8) & 0xFF, At(x, y) & 0xFF) << "brown: green over blue";
    }
}
