// Tests of the console view: what it shows of the log and the input line, its glyph quads and its commands.
#include "InterfaceFixture.h"

#include "graphics/cRectangle.h"
#include "ui/cConsoleView.h"
#include "ui/cTextModel.h"

#include <sstream>

namespace
{
class ConsoleViewTest : public InterfaceTest
{
protected:
    ConsoleViewTest()
    {
        game.AddChild(ui);
        // Typed lines run in the root at first, as in the engine.
        interpreter->SetCurrent(&game);
        view = QNEW cConsoleView;
        view->CreateModels();
        ui->AddChild(view);
        ui->AddElement(view);
    }

    std::vector<std::string> ShownLines() const
    {
        std::vector<std::string> lines;
        std::istringstream text(view->GetShownText());
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

    void Type(const std::string& characters)
    {
        for (char character : characters)
            ui->CharInput(uint8_t(character));
    }

    cConsoleView* view = nullptr;
};
} // namespace

TEST_F(ConsoleViewTest, TheOpenConsoleShowsTheNewestLinesAndTheInputLineWithABlinkingCursor)
{
    EXPECT_EQ(view->sortKey, 3500);
    EXPECT_TRUE(view->IsMouseTransparent());
    Tick();
    EXPECT_FALSE(view->IsVisible()) << "closed: hidden";
    EXPECT_EQ(view->GetLineCount(), 4);

    console.Print("first");
    console.Print("careful", kLogWarning, "Screen", "SCREEN");
    console.Print("doubtful", kLogProblem, "Screen", "SCREEN");
    console.Print("broken", kLogError, "", "RENDERER");
    ui->KeyDown(41);
    Type("echo hi");
    Tick(0.1f);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_EQ(view->GetLineCount(), 17);
    const std::vector<std::string> lines = ShownLines();
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[12], "first");
    EXPECT_EQ(lines[13], "Warning: Screen[SCREEN]: careful");
    EXPECT_EQ(lines[14], "Warning: Screen[SCREEN]: doubtful");
    EXPECT_EQ(lines[15], "Error: [RENDERER]: broken");
    EXPECT_EQ(lines[16], "[Game]>echo hi_");

    // The cursor shows in the first half of each blink period only.
    Tick(0.3f);
    EXPECT_EQ(ShownLines().back(), "[Game]>echo hi");
    Tick(0.2f);
    EXPECT_EQ(ShownLines().back(), "[Game]>echo hi_");

    // Typed lines run in the module the interpreter stands in, and the prompt follows it.
    interpreter->SetCurrent(ui);
    Tick();
    EXPECT_EQ(ShownLines().back(), "[Game/Interface]>echo hi_");

    ui->KeyDown(1);
    Tick();
    EXPECT_FALSE(view->IsVisible()) << "Escape closes the console and hides the view";

    // A console that keeps no lines still shows where the typing goes.
    console.Resize(0);
    ui->KeyDown(41);
    Tick();
    ASSERT_EQ(ShownLines().size(), 1u);
    EXPECT_EQ(ShownLines()[0].rfind("[Game/Interface]>", 0), 0u);
}

