// Tests of texts: line breaks, wrapping, alignment and glyph positions on the built quads; markup; fades;
// fonts.
#include "TextFixture.h"

#include "ui/cTextReader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <tuple>

namespace
{
// Exercises a text element's layout, markup, fades and font metrics by driving the TextTest
// fixture and comparing the built quads with expected lists. Layout cases go through the fixture's
// Lay and Quads helpers, where each quad is written as glyph@x,y for its cell's top-left corner,
// and other tests read vertices, indices and extents from the model directly. The cTextReader test
// runs alone on a heap block of exactly the text's size and steps through it with SkipMarkup,
// AtEnd, Peek and ReadGlyph. Cases inside one test run in order on the same fixture element, so a
// setting such as SetBottomUp carries into every later case.
struct LayoutCase
{
    const char* name;
    std::string bytes;
    float width;
    int alignment;
    std::vector<std::string> quads;
};
} // namespace

// Worked widths: in "ABC DEF" at width 35 the glyphs A, B and C end at 30, and the blank would end
// at 40, so the line wraps there. A narrow glyph's cell starts half the difference between cell
// and ink to the left, so "i" sits at -2.5, while "W" at 15 wide sits 2.5 to the right. Alignment
// takes what is left of the width: centring "AB" (20) in 100 starts it at 40, and right-aligning
// the wrapped "DE" in 35 starts it at 15.
TEST_F(TextTest, LinesBreakWrapAndAlignAsTheGlyphsWidthsSay)
{
    // Cells are 10 x 20 units; "i" is 5 wide and sits centred in its cell, "W" is 15 wide.
    const LayoutCase cases[] = {
        {"a line break starts a new line and is not drawn", "AB\nC", 1000, 0, {"A@0,0", "B@10,0", "C@0,20"}},
        {"a full line wraps between glyphs and the blank at the wrap disappears",
         "ABC DEF",
         35,
         0,
         {"A@0,0", "B@10,0", "C@20,0", "D@0,20", "E@10,20", "F@20,20"}},
        {"a word that does not fit is broken where the line is full",
         "ABCDE",
         25,
         0,
         {"A@0,0", "B@10,0", "C@0,20", "D@10,20", "E@0,40"}},
        {"a line filled exactly by its glyphs ends at its own line break once",
         "ABC\nD",
         30,
         0,
         {"A@0,0", "B@10,0", "C@20,0", "D@0,20"}},
        {"a glyph wider than the element still takes a line of its own",
         "WW",
         10,
         0,
         {"W@2.5,0", "W@2.5,20"}},
        {"a blank that is not at a wrap is drawn",
         " A\n B",
         1000,
         0,
         {"32@0,0", "A@10,0", "32@0,20", "B@10,20"}},
        {"a narrow glyph's cell starts left of the pen so that its ink starts there",
         "iAi",
         1000,
         0,
         {"i@-2.5,0", "A@5,0", "i@12.5,0"}},
        {"centred lines each by their own width",
         "AB\nABCD",
         100,
         1,
         {"A@40,0", "B@50,0", "A@30,20", "B@40,20", "C@50,20", "D@60,20"}},
        {"right-aligned lines each by their own width",
         "AB\nABCD",
         100,
         2,
         {"A@80,0", "B@90,0", "A@60,20", "B@70,20", "C@80,20", "D@90,20"}},
        {"a wrapped line is aligned by the glyphs it holds",
         "ABC DE",
         35,
         2,
         {"A@5,0", "B@15,0", "C@25,0", "D@15,20", "E@25,20"}},
        {"glyphs of 255 and above come in three bytes, mixed with one-byte glyphs",
         "A\xFF\x82\x80"
         "B\xE9\xFF\x81\xFF\xFF\x87\xFF",
         1000,
         0,
         {"A@0,0", "256@10,0", "B@20,0", "233@30,0", "255@40,0", "1023@50,0"}},
        {"markup takes no room", "A#CrB#o2C", 1000, 0, {"A@0,0", "B@10,0", "C@20,0"}},
        {"markup before a wrap does not end the line early",
         "AB#Cr#crC",
         30,
         0,
         {"A@0,0", "B@10,0", "C@20,0"}},
    };
    // Each case lays out the element again, so no quads are left over from the case before.
    for (const LayoutCase& layout : cases)
    {
        SCOPED_TRACE(layout.name);
        Lay(layout.bytes, layout.width, layout.alignment);
        EXPECT_EQ(Quads(), layout.quads);
    }
}

