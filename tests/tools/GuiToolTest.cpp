// Tests of the pieces that draw the interface's pictures: the picture list, the word outlines, the document
// composer, the SVG drawing and the fitting of a portrait.
#include "tools/datagen/cGuiWriter.h"
#include "tools/datagen/cPictureList.h"
#include "tools/datagen/cPortraitPainter.h"
#include "tools/datagen/cSvgComposer.h"
#include "tools/datagen/cSvgRenderer.h"
#include "tools/datagen/cWordOutliner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The faces folder the build names; every cWordOutliner here is made with it so text can be turned
// into letter outlines.
const std::string kFaces = QORN_FONT_FACES;

// Pixels are 0xAARRGGBB, so the top byte is the alpha: 0x80FF0000 gives 0x80, that is 128.
uint32_t Alpha(uint32_t argb)
{
    return argb >> 24;
}

// A scratch folder of SVG layers, removed at the end.
class ScratchLayers
{
public:
    // The folder name carries the process id, so test processes running side by side do not share
    // it; within one process every instance uses the same folder, so only one should live at a
    // time. remove_all first clears whatever an earlier run left there.
    explicit ScratchLayers(const std::map<std::string, std::string>& files)
        : folder(std::filesystem::temp_directory_path() / ("qorn-gui-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(folder);
        for (const auto& [name, text] : files)
        {
            // Names may hold subfolders, as in "sub/a.svg", so the parent folders are made before
            // the file is written.
            std::filesystem::create_directories((folder / name).parent_path());
            // The stream is a temporary: it is flushed and closed at the end of this statement, so
            // the file is complete before any test reads it.
            std::ofstream(folder / name) << text;
        }
    }
    ~ScratchLayers() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

// The 64 by 64 viewBox matches the 64 by 64 renders below, so one unit of content is one pixel.
std::string Svg(const std::string& content)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\">" + content + "</svg>\n";
}
} // namespace

// The two groups give 2 x 3 = 6 medals, the first group varying slowest: brass_01, brass_02,
// brass_03, gold_01, gold_02, gold_03. {1} takes the first group's choice and {2} the second's.
// The underscore block makes no picture of its own; "like _base" puts its defs layer first. With
// the panel and the map that makes 8.
TEST(PictureListTest, GroupsMultiplyABlockAndTheirChoicesFillItsValues)
{
    cPictureList list;
    ASSERT_TRUE(
        list.Parse("[_base]\ndefs shapes.svg\n\n"
                   "[GUI/main/medal_{brass,gold}_{01..03}]\nlike _base\nsize 256 256\n"
                   "draw metal_{1}.svg emblem_{2}.svg\n\n"
                   "[GUI/menu/panel]\nlike _base\nsize 512 1024\ndraw panel.svg\nalso GUI/Menu/panel\n\n"
                   "[GUI/map/bg]\nsize 2048 1024\nimage 1821 1024\nunits 100 50\ndraw land.svg paths.svg\n",
                   "list.txt"))
        << list.GetError();
    const std::vector<cPictureList::Picture>& pictures = list.GetPictures();
    ASSERT_EQ(pictures.size(), 8u);
    EXPECT_EQ(pictures[0].names, std::vector<std::string>{"GUI/main/medal_brass_01"});
    EXPECT_EQ(pictures[5].names, std::vector<std::string>{"GUI/main/medal_gold_03"});
    // Index 5 is gold_03, so {1} is "gold" and {2} is "03", after _base's "shapes.svg".
    EXPECT_EQ(pictures[5].layers,
              (std::vector<std::string>{"shapes.svg", "metal_gold.svg", "emblem_03.svg"}));
    EXPECT_EQ(pictures[6].names, (std::vector<std::string>{"GUI/menu/panel", "GUI/Menu/panel"}));
    EXPECT_EQ(pictures[6].imageWidth, 512) << "the image is the texture unless given";
    // The panel gives no units, and its height in units is its 1024-pixel height.
    EXPECT_EQ(pictures[6].unitsHeight, 1024.0);
    const cPictureList::Picture& map = pictures[7];
    EXPECT_EQ(map.width, 2048);
    EXPECT_EQ(map.imageWidth, 1821);
    EXPECT_EQ(map.unitsWidth, 100.0);
    EXPECT_EQ(map.layers, (std::vector<std::string>{"land.svg", "paths.svg"}));
}

