// Tests of the model primitives: the geometry each builds from its fields, as vertices and indices.
#include "GraphicsFixture.h"

#include "graphics/cGrid.h"
#include "graphics/cLine.h"
#include "graphics/cRadialPoly.h"
#include "graphics/cRectangle.h"
#include "graphics/cShape.h"
#include "graphics/cSkin.h"
#include "graphics/cSprite.h"

#include <cmath>

namespace
{
using Textured = cDrawable::TexturedVertex;
using Coloured = cDrawable::ColourVertex;
using Lit = cDrawable::LitVertex;

// Views the model's raw vertex block as an array of the given vertex type. The caller must choose
// the type the model actually builds: Textured for rectangles and sprites, Coloured for polygons,
// shapes, lines and the grid, and Lit for skins. The caller must also keep index below
// GetVertexCount, since nothing here checks either.
template <typename Vertex>
const Vertex& VertexOf(const cModel& model, int index)
{
    return reinterpret_cast<const Vertex*>(model.vertexData)[index];
}

// Copies index list 0 into 32-bit values whatever its stored width. It reads the 32-bit view when
// GetIndexFormat is 1 and the 16-bit view otherwise, so the tests can compare one vector type for
// both formats.
std::vector<uint32_t> IndicesOf(cModel& model)
{
    std::vector<uint32_t> indices;
    for (int i = 0; i < model.GetIndexCount(0); ++i)
        indices.push_back(model.GetIndexFormat() == 1 ? model.Indices32(0)[i] : model.Indices16(0)[i]);
    return indices;
}

::testing::AssertionResult Near(float actual, float expected)
{
    // Uses an absolute tolerance of 1e-4. Returning an AssertionResult puts both numbers into the
    // failure message instead of a bare false.
    if (std::fabs(actual - expected) <= 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

class PrimitivesTest : public GraphicsTest
{
protected:
    // Overrides the fixture's SetUp, so CreateRenderer is what runs before each test here.
    void SetUp() override { CreateRenderer(); }
};
} // namespace

TEST_F(PrimitivesTest, ARectangleSpansItsSizeWithTheWholeTextureAndItsCornerColours)
{
    cRectangle rectangle;
    rectangle.SetSize(100.0f, 50.0f);
    for (int corner = 0; corner < 4; ++corner)
        rectangle.SetCornerColour(corner, 0xFF000000u + uint32_t(corner));
    rectangle.Render(cMatrix(), true);
    ASSERT_EQ(rectangle.GetVertexCount(), 4);
    // Each row is x, y, u, v. Corners 0 and 1 run along x at y 0, and corners 2 and 3 at y 50. The
    // texture's (0, 0) is at corner 0 and (1, 1) at corner 3.
    const float expected[4][4] = {{0, 0, 0, 0}, {100, 0, 1, 0}, {0, 50, 0, 1}, {100, 50, 1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        const Textured& v = VertexOf<Textured>(rectangle, i);
        EXPECT_EQ((std::vector<float>{v.x, v.y, v.u, v.v}), std::vector<float>(expected[i], expected[i] + 4))
            << "corner " << i;
        EXPECT_EQ(v.colour, 0xFF000000u + uint32_t(i));
    }
    // Two triangles, 0-1-2 and 3-2-1, share the diagonal from corner 1 to corner 2.
    EXPECT_EQ(IndicesOf(rectangle), (std::vector<uint32_t>{0, 1, 2, 3, 2, 1}));

    // Rebuilding at the same size keeps the blocks; a zero side draws nothing.
    const uint8_t* block = rectangle.vertexData;
    rectangle.SetColour(0xFFFFFFFF);
    rectangle.Render(cMatrix(), true);
    // An unchanged pointer shows the rebuild reused the vertex block rather than allocating a new
    // one.
    EXPECT_EQ(rectangle.vertexData, block);
    rectangle.SetHeight(0.0f);
    rectangle.Render(cMatrix(), true);
    EXPECT_EQ(rectangle.GetVertexCount(), 0);
    EXPECT_EQ(rectangle.GetIndexCount(0), 0);
}

TEST_F(PrimitivesTest, SpritesPlaceTheirTopEdgeByAnchorAndAxisAndPickTheirTextureWindow)
{
    // The texture is 256 by 128 but its image only 200 by 100. So the image covers 200/256 =
    // 0.78125 of u and 100/128 = 0.78125 of v, and the textured case expects exactly that window.
    cTexture* picture =
        manager->CreateTexture("picture", 256, cTexture::kFormatArgb32, cTexture::kUsageNormal, false);
    picture->Create(cTexture::kFormatArgb32, "", 256, 128, cTexture::kUsageNormal, false);
    picture->SetImageSize(200, 100);

    struct Case
    {
        const char* name;
        bool anchored, yDown;
        int frame, perRow;
        bool textured;
        float left, top, right, bottom; // corners 0 and 3
        float u0, v0, u1, v1;           // uv of corners 0 and 3
    };
    // With no size set these sprites are 256 across: centred they span -128 to 128, and anchored
    // they start at corner 0 on the origin. Y down swaps which of top and bottom has the larger y.
    // Frame 5 with 4 per row is row 1, column 1, so its uv runs 0.25 to 0.5. In the textured case
    // v runs from 0.78125 at corner 0 down to 0 at corner 3.
    const Case cases[] = {
        {"centred, y up", false, false, -1, 1, false, -128, 128, 128, -128, 0, 0, 1, 1},
        {"centred, y down", false, true, -1, 1, false, -128, -128, 128, 128, 0, 0, 1, 1},
        {"anchored, y up", true, false, -1, 1, false, 0, 256, 256, 0, 0, 0, 1, 1},
        {"anchored, y down", true, true, -1, 1, false, 0, 0, 256, 256, 0, 0, 1, 1},
        {"frame 5 of a 4 x 4 sheet", false, false, 5, 4, false, -128, 128, 128, -128, 0.25f, 0.25f, 0.5f,
         0.5f},
        {"an image of 200 x 100 in 256 x 128", false, false, -1, 1, true, -128, 128, 128, -128, 0, 0.78125f,
         0.78125f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        cSprite sprite;
        EXPECT_TRUE(sprite.billboard);
        sprite.SetAnchored(c.anchored);
        sprite.SetYDown(c.yDown);
        sprite.SetFramesPerRow(c.perRow);
        sprite.SetFrame(c.frame);
        if (c.textured)
            sprite.SetPartTexture(0, 0, picture);
        sprite.Render(cMatrix(), true);
        ASSERT_EQ(sprite.GetVertexCount(), 4);
        const Textured& first = VertexOf<Textured>(sprite, 0);
        const Textured& last = VertexOf<Textured>(sprite, 3);
        EXPECT_EQ((std::vector<float>{first.x, first.y, last.x, last.y}),
                  (std::vector<float>{c.left, c.top, c.right, c.bottom}));
        // Uses Near rather than exact equality, because the uv fractions of frame and image
        // windows are computed.
        EXPECT_TRUE(Near(first.u, c.u0) && Near(first.v, c.v0) && Near(last.u, c.u1) && Near(last.v, c.v1))
            << first.u << " " << first.v << " " << last.u << " " << last.v;
        EXPECT_EQ(VertexOf<Textured>(sprite, 1).y, first.y) << "vertices 0 and 1 are the top edge";
        EXPECT_EQ(IndicesOf(sprite), (std::vector<uint32_t>{0, 1, 2, 3, 2, 1}));
    }

    cSprite sprite;
    // With zero frames per row the sheet is expected to count as one frame wide, so frame 3 still
    // reaches u of 1 at corner 3.
    sprite.SetFramesPerRow(0);
    sprite.SetFrame(3);
    sprite.Render(cMatrix(), true);
    EXPECT_EQ(VertexOf<Textured>(sprite, 3).u, 1.0f) << "a sheet has at least one frame per row";
}

TEST_F(PrimitivesTest, ARadialPolygonTurnsItsRingsFromTheCentreFan)
{
    cRadialPoly poly;
    EXPECT_EQ(poly.GetIndexCount(0), 0) << "no rings, nothing to draw";
    poly.SetSegments(4);
    poly.SetRing(0, 10.0f, 0.0f, 0xFFFF0000);
    poly.Render(cMatrix(), true);
    // With four segments and one ring, vertices 0 to 3 are the centre, coloured 0x80000000, and 4
    // to 7 are the ring. Each segment is two triangles between them, 4 x 2 x 3 = 24 indices. The
    // ring's first vertex lies on +y at (0, 10) and the next at (10, 0).
    ASSERT_EQ(poly.GetVertexCount(), 8);
    EXPECT_EQ(poly.GetIndexCount(0), 24);
    const Coloured& first = VertexOf<Coloured>(poly, 4);
    EXPECT_TRUE(Near(first.x, 0.0f) && Near(first.y, 10.0f)) << first.x << ", " << first.y;
    EXPECT_EQ(first.colour, 0xFFFF0000u);
    EXPECT_EQ(VertexOf<Coloured>(poly, 0).colour, 0x80000000u);
    const Coloured& second = VertexOf<Coloured>(poly, 5);
    EXPECT_TRUE(Near(second.x, 10.0f) && Near(second.y, 0.0f)) << second.x << ", " << second.y;
    const std::vector<uint32_t> indices = IndicesOf(poly);
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.begin() + 6),
              (std::vector<uint32_t>{4, 5, 0, 5, 1, 0}));

    // A second ring turned a quarter, with directions instead of even spacing, in a y-down space.
    poly.SetYDown(true);
    // The second ring adds vertices 8 to 11 and another 24 indices, 48 in all. Its first vertex is
    // expected at (20, 0), on x and twice the first ring's distance out.
    poly.SetRing(1, 10.0f, 1.5707964f, 0xFF00FF00);
    poly.SetUseDirections(true);
    for (int k = 0; k < 4; ++k)
        poly.SetDirection(k, cVector(0.0f, 1.0f, 0.0f));
    poly.Render(cMatrix(), true);
    EXPECT_EQ(poly.GetIndexCount(0), 48);
    const Coloured& outer = VertexOf<Coloured>(poly, 8);
    EXPECT_TRUE(Near(outer.x, 20.0f) && Near(outer.y, 0.0f)) << outer.x << ", " << outer.y;
}

TEST_F(PrimitivesTest, AShapeIsCutIntoEarsFromItsFirstCornerThatTurns)
{
    cShape shape;
    const float square[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 2; ++i)
        shape.SetPoint(i, square[i][0], square[i][1], 0.0f);
    shape.Render(cMatrix(), true);
    EXPECT_EQ(shape.GetIndexCount(0), 0) << "two points draw nothing";
    for (int i = 0; i < 4; ++i)
        shape.SetPoint(i, square[i][0], square[i][1], 5.0f);
    shape.Render(cMatrix(), true);
    // Each triangle is written as previous corner, corner, next corner. The ear at corner 0 is
    // 3-0-1, which leaves 3-1-2.
    EXPECT_EQ(IndicesOf(shape), (std::vector<uint32_t>{3, 0, 1, 3, 1, 2}));
    EXPECT_EQ(VertexOf<Coloured>(shape, 2).z, 0.0f) << "only x and y count";

    // A concave arrow head, counter-clockwise: its notch is never cut as an ear.
    shape.ClearPoints();
    // Point 3 at (3, 5) is the reflex notch between (0, 10) and (0, 0). Cutting the ear at corner
    // 0 first again gives the same list as the square.
    const float arrow[4][2] = {{0, 0}, {10, 5}, {0, 10}, {3, 5}};
    for (int i = 0; i < 4; ++i)
        shape.SetPoint(i, arrow[i][0], arrow[i][1], 0.0f);
    shape.Render(cMatrix(), true);
    EXPECT_EQ(IndicesOf(shape), (std::vector<uint32_t>{3, 0, 1, 3, 1, 2}));
}

TEST_F(PrimitivesTest, ALineIsARibbonOfBandsMitredAtItsCorners)
{
    cLine line;
    line.SetPoint(0, 0.0f, 0.0f, 0.0f);
    line.SetPoint(1, 10.0f, 0.0f, 0.0f);
    line.SetPoint(2, 10.0f, 10.0f, 0.0f);
    line.Render(cMatrix(), true);
    EXPECT_EQ(line.GetIndexCount(0), 0) << "no bands, nothing to draw";

    line.SetBand(2.0f, 0xFFFFFFFF);
    line.Render(cMatrix(), true);
    // One band gives two vertices per point: the centre at even numbers and the edge at odd ones.
    // So 3 points make 6 vertices, and each of the two segments is two triangles, 12 indices.
    EXPECT_EQ(line.GetVertexCount(), 6);
    EXPECT_EQ(IndicesOf(line), (std::vector<uint32_t>{2, 0, 1, 1, 3, 2, 4, 2, 3, 3, 5, 4}));
    // The band lies 2 across the first segment; at the right-angle corner the offset stretches to
    // reach both segments' edges.
    const Coloured& start = VertexOf<Coloured>(line, 1);
    const Coloured& corner = VertexOf<Coloured>(line, 3);
    EXPECT_TRUE(Near(start.x, 0.0f) && Near(start.y, -2.0f)) << start.x << ", " << start.y;
    // At the right-angle corner the edge vertex sits at (12, -2). That is offset (2, -2) from
    // point (10, 0), a length of 2·√2, so it lies 2 from both segments' lines.
    EXPECT_TRUE(Near(corner.x, 12.0f) && Near(corner.y, -2.0f)) << corner.x << ", " << corner.y;
    EXPECT_EQ(VertexOf<Coloured>(line, 0).colour, 0x7F000000u) << "the centre colour, tinted by white";

    line.SetClosed(true);
    line.Render(cMatrix(), true);
    // Closing adds a third segment from point 2 back to point 0: six more indices built from
    // vertices 4, 5, 0 and 1.
    EXPECT_EQ(line.GetIndexCount(0), 18);
    const std::vector<uint32_t> closedIndices = IndicesOf(line);
    EXPECT_EQ(std::vector<uint32_t>(closedIndices.begin() + 12, closedIndices.end()),
              (std::vector<uint32_t>{0, 4, 1, 5, 1, 4}));

    // A band on side B makes three vertices across.
    line.AddBand(false, 1.0f, 0xFF0000FF);
    line.Render(cMatrix(), true);
    // With bands on both sides each point has three vertices across, 9 in all. Three segments
    // times two bands times six gives 36 indices, still in format 0, the 16-bit one.
    EXPECT_EQ(line.GetVertexCount(), 9);
    EXPECT_EQ(line.GetIndexCount(0), 36);
    EXPECT_EQ(line.GetIndexFormat(), 0);
}

TEST_F(PrimitivesTest, SplitColoursColourEachSegmentFlatWithItsStartingPoint)
{
    cLine line;
    const uint32_t colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    // These are the point colours after the white tint: each full 0xFF channel comes out as 0xFE.
    const uint32_t flat[3] = {0xFEFE0000, 0xFE00FE00, 0xFE0000FE};
    for (int i = 0; i < 3; ++i)
    {
        // The points are (0, 0), (10, 0) and (0, 10): i % 2 picks x and i / 2 picks y.
        line.SetPoint(i, float(i % 2) * 10.0f, float(i / 2) * 10.0f, 0.0f);
        line.SetPointColour(i, colours[i]);
    }
    line.SetColour(0xFFFFFFFF);
    line.SetBand(1.0f, 0xFFFFFFFF);
    line.SetClosed(true);
    line.SetSplitColours(true);
    line.Render(cMatrix(), true);
    // Closed with split colours, each of the three segments gets its own 4 vertices, two rows of
    // two, making 12 in all. A segment's 6 indices reach only its own vertices, all expected in
    // its starting point's colour.
    ASSERT_EQ(line.GetVertexCount(), 12);
    const std::vector<uint32_t> indices = IndicesOf(line);
    ASSERT_EQ(indices.size(), 18u);
    for (int segment = 0; segment < 3; ++segment)
    {
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(VertexOf<Coloured>(line, int(indices[size_t(segment * 6 + k)])).colour, flat[segment])
                << "segment " << segment;
    }

    // The colour list may be longer than the point list: the first point's incoming row takes its last
    // entry, not the last point's colour.
    line.SetPointColour(4, 0xFF808080);
    // Entry 4 is now the colour list's last. Vertices 0 and 1, the first point's incoming row,
    // expect its 0xFF808080 tinted to 0xFE7F7F7F.
    line.Render(cMatrix(), true);
    for (int vertex = 0; vertex < 2; ++vertex)
        EXPECT_EQ(VertexOf<Coloured>(line, vertex).colour, 0xFE7F7F7Fu) << "vertex " << vertex;
    EXPECT_EQ(VertexOf<Coloured>(line, 2).colour, flat[0]) << "the first point's outgoing row is its own";
}

TEST_F(PrimitivesTest, ShadingGreysEachPointByTheLightOnItsSegmentsNormal)
{
    cLine line;
    line.SetPoint(0, 0.0f, 0.0f, 0.0f);
    line.SetPoint(1, 10.0f, 0.0f, 0.0f);
    line.SetPoint(2, 10.0f, 10.0f, 0.0f);
    // The first segment runs in +x: its normal is (0, -1, z) before normalising; light from -y is full.
    const struct
    {
        bool reverse;
        float lx, ly, lz;
        uint32_t first;
    } cases[] = {
        {false, 0.0f, 1.0f, 0.0f, 0xFFFFFFFF},
        {true, 0.0f, 1.0f, 0.0f, 0xFF000000},
        {false, 0.0f, 1.0f, -1.0f, 0xFFB4B4B4},
    };
    for (const auto& c : cases)
    {
        // Reversing flips the segment normal, so the light that fully lit point 0 gives black.
        // With the light at (0, 1, -1) the normalised factor is 1/√2, and 255 x 0.7071 ≈ 180 =
        // 0xB4.
        line.Shade(c.reverse, 0.0f, c.lx, c.ly, c.lz);
        EXPECT_EQ(line.GetPointColour(0), c.first) << c.reverse << " " << c.lz;
    }
    line.Shade(false, 0.70710677f, 1.0f, 2.0f, -2.0f);
    // Point 2's segment runs back to point 0 even on an open line.
    EXPECT_EQ(line.GetPointColour(2), 0xFF313131);
}

TEST_F(PrimitivesTest, TheDefaultGridHasFiftyOneLinesEachWayEveryFifthBrighter)
{
    cGrid grid;
    EXPECT_TRUE(grid.lineList);
    // The counts are read before any Build call, so the default grid is built already. There are
    // 51 lines each way, each with two end vertices: 51 x 2 x 2 = 204. The line list pairs vertex
    // i with i + 51, the other end of its line. The second direction starts at vertex 102, paired
    // with 153.
    ASSERT_EQ(grid.GetVertexCount(), 204);
    EXPECT_EQ(grid.GetIndexCount(0), 204);
    const std::vector<uint32_t> indices = IndicesOf(grid);
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.begin() + 4),
              (std::vector<uint32_t>{0, 51, 1, 52}));
    EXPECT_EQ(indices[102], 102u);
    EXPECT_EQ(indices[103], 153u);
    const Coloured& first = VertexOf<Coloured>(grid, 0);
    EXPECT_EQ((std::vector<float>{first.x, first.y}), (std::vector<float>{-250.0f, -250.0f}));
    const struct
    {
        int vertex;
        uint32_t colour;
    } probes[] = {{0, 0xFF505050}, {1, 0xFF303030}, {5, 0xFF505050}, {25, 0xFF505050}, {27, 0xFF303030}};
    for (const auto& probe : probes)
        EXPECT_EQ(VertexOf<Coloured>(grid, probe.vertex).colour, probe.colour) << probe.vertex;

