// Tests of the editor's markers and grids: looks by kind and state, arrows, the grid's properties.
#include "base/TrackedAllocator.h"
#include "editor/cEditorObject.h"
#include "editor/ceGrid.h"
#include "graphics/cGrid.h"
#include "graphics/cRadialPoly.h"
#include "scene/cPhysicsSet.h"
#include "scene/cpSphere.h"
#include "tests/script/ScriptFixture.h"
#include "ui/cText.h"

#include <cmath>
#include <memory>

namespace
{
// A body of a class word, which knows the body's commands under that word as the game's entities do.
class cEntity : public cBody
{
public:
    explicit cEntity(const char* classWord)
    {
        className = classWord;
        if (!HasClassCommands())
            AddBodyCommands();
    }
};

class MarkerLookTest : public ScriptTest
{
protected:
    // A body of the class word, in the group when one is given.
    cBody& Entity(const char* entityName, const char* classWord, const char* group = nullptr)
    {
        cBody* entity = QNEW cEntity(classWord);
        entity->name = entityName;
        if (group)
            entity->JoinGroup(group);
        entities.emplace_back(entity);
        return *entity;
    }
    std::vector<std::unique_ptr<cBody>> entities;
};

// Twice the signed area of the first three points of a row of a built polygon: its sign tells which way
// the row's corners run.
float Winding(const cRadialPoly& polygon, int row)
{
    const auto* vertices = reinterpret_cast<const cDrawable::ColourVertex*>(polygon.vertexData);
    const int s = polygon.GetSegments();
    const auto& a = vertices[row * s];
    const auto& b = vertices[row * s + 1];
    const auto& c = vertices[row * s + 2];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The colour with an alpha put on its RGB.
uint32_t WithAlpha(uint32_t rgb, uint32_t alpha)
{
    return (alpha << 24) | rgb;
}
} // namespace

TEST_F(MarkerLookTest, EachKindAndStateHasItsCornersRingsLabelAndRadius)
{
    const struct
    {
        const char* classWord;
        const char* group;
        int corners;
        uint32_t rgb;
        float ringWidth;
        float scale;
    } kinds[] = {
        {"ANIMATEDOBJECT", "Helpers", 6, 0xFF40FF, 4.0f, 0.5f}, // the class comes before the group
        {"BODY", nullptr, 6, 0xC000C0, 4.0f, 0.1f},
        {"BONE", nullptr, 6, 0xC000C0, 4.0f, 0.1f},
        {"GRID", "Helpers", 4, 0x0000FF, 2.5f, 1.0f},
        {"WAYPOINT", "Nulls", 3, 0xFF8000, 3.0f, 0.5f},
        {"FLOWER", nullptr, 6, 0x80FF80, 4.0f, 1.0f},
    };
    for (const auto& kind : kinds)
    {
        const uint32_t half = WithAlpha(kind.rgb, 0x80);
        const uint32_t full = WithAlpha(kind.rgb, 0xFF);
        const struct
        {
            int state;
            uint32_t ring0;
            uint32_t ring1;
            float glyphWidth;
            float glyphHeight;
        } states[] = {
            {2, half, full, 3.0f, 4.5f},
            {3, 0, 0xFFFFFF80, 2.0f, 3.0f},
            {6, 0x80FFFF80, 0xFFFFFF80, 3.0f, 4.5f},
            {1, 0, half, 2.0f, 3.0f},
        };
        cEditorObject marker(&Entity("Thing", kind.classWord, kind.group));
        const float s = kind.scale;
        for (const auto& state : states)
        {
            SCOPED_TRACE(std::string(kind.classWord) + " state " + std::to_string(state.state));
            marker.SetHighlight(state.state);
            EXPECT_EQ(marker.GetHighlight(), state.state);
            const cRadialPoly& ring = *marker.GetMarker();
            EXPECT_EQ(ring.GetSegments(), kind.corners);
            EXPECT_FLOAT_EQ(ring.GetRing(0).radiusStep, (kind.ringWidth - 1.0f) * s);
            EXPECT_EQ(ring.GetRing(0).colour, state.ring0);
            EXPECT_FLOAT_EQ(ring.GetRing(1).radiusStep, 0.5f * s);
            EXPECT_EQ(ring.GetRing(1).colour, state.ring1);
            EXPECT_FLOAT_EQ(ring.GetRing(2).radiusStep, 0.5f * s);
            EXPECT_EQ(ring.GetRing(2).colour, 0u);
            const cText& label = *marker.GetLabel();
            EXPECT_EQ(label.GetTopColor(), state.ring1);
            EXPECT_FLOAT_EQ(label.GetCharWidth(), state.glyphWidth * s);
            EXPECT_FLOAT_EQ(label.GetCharHeight(), state.glyphHeight * s);
            EXPECT_FLOAT_EQ(label.GetSize().x, 128.0f);
            EXPECT_FLOAT_EQ(label.GetSize().y, 16.0f * s);
            const cRadialPoly& direction = *marker.GetDirectionArrow();
            EXPECT_EQ(direction.GetCentreColour(), full);
            EXPECT_FLOAT_EQ(direction.GetRing(0).radiusStep, 2.0f * s);
            EXPECT_EQ(direction.GetRing(0).colour, full);
            EXPECT_EQ(direction.GetRing(1).colour, 0u);
            EXPECT_FLOAT_EQ(marker.GetRadius(), kind.ringWidth * s);
        }
    }
}

TEST_F(MarkerLookTest, AMarkerIsAPickableBallThatNeverMovesByItself)
{
    cBody& flower = Entity("Flower1", "FLOWER");
    cEditorObject marker(&flower);
    marker.Init();
    EXPECT_TRUE(marker.IsInGroup("EOs"));
    EXPECT_FALSE(marker.IsDynamic());
    EXPECT_EQ(marker.GetCollisionGroupCount(), 1);
    EXPECT_EQ(marker.GetLabel()->GetText(), cString("Flower1[FLOWER]"));
    EXPECT_EQ(marker.GetVelocityArrow(), nullptr) << "only physics entities leave a trail";

    // It takes the entity's place and turn; the label lies centred below the ring and follows renames.
    flower.SetPosition(10.0f, 20.0f, -5.0f);
    flower.SetDirection(cVector(1.0f, 0.0f, 0.0f));
    flower.Render(cMatrix(), false);
    flower.SetName("Rose");
    marker.Update(0.01f, 0.01f);
    EXPECT_EQ(marker.GetPosition(), cVector(10.0f, 20.0f, -5.0f));
    EXPECT_EQ(marker.GetLabel()->GetPosition(), cVector(10.0f - 64.0f, 20.0f - 4.0f, -5.0f));
    EXPECT_EQ(marker.GetLabel()->GetText(), cString("Rose[FLOWER]"));
    EXPECT_EQ(marker.GetDirectionArrow()->GetLocalMatrix().GetRow(1), flower.GetWorldMatrix().GetRow(1));
    EXPECT_EQ(marker.GetDirectionArrow()->GetLocalMatrix().GetRow(3), cVector());
}

TEST_F(MarkerLookTest, AWayPointHasARedArrowToEachConnectionAndLosesOneWithIt)
{
    cBody& gate = Entity("Gate", "WAYPOINT", "Nulls");
    cBody& north = Entity("North", "WAYPOINT", "Nulls");
    cBody& east = Entity("East", "WAYPOINT", "Nulls");
    north.SetPosition(0.0f, 30.0f, 0.0f);
    east.SetPosition(40.0f, 0.0f, -10.0f);
    // Siblings in a world of their own, connected by the world file's lines.
    cModule lanes;
    lanes.name = "Lanes";
    game.AddChild(&lanes);
    for (cBody* body : {&gate, &north, &east})
    {
        lanes.AddChild(body);
        body->Render(cMatrix(), false);
    }
    Run({"Lanes/Gate/ConnectTo North", "Lanes/Gate/ConnectTo East"});
    cEditorObject marker(&gate);
    marker.Update(0.01f, 0.01f);
    ASSERT_EQ(marker.GetConnectionArrowCount(), 2);
    const cRadialPoly& first = *marker.GetConnectionArrow(0);
    EXPECT_EQ(first.GetCentreColour(), 0u);
    EXPECT_EQ(first.GetRing(0).colour, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(first.GetRing(0).radiusStep + first.GetRing(1).radiusStep, 1.0f);
    // The tip lies at the target: its horizontal distance ahead, turned towards it.
    EXPECT_EQ(first.GetDirection(0), cVector(0.0f, 30.0f, 0.0f));
    EXPECT_EQ(first.GetLocalMatrix().GetRow(1), cVector(0.0f, 1.0f, 0.0f));

    // Arrows are wound as the ring is, so that whatever draws the ring draws them too.
    marker.GetMarker()->Build();
    marker.GetDirectionArrow()->Build();
    const_cast<cRadialPoly&>(first).Build();
    const float ring = Winding(*marker.GetMarker(), 3);
    EXPECT_GT(ring * Winding(*marker.GetDirectionArrow(), 1), 0.0f);
    EXPECT_GT(ring * Winding(first, 1), 0.0f);

    // The arrow at the end goes, the first points east now.
    Run("Lanes/Gate/DisconnectFrom North");
    marker.Update(0.01f, 0.01f);
    ASSERT_EQ(marker.GetConnectionArrowCount(), 1);
    EXPECT_EQ(marker.GetConnectionArrow(0)->GetDirection(0), cVector(0.0f, 40.0f, -10.0f));
    EXPECT_EQ(marker.GetConnectionArrow(0)->GetLocalMatrix().GetRow(1), cVector(1.0f, 0.0f, 0.0f));
    for (cBody* body : {&gate, &north, &east})
        lanes.RemoveChild(body);
    game.RemoveChild(&lanes);
}

TEST_F(MarkerLookTest, AMovingPhysicsEntityTrailsAnArrowATenthOfItsSpeedLong)
{
    cpSphere ball;
    ball.name = "Ball";
    ball.className = "BUG";
    ball.JoinGroup("PhysicsEntities");
    ball.SetMass(1.0f);
    ball.SetVelocity(cVector(30.0f, 40.0f, 0.0f));
    cEditorObject marker(&ball);
    ASSERT_NE(marker.GetVelocityArrow(), nullptr);
    marker.Update(0.01f, 0.01f);
    // The arrow's tip (0, 8) lands 5 units behind the ball, against its way.
    const cVector tip = marker.GetVelocityArrow()->GetLocalMatrix().TransformPoint(cVector(0.0f, 8.0f, 0.0f));
    EXPECT_NEAR(tip.x, -3.0f, 1e-5f);
    EXPECT_NEAR(tip.y, -4.0f, 1e-5f);
    ball.SetVelocity(cVector());
    marker.Update(0.01f, 0.01f);
    EXPECT_EQ(marker.GetVelocityArrow()->GetLocalMatrix().TransformPoint(cVector(0.0f, 8.0f, 0.0f)),
              cVector());
}

TEST_F(MarkerLookTest, AGridReadsAndWritesItsLinesThroughItsProperties)
{
    ceGrid grid;
    grid.Init();
    EXPECT_TRUE(grid.IsInGroup("Helpers"));
    EXPECT_TRUE(grid.IsStatic());
    EXPECT_EQ(grid.GetStringProperty("Color"), cString("ff303030"));
    EXPECT_EQ(grid.GetStringProperty("ColorHighlight"), cString("ff505050"));
    EXPECT_EQ(grid.GetProperty("Size"), 25.0f);
    EXPECT_EQ(grid.GetProperty("Spacing"), 10.0f);

    // The support grid: 101 lines each way over 100 x 100 units, every fifth brighter.
    grid.SetProperty("Size", 0, 50.0f);
    grid.SetProperty("Spacing", 0, 1.0f);
    grid.SetStringProperty("Color", "FF202050");
    grid.SetStringProperty("ColorHighlight", "FF404060");
    grid.Render(cMatrix(), false);
    const cGrid& lines = *grid.GetGrid();
    ASSERT_EQ(lines.GetVertexCount(), 4 * 101);
    const auto* vertices = reinterpret_cast<const cDrawable::ColourVertex*>(lines.vertexData);
    EXPECT_EQ(vertices[0].x, -50.0f);
    EXPECT_EQ(vertices[100].x, 50.0f);
    for (int line = 0; line < 101; ++line)
    {
        const uint32_t expected = (line - 50) % 5 == 0 ? 0xFF404060u : 0xFF202050u;
        EXPECT_EQ(vertices[line].colour, expected) << "line " << line;
        EXPECT_EQ(vertices[2 * 101 + line].colour, expected) << "line " << line << " the other way";
    }
    EXPECT_EQ(grid.GetStringProperty("Color"), cString("ff202050"));

    // A ball that collides with anything passes through the grid without a word; the pick ray meets it.
    cPhysicsSet set;
    cpSphere ball;
    ball.SetPosition(0.0f, 0.0f, 0.5f);
    set.AddEntity(&grid);
    set.AddEntity(&ball);
    printed.clear();
    set.Step();
    EXPECT_EQ(set.GetContactList().Count(), 0);
    EXPECT_TRUE(printed.empty());
    set.Clear();

    // A size past ten thousand lines is refused and the grid keeps its own.
    printed.clear();
    grid.SetProperty("Size", 0, 20000.0f);
    EXPECT_EQ(grid.GetProperty("Size"), 50.0f);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_NE(printed[0].find("Warning: Cannot set grid size 20000."), std::string::npos) << printed[0];
}
