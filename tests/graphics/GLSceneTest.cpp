// Scenes of layers, models and primitives drawn by the renderer on the OpenGL device (SDL's offscreen driver)
// and probed pixel by pixel.
#include "GraphicsFixture.h"

#include "graphics/cGrid.h"
#include "graphics/cLightSource.h"
#include "graphics/cLine.h"
#include "graphics/cModel.h"
#include "graphics/cRadialPoly.h"
#include "graphics/cRectangle.h"
#include "graphics/cShape.h"
#include "graphics/cSkin.h"
#include "graphics/cSprite.h"
#include "platform/video/cGLGraphicsSystem.h"
#include "platform/video/cSdlWindowSystem.h"
#include "tests/graphics/GLProbeFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace
{
// The probe window is 128 pixels square, and a pixel's index in the read-back buffer is y * kSize
// + x.
constexpr int kSize = 128;

// One pixel to check: its place, the expected red, green and blue, and how far the pixel may stand
// from them. That is 4 unless a probe asks for more, as the radial polygon's centre (12) and third
// ring (40) do.
struct Probe
{
    int x, y;
    uint32_t rgb;
    const char* what;
    int tolerance = 4;
};

// A directional light shining along +z, the way the camera looks, a quarter strong unless told otherwise.
class cTestLight : public cLightSource
{
public:
    explicit cTestLight(float lightStrength = 0.25f) : strength(lightStrength) {}
    // Reports a grey diffuse light of the given strength, with alpha 1, shining along +z.
    void GetLight(RenderLight& light) const override
    {
        light.type = LightType::Directional;
        light.diffuse = {strength, strength, strength, 1.0f};
        light.direction = {0.0f, 0.0f, 1.0f};
    }

private:
    float strength;
};

} // namespace

// Every test gets a fresh renderer on its own offscreen device, plus a quadrant texture and a
// point-filtered material made through that device's resource manager.
class GLSceneTest : public GraphicsTest
{
protected:
    // The last argument 0 keeps any SDL_VIDEODRIVER already set in the environment. The variable
    // is set once, before any test of the suite opens SDL.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