    // No highlight step: the centre line alone is brighter. A negative size draws nothing.
    grid.SetHighlightEvery(0);
    grid.Build();
    EXPECT_EQ(VertexOf<Coloured>(grid, 25).colour, 0xFF505050u);
    EXPECT_EQ(VertexOf<Coloured>(grid, 0).colour, 0xFF303030u);
    grid.SetSize(-3);
    grid.Build();
    EXPECT_EQ(grid.GetIndexCount(0), 0);

    // More vertices than 16 bits can number: the lines are numbered in 32 bits. A grid too large for a
    // block is not made at all.
    grid.SetSize(20000);
    grid.Build();
    // Size 20000 gives 40001 lines each way, and 4 x 40001 = 160004 vertices is beyond 65535. So
    // the indices take 32 bits, the last being 160003.
    EXPECT_EQ(grid.GetIndexFormat(), 1);
    EXPECT_EQ(IndicesOf(grid).back(), uint32_t(4 * 40001 - 1));
    // At this size the expectation is an empty model with no vertices or indices, rather than a
    // partial grid.
    grid.SetSize(2000000000);
    grid.Build();
    EXPECT_EQ(grid.GetIndexCount(0), 0);
    EXPECT_EQ(grid.GetVertexCount(), 0);
}

TEST_F(PrimitivesTest, SkinnedVerticesFollowTheWeightedMovesOfTheirBones)
{
    cTestBone left;
    cTestBone right;
    left.skeleton = cMatrix::Translation(cVector(10.0f, 0.0f, 0.0f));
    right.skeleton = cMatrix::Translation(cVector(0.0f, 20.0f, 0.0f));

    cSkin skin;
    skin.SetVertexCount(3);
    skin.vertexBytes = 3 * 36;
    for (int v = 0; v < 3; ++v)
        skin.AddSkinVertex(float(v), 0.0f, 0.0f);
    skin.SetSkinNormal(7, cVector(1, 0, 0));
    skin.AddInfluence(0, &left, 0.5f);
    skin.AddInfluence(0, &right, 0.5f);
    skin.AddInfluence(1, &right, 1.0f);
    skin.AddInfluence(1, &left, 0.0f);
    EXPECT_EQ(skin.GetBoneCount(), 2);
    skin.EnableSkinning();
    skin.LocalMatrix() = cMatrix::Translation(cVector(0.0f, 0.0f, 5.0f));
    skin.Render(cMatrix(), true);

    EXPECT_TRUE(skin.IsBound());
    EXPECT_EQ(skin.GetLocalMatrix(), cMatrix()) << "binding bakes the local matrix into the skin";
    EXPECT_EQ(skin.GetSkinVertex(2).position, cVector(2.0f, 0.0f, 5.0f));
    // Vertex 0 starts at (0, 0, 5) after the local translation. It moves half of (10, 0, 0) plus
    // half of (0, 20, 0), reaching (5, 10, 5). Vertex 1 follows right fully to (1, 20, 5), with
    // the zero-weight left adding nothing. Vertex 2 has no influence and stays at (2, 0, 5).
    const struct
    {
        int vertex;
        cVector position;
    } expected[] = {{0, {5.0f, 10.0f, 5.0f}}, {1, {1.0f, 20.0f, 5.0f}}, {2, {2.0f, 0.0f, 5.0f}}};
    for (const auto& e : expected)
    {
        const Lit& v = VertexOf<Lit>(skin, e.vertex);
        EXPECT_EQ(cVector(v.x, v.y, v.z), e.position) << "vertex " << e.vertex;
        EXPECT_EQ(cVector(v.nx, v.ny, v.nz), cVector(0.0f, 0.0f, -1.0f));
    }

    // Every third frame only: the bones move, the vertices wait for their turn.
    skin.SetUpdateInterval(3);
    const float moves[] = {1.0f, 2.0f, 3.0f, 4.0f};
    const float seen[] = {2.0f, 2.0f, 2.0f, 5.0f};
    // Vertex 1 hangs fully on right, so its x is 1 plus the move. Frame 0 rebuilds at move 1,
    // giving 2, and frames 1 and 2 keep 2. Frame 3 rebuilds at move 4, giving 5. geometryVersion
    // changes only on those two rebuilds.
    for (int frame = 0; frame < 4; ++frame)
    {
        left.skeleton = cMatrix::Translation(cVector(moves[frame], 0.0f, 0.0f));
        right.skeleton = left.skeleton;
        const uint32_t version = skin.geometryVersion;
        skin.Render(cMatrix(), true);
        EXPECT_EQ(VertexOf<Lit>(skin, 1).x, seen[frame]) << "frame " << frame;
        EXPECT_EQ(skin.geometryVersion != version, frame % 3 == 0) << "frame " << frame;
    }
}

