// The editor's markers and grid in a game drawn by the OpenGL device (SDL's offscreen driver), read back the
// way the editor program asks for them ("GetScreen") and probed at chosen pixels.
#include "editor/cEditor.h"

#include "base/TrackedAllocator.h"
#include "editor/cEditorObject.h"
#include "editor/ceGrid.h"
#include "game/cGame.h"
#include "game/cGameWorld.h"
#include "game/entities/ceCamera.h"
#include "graphics/cLayer.h"
#include "graphics/cMaterial.h"
#include "graphics/cRenderer.h"
#include "graphics/cResourceManager.h"
#include "graphics/cTexture.h"
#include "platform/cClock.h"
#include "platform/ipc/cRecordingEditorChannel.h"
#include "platform/video/cGLGraphicsSystem.h"
#include "platform/video/cSdlWindowSystem.h"
#include "tests/graphics/GLProbeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Both sizes match the "screensize 160 100" config the constructor writes and the render target
// MakeRenderTarget creates, so a full screen reply is tagged "image 160 100" and carries 160*100*4
// = 64000 bytes.
constexpr int kWidth = 160;
constexpr int kHeight = 100;

// A way point left of the middle and a flower right of it, both a little up the screen.
const char* const kWorld = "SpawnEntity \"WP1\" \"WAYPOINT\"\r\n"
                           "SpawnEntity \"Flower1\" \"FLOWER\"\r\n"
                           "> \"WP1\"\r\n"
                           "\tsp \"Position\" -4.0000000000 2.0000000000 0.0000000000\r\n"
                           "\t<\r\n"
                           "> \"Flower1\"\r\n"
                           "\tsp \"Position\" 4.5000000000 2.0000000000 0.0000000000\r\n"
                           "\t<\r\n";

// Compares only the three low bytes, shifts 0, 8 and 16, each within tolerance; the top byte is
// ignored. With tolerance 8, 0x505050 against 0x585050 passes (difference 8) and against 0x595050
// fails.
bool Near(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

class GLEditorScreenTest : public ::testing::Test
{
protected:
    // The last argument 0 keeps any SDL_VIDEODRIVER already set in the environment.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

    GLEditorScreenTest()
    {
        // The working folder is saved so the destructor can restore it before deleting the
        // temporary folder.
        previousFolder = std::filesystem::current_path();
        // Adding the process id and test name keeps parallel runs and separate tests from sharing
        // a folder, and remove_all clears anything left from an earlier run.
        folder = std::filesystem::temp_directory_path() /
                 ("qorn-editor-gl-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Data/Worlds");
        std::filesystem::create_directories(folder / "xdg/Tessaverde/Vexmoor");
        // Switching into the folder makes the relative "Data/Worlds" path resolve to the world
        // file written below, which "LoadWorld look" loads.
        std::filesystem::current_path(folder);
        setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
        std::ofstream(folder / "Data/Worlds/look.qsc", std::ios::binary) << kWorld;
        std::ofstream(folder / "xdg/Tessaverde/Vexmoor/config.qsc", std::ios::binary)
            << "screensize 160 100\r\nfullscreen 0\r\ncustomcursors 0\r\n";
    }
    // The game is shut down and deleted before the folder it reads from is removed.
    ~GLEditorScreenTest() override
    {
        if (game)
        {
            game->Shutdown();
            delete game;
        }
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }

    // False without an OpenGL 3.3 device.
    bool Start()
    {
        // Every system and the editor maker are handed over before Initialise; the editor the game
        // builds is then checked to be a cEditor.
        game = QNEW cGame;
        game->SetEditorMaker([]() -> cEditorMode* { return QNEW cEditor; });
        game->SetEditorChannel(&link);
        game->SetClock(&clock);
        game->SetJobsInTurns(true);
        game->SetWindowSystem(&sdlWindows);
        game->SetGraphicsSystem(&gl);
        game->Initialise();
        if (!game->IsInitialised() || !game->GetRenderer() || !game->GetRenderer()->GetDevice())
            return false;
        editor = dynamic_cast<cEditor*>(game->GetEditor());
        return editor != nullptr;
    }
    // Each tick advances the manual clock by exactly 0.01, so frame timing does not depend on wall
    // time.
    void Tick(int count = 1)
    {
        for (int tick = 0; tick < count; ++tick)
        {
            clock.Advance(0.01);
            game->Tick();
        }
    }
    void Line(const char* line) { game->GetInterpreter()->Execute(line, nullptr); }
    // The world in edit mode, seen from 10 units straight above the middle; the support grid lies far
    // below, out of sight, so that the main grid's lines are the only ones.
    void EditFromAbove()
    {
        Line("LoadWorld look");
        // Ticks until the world is playing and no jobs are pending, giving up after 1000 ticks so
        // a failed load cannot loop forever.
        for (int tick = 0; tick < 1000 && (game->GetCurrentState() != cGame::StatePlaying ||
                                           game->GetJobHandler()->HasPendingJobs());
             ++tick)
            Tick();
        Line("*/Editor/EditMode 1");
        Line("*/Editor/FunctionMode fm_select");
        Tick();
        ceCamera* camera = game->GetWorld()->GetCamera();
        ASSERT_NE(camera, nullptr);
        camera->SetPosition(cVector(0.0f, 0.0f, -10.0f));
        camera->SetAngles(1.5707964f, 0.0f, 0.0f);
        editor->GetSupportGrid()->SetPosition(cVector(0.0f, 0.0f, 5000.0f));
        // The world's own entities at the middle (the player, the effect lights) step out of sight, and
        // the labels are off: the two markers stand alone over the grid.
        for (const char* other : {"Player0", "ExplosionLight", "ProjectileLight"})
        {
            // A failed ASSERT here only leaves this helper; the test body carries on after
            // EditFromAbove returns.
            cBody* entity = dynamic_cast<cBody*>(game->GetWorld()->FindChild(other));
            ASSERT_NE(entity, nullptr) << other;
            entity->SetPosition(cVector(0.0f, 500.0f, 0.0f));
        }
        Line("*/Editor/sp View_EntityNames 0");
        Tick(3);
    }
    // The texture the editor's layer copies each frame into, in a material the test makes.
    void MakeRenderTarget()
    {
        cMaterial* material =
            game->GetRenderer()->GetResourceManager()->CreateMaterial("SYSTEM/RenderTarget");
        ASSERT_NE(material, nullptr);
        cTexture* input = material->CreateLocalTexture("input", cTexture::kFormatArgb32, kWidth, kHeight,
                                                       cTexture::kUsageRenderTarget);
        ASSERT_NE(input, nullptr);
        editor->GetOverlayLayer()->SetCopyTarget(input);
    }
    // The pixels of the last "image W H" the editor was sent; empty when none came.
    std::vector<uint32_t> Screen()
    {
        // Earlier records are cleared so DataOf sees only the reply to this GetScreen.
        link.TakeRecords();
        Line("*/Editor/GetScreen");
        const std::vector<std::string> images =
            link.DataOf("image " + std::to_string(kWidth) + " " + std::to_string(kHeight));
        std::vector<uint32_t> pixels;
        // Anything other than exactly one image of 64000 bytes yields an empty vector, which the
        // test reads as no screen.
        if (images.size() != 1 || images[0].size() != size_t(kWidth) * kHeight * 4)
            return pixels;
        pixels.resize(size_t(kWidth) * kHeight);
        std::memcpy(pixels.data(), images[0].data(), images[0].size());
        // When the variable names a path, the pixels are also written there as a binary PPM: red,
        // green and blue taken from bits 16, 8 and 0, the top byte dropped.
        if (const char* dump = std::getenv("QORN_EDITOR_SCREEN_DUMP"))
        {
            std::ofstream out(dump, std::ios::binary);
            out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
            for (uint32_t pixel : pixels)
                out << char((pixel >> 16) & 0xFF) << char((pixel >> 8) & 0xFF) << char(pixel & 0xFF);
        }
        return pixels;
    }

    std::filesystem::path previousFolder;
    std::filesystem::path folder;
    cManualClock clock;
    cSdlWindowSystem sdlWindows;
    cGLGraphicsSystem gl;
    cRecordingEditorChannel link{true};
    cGame* game = nullptr;
    cEditor* editor = nullptr;
};

} // namespace

