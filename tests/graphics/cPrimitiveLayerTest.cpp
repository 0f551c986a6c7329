// Tests of layers of primitives: spawned by scripts, joining the renderer's layers, and the commands that build a scene in one.
#include "GraphicsFixture.h"

#include "graphics/cLightSource.h"
#include "graphics/cModel.h"
#include "graphics/cPrimitiveLayer.h"

namespace
{
// Fixture helpers that find a spawned layer under the resource manager by name, tell whether the
// renderer currently draws a layer, reach a body's first model and read printed warnings.
class PrimitiveLayerTest : public GraphicsTest
{
protected:
    void SetUp() override { CreateRenderer(); }

    cPrimitiveLayer* Scene(const char* layerName)
    {
        // The cast yields null both when no child has that name and when the child is not a
        // primitive layer, so a null result is how the tests confirm a despawn.
        return dynamic_cast<cPrimitiveLayer*>(manager->FindChild(layerName));
    }
    bool IsDrawn(const cLayer* layer) const
    {
        // The lookup is by pointer identity over the renderer's whole layer list, so it also finds
        // a layer that has already been destroyed but was never removed from the list.
        for (int index = 0; index < renderer->GetLayerCount(); ++index)
        {
            if (renderer->GetLayer(index) == layer)
                return true;
        }
        return false;
    }
    cModel* ModelOf(cPrimitiveLayer* scene, const char* bodyName)
    {
        cBody* body = dynamic_cast<cBody*>(scene->FindChild(bodyName));
        // Only model 0 of the body is checked; a missing body gives null rather than a crash.
        return body ? dynamic_cast<cModel*>(body->GetModel(0)) : nullptr;
    }
    // Lines printed since the last call, without the module's prefix.
    std::vector<std::string> Warnings()
    {
        std::vector<std::string> lines;
        // Keeps the text after the first ": ", so a line such as "Module: Warning: text" becomes
        // "Warning: text".
        for (const std::string& line : TakePrinted())
            lines.push_back(line.substr(line.find(": ") + 2));
        return lines;
    }
};
} // namespace

TEST_F(PrimitiveLayerTest, ASpawnedLayerJoinsTheRenderersLayersByItsKeyAndLeavesThemWhenDespawned)
{
    // A command path names children separated by slashes, then the command and its arguments; here
    // it spawns a layer named Demo of class PRIMITIVES.
    Run("Renderer/ResourceManager/Spawn Demo PRIMITIVES");
    cPrimitiveLayer* scene = Scene("Demo");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->className, "PRIMITIVES");
    EXPECT_EQ(scene->sortKey, 128);
    EXPECT_TRUE(IsDrawn(scene));

    cLayer front;
    // The renderer keeps layers in ascending key order, so raising the scene's key to 2000 moves
    // it behind the front layer.
    renderer->AddLayer(&front);
    Run("Renderer/ResourceManager/Demo/Order 2000");
    EXPECT_EQ(renderer->GetLayer(renderer->GetLayerCount() - 1), scene) << "sorted again, last";

    Run("Renderer/ResourceManager/Demo/AddBox crate");
    Run("Renderer/ResourceManager/Demo/DirectionalLight 0 0 1");
    cMaterial* lighted = manager->GetMaterial("SYSTEM/lighted", false);
    // A box given no material draws with SYSTEM/lighted, and its one part makes the single
    // allocation; adding the light does not allocate the material.
    EXPECT_EQ(lighted->Allocations().Count(), 1);
    Run("Renderer/ResourceManager/Despawn Demo");
    EXPECT_EQ(Scene("Demo"), nullptr);
    EXPECT_FALSE(IsDrawn(scene));
    EXPECT_EQ(lighted->Allocations().Count(), 0) << "the layer's bodies went with it";
    // The front layer is a local, so it leaves the renderer before the test ends.
    renderer->RemoveLayer(&front);

    // A texture a script made and a box draws with stays while the box does.
    Run("Renderer/ResourceManager/CreateTexture bark 16 argb32 normal");
    Run("Renderer/ResourceManager/Spawn Demo PRIMITIVES");
    Run("Renderer/ResourceManager/Demo/AddBox crate SYSTEM/lighted bark");
    // Clears the output so that Warnings() sees only what the destroy prints.
    TakePrinted();
    Run("Renderer/ResourceManager/DestroyTexture bark");
    EXPECT_NE(manager->GetTexture("bark", false), nullptr);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Warning: Cannot destroy texture 'bark'. Still allocated."});
    Run("Renderer/ResourceManager/Despawn Demo");
    // The box went with the despawned layer, so nothing holds the texture and this time it is
    // destroyed.
    Run("Renderer/ResourceManager/DestroyTexture bark");
    EXPECT_EQ(manager->GetTexture("bark", false), nullptr);

    // A layer still spawned when the device goes lets go of its materials before they are destroyed.
    Run("Renderer/ResourceManager/Spawn Demo PRIMITIVES");
    Run("Renderer/ResourceManager/Demo/AddBox crate");
    TakePrinted();
    DestroyRenderer();
    // An empty list means the teardown printed no complaint about materials that were still
    // allocated.
    EXPECT_EQ(TakePrinted(), std::vector<std::string>{});
}

