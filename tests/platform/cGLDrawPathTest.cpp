// Tests of the OpenGL device's draw path: geometry kept by version, indices checked once, small draws gathered into one, uniforms sent only when changed.
#include "GLDeviceFixture.h"

#include <cmath>

namespace
{
// A quad from (0, 0) to (1, 1) whose vertex block is padded past what the device gathers, so that it
// is drawn alone from the buffers the device keeps.
struct PaddedQuad
{
    static constexpr uint32_t kVertices = 80;

    explicit PaddedQuad(uint32_t colour)
    {
        vertices.resize(kVertices, LitVertex{0, 0, 0.5f, 0, 0, -1, colour, 0, 0});
        const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int k = 0; k < 4; ++k)
            vertices[size_t(k)] = {corners[k][0], corners[k][1], 0.5f,         0, 0, -1,
                                   colour,        corners[k][0], corners[k][1]};
    }
    void SetColour(uint32_t colour)
    {
        for (LitVertex& vertex : vertices)
            vertex.colour = colour;
    }

    std::vector<LitVertex> vertices;
    uint16_t indices[6] = {0, 1, 2, 3, 2, 1};
};

// A unit quad of four lit vertices, which the device gathers.
const LitVertex kSmallQuad[4] = {{0, 0, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                                 {1, 0, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 0},
                                 {0, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 1},
                                 {1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 1}};
const uint16_t kQuadIndices[6] = {0, 1, 2, 3, 2, 1};
} // namespace

class GLDrawPath : public GLDeviceFixture
{
protected:
    RenderResult DrawPadded(PaddedQuad& quad, const KeptGeometry& kept)
    {
        device->SetFVF(kVertexPositionNormalDiffuseTex);
        return device->DrawKeptIndexedPrimitive(kept, PrimitiveType::TriangleList, 0, PaddedQuad::kVertices,
                                                2, quad.indices, IndexFormat::Index16, quad.vertices.data(),
                                                sizeof(LitVertex));
    }
    void DrawSmall()
    {
        device->SetFVF(kVertexPositionNormalDiffuseTex);
        EXPECT_EQ(device->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 2, kQuadIndices,
                                                 IndexFormat::Index16, kSmallQuad, sizeof(LitVertex)),
                  RenderResult::Ok);
    }
    // Ends the frame as the renderer does, so that the device counts it.
    void EndFrame()
    {
        device->EndScene();
        device->Present();
        device->BeginScene();
    }
    void Light()
    {
        device->SetRenderState(RenderState::Lighting, 1);
        device->SetRenderState(RenderState::DiffuseMaterialSource, SourceColour1);
        device->SetRenderState(RenderState::NormalizeNormals, 1);
        RenderLight light;
        light.type = LightType::Directional;
        light.diffuse = {1, 1, 1, 1};
        light.direction = cVector(1, 0, 1).Normalised();
        device->SetLight(0, light);
        device->LightEnable(0, true);
    }
};

TEST_F(GLDrawPath, KeptGeometryIsSentOncePerVersionAndItsIndicesAreCheckedAgainstEachVersion)
{
    if (!device)
        return;
    device->BeginScene();
    PaddedQuad quad(0xFFFF0000);
    device->SetTransform(TransformType::World, cMatrix::Scaling(64, 64, 1));
    const uint64_t before = gl->GetGeometryUploadCount();
    for (int frame = 0; frame < 3; ++frame)
    {
        ASSERT_EQ(DrawPadded(quad, {7, 1, 0}), RenderResult::Ok);
        EndFrame();
    }
    EXPECT_EQ(gl->GetGeometryUploadCount() - before, 2u) << "vertices and indices, once";
    EXPECT_EQ(gl->GetKeptGeometryCount(), 1u);
    EXPECT_TRUE(ColourNear(ReadPixel(32, 32), 0xFFFF0000));

    // Bytes that changed under the same version are not looked at; a new version is sent.
    quad.SetColour(0xFF0000FF);
    DrawPadded(quad, {7, 1, 0});
    EXPECT_TRUE(ColourNear(ReadPixel(32, 32), 0xFFFF0000));
    DrawPadded(quad, {7, 2, 0});
    EXPECT_TRUE(ColourNear(ReadPixel(32, 32), 0xFF0000FF));
    EXPECT_EQ(gl->GetGeometryUploadCount() - before, 4u);

    // An index past the vertices is refused for its version, and the version after it draws again.
    quad.indices[5] = PaddedQuad::kVertices;
    EXPECT_EQ(DrawPadded(quad, {7, 3, 0}), RenderResult::InvalidCall);
    EXPECT_EQ(DrawPadded(quad, {7, 3, 0}), RenderResult::InvalidCall);
    quad.indices[5] = 1;
    quad.SetColour(0xFF00FF00);
    EXPECT_EQ(DrawPadded(quad, {7, 4, 0}), RenderResult::Ok);
    EXPECT_TRUE(ColourNear(ReadPixel(32, 32), 0xFF00FF00));

    // Geometry nobody draws any more is let go of.
    for (uint64_t frame = 0; frame < cGLGeometryCache::kUnusedFrames + 40; ++frame)
        EndFrame();
    EXPECT_EQ(gl->GetKeptGeometryCount(), 0u);
    device->EndScene();
}