TEST_F(ConsoleViewTest, EveryCharacterIsAFixedWidthGlyphOfTheSixteenBySixteenSheet)
{
    ui->KeyDown(41);
    Type("hi");
    console.Clear();
    Tick(0.3f);
    view->Layout();
    // 16 empty lines and the input line "[Game]>hi", the cursor off.
    const cTextModel* model = view->GetModel();
    ASSERT_EQ(model->GetQuadCount(), 9);
    // "h" (104: column 8, row 6) is the eighth glyph, 7 x 0.7 cells in, on the 17th line.
    const cTextModel::TexturedVertex& topLeft = model->GetVertex(4 * 7);
    const cTextModel::TexturedVertex& bottomRight = model->GetVertex(4 * 7 + 3);
    EXPECT_FLOAT_EQ(topLeft.x, 7 * 11.2f);
    EXPECT_FLOAT_EQ(topLeft.y, 16 * 24.0f);
    EXPECT_FLOAT_EQ(bottomRight.x, 7 * 11.2f + 16.0f);
    EXPECT_FLOAT_EQ(bottomRight.y, 17 * 24.0f);
    EXPECT_FLOAT_EQ(topLeft.u, 8 / 16.0f);
    EXPECT_FLOAT_EQ(topLeft.v, 6 / 16.0f);
    EXPECT_FLOAT_EQ(bottomRight.u, 9 / 16.0f);
    EXPECT_FLOAT_EQ(bottomRight.v, 7 / 16.0f);
    EXPECT_EQ(topLeft.colour, 0x00808080u) << "top corners in the back colour";
    EXPECT_EQ(bottomRight.colour, 0xFFFFFFFFu) << "bottom corners in the fore colour";
    EXPECT_EQ(model->GetPartTexture(0, 0), manager->GetTexture("fonts/system", false));

    // The commands, reached by script.
    Run("Interface/ConsoleView/fontsize 20 30");
    Run("Interface/ConsoleView/colors FF112233 80445566");
    Run("Interface/ConsoleView/blinkdelay 0.001");
    EXPECT_EQ(view->GetBlinkDelay(), 0.01f) << "raised to the least delay";
    Tick(0.004f);
    view->Layout();
    const cTextModel::TexturedVertex& moved = model->GetVertex(4 * 7);
    EXPECT_FLOAT_EQ(moved.x, 7 * 14.0f);
    EXPECT_FLOAT_EQ(moved.y, 16 * 30.0f);
    EXPECT_EQ(moved.colour, 0xFF112233u);
    EXPECT_EQ(model->GetVertex(4 * 7 + 2).colour, 0x80445566u);
    Run("Interface/ConsoleView/colors");
    EXPECT_EQ(view->GetBackColor(), 0x00808080u);
    EXPECT_EQ(view->GetForeColor(), 0xFFFFFFFFu);
}

TEST_F(ConsoleViewTest, AtMost2048GlyphsAreDrawnAndNoneBeyondTheScreensEdge)
{
    ui->KeyDown(41);
    // 16 lines of 300 characters: 143 fit across the 1600 units, 2288 in all would fit the screen.
    for (int line = 0; line < 16; ++line)
        console.Print(cString(std::string(300, char('a' + line)).c_str()));
    Tick();
    view->Layout();
    const cTextModel* model = view->GetModel();
    EXPECT_EQ(model->GetQuadCount(), 2048);
    // Line 0 stops at the edge; line 1 starts below it with its own first glyph.
    const int perLine = 143;
    EXPECT_LT(model->GetVertex(4 * (perLine - 1)).x, 1600.0f);
    EXPECT_FLOAT_EQ(model->GetVertex(4 * perLine).x, 0.0f);
    EXPECT_FLOAT_EQ(model->GetVertex(4 * perLine).y, 24.0f);
}

TEST_F(ConsoleViewTest, ADarkTranslucentBackdropLiesBehindTheLinesUnlessScriptsTakeItAway)
{
    ui->KeyDown(41);
    Tick();
    view->Layout();
    const cRectangle* backdrop = view->GetBackdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(view->cBody::GetModel(0), static_cast<const cBodyModel*>(backdrop))
        << "drawn first, under the glyphs";
    EXPECT_TRUE(backdrop->IsVisible());
    const uint32_t colour = backdrop->GetCornerColour(0);
    EXPECT_GE(colour >> 24, 0x80u) << "dark enough to read over a pale sky";
    EXPECT_LT(colour >> 24, 0xFFu) << "the picture still shows through";
    EXPECT_LE(colour & 0xFF, 0x40u);
    EXPECT_FLOAT_EQ(backdrop->GetWidth(), 1600.0f);
    EXPECT_FLOAT_EQ(backdrop->GetHeight(), 17.25f * 24.0f) << "the 17 lines and a little more";

    // The glyph colours are still the script's; an alpha of 0 takes the backdrop away.
    Run("Interface/ConsoleView/colors FF112233 80445566");
    Run("Interface/ConsoleView/backdrop 00000000");
    Tick();
    view->Layout();
    EXPECT_FALSE(backdrop->IsVisible());
    EXPECT_EQ(view->GetModel()->GetVertex(0).colour, 0xFF112233u);
    Run("Interface/ConsoleView/backdrop A0200000");
    Tick();
    view->Layout();
    EXPECT_TRUE(backdrop->IsVisible());
    EXPECT_EQ(backdrop->GetCornerColour(3), 0xA0200000u);
}