// Each case must fail, its error must hold the named fault, and the error must begin with the
// list's name and a colon. 1e39 is too large for an int and 99999999999 too large for a range end;
// {0..999}{0..999} would make 1,000,000 pictures, over the 4096 limit. "also b" followed by a
// block [b] makes the same name twice.
TEST(PictureListTest, FaultsAreRefusedWithTheBlockThatHasThem)
{
    const struct
    {
        const char* text;
        const char* fault;
    } cases[] = {
        {"[a]\nsize 100 64\ndraw a.svg\n", "powers of two"},
        {"[a]\nsize 64 64\nimage 128 64\ndraw a.svg\n", "within the texture"},
        {"[a]\nsize 1e39 64\ndraw a.svg\n", "powers of two"},
        {"[a]\nsize 64 64\nimage -1e39 nan\ndraw a.svg\n", "within the texture"},
        {"[a_{1..99999999999}]\nsize 64 64\ndraw a.svg\n", "not two numbers"},
        {"[a]\nsize 64 64\n", "at least one layer"},
        {"[a]\nsize 64 64\ndraw a.svg\ncolour red\n", "'colour' is no key"},
        {"[a_{x}]\nsize 64 64\ndraw a.svg\n", "one choice"},
        {"[a_{1..x}]\nsize 64 64\ndraw a.svg\n", "not two numbers"},
        {"[a_{b,c]\nsize 64 64\ndraw a.svg\n", "does not close"},
        {"[a]\nsize 64 64\ndraw a.svg\nalso b\n[b]\nsize 64 64\ndraw b.svg\n", "'b' is made twice"},
        {"[_only]\nsize 64 64\n", "no picture"},
        {"[a{0..999}{0..999}]\nsize 64 64\ndraw a.svg\n", "more than 4096 pictures"},
    };
    for (const auto& c : cases)
    {
        cPictureList list;
        EXPECT_FALSE(list.Parse(c.text, "list.txt")) << c.text;
        EXPECT_NE(list.GetError().find(c.fault), std::string::npos) << c.text << ": " << list.GetError();
        EXPECT_NE(list.GetError().find("list.txt:"), std::string::npos) << list.GetError();
    }
}

// A text becomes the outline of its letters from the face file, where the anchor puts it; the other
// attributes go to the path.
TEST(WordOutlinerTest, TextBecomesTheOutlineOfItsLettersWhereItsAnchorPutsIt)
{
    cWordOutliner outliner(kFaces);
    std::string result;
    std::string error;
    const std::string text =
        "<text x=\"32\" y=\"48\" font-family=\"DejaVu Sans\" font-weight=\"bold\" "
        "font-size=\"40\" text-anchor=\"middle\" fill=\"#f00\" class=\"word\">H&amp;I</text>";
    // The text element is replaced by a path; fill and class carry over to it, ending the path
    // element.
    ASSERT_TRUE(outliner.Outline(Svg(text), result, error)) << error;
    EXPECT_EQ(result.find("<text"), std::string::npos);
    ASSERT_NE(result.find("<path d=\"M"), std::string::npos) << result;
    EXPECT_NE(result.find("fill=\"#f00\" class=\"word\"/>"), std::string::npos) << result;

    // Drawn, the letters stand on the baseline, centred on x 32.
    cImage picture(1, 1, 0);
    // The arguments are the texture's width and height, then the image's: here all 64.
    ASSERT_TRUE(cSvgRenderer::Render(result, 64, 64, 64, 64, picture, error)) << error;
    int left = 64;
    int right = -1;
    int bottom = -1;
    // The box of pixels at least half opaque: with the middle anchor its left and right ends
    // straddle x 32, and the lowest row is 47, the row just above the baseline at y 48.
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            if (Alpha(picture.GetPixel(x, y)) < 128)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0) << "the letters are drawn";
    EXPECT_NEAR((left + right) / 2.0, 32.0, 2.0);
    EXPECT_NEAR(bottom, 47, 1) << "the baseline at y 48";
    // Two pixels in from the leftmost drawn column, at row 30, lies in the first letter's stroke;
    // with alpha masked off it must be the fill's red.
    EXPECT_EQ(picture.GetPixel(left + 2, 30) & 0xFFFFFF, 0xFF0000u) << "in its fill";
}

