// Tests of the scene layer that scripts fill: its camera, its models and their animations, and bodies hung below a model's nodes.
#include "ModelFileFixture.h"

#include "graphics/cSceneLayer.h"

namespace
{
// One bone "arm" with a small mesh; its animation "Test/arm_swing" moves it 4 units along y in a second.
const std::string kArm = ModelFileTest::Lines(
    {"*MESH arm", "*VERTICES 3", "0 0 0", "1 0 0", "0 1 0", "*INDICES 1", "0 1 2", "*PARENT Scene_Root"});
// Each row under LOCALPOS and LOCALROT is one key. The two LOCALPOS keys differ only in their
// third number, 0 against 4, which is the y movement the halfway check below reads back as 2.
const std::string kSwing = ModelFileTest::Lines(
    {"*BONE arm", "*LOCALPOS", "0 0 0 0", "15 0 4 0", "*LOCALROT", "0 0 0 0", "15 0 0 0"});

// Every test gets a renderer that can spawn SCENE layers and has the arm model and its swing
// animation on disk under the names the scripts use.
class SceneLayerTest : public ModelFileTest
{
public:
    void SetUp() override
    {
        ModelFileTest::SetUp();
        // The scene generator is registered here, before any script runs, because the Spawn
        // commands below name SCENE.
        manager->RegisterGenerator(cSceneLayer::CreateGenerator());
        WriteModelText("Test/arm", kArm);
        WriteFile(ModelPath("Test/arm_swing", ".qant"), kSwing);
    }
    // dynamic_cast yields null both when no child named "walk" exists and when it is not a
    // cSceneLayer, so the ASSERT after spawning catches either case.
    cSceneLayer* Scene() { return dynamic_cast<cSceneLayer*>(manager->FindChild("walk")); }
};

TEST_F(SceneLayerTest, ScriptsSetUpAScenePlayItAndTakeItDown)
{
    // The count is taken first so the checks hold however many layers the fixture already has:
    // spawning adds exactly one and despawning removes it.
    const int layers = renderer->GetLayerCount();
    Run("Renderer/ResourceManager/Spawn walk SCENE");
    cSceneLayer* scene = Scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(renderer->GetLayerCount(), layers + 1);
    // The first three numbers are the eye and the last three are the target, 10 units further
    // along +y. The view checks below trace both points.
    Run("Renderer/ResourceManager/walk/Camera 0 -10 -5 0 0 -5");
    Run("Renderer/ResourceManager/walk/ClearColour FF9CC0E0");
    Run("Renderer/ResourceManager/walk/LinearFog 150 600 FF9CC0E0");
    EXPECT_EQ(scene->GetClearColour(), 0xFF9CC0E0u);
    EXPECT_EQ(scene->GetFogMode(), cLayer::kFogLinear);
    EXPECT_FLOAT_EQ(scene->GetFogStart(), 150.0f);
    EXPECT_FLOAT_EQ(scene->GetFogEnd(), 600.0f);
    EXPECT_EQ(scene->GetFogColour(), 0xFF9CC0E0u);
    // The last three numbers are the position that GetPosition reads back.
    Run("Renderer/ResourceManager/walk/Model \"Test/arm\" 2 1 2 3");
    Run("Renderer/ResourceManager/walk/Animation \"Test/arm\" \"Test/arm_swing\" 0 1");
    Run("Renderer/ResourceManager/walk/Play \"Test/arm\" 0 0");
    cAnimatedObject* arm = scene->FindModel("Test/arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->GetPosition(), cVector(1, 2, 3));
    // The camera sits at its eye and looks along +z at its target.
    EXPECT_NEAR((scene->View().TransformPoint({0, -10, -5}) - cVector(0, 0, 0)).Length(), 0.0f, 1e-5f);
    // The target lies 10 units ahead of the eye, so in view space it lands at z = 10 on the axis.
    EXPECT_NEAR((scene->View().TransformPoint({0, 0, -5}) - cVector(0, 0, 10)).Length(), 0.0f, 1e-5f);
    // Output printed so far is discarded, so the Report check sees only its own line.
    TakePrinted();
    // Five frames of 0.1 s bring the animation to 0.50, the time in the report. Loops stays 0
    // because the one-second swing has not wrapped.
    for (int frame = 0; frame < 5; ++frame)
        renderer->RenderFrame(0.1f);
    Run("Renderer/ResourceManager/walk/Report");
    EXPECT_EQ(TakePrinted(),
              (std::vector<std::string>{"walk[SCENE]: 'Test.arm': animation 0, time 0.50, loops 0."}));
    // Row 3, column 1 of the local matrix is its y translation: half of the 4-unit swing at time
    // 0.5 gives 2.
    EXPECT_NEAR(arm->FindNode("arm")->GetLocalMatrix().m[3][1], 2.0f, 1e-4f);

    // An unknown model name only prints a warning; the scene and the arm stay as they were.
    Run("Renderer/ResourceManager/walk/Play \"Test/none\" 0 0");
    EXPECT_EQ(TakePrinted(),
              (std::vector<std::string>{"walk[SCENE]: Warning: Cannot find model 'Test/none'."}));
    Run("Renderer/ResourceManager/walk/Clear");
    EXPECT_EQ(scene->GetModelCount(), 0);
    EXPECT_EQ(scene->GetBodyCount(), 0);
    Run("Renderer/ResourceManager/Despawn walk");
    EXPECT_EQ(renderer->GetLayerCount(), layers);
}

// Leaves a spawned scene with a model that has rendered and tears the renderer down; nothing may
// be printed, so no resource may still be held when it goes.
TEST_F(SceneLayerTest, ASceneLeftAtShutdownLetsGoOfItsModelsFirst)
{
    Run("Renderer/ResourceManager/Spawn walk SCENE");
    Run("Renderer/ResourceManager/walk/Model \"Test/arm\" 1 0 0 0");
    renderer->RenderFrame(0.1f);
    DestroyRenderer();
    EXPECT_EQ(TakePrinted(), std::vector<std::string>());
}

TEST_F(SceneLayerTest, BodiesHungBelowANodeAreSteppedAndPlacedWithIt)
{
    cAnimatedObject* arm = Load("Test/arm");
    arm->LoadAnimation("Test/arm_swing", 0, true);
    arm->SetAnimation(0);
    cBody* tag = QNEW cBody;
    tag->SetPosition({0, 0, 1});
    cTestModel* marker = QNEW cTestModel;
    tag->AddModel(marker);
    arm->FindNode("arm")->AddChild(tag);
    // The marker records each step it is given. A single 0.5 shows that the body below the node
    // was stepped once, with the model's own step.
    arm->Update(0.5f, 0.5f);
    arm->Render(cMatrix::Identity(), true);
    EXPECT_EQ(marker->steps, std::vector<float>{0.5f});
    // Matrices compose left to right, so the body's own offset of (0,0,1) applies first and the
    // node's world transform after it.
    EXPECT_EQ(tag->GetWorldMatrix(),
              cMatrix::Translation({0, 0, 1}) * arm->FindNode("arm")->GetWorldMatrix());
    EXPECT_NEAR(marker->worldMatrix.m[3][2], tag->GetWorldMatrix().m[3][2], 1e-6f);
}
} // namespace