    // The renderer must exist before its resource manager is taken and the shared texture and
    // material are made through it.
    void SetUp() override
    {
        glRenderer = StartGLRenderer(sdlWindows, gl, &clock, kSize);
        // Failing or skipping inside SetUp keeps the test body from running, so the body may
        // assume glRenderer, resources, quadrants and point are set.
        if (!glRenderer)
            FAIL_OR_SKIP_WITHOUT_OPENGL("No OpenGL 3.3 device: " + gl.GetError());
        resources = glRenderer->GetResourceManager();
        // Red and green on the top row, blue and white below.
        quadrants = MakeTexture("quadrants", {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
        point = resources->CreateMaterial("probe/point");
        // Point filtering turns each texel of the stretched texture into a flat block, so a probe
        // inside a block reads the texel's exact colour.
        point->renderStates[kStateMagFilter] = FilterPoint;
        point->renderStates[kStateMinFilter] = FilterPoint;
    }
    // The scene is cleared while the renderer still exists, because ClearScene removes the layers
    // from it.
    void TearDown() override
    {
        ClearScene();
        glRenderer.reset();
    }

    // A texture of two by two texels: the top row first.
    cTexture* MakeTexture(const char* textureName, const std::vector<uint32_t>& texels)
    {
        cTexture* texture =
            resources->CreateTexture(textureName, 2, cTexture::kFormatArgb32, cTexture::kUsageNormal, false);
        EXPECT_TRUE(texture->Lock(false));
        // The lock's pitch may exceed the 8 bytes of a two-texel row, so each row is copied to its
        // own offset. The caller must pass at least four texels.
        for (int y = 0; y < 2; ++y)
            std::memcpy(texture->GetLockBits() + size_t(y) * size_t(texture->GetLockPitch()),
                        &texels[size_t(2 * y)], 8);
        texture->Unlock();
        return texture;
    }

    // A layer of the size of the screen, y down, depth 0.5 at z = 0.
    cLayer* FlatLayer(int sortKey = 1000)
    {
        cLayer* layer = QNEW cLayer;
        layer->sortKey = sortKey;
        layer->SetOrthographic(float(kSize), float(kSize), 0.0f, 0.0f);
        layer->EnableUpdating();
        // Recorded so that ClearScene removes the layer from the renderer and deletes it.
        layers.push_back(layer);
        glRenderer->AddLayer(layer);
        return layer;
    }
    // A layer with the screen's perspective, looking along +z from the origin.
    cLayer* DeepLayer()
    {
        cLayer* layer = FlatLayer();
        // An aspect of 1 fits the square window; the near plane is at 1 and the far one at 1000.
        layer->SetPerspective(cLayer::kDefaultFieldOfView, 1.0f, 1.0f, 1000.0f);
        layer->SetProjectionMode(cLayer::kScreenPerspective);
        // An identity view puts the camera at the origin.
        layer->View() = cMatrix();
        return layer;
    }
    // The model in a new body of the layer at (x, y, z), drawn with the material.
    template <typename Model>
    Model* Add(cLayer* layer, Model* model, float x, float y, float z = 0.0f, cMaterial* material = nullptr)
    {
        // Without a material, the part takes SYSTEM/default by name.
        if (material)
            model->SetPartMaterial(0, material);
        else
            model->SetPartMaterialByName(0, "SYSTEM/default");
        cBody* body = layer->AddModel(model);
        body->SetPosition(x, y, z);
        // The body is recorded so that ClearScene deletes it.
        bodies.push_back(body);
        return model;
    }
    cRectangle* Rectangle(cLayer* layer, float x, float y, float width, float height, uint32_t colour,
                          cMaterial* material = nullptr)
    {
        cRectangle* rectangle = QNEW cRectangle;
        rectangle->SetSize(width, height);
        rectangle->SetColour(colour);
        return Add(layer, rectangle, x, y, 0.0f, material);
    }
    // On a flat layer y runs down. An anchored sprite hangs from its place at its top left corner,
    // while any other sprite is centred on it, as the sprite scene's probes show.
    cSprite* Sprite(cLayer* layer, float x, float y, float size, uint32_t colour, bool anchored)
    {
        cSprite* sprite = QNEW cSprite;
        sprite->SetYDown(true);
        sprite->SetSize(size, size);
        sprite->SetColour(colour);
        sprite->SetAnchored(anchored);
        return Add(layer, sprite, x, y);
    }

    // Wireframe is switched off so that the next scene draws filled. The renderer is null when
    // SetUp found no device; then layers is empty, and bodies and layers are freed without it.
    // Layers leave the renderer before anything is deleted.
    void ClearScene()
    {
        if (glRenderer)
        {
            glRenderer->SetWireframe(false);
            for (cLayer* layer : layers)
                glRenderer->RemoveLayer(layer);
        }
        for (cBody* body : bodies)
            delete body;
        for (cLayer* layer : layers)
            delete layer;
        bodies.clear();
        layers.clear();
    }

    // Two frames (a new layer takes the screen's aspect at its first tick), then the probes.
    void Expect(const std::vector<Probe>& probes)
    {
        glRenderer->RenderFrame(0.01f);
        glRenderer->RenderFrame(0.01f);
        const std::vector<uint32_t> pixels = ReadBackBuffer(*glRenderer->GetDevice());
        ASSERT_EQ(pixels.size(), size_t(kSize * kSize));
        for (const Probe& probe : probes)
        {
            // The alpha byte is ignored in the message so that only red, green and blue are shown.
            const uint32_t pixel = pixels[size_t(probe.y * kSize + probe.x)];
            EXPECT_TRUE(ColourNear(pixel, probe.rgb, probe.tolerance))
                << probe.what << " at " << probe.x << "," << probe.y << ": " << std::hex << (pixel & 0xFFFFFF)
                << " instead of " << probe.rgb;
        }
    }

    cSdlWindowSystem sdlWindows;
    cGLGraphicsSystem gl;
    // Null when no OpenGL 3.3 device could be made.
    std::unique_ptr<cRenderer> glRenderer;
    cResourceManager* resources = nullptr;
    cTexture* quadrants = nullptr;
    cMaterial* point = nullptr;
    // Owned here and freed by ClearScene, together with the bodies.
    std::vector<cLayer*> layers;
    std::vector<cBody*> bodies;
};

TEST_F(GLSceneTest, PrimitivesDrawnThroughALayerLandWhereTheirGeometrySays)
{
    struct Scene
    {
        const char* name;
        std::function<void()> build;
        std::vector<Probe> probes;
    };
    // Each scene is built, drawn, probed and cleared before the next one, so no scene's objects
    // show in another's picture.
    const std::vector<Scene> scenes = {
        {"a rectangle's colour and a textured one",
         [this]
         {
             cLayer* layer = FlatLayer();
             // The red rectangle covers x 4 to 34 and y 4 to 24. The textured one covers 60 to 100
             // and 4 to 44, so each texel spans 20 pixels: (70, 14) falls in the top left texel
             // and (90, 14) in the top right.
             Rectangle(layer, 4, 4, 30, 20, 0xFFFF0000);
             Rectangle(layer, 60, 4, 40, 40, 0xFFFFFFFF, point)->SetPartTexture(0, 0, quadrants);
         },
         {{10, 10, 0xFF0000, "the red rectangle"},
          {40, 10, 0x000000, "beside it"},
          {70, 14, 0xFF0000, "the texture's top left"},
          {90, 14, 0x00FF00, "top right"},
          {70, 34, 0x0000FF, "bottom left"},
          {90, 34, 0xFFFFFF, "bottom right"}}},
        {"a centred and an anchored sprite, and a frame of a sheet",
         [this]
         {
             cLayer* layer = FlatLayer();
             // The centred sprite of size 20 at x 20 spans 10 to 30, and the anchored one at 50
             // spans 50 to 70. The probes at 11, 31, 55 and 47 fall just inside or outside those
             // spans.
             Sprite(layer, 20, 20, 20, 0xFF00FF00, false);
             Sprite(layer, 50, 10, 20, 0xFF0000FF, true);
             cSprite* sheet = Sprite(layer, 80, 60, 32, 0xFFFFFFFF, true);
             sheet->SetPartMaterial(0, point);
             sheet->SetPartTexture(0, 0, quadrants);
             // With two frames a row, frame 2 is row 1, column 0: the bottom left texel, which is
             // blue. The anchored sheet covers 80 to 112 by 60 to 92, so every probe inside it
             // reads blue.
             sheet->SetFramesPerRow(2);
             sheet->SetFrame(2);
         },
         {{11, 20, 0x00FF00, "the centred sprite reaches left of its place"},
          {31, 20, 0x000000, "and ends half its size to the right"},
          {55, 15, 0x0000FF, "the anchored sprite hangs from its place"},
          {47, 15, 0x000000, "and starts there"},
          {88, 68, 0x0000FF, "frame 2 of two by two is the bottom left cell"},
          {104, 84, 0x0000FF, "all of it"}}},
        {"a sprite faces a turned camera",
         [this]
         {
             cLayer* layer = DeepLayer();
             const cMatrix camera = cMatrix::RotationY(0.7f);
             // The view is the inverse of the turned camera, and the sprite sits 50 units along
             // the camera's row 2, straight ahead of it, so it must appear face on in the middle
             // of the picture.
             layer->View() = camera.Inverse();
             cSprite* sprite = QNEW cSprite;
             sprite->SetSize(20, 20);
             sprite->SetColour(0xFFFFFF00);
             const cVector ahead = camera.GetRow(2) * 50.0f;
             Add(layer, sprite, ahead.x, ahead.y, ahead.z);
         },
         // 10 units at 50 in a 60 degree view: 22 pixels either side of the centre.
         {{64, 64, 0xFFFF00, "in the middle of the view"},
          {84, 64, 0xFFFF00, "as wide as a sprite seen face on"},
          {64, 44, 0xFFFF00, "and as high"},
          {90, 64, 0x000000, "and no wider"}}},
        {"a radial polygon's rings",
         [this]
         {
             cRadialPoly* poly = QNEW cRadialPoly;
             poly->SetYDown(true);
             poly->SetSegments(24);
             poly->SetCentreColour(0xFF00FF00);
             poly->SetRing(0, 20, 0, 0xFFFF0000);
             poly->SetRing(1, 10, 0, 0xFFFF0000);
             // The probes sit 25, 39 and 46 pixels below or beside the centre.
             poly->SetRing(2, 10, 0, 0xFF0000FF);
             Add(FlatLayer(), poly, 64, 64);
         },
         {{64, 64, 0x00FF00, "the centre", 12},
          {64, 39, 0xFF0000, "between the first two rings"},
          {89, 64, 0xFF0000, "on all sides"},
          {64, 103, 0x0000FF, "the third ring", 40},
          {64, 110, 0x000000, "beyond it"}}},
        {"a filled concave shape",
         [this]
         {
             cShape* shape = QNEW cShape;
             // The fourth point, at (25, 35), is a notch that points into the arrow, so the shape
             // is concave. The probe at (15, 35) lies in the notch and must stay empty.
             const float arrow[4][2] = {{10, 10}, {60, 35}, {10, 60}, {25, 35}};
             for (int i = 0; i < 4; ++i)
                 shape->SetPoint(i, arrow[i][0], arrow[i][1], 0);
             shape->SetColour(0xFFFF00FF);
             Add(FlatLayer(), shape, 0, 0);
         },
         {{35, 35, 0xFF00FF, "between the notch and the tip"},
          {40, 30, 0xFF00FF, "the upper wing"},
          {22, 50, 0xFF00FF, "the lower wing"},
          {15, 35, 0x000000, "the notch stays empty"},
          {55, 20, 0x000000, "above the upper edge"}}},
        {"a line with a miter join and bevel shading",
         [this]
         {
             cLine* line = QNEW cLine;
             line->SetPoint(0, 20, 20, 0);
             line->SetPoint(1, 100, 20, 0);
             line->SetPoint(2, 100, 100, 0);
             line->SetColour(0xFFFFFFFF);
             line->SetBand(8, 0xFFFFFFFF);
             line->SetSplitColours(true);
             // The first segment runs along y 20 from x 20 to 100, and the second runs down x 100.
             // The probe at (103, 14) lies above and beyond the first segment's end, on the mitred
             // corner, and (60, 24), below the first segment, shows that the band lies on one side
             // only.
             line->Shade(false, 0.70710677f, 1, 2, -2);
             Add(FlatLayer(), line, 0, 0);
         },
         // The light falls on the first segment at EC, on the second at 1C; white tinted by them.
         {{60, 16, 0xEBEBEB, "the first segment, lit"},
          {104, 60, 0x1B1B1B, "the second segment, in shade"},
          {103, 14, 0xEBEBEB, "the mitred corner, past where the first segment ends"},
          {107, 40, 0x1B1B1B, "the second segment's band"},
          {60, 24, 0x000000, "the band lies on one side only"}}},
        {"a grid",
         [this]
         {
             cGrid* grid = QNEW cGrid;
             grid->SetSize(5);
             Add(FlatLayer(), grid, 64.5f, 64.5f);
         },
         {{64, 80, 0x505050, "the centre line is highlighted"},
          {74, 80, 0x303030, "the next one is not"},
          {69, 80, 0x000000, "between the lines"},
          {40, 54, 0x303030, "a line across"},
          {64, 120, 0x000000, "beyond the grid"}}},
        {"a skinned mesh whose bone moved",
         [this]
         {
             // Static, so that the bone outlives the lambda and is still there when Expect draws
             // the skin. The translation of 30 moves the square from 10 to 30 over to 40 to 60.
             static cTestBone bone;
             bone.skeleton = cMatrix::Translation(cVector(30, 0, 0));
             cSkin* skin = QNEW cSkin;
             skin->SetVertexCount(4);
             // The vertex block is written raw below, so its byte size is set to exactly four
             // LitVertex.
             skin->vertexBytes = 4 * int32_t(sizeof(cDrawable::LitVertex));
             const float corners[4][2] = {{10, 10}, {30, 10}, {10, 30}, {30, 30}};
             for (int k = 0; k < 4; ++k)
             {
                 reinterpret_cast<cDrawable::LitVertex*>(skin->vertexData)[k] = {
                     corners[k][0], corners[k][1], 0, 0, 0, -1, 0xFF00FFFF, 0, 0};
                 skin->AddSkinVertex(corners[k][0], corners[k][1], 0);
                 skin->AddInfluence(k, &bone, 1.0f);
             }
             skin->SetIndexCount(0, 6, true);
             // Two triangles, (0, 1, 2) and (3, 2, 1), cover the square.
             const uint16_t quad[6] = {0, 1, 2, 3, 2, 1};
             std::memcpy(skin->Indices16(0), quad, sizeof quad);
             // Called once the vertices and influences are all in place.
             skin->EnableSkinning();
             Add(FlatLayer(), skin, 0, 0);
         },
         {{50, 20, 0x00FFFF, "where the bone took it"}, {20, 20, 0x000000, "not where it was made"}}},
        {"fog at a known distance",
         [this]
         {
             cLayer* layer = DeepLayer();
             // Fog runs linearly from 0 to 100. The sprite at depth 50 is halfway in, so red and
             // blue mix at about 0x7F each.
             layer->SetLinearFog(0, 100, 0xFF0000FF);
             cSprite* sprite = QNEW cSprite;
             sprite->SetSize(40, 40);
             sprite->SetColour(0xFFFF0000);
             Add(layer, sprite, 0, 0, 50);
         },
         {{64, 64, 0x7F007F, "half way into the fog, half red and half blue"}}},
        {"a layer drawn to a render target and shown by a later layer",
         [this]
         {
             cTexture* target = resources->CreateTexture("target", 64, cTexture::kFormatArgb32,
                                                         cTexture::kUsageRenderTarget, false);
             // The sort keys 100 and 200 draw the target's layer before the layer that shows it.
             cLayer* first = FlatLayer(100);
             // The first layer covers the 64-pixel target, and its green rectangle fills the
             // target's left half.
             first->SetOrthographic(64, 64, 0, 0);
             first->SetRenderTarget(target);
             Rectangle(first, 0, 0, 32, 64, 0xFF00FF00);
             cLayer* second = FlatLayer(200);
             // Stretched over the whole 128-pixel window, the target's left half covers screen x 0
             // to 64, so (30, 64) reads green and (100, 64) reads the undrawn right half.
             Rectangle(second, 0, 0, kSize, kSize, 0xFFFFFFFF, point)->SetPartTexture(0, 0, target);
         },
         {{30, 64, 0x00FF00, "the target's green half"}, {100, 64, 0x000000, "its clear half lets through"}}},
        {"wireframe, and a body that stays solid in it",
         [this]
         {
             glRenderer->SetWireframe(true);
             cLayer* layer = FlatLayer();
             // The half-pixel offsets put the rectangles' edges on pixel centres, so wireframe
             // edges land on whole pixels. The solid flag is set on the body that owns the model.
             cRectangle* solid = Rectangle(layer, 10.5f, 10.5f, 40, 40, 0xFFFF0000);
             solid->GetOwner()->SetDrawSolid(true);
             Rectangle(layer, 70.5f, 10.5f, 40, 40, 0xFF00FF00);
         },
         {{30, 30, 0xFF0000, "the solid body is filled"},
          {95, 20, 0x000000, "the other is hollow"},
          {70, 30, 0x00FF00, "but has its edges"}}},
        {"a blended quad over an opaque one drawn after it in the tree",
         [this]
         {
             cLayer* layer = FlatLayer();
             // The blended blue quad is added first but is drawn in a later pass than the opaque
             // red one. Where the two overlap, half blue over red gives 0x7F0080.
             Rectangle(layer, 20, 20, 60, 60, 0x800000FF, resources->GetMaterial("SYSTEM/blended", false));
             Rectangle(layer, 40, 40, 60, 60, 0xFFFF0000);
         },
         {{30, 30, 0x000080, "the blended quad alone, over black"},
          {60, 60, 0x7F0080, "the blended quad over the opaque one, drawn in its later pass"},
          {90, 90, 0xFF0000, "the opaque quad alone"}}},
        {"layers by sort key",
         [this]
         {
             // The layer of key 1000 is made first, yet it is drawn over the layer of key 192.
             Rectangle(FlatLayer(1000), 20, 20, 60, 60, 0xFFFF0000);
             Rectangle(FlatLayer(192), 40, 40, 60, 60, 0xFF00FF00);
         },
         {{60, 60, 0xFF0000, "the layer of the larger key is drawn later"}, {90, 90, 0x00FF00, "the other"}}},
        {"a lit, textured model",
         [this]
         {
             // Static, because the layer keeps a pointer to the array after the lambda returns.
             // The array is cleared in case an earlier run already filled it.
             static cTestLight light;
             static cArray<cLightSource*> lights;
             lights.Clear();
             lights.Add(&light);
             cLayer* layer = FlatLayer();
             layer->SetLights(&lights);
             cModel* model = QNEW cModel;
             model->SetVertexFormat(cDrawable::kPositionNormalColourTexture);
             model->SetVertexCount(4);
             model->vertexBytes = 4 * int32_t(sizeof(cDrawable::LitVertex));
             // The quad is 80 pixels square with texture coordinates 0 to 1. Placed at (20, 20),
             // it covers 20 to 100, so each texel spans 40 pixels: (40, 40) falls in the red texel
             // and (80, 80) in the white one.
             const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
             for (int k = 0; k < 4; ++k)
                 reinterpret_cast<cDrawable::LitVertex*>(model->vertexData)[k] = {
                     corners[k][0] * 80, corners[k][1] * 80, 0, 0, 0, -1, 0xFFFFFFFF,
                     corners[k][0],      corners[k][1]};
             model->SetIndexCount(0, 6, true);
             const uint16_t quad[6] = {0, 1, 2, 3, 2, 1};
             std::memcpy(model->Indices16(0), quad, sizeof quad);
             cMaterial* lighted = resources->GetMaterial("SYSTEM/lighted", false);
             // The shared SYSTEM/lighted material is given point filtering so that each lit texel
             // shows as a flat block.
             lighted->renderStates[kStateMagFilter] = FilterPoint;
             Add(layer, model, 20, 20, 0, lighted);
             model->SetPartTexture(0, 0, quadrants);
         },
         // (ambient 30 scaled to 18, plus 0.9 diffuse x 0.25 light), twice the texel: A3 of 255.
         {{40, 40, 0xA30000, "the red texel, lit"}, {80, 80, 0xA3A3A3, "the white texel, lit"}}},
    };
    for (const Scene& scene : scenes)
    {
        SCOPED_TRACE(scene.name);
        scene.build();
        Expect(scene.probes);
        ClearScene();
    }
}

TEST_F(GLSceneTest, AScriptBuildsALayerWithACameraALitTexturedBoxAndPrimitives)
{
    // The renderer becomes a child of the game so that the script's "> Renderer" line can reach
    // it.
    game.AddChild(glRenderer.get());
    // Makes the all-red texture that the AddBox line names as bark.
    MakeTexture("bark", {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000});
    // Clears earlier output, so that only the script's own printing is checked.
    TakePrinted();
    // Each ">" enters a child object and each "<" leaves one; the three of each balance, so the
    // script ends back where it began.
    const char* lines[] = {
        "> Renderer",
        "> ResourceManager",
        "Spawn Scene PRIMITIVES",
        "> Scene",
        "Perspective",
        "LookAt 0 -100 0 0 0 0",
        "ClearColour FF202020",
        "DirectionalLight 0 1 0 FF404040",
        "AddBox crate SYSTEM/lighted bark 0 0 0 40",
        "AddSprite marker SYSTEM/default null 15 -60 -15 8 8 FF00FF00",
        "AddGrid lanes SYSTEM/default 0 0 20 10 3",
        "<",
        "<",
        "<",
    };
    for (const char* line : lines)
        Run(line);
    // An empty output means every line was accepted.
    EXPECT_EQ(TakePrinted(), std::vector<std::string>{});
    // The crate's face towards the camera, lit head on by a quarter light, twice the red texel.
    Expect({{64, 64, 0xA30000, "the crate's lit face"},
            {64, 30, 0x202020, "the sky above it"},
            {105, 22, 0x00FF00, "the marker, up and to the right"}});
    // Despawned and detached before TearDown frees the renderer.
    Run("Renderer/ResourceManager/Despawn Scene");
    game.RemoveChild(glRenderer.get());
}

TEST_F(GLSceneTest, ASkinBlendedByTheDeviceLooksAsTheSkinMovedOnTheProcessor)
{
    // A lit bar of 8 x 1 cells, 96 x 16: its left part follows a bone that stays, its right part one bent
    // down and tilted back about the joint at x = 48; the columns at 36, 48 and 60 follow both, weighted.
    static cTestBone still;
    static cTestBone bent;
    // Moves the joint at (48, 8) to the origin, turns it there, and moves it back, so the bar
    // bends about that joint.
    bent.skeleton = cMatrix::Translation({-48, -8, 0}) * cMatrix::RotationX(0.9f) * cMatrix::RotationZ(0.6f) *
                    cMatrix::Translation({48, 8, 0});
    // Full strength, so that a turned normal shows in the shade it casts.
    static cTestLight light(1.0f);
    static cArray<cLightSource*> lights;
    lights.Clear();
    lights.Add(&light);
    cLayer* layer = FlatLayer();
    layer->SetLights(&lights);
    // Nine columns of two vertices: x runs from 0 to 96 in steps of 12, and y is 0 or 16.
    constexpr int kColumns = 9;
    cSkin* skin = QNEW cSkin;
    skin->SetVertexCount(2 * kColumns);
    skin->vertexBytes = 2 * kColumns * int32_t(sizeof(cDrawable::LitVertex));
    for (int k = 0; k < 2 * kColumns; ++k)
    {
        const int column = k / 2;
        const float x = 12.0f * float(column);
        const float y = 16.0f * float(k % 2);
        // Red rises and green falls by 25 per column, while blue stays at 0x80 and alpha at 0xFF.
        const uint32_t colour =
            0xFF000080u | uint32_t(40 + 25 * column) << 16 | uint32_t(255 - 25 * column) << 8;
        reinterpret_cast<cDrawable::LitVertex*>(skin->vertexData)[k] = {x, y, 0, 0, 0, -1, colour, 0, 0};
        skin->AddSkinVertex(x, y, 0);
        // The bent bone's share is 0 up to x 36, 0.5 at x 48 and 1 from x 60. Every vertex gets
        // both influences, though one of them may weigh 0.
        const float share = std::clamp((x - 36.0f) / 24.0f, 0.0f, 1.0f);
        skin->AddInfluence(k, &still, 1.0f - share);
        skin->AddInfluence(k, &bent, share);
    }
    // Eight cells, each of two triangles of three indices, make 48 indices.
    skin->SetIndexCount(0, 6 * (kColumns - 1), true);
    for (int cell = 0; cell < kColumns - 1; ++cell)
    {
        const uint16_t first = uint16_t(2 * cell);
        const uint16_t quad[6] = {first,
                                  uint16_t(first + 2),
                                  uint16_t(first + 1),
                                  uint16_t(first + 3),
                                  uint16_t(first + 1),
                                  uint16_t(first + 2)};
        std::memcpy(skin->Indices16(0) + 6 * cell, quad, sizeof quad);
    }
    skin->EnableSkinning();
    // At (16, 40), the bar as made covers x 16 to 112 and y 40 to 56.
    Add(layer, skin, 16, 40, 0, resources->GetMaterial("SYSTEM/lighted", false));

    const auto draw = [&](bool onDevice)
    {
        // Switches between blending the skin on the processor and on the device. Each picture is
        // taken after two frames, as in Expect.
        glRenderer->AllowBlendingOnDevice(onDevice);
        glRenderer->RenderFrame(0.01f);
        glRenderer->RenderFrame(0.01f);
        return ReadBackBuffer(*glRenderer->GetDevice());
    };
    const std::vector<uint32_t> processor = draw(false);
    // Blending on the processor leaves the skin without a device blend.
    EXPECT_EQ(nullptr, skin->GetDeviceBlend()) << "blending on the device was not allowed";
    const std::vector<uint32_t> device = draw(true);
    ASSERT_NE(nullptr, skin->GetDeviceBlend()) << "the OpenGL device blends a skin of two bones";
    ASSERT_EQ(processor.size(), size_t(kSize * kSize));
    ASSERT_EQ(device.size(), processor.size());

    // Pixels well inside the bar or well off it on the processor's picture (their neighbours alike), so
    // that the edges, which a last bit of rounding may move by a pixel, are left out.
    const auto covered = [&](int x, int y) { return (processor[size_t(y * kSize + x)] & 0xFFFFFF) != 0; };
    int inside = 0;
    // The probes form a grid of every third pixel, from 2 to kSize - 3, so the 5 x 5 neighbourhood
    // read around each one stays inside the picture.
    for (int y = 2; y < kSize - 2; y += 3)
    {
        for (int x = 2; x < kSize - 2; x += 3)
        {
            bool alike = true;
            for (int dy = -2; dy <= 2 && alike; ++dy)
                for (int dx = -2; dx <= 2 && alike; ++dx)
                    alike = covered(x + dx, y + dy) == covered(x, y);
            if (!alike)
                continue;
            // Counts the compared probes that fall on the bar.
            inside += covered(x, y);
            const size_t at = size_t(y * kSize + x);
            EXPECT_TRUE(ColourNear(device[at], processor[at], 4))
                << "at " << x << "," << y << ": " << std::hex << (device[at] & 0xFFFFFF) << " on the device, "
                << (processor[at] & 0xFFFFFF) << " on the processor";
        }
    }
    EXPECT_GT(inside, 40) << "the bar covers enough probes to compare";

    // The bent bone took the bar's end away from where it was made, and turned it from the light.
    const cVector end = bent.skeleton.TransformPoint({90, 8, 0});
    const uint32_t moved = device[size_t((40 + int(end.y)) * kSize + 16 + int(end.x))];
    // A pixel near the left end, at x 6 in the bar's middle row, which only the still bone moves.
    const uint32_t left = device[size_t(48 * kSize + 16 + 6)];
    EXPECT_NE(0u, moved & 0xFFFFFF) << "the end where the bone took it, at " << end.x << "," << end.y;
    // Pixel (106, 48) is where the bar's end was made.
    EXPECT_EQ(0u, device[size_t(48 * kSize + 16 + 90)] & 0xFFFFFF) << "the end is not where it was made";
    EXPECT_NE(0u, left & 0xFFFFFF) << "the part that follows the still bone stays";
    // Facing the light the bar is brighter than where it is turned away from it.
    EXPECT_GT(int(left & 0xFF), int(moved & 0xFF) + 16) << "the turned end is in shade";
}

TEST_F(GLSceneTest, ASkinOfMoreBonesThanTheDeviceTakesIsMovedOnTheProcessor)
{
    // The most blend matrices the device takes at once.
    const int most = int(glRenderer->GetDevice()->GetMaxBlendMatrices());
    ASSERT_GT(most, 1);
    static cTestBone bone;
    bone.skeleton = cMatrix::Translation({30, 0, 0});
    // With the identity for unknown bones, a skin takes one matrix more than it has bones.
    for (const int bones : {most - 1, most})
    {
        SCOPED_TRACE(bones);
        cSkin* skin = QNEW cSkin;
        skin->SetVertexCount(1);
        skin->vertexBytes = int32_t(sizeof(cDrawable::LitVertex));
        *reinterpret_cast<cDrawable::LitVertex*>(skin->vertexData) = {10, 10, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0};
        skin->AddSkinVertex(10, 10, 0);
        // The null bones come first, so together with the real bone added by AddInfluence the skin
        // has exactly the number of bones asserted below. With most - 1 bones it needs most
        // matrices and fits on the device; with most bones it needs one matrix more than the
        // device takes.
        for (int b = 1; b < bones; ++b)
            skin->AddBone(nullptr);
        skin->AddInfluence(0, &bone, 1.0f);
        skin->EnableSkinning();
        Add(FlatLayer(), skin, 0, 0);
        // One frame is enough to choose where the skin is blended and to pose it.
        glRenderer->RenderFrame(0.01f);
        ASSERT_EQ(bones, skin->GetBoneCount());
        const bool onDevice = bones < most;
        EXPECT_EQ(onDevice, skin->GetDeviceBlend() != nullptr);
        const cDrawable::LitVertex& vertex = *reinterpret_cast<const cDrawable::LitVertex*>(skin->vertexData);
        // On the device the vertex block keeps the bound pose; on the processor it is moved.
        EXPECT_FLOAT_EQ(onDevice ? 10.0f : 40.0f, vertex.x);
        ClearScene();
    }
}