TEST_F(PrimitivesTest, AVertexKeepsItsFourLargestInfluences)
{
    cTestBone bones[5];
    cSkin skin;
    skin.AddSkinVertex(0.0f, 0.0f, 0.0f);
    const float weights[5] = {0.3f, 0.1f, 0.5f, 0.2f, 0.4f};
    for (int b = 0; b < 5; ++b)
        skin.AddInfluence(0, &bones[b], weights[b]);
    // One vertex gets five weights and keeps four, so bone 1 at 0.1, the smallest, is dropped. A
    // second weight of 0.35 for bone 2 leaves its 0.5 kept. The influence on vertex 5, with only
    // vertex 0 added, changes nothing in the kept list.
    skin.AddInfluence(0, &bones[2], 0.35f);
    skin.AddInfluence(5, &bones[0], 1.0f);
    std::vector<std::pair<int, float>> kept;
    for (const cSkin::Influence& influence : skin.GetSkinVertex(0).influences)
        kept.emplace_back(influence.bone, influence.weight);
    // Sorted by bone index so the comparison does not depend on the order the influences are
    // stored in.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::pair<int, float>>{{0, 0.3f}, {2, 0.5f}, {3, 0.2f}, {4, 0.4f}}));
    // The count of 5 includes bone 1, although its influence was not kept.
    EXPECT_EQ(skin.GetBoneCount(), 5);
}