// Each case uses a fresh outliner and must fail with an error holding the named fault.
TEST(WordOutlinerTest, TextsItCannotDrawAreRefused)
{
    // A family name longer than any file name: the file system refuses to look it up.
    const std::string longFamily =
        "<text font-family=\"" + std::string(400, 'K') + "\" font-size=\"10\">A</text>";
    const struct
    {
        const char* text;
        const char* fault;
    } cases[] = {
        {"<text x=\"0\" y=\"10\" font-size=\"10\">A</text>", "font-family"},
        {longFamily.c_str(), "No face file"},
        {"<g font-size=\"10\"><text font-family=\"DejaVu Sans\">A</text></g>", "not taken from a group"},
        {"<text font-family=\"Nofont\" font-size=\"10\">A</text>", "No face file"},
        {"<text font-family=\"DejaVu Sans\" font-size=\"ten\">A</text>", "not a number"},
        {"<text font-family=\"DejaVu Sans\" font-size=\"10\" text-anchor=\"left\">A</text>", "text-anchor"},
        {"<text font-family=\"DejaVu Sans\" font-size=\"10\">A<tspan>B</tspan></text>", "other elements"},
        {"<text font-family=\"DejaVu Sans\" font-size=\"10\">A", "not closed"},
    };
    for (const auto& c : cases)
    {
        cWordOutliner outliner(kFaces);
        std::string result;
        std::string error;
        EXPECT_FALSE(outliner.Outline(Svg(c.text), result, error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << ": " << error;
    }
}

// The layers' contents go into one document in order, shared definitions first; an image may show a
// picture made before, embedded; the composed document draws as the layers say.
TEST(SvgComposerTest, LayersComeTogetherInOrderAndPicturesMadeBeforeAreEmbedded)
{
    // a.svg starts with an XML prolog and a comment that mentions svg, so the composer must take
    // only what lies inside the root; b.svg shows the picture "GUI/red" through the picture:
    // scheme.
    const ScratchLayers layers(
        {{"defs.svg", Svg("<defs><linearGradient id=\"shared\"><stop offset=\"0\" stop-color=\"#00f\"/>"
                          "</linearGradient></defs>")},
         {"a.svg", "<?xml version=\"1.0\"?>\n<!-- <svg> in a comment -->\n" +
                       Svg("<rect x=\"0\" y=\"0\" width=\"32\" height=\"64\" fill=\"url(#shared)\"/>")},
         {"b.svg", Svg("<image href=\"picture:GUI/red\" x=\"32\" y=\"0\" width=\"32\" height=\"64\"/>")}});
    cImage red(4, 4, 0xFFFF0000);
    cWordOutliner outliner(kFaces);
    // The lookup hands the composer pictures made before by name; nullptr means the name is not
    // made.
    cSvgComposer composer(layers.folder.string(), outliner,
                          [&red](const std::string& name) { return name == "GUI/red" ? &red : nullptr; });
    cPictureList::Picture picture;
    picture.names = {"GUI/test"};
    picture.width = picture.height = picture.imageWidth = picture.imageHeight = 64;
    picture.unitsWidth = picture.unitsHeight = 64.0;
    picture.layers = {"defs.svg", "a.svg", "b.svg"};
    std::string document;
    std::string error;
    ASSERT_TRUE(composer.Compose(picture, document, error)) << error;
    EXPECT_LT(document.find("id=\"shared\""), document.find("<rect")) << document;
    EXPECT_NE(document.find("href=\"data:image/png;base64,"), std::string::npos);
    EXPECT_EQ(document.find("<!--"), std::string::npos) << "only what lies inside each root";

    cImage drawn(1, 1, 0);
    ASSERT_TRUE(cSvgRenderer::Render(document, 64, 64, 64, 64, drawn, error)) << error;
    // The gradient has a single blue stop, so the left half fills solid opaque blue 0xFF0000FF.
    EXPECT_EQ(drawn.GetPixel(10, 30), 0xFF0000FFu) << "the shared gradient reached the first layer";
    // b.svg places the embedded 4 by 4 red picture over x 32 to 64.
    EXPECT_EQ(drawn.GetPixel(50, 30), 0xFFFF0000u) << "the embedded picture";

    // A layer file that does not exist fails the whole picture, and the error names the file.
    picture.layers = {"b.svg", "missing.svg"};
    EXPECT_FALSE(composer.Compose(picture, document, error));
    EXPECT_NE(error.find("missing.svg"), std::string::npos) << error;
    // A lookup that knows no picture makes the reference in b.svg fail.
    cSvgComposer nothingMade(layers.folder.string(), outliner, [](const std::string&) { return nullptr; });
    picture.layers = {"b.svg"};
    EXPECT_FALSE(nothingMade.Compose(picture, document, error));
    EXPECT_NE(error.find("'GUI/red' is not made before"), std::string::npos) << error;
}

// The picture is drawn over the image's part of the texture with straight alpha; the clear pixels next to
// the art take its colour, so the art does not fade to black where the picture is filtered.
TEST(SvgRendererTest, PicturesHaveStraightAlphaAndTheirColourReachesTheClearPixelsBeside)
{
    // The rect covers the left half of a 100 by 50 viewBox, filled 0x80C040 at opacity 0.5.
    const std::string document = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 50\">"
                                 "<rect x=\"0\" y=\"0\" width=\"50\" height=\"50\" fill=\"#80c040\" "
                                 "fill-opacity=\"0.5\"/></svg>";
    cImage picture(1, 1, 0);
    std::string error;
    // The texture is 128 by 64 and the image 100 by 50; the viewBox maps onto the image, so the
    // rect covers columns 0 to 49.
    ASSERT_TRUE(cSvgRenderer::Render(document, 128, 64, 100, 50, picture, error)) << error;
    ASSERT_EQ(picture.GetWidth(), 128);
    EXPECT_EQ(picture.imageWidth, 100);
    EXPECT_EQ(picture.imageHeight, 50);
    const uint32_t half = picture.GetPixel(10, 10);
    // Opacity 0.5 of 255 is 127.5, so an alpha of 128 within 1.
    EXPECT_NEAR(int(Alpha(half)), 128, 1);
    // Premultiplied, red would be about 0x40; straight alpha keeps 0x80.
    EXPECT_NEAR(int((half >> 16) & 0xFF), 0x80, 2) << "not premultiplied";
    EXPECT_NEAR(int((half >> 8) & 0xFF), 0xC0, 2);
    EXPECT_EQ(picture.GetPixel(52, 10), 0u) << "the viewBox spans the image, not the texture";

    // With 2, pixel 51, two columns past the rect's last column 49, takes its green 0xC0 yet stays
    // clear; pixel 60 stays all zero.
    cSvgRenderer::BleedColour(picture, 2);
    EXPECT_EQ(Alpha(picture.GetPixel(51, 10)), 0u);
    EXPECT_NEAR(int((picture.GetPixel(51, 10) >> 8) & 0xFF), 0xC0, 2);
    EXPECT_EQ(picture.GetPixel(60, 10), 0u) << "only a few pixels deep";

    // A document that does not parse fails, and the error comes from librsvg.
    EXPECT_FALSE(cSvgRenderer::Render("<svg", 64, 64, 64, 64, picture, error));
    EXPECT_NE(error.find("librsvg"), std::string::npos);
}

// A drawn bug off in a corner of its cell is moved to the middle of the portrait and scaled so that its
// farthest point touches the circle; a see-through part keeps its own alpha (the cell holds its square).
TEST(PortraitPainterTest, TheBugIsFittedIntoTheCircleInTheMiddle)
{
    // A 16 by 16 square at columns and rows 4 to 19 of a 64-pixel cell, near its top left corner:
    // columns 4 to 11 opaque 0xC08040, columns 12 to 19 at alpha 0x40 with colour 0x301008.
    constexpr int kCell = 64;
    std::vector<uint32_t> cell(kCell * kCell, 0);
    for (int y = 4; y < 20; ++y)
    {
        for (int x = 4; x < 20; ++x)
            cell[size_t(y * kCell + x)] =
                x < 12 ? 0xFFC08040 : 0x40301008; // right half: alpha 0.25 (0.5 squared)
    }
    // A 32-pixel portrait from the 64-pixel cell, fitted to a circle of 24; the test expects the
    // square centred on (16, 16), its corners clear.
    const cImage portrait = cPortraitPainter::Fit(cell, kCell, 32, 24.0f);
    ASSERT_EQ(portrait.GetWidth(), 32);
    EXPECT_EQ(Alpha(portrait.GetPixel(1, 1)), 0u);
    EXPECT_EQ(Alpha(portrait.GetPixel(30, 30)), 0u);
    EXPECT_EQ(Alpha(portrait.GetPixel(13, 16)), 0xFFu) << "the opaque half, left of the middle";
    EXPECT_EQ(portrait.GetPixel(13, 16) & 0xFFFFFF, 0xC08040u);
    // The cell's alpha 0x40 is expected near 128 and its red 0x30 near 0x60.
    EXPECT_NEAR(int(Alpha(portrait.GetPixel(19, 16))), 128, 3) << "the see-through half at its own alpha";
    EXPECT_NEAR(int((portrait.GetPixel(19, 16) >> 16) & 0xFF), 0x60, 3);
    // The square's corners reach the circle of 24 around (16, 16): its side is 24 / sqrt 2.
    int left = 32;
    int right = -1;
    for (int x = 0; x < 32; ++x)
    {
        // Pixels more than a quarter opaque on row 16, the middle row, count toward the square's
        // width.
        if (Alpha(portrait.GetPixel(x, 16)) > 64)
        {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    // 24 / sqrt 2 is about 16.97, so 16 to 18 pixels pass.
    EXPECT_NEAR(right - left + 1, 24.0 / std::sqrt(2.0), 1.5);
    // A cell with nothing drawn gives a clear middle pixel.
    EXPECT_EQ(
        cPortraitPainter::Fit(std::vector<uint32_t>(kCell * kCell, 0), kCell, 32, 24.0f).GetPixel(16, 16), 0u)
        << "nothing drawn, nothing fitted";
}

TEST(GuiWriterTest, TheClassesThatNameAPortraitGetOne)
{
    // tick has "-" for its price and no ButtonImage; bee's ButtonImage names a picture outside
    // GUI/bugs.
    const std::map<std::string, std::string> files = {{"classes.txt",
                                                       "columns Price Mass\nant 6 1\nbee 10 1\n"
                                                       "tick - 1\nset ant ButtonImage GUI/bugs/ant\n"
                                                       "set bee ButtonImage GUI/main/maingui_circle\n"}};
    const ScratchLayers table(files);
    std::map<std::string, std::string> portraits;
    std::string error;
    ASSERT_TRUE(cGuiWriter::PortraitsOf((table.folder / "classes.txt").string(), portraits, error)) << error;
    // Only ant is kept: bee, whose ButtonImage is outside GUI/bugs, and tick, which sets none, are
    // left out.
    EXPECT_EQ(portraits, (std::map<std::string, std::string>{{"ant", "GUI/bugs/ant"}}));
}