TEST_F(TextTest, QuadsAreFullCellsWithTheirTextureCellColoursAndIndices)
{
    // An offset of 100, 50 and depth 0.25 moves every vertex, so the second line's glyph has its
    // top at 50 + 20 = 70 and its bottom at 90.
    text->SetOffset(100.0f, 50.0f, 0.25f);
    Lay("A\n\xFF\x82\x81", 1000);
    const cTextModel* model = text->GetModel();
    // Glyph 257 lies at column 1, row 8 because 257 = 8 * 32 + 1 on a sheet of 32 by 32 cells,
    // which gives u from 1/32 to 2/32 and v from 8/32 to 9/32.
    ASSERT_EQ(model->GetQuadCount(), 2);
    // Glyph 257: column 1, row 8 of the sheet.
    const struct
    {
        float x, y, z;
        uint32_t colour;
        float u, v;
    } corners[] = {
        {100, 70, 0.25f, kTop, 1 / 32.0f, 8 / 32.0f},
        {110, 70, 0.25f, kTop, 2 / 32.0f, 8 / 32.0f},
        {100, 90, 0.25f, kBottom, 1 / 32.0f, 9 / 32.0f},
        {110, 90, 0.25f, kBottom, 2 / 32.0f, 9 / 32.0f},
    };
    for (int corner = 0; corner < 4; ++corner)
    {
        SCOPED_TRACE(corner);
        // The second quad starts at vertex 4, and its corners run top-left, top-right,
        // bottom-left, bottom-right, with the top colour on the first two and the bottom colour on
        // the last two.
        const cTextModel::TexturedVertex& vertex = model->GetVertex(4 + corner);
        EXPECT_FLOAT_EQ(vertex.x, corners[corner].x);
        EXPECT_FLOAT_EQ(vertex.y, corners[corner].y);
        EXPECT_FLOAT_EQ(vertex.z, corners[corner].z);
        EXPECT_EQ(vertex.colour, corners[corner].colour);
        EXPECT_FLOAT_EQ(vertex.u, corners[corner].u);
        EXPECT_FLOAT_EQ(vertex.v, corners[corner].v);
    }
    ASSERT_EQ(model->GetIndexCount(0), 12);
    // Each quad makes two triangles, 0 1 2 and 3 2 1, and the next quad repeats the pattern four
    // vertices further on.
    const uint16_t expected[12] = {0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5};
    for (int index = 0; index < 12; ++index)
        EXPECT_EQ(const_cast<cTextModel*>(model)->Indices16(0)[index], expected[index]) << index;
    // The extents: the largest right and bottom edges, offset included.
    EXPECT_FLOAT_EQ(text->GetTextWidth(), 110.0f);
    EXPECT_FLOAT_EQ(text->GetTextHeight(), 90.0f);
}

TEST_F(TextTest, SpacingLineSpacingFixedWidthsAndTextsThatRunUpward)
{
    const struct
    {
        const char* name;
        float spacing;
        float lineSpacing;
        bool proportional;
        bool bottomUp;
        std::vector<std::string> quads;
    } cases[] = {
        {"spacing adds to every advance", 0.5f, 0.0f, true, false, {"i@-2.5,0", "A@10,0", "B@0,20"}},
        {"line spacing adds a share of a line", 0.0f, 0.5f, true, false, {"i@-2.5,0", "A@5,0", "B@0,30"}},
        {"without proportional widths every glyph is a cell",
         0.0f,
         0.0f,
         false,
         false,
         {"i@0,0", "A@10,0", "B@0,20"}},
        {"a label in the y-up world runs its lines upward",
         0.0f,
         0.5f,
         true,
         true,
         {"i@-2.5,0", "A@5,0", "B@0,-10"}},
    };
    // SetBottomUp is never undone, so only the last case can use it without changing the cases
    // after it.
    for (const auto& style : cases)
    {
        SCOPED_TRACE(style.name);
        if (style.bottomUp)
            text->SetBottomUp();
        text->SetText("iA\nB");
        // Spacing and line spacing scale with the cell: spacing 0.5 adds 5 to the 5-wide "i",
        // which puts "A" at 10, and line spacing 0.5 adds 10 to the line height of 20, which puts
        // "B" at 30.
        text->SetStyle(cText::kAlignLeft, kTop, 10.0f, 20.0f, style.spacing, kBottom, style.lineSpacing,
                       style.proportional);
        text->Layout();
        EXPECT_EQ(Quads(), style.quads);
    }
    // Running upward, each glyph's bottom edge lies a line below its top.
    EXPECT_FLOAT_EQ(text->GetModel()->GetVertex(8 + 2).y, -30.0f);
}