TEST_F(GLEditorScreenTest, TheMarkersAndTheGridShowInTheImageTheEditorIsSent)
{
    if (!Start())
        FAIL_OR_SKIP_WITHOUT_OPENGL("No OpenGL 3.3 device: " + gl.GetError());
    EditFromAbove();
    // Before the test's material with its "input" texture exists, no image is expected to be sent.
    EXPECT_TRUE(Screen().empty()) << "no render target of the test's making yet";
    MakeRenderTarget();
    // Two ticks after the copy target is set let a frame be drawn and copied into it before
    // reading.
    Tick(2);
    const std::vector<uint32_t> plain = Screen();
    ASSERT_EQ(plain.size(), size_t(kWidth) * kHeight);
    // The selection is made, then two more ticks, so the second screen shows the selected way
    // point's ring.
    Line("*/Editor/SelectEntity WP1");
    Tick(2);
    const std::vector<uint32_t> selected = Screen();
    ASSERT_EQ(selected.size(), size_t(kWidth) * kHeight);

    // Rows top down; the rings' points were chosen where their soft outline peaks.
    const auto at = [](const std::vector<uint32_t>& pixels, int x, int y)
    { return pixels[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF; };
    // The pixel at (10, 90) of the unselected screen is taken as the background that the rings
    // blend over.
    const uint32_t clear = at(plain, 10, 90);
    // Mixes each channel as rgb*0x80 plus clear*0x7F, divided by 0xFF. With a black clear, orange
    // 0xFF8000 becomes 0x804000: 0xFF*0x80/0xFF = 0x80 and 0x80*0x80/0xFF = 0x40.
    const auto halfOver = [clear](uint32_t rgb)
    {
        uint32_t mixed = 0;
        for (int shift = 0; shift < 24; shift += 8)
            mixed |= ((((rgb >> shift) & 0xFF) * 0x80 + ((clear >> shift) & 0xFF) * 0x7F) / 0xFF) << shift;
        return mixed;
    };
    const struct
    {
        const std::vector<uint32_t>* pixels;
        int x, y;
        uint32_t rgb;
        const char* what;
    } probes[] = {
        {&plain, 51, 32, halfOver(0xFF8000), "the way point's ring, orange at half strength"},
        {&plain, 94, 16, halfOver(0x80FF80), "the flower's ring, light green at half strength"},
        {&plain, 79, 80, 0x505050, "the grid's highlighted line through the middle"},
        {&selected, 51, 32, 0xFFFF80, "the selected way point's ring"},
        {&selected, 94, 16, halfOver(0x80FF80), "the flower's ring, still"},
    };
    // Each probe reads one pixel of its screen, with the top byte masked off, and checks it
    // against the expected colour within 8 per channel.
    for (const auto& probe : probes)
    {
        const uint32_t pixel = at(*probe.pixels, probe.x, probe.y);
        EXPECT_TRUE(Near(pixel, probe.rgb, 8))
            << probe.what << ": " << std::hex << pixel << " instead of " << probe.rgb;
    }
}
