// Tests of layers: their two projections, the screen's aspect taken at the tick, and the body list.
#include "GraphicsFixture.h"

#include <cmath>

namespace
{
// No members of its own: tests that need a screen call CreateRenderer themselves, and the others
// use bare layers.
class LayerTest : public GraphicsTest
{
};

// Where a point lands in normalised device coordinates (x right, y up, depth 0..1).
cVector Project(cLayer& layer, const cVector& point)
{
    // Points are row vectors: the point is multiplied by view then projection, and each coordinate
    // is divided by w to give device coordinates.
    const cMatrix m = layer.View() * layer.Projection();
    const float x = point.x * m.m[0][0] + point.y * m.m[1][0] + point.z * m.m[2][0] + m.m[3][0];
    const float y = point.x * m.m[0][1] + point.y * m.m[1][1] + point.z * m.m[2][1] + m.m[3][1];
    const float z = point.x * m.m[0][2] + point.y * m.m[1][2] + point.z * m.m[2][2] + m.m[3][2];
    const float w = point.x * m.m[0][3] + point.y * m.m[1][3] + point.z * m.m[2][3] + m.m[3][3];
    return {x / w, y / w, z / w};
}

::testing::AssertionResult Near(const cVector& actual, const cVector& expected)
{
    // Compares by distance, so one tolerance of 1e-5 covers all three axes together.
    if ((actual - expected).Length() <= 1e-5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}
} // namespace

TEST_F(LayerTest, TheFlatProjectionMapsItsRectangleOntoTheScreenTopDown)
{
    cLayer layer;
    // A non-identity view is set first so that the expectation of an identity view after
    // SetOrthographic shows the flat projection resets it.
    layer.View() = cMatrix::Translation(cVector(5.0f, 5.0f, 5.0f));
    // The cases show the mapped rectangle spans x −100..1500 and y −200..1000, with depth
    // −1000..1000 mapped to 0..1. Y grows downward, so y −200 lands at the top (+1). The point
    // (700, 400, 0) is the centre at depth 0.5.
    layer.SetOrthographic(1600.0f, 1200.0f, 100.0f, 200.0f);
    EXPECT_EQ(layer.GetProjectionMode(), cLayer::kOrthographic);
    EXPECT_EQ(layer.View(), cMatrix());
    const struct
    {
        cVector point;
        cVector device;
    } cases[] = {
        {{-100.0f, -200.0f, -1000.0f}, {-1.0f, 1.0f, 0.0f}},
        {{1500.0f, 1000.0f, 1000.0f}, {1.0f, -1.0f, 1.0f}},
        {{700.0f, 400.0f, 0.0f}, {0.0f, 0.0f, 0.5f}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(Project(layer, c.point), c.device));

    const cMatrix before = layer.Projection();
    // A zero width is refused and the previous matrix is kept unchanged.
    layer.SetOrthographic(0.0f, 1200.0f, 0.0f, 0.0f);
    EXPECT_EQ(layer.Projection(), before) << "a zero width keeps the matrix";
}

TEST_F(LayerTest, APerspectiveLayerTakesTheScreensAspectForTheFollowingFrames)
{
    CreateRenderer(800, 600);
    cLayer layer;
    // focal is the cotangent of half the default field of view. The y scale uses it as is, and the
    // x scale divides it by the aspect.
    const float focal = 1.0f / std::tan(cLayer::kDefaultFieldOfView / 2.0f);
    // Before any frame the layer assumes an aspect of 1.6.
    EXPECT_FLOAT_EQ(layer.Projection().m[0][0], focal / 1.6f);
    renderer->AddLayer(&layer);
    // The frame is where the layer picks up the screen's 800/600 aspect and rebuilds its matrix.
    renderer->RenderFrame(0.01f);
    EXPECT_FLOAT_EQ(layer.Projection().m[0][0], focal / (800.0f / 600.0f));
    EXPECT_FLOAT_EQ(layer.Projection().m[1][1], focal);

    // A degenerate depth range or field of view keeps the matrix; a flat layer keeps its own.
    const cMatrix before = layer.Projection();
    // A depth range of 5 to 5.005 is refused as too thin, and a zero field of view is refused on
    // the next line, so neither call replaces the matrix.
    layer.SetPerspective(1.0f, 1.0f, 5.0f, 5.005f);
    layer.SetPerspective(0.0f, 1.0f, 1.0f, 100.0f);
    EXPECT_EQ(layer.Projection(), before);
    // Once the layer is flat, a frame must not overwrite its matrix with a perspective one built
    // from the screen's aspect.
    layer.SetOrthographic(800.0f, 600.0f, 0.0f, 0.0f);
    const cMatrix flat = layer.Projection();
    renderer->RenderFrame(0.01f);
    EXPECT_EQ(layer.Projection(), flat);
    // The layer lives on the stack, so the renderer lets go of it before the test returns.
    renderer->RemoveLayer(&layer);
}

TEST_F(LayerTest, BodiesAreListedRemovedEveryTimeTheyOccurAndSortedByKey)
{
    cLayer layer;
    cBody first;
    cBody second;
    first.sortKey = 3000;
    second.sortKey = 10;
    layer.AddBody(&first);
    layer.AddBody(&second);
    // Adding the same body twice gives three entries. RemoveBody takes out both copies of first,
    // which leaves a count of 1.
    layer.AddBody(&first);
    // Sorting is ascending by sortKey, so key 10 comes before key 3000.
    layer.SortBodies();
    EXPECT_EQ(layer.GetBody(0), &second);
    layer.RemoveBody(&first);
    ASSERT_EQ(layer.GetBodyCount(), 1);
    EXPECT_EQ(layer.GetBody(0), &second);
}

TEST_F(LayerTest, TheCameraLooksFromItsEyeAtItsTargetWithUpAlongMinusZ)
{
    struct Case
    {
        const char* name;
        cVector eye, target;
        // Where these world points land in view space.
        cVector point, expected;
    };
    // First case: from (0,−10,0) the camera looks along +y. The point (0,0,−2) is 10 ahead and 2
    // toward −z, which is up, so it lands at (0,2,10). When the eye and target coincide there is
    // no direction, and the camera falls back to looking along +y.
    const Case cases[] = {
        {"along +y: the target ahead, up (-z) at the top", {0, -10, 0}, {0, 0, 0}, {0, 0, -2}, {0, 2, 10}},
        {"sideways: +x ahead, +y to the left", {-5, 0, 0}, {0, 0, 0}, {0, 3, 0}, {-3, 0, 5}},
        {"straight down the z axis, up along y", {0, 0, -10}, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}},
        {"a target at the eye looks along +y", {1, 2, 3}, {1, 2, 3}, {1, 3, 3}, {0, 0, 1}},
    };
    for (const Case& entry : cases)
    {
        // Names the case in any failure message, since all the cases run in one loop.
        SCOPED_TRACE(entry.name);
        cLayer layer;
        layer.LookAt(entry.eye, entry.target);
        EXPECT_TRUE(Near(layer.View().TransformPoint(entry.point), entry.expected));
    }
}