TEST_F(PrimitiveLayerTest, AddCommandsMakeNamedBodiesOfTheLayerWithTheirModelsAndMaterials)
{
    Run("Renderer/ResourceManager/Spawn Demo PRIMITIVES");
    cPrimitiveLayer* scene = Scene("Demo");
    // Each "> name" descends into a child and each "<" climbs back, so the three "<" lines return
    // to the root. A name of null takes the kind's name ("Rectangle"), a repeated name gains a
    // number ("puff1"), and an unknown material falls back to SYSTEM/default.
    const char* lines[] = {
        "> Renderer",
        "> ResourceManager",
        "> Demo",
        "AddBox crate SYSTEM/lighted null 1 2 3 10",
        "AddRectangle null SYSTEM/default null 0 0 0 30 20 FFFF0000",
        "AddSprite puff SYSTEM/blended null 5 5 5 8 8 FFFFFFFF",
        "AddRadialPoly flower SYSTEM/default 0 0 0 6 12 FFFF00FF FF00FF00",
        "AddShape leaf SYSTEM/default 0 0 0 FF00FF00 0 0 10 0 10 10 0 10",
        "AddLine path SYSTEM/default 0 0 0 2 FFFFFFFF 0 0 50 0 50 50",
        "AddGrid lanes SYSTEM/default 0 0 0 10 4",
        "AddSprite puff no/such/material null 0 0 0 8 8 FFFFFFFF",
        "<",
        "<",
        "<",
    };
    for (const char* line : lines)
        Run(line);
    // Each of the eight Add lines makes one body, including the one with the unknown material.
    EXPECT_EQ(scene->GetBodyCount(), 8);

    // As a worked example, the box has 6 faces of 4 vertices, giving 24, and 12 triangles of 3
    // indices, giving 36.
    const struct
    {
        const char* body;
        int vertices, indices;
        const char* material;
    } expected[] = {
        {"crate", 24, 36, "SYSTEM/lighted"}, {"Rectangle", 4, 6, "SYSTEM/default"},
        {"puff", 4, 6, "SYSTEM/blended"},    {"flower", 12, 36, "SYSTEM/default"},
        {"leaf", 4, 6, "SYSTEM/default"},    {"path", 6, 12, "SYSTEM/default"},
        {"lanes", 36, 36, "SYSTEM/default"}, {"puff1", 4, 6, "SYSTEM/default"},
    };
    for (const auto& e : expected)
    {
        cModel* model = ModelOf(scene, e.body);
        ASSERT_NE(model, nullptr) << e.body;
        // Each model is rendered once before its counts are read.
        model->Render(cMatrix(), false);
        EXPECT_EQ(model->GetVertexCount(), e.vertices) << e.body;
        EXPECT_EQ(model->GetIndexCount(0), e.indices) << e.body;
        EXPECT_EQ(model->GetMaterialName(0), e.material) << e.body;
    }
    cBody* crate = dynamic_cast<cBody*>(scene->FindChild("crate"));
    EXPECT_EQ(crate->GetPosition(), cVector(1, 2, 3));
    // Only the crate draws with SYSTEM/lighted.
    EXPECT_EQ(manager->GetMaterial("SYSTEM/lighted", false)->Allocations().Count(), 1);

    // One frame draws every model once.
    TakeCalls();
    renderer->RenderFrame(0.01f);
    // Eight bodies with one model each give eight indexed draws.
    EXPECT_EQ(CountCalls("DrawIndexedPrimitiveUP"), 8u);

    TakePrinted();
    Run("Renderer/ResourceManager/Demo/Remove crate");
    // The second removal finds no crate, prints the warning checked below, and changes no count.
    Run("Renderer/ResourceManager/Demo/Remove crate");
    EXPECT_EQ(scene->FindChild("crate"), nullptr);
    EXPECT_EQ(scene->GetBodyCount(), 7);
    EXPECT_EQ(manager->GetMaterial("SYSTEM/lighted", false)->Allocations().Count(), 0);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Warning: Cannot remove 'crate'. Body not found."});

    Run("Renderer/ResourceManager/Despawn Demo");
    EXPECT_EQ(manager->GetMaterial("SYSTEM/default", false)->Allocations().Count(), 0)
        << "the layer's bodies went with it";
}

