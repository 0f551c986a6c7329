// The interface on the OpenGL device (offscreen), probed at chosen pixels: nested elements under a fader, a
// text's glyphs, a gradient panel.
#include "InterfaceFixture.h"
#include "QtxFile.h"

#include "graphics/cRectangle.h"
#include "platform/video/cGLGraphicsSystem.h"
#include "platform/video/cSdlWindowSystem.h"
#include "tests/graphics/GLProbeFixture.h"
#include "tests/graphics/GraphicsFixture.h"
#include "ui/cFont.h"
#include "ui/cPanel.h"
#include "ui/cText.h"

#include <cstdlib>
#include <cstring>
#include <memory>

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

int Channel(uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 0xFF);
}

// 160 x 120 pixels: the space is 1600 x 1200 units, ten units a pixel.
class GLInterfaceTest : public GraphicsTest
{
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

    // False (the test skips or fails) without an OpenGL 3.3 device.
    bool StartOpenGL()
    {
        glRenderer = std::make_unique<cRenderer>(sdlWindows);
        glRenderer->SetClock(&clock);
        game.AddChild(glRenderer.get());
        if (glRenderer->Initialise(&gl) && glRenderer->CreateDevice("probe", 160, 120, true))
        {
            ui = QNEW cInterface;
            ui->Create(nullptr);
            // The start's fade from black is over at once.
            ui->GetTopFader()->FadeFromColor(0.0f);
            return true;
        }
        return false;
    }
    ~GLInterfaceTest() override
    {
        delete ui;
        if (glRenderer)
            game.RemoveChild(glRenderer.get());
    }

    // Draws a frame and keeps a copy of the back buffer.
    void DrawAndRead()
    {
        glRenderer->RenderFrame(0.5f);
        pixels = ReadBackBuffer(*glRenderer->GetDevice());
        ASSERT_EQ(pixels.size(), size_t(160 * 120));
    }
    uint32_t Pixel(int x, int y) const { return pixels[size_t(y) * 160 + size_t(x)]; }

    cSdlWindowSystem sdlWindows;
    cGLGraphicsSystem gl;
    std::unique_ptr<cRenderer> glRenderer;
    cInterface* ui = nullptr;
    std::vector<uint32_t> pixels;
};

#define START_OPENGL_OR_SKIP()                                                                               \
    do                                                                                                       \
    {                                                                                                        \
        if (!StartOpenGL())                                                                                  \
            FAIL_OR_SKIP_WITHOUT_OPENGL("No OpenGL 3.3 device: " + gl.GetError());                           \
    } while (false)
} // namespace

TEST_F(GLInterfaceTest, ElementsLandWhereTheirUnitsSayUnderTheFadersCover)
{
    START_OPENGL_OR_SKIP();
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
    // The middle fader half covers everything in red.
    ui->GetMiddleFader()->SetColor(0xFFFF0000);
    ui->GetMiddleFader()->FadeToColor(1.0f);

    DrawAndRead();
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
        EXPECT_TRUE(Near(Pixel(probe.x, probe.y), probe.rgb))
            << probe.what << ": " << std::hex << Pixel(probe.x, probe.y);
}

TEST_F(GLInterfaceTest, ATextLandsItsGlyphPixelsInItsCellsAndAPanelsCornersHaveTheirColours)
{
    // A sheet of 8-pixel cells: "A" (column 1, row 2) fully inked, "B" (column 2, row 2) in its left
    // half only, everything else clear.
    WriteFile("Data/Textures/Fonts/probe.qtx",
              QtxBytes(256, 256,
                       [](int x, int y)
                       {
                           const bool rowTwo = y >= 16 && y < 24;
                           const bool inked = rowTwo && ((x >= 8 && x < 16) || (x >= 16 && x < 20));
                           return inked ? 0xFFFFFFFFu : 0x00FFFFFFu;
                       }));
    START_OPENGL_OR_SKIP();
    cText* text = QNEW cText;
    text->CreateModels();
    text->SetFontRecord(ui->LoadFont("probe"));
    ASSERT_NE(text->GetFont()->GetTexture(), nullptr);
    // Cells of 10 x 20 pixels from pixel (10, 10): A, B, blank, A; red at the top, blue at the bottom.
    text->SetPosition2D(100, 100);
    text->SetSize(1000, 400);
    text->SetStyle(cText::kAlignLeft, 0xFFFF0000, 100.0f, 200.0f, 0.0f, 0xFF0000FF, 0.0f, false);
    text->SetText("AB A");
    ui->AddElement(text);

    // A gradient panel of 60 x 40 pixels from pixel (80, 60), red at the top, green at the bottom.
    cPanel* panel = QNEW cPanel;
    panel->CreateModels();
    panel->SetPosition2D(800, 600);
    panel->SetSize(600, 400);
    panel->SetColors(0xFFFF0000, 0xFF00FF00, cPanel::kBorderPlain, 0, 0.0f);
    ui->AddElement(panel);

    DrawAndRead();
    auto inked = [](uint32_t pixel) { return Channel(pixel, 16) + Channel(pixel, 0) > 150; };
    auto clear = [](uint32_t pixel) { return Near(pixel, 0x000000, 12); };
    const struct
    {
        int x, y;
        bool ink;
        const char* what;
    } glyphs[] = {
        {15, 20, true, "the middle of the first A"},
        {11, 11, true, "its top-left corner"},
        {18, 28, true, "its bottom-right corner"},
        {22, 20, true, "the inked half of B"},
        {27, 20, false, "the clear half of B"},
        {35, 20, false, "the blank"},
        {45, 20, true, "the second A"},
        {5, 20, false, "left of the text"},
        {15, 33, false, "below the line"},
        {55, 20, false, "after the text"},
    };
    for (const auto& probe : glyphs)
    {
        const uint32_t pixel = Pixel(probe.x, probe.y);
        EXPECT_TRUE(probe.ink ? inked(pixel) : clear(pixel)) << probe.what << ": " << std::hex << pixel;
    }
    // The gradient from the top edge's red to the bottom edge's blue.
    EXPECT_GT(Channel(Pixel(15, 11), 16), 200) << std::hex << Pixel(15, 11);
    EXPECT_LT(Channel(Pixel(15, 11), 0), 50);
    EXPECT_GT(Channel(Pixel(15, 27), 0), 150) << std::hex << Pixel(15, 27);
    EXPECT_LT(Channel(Pixel(15, 27), 16), 60);

    const struct
    {
        int x, y;
        uint32_t rgb;
        const char* what;
    } corners[] = {
        {80, 60, 0xFF0000, "top left"},    {139, 60, 0xFF0000, "top right"},
        {80, 99, 0x00FF00, "bottom left"}, {139, 99, 0x00FF00, "bottom right"},
        {110, 80, 0x808000, "the middle"}, {78, 80, 0x000000, "beside it"},
    };
    for (const auto& probe : corners)
        EXPECT_TRUE(Near(Pixel(probe.x, probe.y), probe.rgb, 12))
            << probe.what << ": " << std::hex << Pixel(probe.x, probe.y);
}