TEST_F(GLDrawPath, SmallDrawsAreGatheredIntoOneAndLookAsIfDrawnAlone)
{
    if (!device)
        return;
    // Each world transform is drawn twice: gathered on the left, alone from kept buffers on the right
    // (every quad stays inside its half).
    const struct
    {
        const char* name;
        cMatrix world;
    } cases[] = {
        {"moved", cMatrix::Scaling(24, 24, 1) * cMatrix::Translation(cVector(4, 8, 0))},
        {"turned about the view axis and stretched",
         cMatrix::Scaling(20, 10, 1) * cMatrix::RotationZ(0.5f) * cMatrix::Translation(cVector(8, 20, 0))},
        {"turned towards the light",
         cMatrix::Scaling(24, 24, 1) * cMatrix::RotationY(0.6f) * cMatrix::Translation(cVector(4, 20, 0))},
        {"turned away from the light",
         cMatrix::Scaling(24, 24, 1) * cMatrix::RotationY(-0.6f) * cMatrix::Translation(cVector(4, 20, 0))},
    };
    Light();
    // Depth squeezed about 0.5, so that quads turned out of the screen's plane are not clipped.
    cMatrix projection;
    projection.m[0][0] = 2.0f / float(kSize);
    projection.m[1][1] = -2.0f / float(kSize);
    projection.m[2][2] = 0.01f;
    projection.m[3][0] = -1.0f;
    projection.m[3][1] = 1.0f;
    projection.m[3][2] = 0.5f;
    device->SetTransform(TransformType::Projection, projection);
    device->BeginScene();
    uint32_t seen[4] = {};
    for (size_t index = 0; index < std::size(cases); ++index)
    {
        const auto& c = cases[index];
        SCOPED_TRACE(c.name);
        device->Clear(ClearTarget, 0xFF000000, 1.0f);
        const uint64_t draws = gl->GetGLDrawCount();
        for (int copy = 0; copy < 3; ++copy)
        {
            device->SetTransform(TransformType::World, c.world);
            DrawSmall();
        }
        device->SetTransform(TransformType::World, c.world * cMatrix::Translation(cVector(32, 0, 0)));
        PaddedQuad alone(0xFFFFFFFF);
        ASSERT_EQ(DrawPadded(alone, {99, 1, 0}), RenderResult::Ok);
        EXPECT_EQ(gl->GetGLDrawCount() - draws, 2u) << "three gathered draws and one alone";
        const std::vector<uint32_t> pixels = ReadPixels(device->GetBackBuffer());
        int lit = 0;
        int differing = 0;
        for (uint32_t y = 0; y < kSize; ++y)
        {
            for (uint32_t x = 0; x < kSize / 2; ++x)
            {
                const uint32_t left = pixels[y * kSize + x];
                lit += (left & 0xFFFFFF) != 0;
                differing += !ColourNear(left, pixels[y * kSize + x + kSize / 2], 2);
            }
        }
        EXPECT_GT(lit, 150);
        EXPECT_EQ(differing, 0);
        seen[index] = pixels[28 * kSize + 12];
    }
    device->EndScene();
    // The light falls differently on each turn of the quad: the normals were turned with it.
    EXPECT_FALSE(ColourNear(seen[2], seen[0], 8)) << std::hex << seen[2];
    EXPECT_FALSE(ColourNear(seen[3], seen[0], 8)) << std::hex << seen[3];
    EXPECT_FALSE(ColourNear(seen[2], seen[3], 8));
}

TEST_F(GLDrawPath, AStateChangeSendsWhatWasGatheredWithTheStatesItWasGatheredUnder)
{
    if (!device)
        return;
    const std::vector<uint32_t> red = {0xFFFF0000};
    const std::vector<uint32_t> blue = {0xFF0000FF};
    std::unique_ptr<cRenderTexture> first = MakeTexture(1, 1, red);
    std::unique_ptr<cRenderTexture> second = MakeTexture(1, 1, blue);
    device->BeginScene();
    const uint64_t draws = gl->GetGLDrawCount();
    device->SetTexture(0, first.get());
    DrawQuad(0, 0, 32, 32, 0xFFFFFFFF);
    DrawQuad(32, 0, 64, 32, 0xFFFFFFFF);
    device->SetTexture(0, second.get());
    DrawQuad(0, 32, 32, 64, 0xFFFFFFFF);
    device->SetRenderState(RenderState::TextureFactor, 0xFF00FF00);
    device->SetTextureStageState(0, StageState::ColorArg1, ArgTextureFactor);
    DrawQuad(32, 32, 64, 64, 0xFFFFFFFF);
    device->EndScene();
    EXPECT_EQ(gl->GetGLDrawCount() - draws, 3u);
    const struct
    {
        uint32_t x, y, colour;
    } probes[] = {{16, 16, 0xFFFF0000}, {48, 16, 0xFFFF0000}, {16, 48, 0xFF0000FF}, {48, 48, 0xFF00FF00}};
    for (const auto& probe : probes)
        EXPECT_TRUE(ColourNear(ReadPixel(probe.x, probe.y), probe.colour)) << probe.x << "," << probe.y;
}

TEST_F(GLDrawPath, AUniformIsSentOnlyWhenItsValueChanged)
{
    if (!device)
        return;
    Light();
    device->BeginScene();
    PaddedQuad quad(0xFFFFFFFF);
    auto frame = [&](bool moving)
    {
        for (int k = 0; k < 4; ++k)
        {
            device->SetTransform(TransformType::World, cMatrix::Scaling(16, 16, 1) *
                                                           cMatrix::Translation(cVector(
                                                               moving ? float(16 * k) : 0.0f, 0.0f, 0.0f)));
            DrawPadded(quad, {5, 1, 0});
        }
    };
    frame(true);
    frame(false);
    uint64_t sent = gl->GetUniformSendCount();
    frame(false);
    EXPECT_EQ(gl->GetUniformSendCount() - sent, 0u) << "nothing changed";
    sent = gl->GetUniformSendCount();
    frame(true);
    // The first draw stands where the last one stood; each of the other three moves the world-view
    // matrix alone (a move leaves the normals' matrix as it was).
    EXPECT_EQ(gl->GetUniformSendCount() - sent, 3u);
    device->EndScene();
}
