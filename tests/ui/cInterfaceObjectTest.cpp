// Tests of interface objects: defaults, their properties beside the body's, the move animation and drawing.
#include "InterfaceFixture.h"

#include "graphics/cRectangle.h"

TEST_F(InterfaceTest, AnElementStartsAsATransparentFullScreenRectangle)
{
    cInterfaceObject element;
    EXPECT_EQ(std::string(element.className.Text()), "INTERFACEOBJECT");
    EXPECT_EQ(std::string(element.name.Text()), "InterfaceObject0000");
    EXPECT_EQ(element.sortKey, 1000);
    // 1600 x 1200 is the interface's full screen, which every element covers until sized.
    EXPECT_EQ(element.GetSize(), (InterfacePoint{1600, 1200}));
    EXPECT_EQ(element.GetPosition2D(), (InterfacePoint{0, 0}));
    EXPECT_TRUE(element.IsMouseTransparent());
    EXPECT_TRUE(element.IsEnabled());
    EXPECT_TRUE(element.GetDrawSolid()) << "solid while the world is drawn in wireframe";
    EXPECT_EQ(element.GetId(), -1);
    EXPECT_EQ(std::string(element.GetKind().Text()), "None");
    EXPECT_EQ(element.GetTooltipTitleColor(0), 0xFFFFFFFFu);
    EXPECT_EQ(element.GetTooltipBodyColor(1), 0xFFFFFFFFu);
    EXPECT_FALSE(element.IsDirty());
}

TEST_F(InterfaceTest, IPositionAndSizeAreReadAndWrittenBesideTheNameAndTheBodyPosition)
{
    // Element takes a name, a position, a size and an optional parent.
    cInterfaceObject* panel = Element("Panel", 10, 20, 300, 200);
    EXPECT_EQ(panel->GetProperty("IPosition", 0), 10.0f);
    EXPECT_EQ(panel->GetProperty("IPosition", 1), 20.0f);
    EXPECT_EQ(panel->GetProperty("Size", 0), 300.0f);
    EXPECT_EQ(panel->GetProperty("Size", 1), 200.0f);

    // Layout first, so the dirty flag seen after the next write comes from that write alone.
    panel->Layout();
    panel->SetProperty("IPosition", 0, 50.0f);
    EXPECT_EQ(panel->GetPosition2D(), (InterfacePoint{50, 20}));
    EXPECT_TRUE(panel->IsDirty());
    // Index 0 of these properties is x or width, and index 1 is y or height.
    panel->SetProperty("Size", 1, 80.0f);
    EXPECT_EQ(panel->GetSize(), (InterfacePoint{300, 80}));

    // The module's "Name" and the body's "Position" share the numbers of these two properties.
    panel->SetStringProperty("Name", "Renamed");
    EXPECT_EQ(std::string(panel->name.Text()), "Renamed");
    EXPECT_EQ(panel->GetPosition2D(), (InterfacePoint{50, 20}));
    // Index 2 of "Position" is z, which neither the 2-D position nor the size holds, so writing it
    // leaves both unchanged.
    panel->SetProperty("Position", 2, 7.0f);
    EXPECT_EQ(panel->GetPosition().z, 7.0f);
    EXPECT_EQ(panel->GetSize(), (InterfacePoint{300, 80}));
    EXPECT_EQ(panel->GetProperty("Position", 2), 7.0f);

    cString saved;
    // Save writes each property as an "sp" line with ten decimals and a carriage return and line
    // feed.
    panel->Save(saved, "", false);
    EXPECT_NE(std::string(saved.Text()).find("sp \"IPosition\" 50.0000000000 20.0000000000\r\n"),
              std::string::npos)
        << saved.Text();
    EXPECT_NE(std::string(saved.Text()).find("sp \"Size\" 300.0000000000 80.0000000000\r\n"),
              std::string::npos);
}