TEST_F(TextTest, MarkupChangesColourAndAlphaFromTheRightCharacterOn)
{
    const struct
    {
        const char* name;
        uint32_t top, bottom;
        std::string bytes;
        // Per glyph: the glyph, its top and bottom colour.
        std::vector<std::tuple<char, uint32_t, uint32_t>> glyphs;
    } cases[] = {
        {"red top edge", kTop, kBottom, "A#CrB", {{'A', kTop, kBottom}, {'B', 0xFFFF0000, kBottom}}},
        {"red top and bottom", kTop, kBottom, "#Cr#crA", {{'A', 0xFFFF0000, 0xFFFF0000}}},
        {"#C0 returns to the element's own top",
         kTop,
         kBottom,
         "#Cg#cbA#C0#c0B",
         {{'A', 0xFF00FF00, 0xFF4040FF}, {'B', kTop, kBottom}}},
        {"every colour letter",
         kTop,
         kBottom,
         "#CaA#CcB#CkC#CmD#CyE",
         {{'A', 0xFFFFFFFF, kBottom},
          {'B', 0xFF00FFFF, kBottom},
          {'C', 0xFF000000, kBottom},
          {'D', 0xFFFF00FF, kBottom},
          {'E', 0xFFFFFF00, kBottom}}},
        {"colour keeps the running alpha", kTop, kBottom, "#O1#CrA", {{'A', 0x40FF0000, kBottom}}},
        {"alpha levels in pairs",
         kTop,
         kBottom,
         "#o3#O3A#o0#O0B#O4#o2C",
         {{'A', 0xC0102030, 0xC0405060}, {'B', kTop, kBottom}, {'C', 0xFF102030, 0x80405060}}},
        {"#O3 on a fully transparent text is the glyphs O and 3",
         0x00102030,
         0x00405060,
         "#O3A",
         {{'O', 0x00102030, 0x00405060}, {'3', 0x00102030, 0x00405060}, {'A', 0x00102030, 0x00405060}}},
        {"#o on a transparent bottom only",
         kTop,
         0x00405060,
         "#o4A",
         {{'o', kTop, 0x00405060}, {'4', kTop, 0x00405060}, {'A', kTop, 0x00405060}}},
        {"an argument not in the table is consumed without effect",
         kTop,
         kBottom,
         "#CzA#O9B",
         {{'A', kTop, kBottom}, {'B', kTop, kBottom}}},
        {"a # before any other letter is dropped and the letter shown",
         kTop,
         kBottom,
         "#ZA",
         {{'Z', kTop, kBottom}, {'A', kTop, kBottom}}},
    };
    for (const auto& markup : cases)
    {
        SCOPED_TRACE(markup.name);
        // Setting the colours for each case keeps colour markup from one case out of the next.
        text->SetColors(markup.top, markup.bottom);
        Lay(markup.bytes, 1000);
        const cTextModel* model = text->GetModel();
        ASSERT_EQ(model->GetQuadCount(), int(markup.glyphs.size()));
        for (int k = 0; k < model->GetQuadCount(); ++k)
        {
            SCOPED_TRACE(k);
            EXPECT_EQ(GlyphOf(k), std::get<0>(markup.glyphs[size_t(k)]));
            EXPECT_EQ(model->GetVertex(4 * k).colour, std::get<1>(markup.glyphs[size_t(k)]));
            EXPECT_EQ(model->GetVertex(4 * k + 1).colour, std::get<1>(markup.glyphs[size_t(k)]));
            EXPECT_EQ(model->GetVertex(4 * k + 2).colour, std::get<2>(markup.glyphs[size_t(k)]));
            EXPECT_EQ(model->GetVertex(4 * k + 3).colour, std::get<2>(markup.glyphs[size_t(k)]));
        }
    }
}