TEST_F(PrimitiveLayerTest, TheCameraLooksAtItsTargetWithUpAlongMinusZAndTheLayerShinesAtMostEightLights)
{
    Run("Renderer/ResourceManager/Spawn Demo PRIMITIVES");
    cPrimitiveLayer* scene = Scene("Demo");
    // The eye is at (0,-100,-50) and the target at (0,0,-50), so the target lies 100 units ahead
    // along +y.
    Run("Renderer/ResourceManager/Demo/LookAt 0 -100 -50 0 0 -50");
    const cMatrix& view = scene->View();
    // The target lies straight ahead; a point above it (smaller z) is above the middle of the view.
    const cVector ahead = view.TransformPoint(cVector(0, 0, -50));
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-4f);
    EXPECT_NEAR(ahead.z, 100.0f, 1e-3f);
    // z = -60 is 10 units along -z from the target, which is the up direction, so it lands above
    // the middle of the view.
    EXPECT_GT(view.TransformPoint(cVector(0, 0, -60)).y, 0.0f);
    EXPECT_GT(view.TransformPoint(cVector(10, 0, -50)).x, 0.0f) << "+x is to the right";

    // Straight down: up cannot be -z, so +y serves.
    Run("Renderer/ResourceManager/Demo/LookAt 0 0 -100 0 0 0");
    // Eye and target lie on the z axis, so the view direction is parallel to the preferred up; the
    // target still lies 100 ahead.
    EXPECT_NEAR(scene->View().TransformPoint(cVector(0, 0, 0)).z, 100.0f, 1e-3f);

    TakePrinted();
    // Nine attempts: the first eight are added and the ninth prints the warning.
    for (int light = 0; light < 9; ++light)
        Run("Renderer/ResourceManager/Demo/DirectionalLight 0 0 1 FF808080");
    EXPECT_EQ(scene->GetLights()->Count(), 8);
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{"Warning: Cannot add light. A layer shines at most eight."});
    RenderLight light;
    (*scene->GetLights())[0]->GetLight(light);
    // The red byte of FF808080 is 0x80, which is 128, and it is scaled to 128/255.
    EXPECT_FLOAT_EQ(light.diffuse.r, 128.0f / 255.0f);

    Run("Renderer/ResourceManager/Demo/LinearFog 10 20 FF0000FF");
    EXPECT_EQ(scene->GetFogMode(), cLayer::kFogLinear);
    EXPECT_EQ(scene->GetFogColour(), 0xFF0000FFu);
    Run("Renderer/ResourceManager/Demo/Orthographic");
    EXPECT_EQ(scene->GetProjectionMode(), cLayer::kOrthographic);
    Run("Renderer/ResourceManager/Demo/ClearColour FF102030");
    EXPECT_EQ(scene->GetClearColour(), 0xFF102030u);
}