TEST_F(InterfaceTest, MoveToEasesIntoTheTargetAfterItsDelay)
{
    // The target is (100, 50), so each expected y is half of x. The easing is 1 - (1 - t)^2 of the
    // way. With a 0.5 s delay and 0.25 s steps, two steps stay at 0. Then t = 0.25 gives 43.75, t
    // = 0.5 gives 75 and t = 0.75 gives 93.75.
    const struct
    {
        const char* name;
        bool hideAtEnd;
        float duration, delay, step;
        std::vector<float> xs; // after each step
        bool suspendedAtEnd;
    } moves[] = {
        {"delayed half a second", false, 1.0f, 0.5f, 0.25f, {0, 0, 43.75f, 75, 93.75f, 100, 100}, false},
        {"the rest of the delay's step moves already",
         false,
         1.0f,
         0.1f,
         0.35f,
         {43.75f, 84, 99.75f, 100},
         false},
        {"hidden at the end", true, 0.5f, 0.0f, 0.25f, {75, 100, 100}, true},
        {"no duration: at once", true, 0.0f, 0.0f, 0.25f, {100}, true},
    };
    // In the second case, the 0.35 s step outlasts the 0.1 s delay by 0.25 s, which moves the
    // element to 43.75 at once. Then t = 0.6 gives 84 and t = 0.95 gives 99.75. A zero duration
    // reaches 100 at the first update.
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.name);
        cInterfaceObject element;
        // Suspend first, so the check after MoveTo shows whether the move unsuspended the element.
        element.SetSuspended(true);
        element.MoveTo(move.hideAtEnd, 100, 50, move.duration, move.delay);
        EXPECT_EQ(element.IsSuspended(), move.hideAtEnd) << "shown at once unless it hides at the end";
        for (float x : move.xs)
        {
            element.Update(move.step, move.step);
            EXPECT_NEAR(element.GetPosition2D().x, x, 1e-3);
            EXPECT_NEAR(element.GetPosition2D().y, x / 2.0f, 1e-3);
        }
        EXPECT_FALSE(element.IsMoving());
        // A move that hides at the end leaves the element suspended once it arrives.
        EXPECT_EQ(element.IsSuspended(), move.suspendedAtEnd);
    }
}

TEST_F(InterfaceTest, DrawingLaysOutDirtyElementsAndPlacesNestedBodiesAtTheSumOfPositions)
{
    cInterfaceObject* parent = Element("Parent", 100, 50, 400, 300);
    cInterfaceObject* child = Element("Child", 10, 20, 40, 30, parent);
    cRectangle* quad = QNEW cRectangle;
    child->AddModel(quad);
    // With fitting on, the quad takes the child's 40 x 30 size at layout.
    child->SetFitModels(true);
    child->CreateModels();
    EXPECT_TRUE(child->IsCreated());
    ASSERT_TRUE(child->IsDirty());

    // Rendering the parent lays out the dirty child and places it at the sum of positions: (100 +
    // 10, 50 + 20).
    parent->Render(cMatrix(), true);
    EXPECT_FALSE(child->IsDirty());
    EXPECT_EQ(child->GetWorldPosition(), cVector(110, 70, 0));
    EXPECT_EQ(quad->GetWidth(), 40.0f);
    EXPECT_EQ(quad->GetHeight(), 30.0f);
    // The quad's part was queued for drawing during the render.
    EXPECT_TRUE(quad->parts[0].queued);

    // Enabling what is enabled changes nothing; a change marks the element.
    child->SetEnabled(true);
    EXPECT_FALSE(child->IsDirty());
    child->SetEnabled(false);
    EXPECT_TRUE(child->IsDirty());

    // Elements that place their models themselves.
    child->DisableFitAndSync();
    child->SetPosition2D(0, 0);
    child->SetSize(5, 5);
    parent->Render(cMatrix(), true);
    EXPECT_EQ(child->GetWorldPosition(), cVector(110, 70, 0));
    EXPECT_EQ(quad->GetWidth(), 40.0f);

    // Destroying the models removes the quad as well and marks the element as not created.
    child->DestroyModels();
    EXPECT_EQ(child->GetModelCount(), 0);
    EXPECT_FALSE(child->IsCreated());
}