TEST(TextReaderTest, DamagedTextDrawsAsPlainGlyphsAndIsNeverReadPastItsEnd)
{
    const struct
    {
        const char* name;
        std::string bytes;
        // The glyphs read, -1 for a line break.
        std::vector<int> items;
    } cases[] = {
        {"a # at the end", "A#", {'A', '#'}},
        {"a code cut short by the end", "A#C", {'A', '#', 'C'}},
        {"a code cut short by a line break", "#C\nA", {'#', 'C', -1, 'A'}},
        {"a code whose argument would be a glyph's lead", "#o\xFF\x82\x80", {'#', 'o', 256}},
        {"a lead at the end", "A\xFF", {'A'}},
        {"a lead with one byte", "A\xFF\x82", {'A', 0x82}},
        {"a lead before plain letters",
         "\xFF"
         "AB",
         {'A', 'B'}},
        {"a lead naming no glyph of the sheet", "\xFF\x88\x80", {0x88, 0x80}},
        {"a lead before a line break keeps the break", "\xFF\n\x81", {-1, 0x81}},
        {"two #", "##Cr", {}},
    };
    for (const auto& damaged : cases)
    {
        SCOPED_TRACE(damaged.name);
        // A block of exactly the text's size: reading past it is caught by the address sanitizer.
        std::unique_ptr<char[]> exact(new char[damaged.bytes.size()]);
        std::memcpy(exact.get(), damaged.bytes.data(), damaged.bytes.size());
        cTextReader reader(exact.get(), int(damaged.bytes.size()), 0xFFFFFFFF, 0xFFFFFFFF);
        std::vector<int> items;
        // The loop follows the reader's intended order: markup is skipped first, so a code placed
        // right before the end or before a line break never turns up as a glyph.
        for (;;)
        {
            reader.SkipMarkup();
            if (reader.AtEnd())
                break;
            if (reader.Peek() == cTextReader::kLineBreak)
            {
                reader.SkipByte();
                items.push_back(-1);
                continue;
            }
            items.push_back(reader.ReadGlyph());
        }
        EXPECT_EQ(items, damaged.items);
        // The position must equal the size exactly, so every byte is consumed and none is read
        // past the end.
        EXPECT_EQ(reader.GetPosition(), int(damaged.bytes.size()));
    }
}

TEST_F(TextTest, WithoutAFontNothingIsDrawnAndTheExtentsAreZero)
{
    Lay("ABC", 1000);
    // The extents are non-zero first, so the zeros checked below come from the layout without a
    // font and not from an empty element.
    EXPECT_GT(text->GetTextWidth(), 0.0f);
    text->SetFontRecord(nullptr);
    text->Layout();
    EXPECT_EQ(text->GetModel()->GetQuadCount(), 0);
    EXPECT_EQ(text->GetModel()->GetIndexCount(0), 0);
    EXPECT_EQ(text->GetTextWidth(), 0.0f);
    EXPECT_EQ(text->GetTextHeight(), 0.0f);
}

TEST_F(TextTest, TheQuadsAreRebuiltOnlyWhenTheTextIsDirty)
{
    Lay("AB", 1000);
    EXPECT_FALSE(text->IsDirty());
    // Setting the same string leaves the element clean, so the next frame must not rebuild, and
    // geometryVersion stays the same.
    text->SetText("AB");
    EXPECT_FALSE(text->IsDirty()) << "the same string";
    const uint32_t version = text->GetModel()->geometryVersion;
    renderer->RenderFrame(0.01f);
    EXPECT_EQ(text->GetModel()->geometryVersion, version);
    text->SetText("ABC");
    EXPECT_TRUE(text->IsDirty());
    renderer->RenderFrame(0.01f);
    // A new string marks the element dirty, and the render that follows rebuilds the quads and
    // bumps the version.
    EXPECT_NE(text->GetModel()->geometryVersion, version);
    EXPECT_EQ(text->GetModel()->GetQuadCount(), 3);
}

TEST_F(TextTest, AFadeToTransparentEndsHiddenAndAFadeToAColourStaysShown)
{
    text->SetColors(0xFFFFFFFF, 0xFF808080);
    text->FadeColors(0x00000000, 0x00000000, 1.0f);
    // Half of the one-second fade has passed: 0xFF falls to 0x7F and the bottom's 0x80 channels
    // fall to 0x40.
    text->Update(0.5f, 0.5f);
    // Half way: c = 127 of 255.
    EXPECT_EQ(text->GetTopColor(), 0x7F7F7F7Fu);
    EXPECT_EQ(text->GetBottomColor(), 0x7F404040u);
    EXPECT_TRUE(text->IsDirty());
    EXPECT_FALSE(text->IsSuspended());
    // This takes the fade past its end, so the text reaches its transparent target, stops fading
    // and is suspended from drawing.
    text->Update(0.6f, 0.6f);
    EXPECT_EQ(text->GetTopColor(), 0u);
    EXPECT_TRUE(text->IsSuspended());
    EXPECT_FALSE(text->IsFading());

    // A fade to a visible colour shows the text again and ends exactly at its target.
    text->FadeColors(0xFFFFFFFF, 0x80FF0000, 2.0f);
    text->Update(0.1f, 0.1f);
    EXPECT_FALSE(text->IsSuspended());
    // Going past the end of the two-second fade stops exactly at the target colours and does not
    // overshoot them.
    text->Update(2.0f, 2.0f);
    EXPECT_EQ(text->GetTopColor(), 0xFFFFFFFFu);
    EXPECT_EQ(text->GetBottomColor(), 0x80FF0000u);
    EXPECT_FALSE(text->IsSuspended());

    // A fade of no length does nothing.
    text->FadeColors(0, 0, 0.0f);
    EXPECT_FALSE(text->IsFading());
    text->Update(1.0f, 1.0f);
    EXPECT_EQ(text->GetTopColor(), 0xFFFFFFFFu);
}

TEST_F(TextTest, AMetricsFileOf200BytesSetsTheFirstHundredGlyphs)
{
    std::string metrics;
    // Each glyph takes two bytes with the low byte first, so glyph k gets a width of (k + 1) / 64,
    // for example 1/64 for glyph 0 and 100/64 for glyph 99.
    for (int glyph = 0; glyph < 100; ++glyph)
        metrics += std::string{char(glyph + 1), 0};
    WriteFile("Data/FontMetrics/short.qfm", metrics);
    const cFont* loaded = ui->LoadFont("short");
    EXPECT_FLOAT_EQ(loaded->GetWidth(0), 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(loaded->GetWidth(99), 100.0f / 64.0f);
    // Glyphs the file does not cover keep the default width of 1, and so does glyph 1024, which
    // lies past the 1024 glyphs of the table.
    EXPECT_FLOAT_EQ(loaded->GetWidth(100), 1.0f);
    EXPECT_FLOAT_EQ(loaded->GetWidth(1023), 1.0f);
    EXPECT_FLOAT_EQ(loaded->GetWidth(1024), 1.0f);

    // More than 2048 bytes: only the first 2048 count; an odd last byte is no glyph.
    std::vector<uint8_t> longer(3001, 0x80);
    cFont record("long");
    // Of the 3001 bytes only 2048 are read, giving 1024 glyphs, each 0x8080 / 64 wide, and a
    // length of 5 gives two glyphs because the odd fifth byte is dropped.
    EXPECT_EQ(record.ReadMetrics(longer.data(), longer.size()), 1024);
    EXPECT_FLOAT_EQ(record.GetWidth(1023), float(0x8080) / 64.0f);
    EXPECT_EQ(record.ReadMetrics(longer.data(), 5), 2);
}
