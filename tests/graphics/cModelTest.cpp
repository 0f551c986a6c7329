// Tests of models: their blocks and versions, the render step, and the materials and textures their parts hold through the resource manager.
#include "GraphicsFixture.h"

#include "graphics/cModel.h"
#include "tools/datagen/cImage.h"
#include "tools/datagen/cTextureWriter.h"

namespace
{
// Each test starts with a renderer, so the manager, the default materials and the call log exist.
class ModelTest : public GraphicsTest
{
protected:
    void SetUp() override { CreateRenderer(); }

    // Allocation counts are how these tests see which parts still hold a material or texture.
    static int MaterialCount(const cMaterial* material) { return material->Allocations().Count(); }
    static int TextureCount(cTexture* texture) { return texture->Allocations().Count(); }
    // Managed, as a texture loaded by name is.
    cTexture* Texture(const char* textureName)
    {
        // Being managed lets PurgeUnreferenced remove the texture once nothing holds it, which the
        // purge checks below rely on.
        cTexture* texture =
            manager->CreateTexture(textureName, 16, cTexture::kFormatArgb32, cTexture::kUsageNormal, false);
        texture->SetManaged(true);
        return texture;
    }
};

// A model whose Build counts its calls.
class cCountingModel : public cModel
{
public:
    // The base Build still runs, so the model is built as usual; the counter only records how
    // often that happened.
    void Build() override
    {
        cModel::Build();
        ++builds;
    }
    int builds = 0;
};
} // namespace

TEST_F(ModelTest, BlocksAreResizedExactlyKeepTheirBytesAndEveryChangeRaisesTheVersion)
{
    cModel model;
    // A fresh model already has one empty part, and each model's geometryId is nonzero and its
    // own.
    EXPECT_EQ(model.GetPartCount(), 1);
    EXPECT_NE(model.geometryId, 0u);
    EXPECT_NE(model.geometryId, cModel().geometryId) << "ids are never shared";

    model.SetVertexFormat(cDrawable::kPositionColour);
    // The capacity is set exactly to 3, with no rounding. The count in use comes from vertexBytes,
    // which is still 0.
    model.SetVertexCount(3);
    EXPECT_EQ(model.GetVertexCapacity(), 3);
    EXPECT_EQ(model.GetVertexCount(), 0) << "capacity is not use";
    // In the position-colour format a vertex takes 16 bytes, so 48 bytes in use read as 3
    // vertices.
    model.vertexBytes = 3 * 16;
    model.vertexData[0] = 42;
    uint32_t version = model.geometryVersion;
    // Growing to 5 keeps the bytes and the 3 used vertices and raises the version. Shrinking to 2
    // then cuts the count in use to match the smaller block.
    model.SetVertexCount(5);
    EXPECT_GT(model.geometryVersion, version);
    EXPECT_EQ(model.vertexData[0], 42) << "the old bytes stay";
    EXPECT_EQ(model.GetVertexCount(), 3);
    model.SetVertexCount(2);
    EXPECT_EQ(model.GetVertexCount(), 2) << "use is lowered to a smaller block";

    // Naming part 2 makes parts 1 and 2, empty.
    model.SetIndexCount(2, 6, true);
    ASSERT_EQ(model.GetPartCount(), 3);
    EXPECT_EQ(model.GetIndexCount(1), 0);
    EXPECT_EQ(model.parts[1].material, nullptr);
    EXPECT_EQ(model.GetIndexCount(2), 6);
    // Index capacity is counted in bytes: 6 indices of the default two-byte size take 12.
    EXPECT_EQ(model.parts[2].indexCapacity, 12);
    // 9 two-byte indices would need 18 bytes, more than the 12 available, so without grow the
    // count stays at 6.
    model.SetIndexCount(2, 9, false);
    EXPECT_EQ(model.GetIndexCount(2), 6) << "without grow the count stops at the capacity";
    model.SetIndexFormat(1);
    // After switching to 4-byte indices, reserving 4 gives 16 bytes. The 12 bytes already in use
    // now read as 3 indices.
    model.ReserveIndices(2, 4);
    EXPECT_EQ(model.parts[2].indexCapacity, 16);
    EXPECT_EQ(model.GetIndexCount(2), 3) << "the 12 bytes in use are three 32-bit indices";

    version = model.geometryVersion;
    // Releasing frees the vertex block, drops back to a single part and raises the version so that
    // anything built from the old geometry is out of date.
    model.ReleaseGeometry();
    EXPECT_GT(model.geometryVersion, version);
    EXPECT_EQ(model.GetPartCount(), 1);
    EXPECT_EQ(model.vertexData, nullptr);
    EXPECT_EQ(model.GetVertexCapacity(), 0);
}

TEST_F(ModelTest, RenderPlacesRebuildsWhileDirtyAndQueuesOnlyWhenAsked)
{
    // Two parts, a local position, and a dirty flag that forces one Build on the next visible
    // Render.
    cCountingModel model;
    model.EnsureParts(2);
    model.SetPosition(1.0f, 2.0f, 3.0f);
    model.MarkDirty();
    const cMatrix parent = cMatrix::Translation(cVector(10.0f, 0.0f, 0.0f));

    // Even without queueing, Render composes the world matrix (local (1,2,3) then the parent's +10
    // on x, giving (11,2,3)), rebuilds the dirty model and clears the flag.
    model.Render(parent, false);
    EXPECT_EQ(model.worldMatrix.GetTranslation(), cVector(11.0f, 2.0f, 3.0f));
    EXPECT_EQ(model.builds, 1);
    EXPECT_FALSE(model.IsDirty());
    EXPECT_FALSE(model.parts[0].queued || model.parts[1].queued);

    // Queueing marks every part; a clean model is not built again.
    model.Render(parent, true);
    EXPECT_EQ(model.builds, 1) << "clean models are not rebuilt";
    EXPECT_TRUE(model.parts[0].queued && model.parts[1].queued);

    // The flags are reset by hand so the next checks see only what the invisible render does.
    model.parts[0].queued = model.parts[1].queued = false;
    model.SetVisible(false);
    model.MarkDirty();
    // An invisible model keeps its old world matrix and neither builds nor queues, even though it
    // is dirty and given a new parent.
    model.Render(cMatrix(), true);
    EXPECT_EQ(model.builds, 1) << "an invisible model does nothing";
    EXPECT_FALSE(model.parts[0].queued);
    EXPECT_EQ(model.worldMatrix.GetTranslation(), cVector(11.0f, 2.0f, 3.0f));
}

TEST_F(ModelTest, PartsHoldTheirMaterialsAndTexturesAsAllocationsThatADestroyedBodyGivesBack)
{
    cMaterial* first = manager->CreateMaterial("first");
    cMaterial* second = manager->CreateMaterial("second");
    // The fallback's count is taken beforehand because other holders may already count against it.
    cMaterial* fallback = manager->GetMaterial("SYSTEM/default", false);
    cTexture* picture = Texture("picture");
    cTexture* other = Texture("other");
    ASSERT_TRUE(first && second && fallback && picture && other);
    const int fallbackBefore = MaterialCount(fallback);

    cBody* body = QNEW cBody;
    cModel* model = QNEW cModel;
    body->AddModel(model);
    model->SetPartMaterialByName(0, "first");
    // Naming part 1 creates it. The unknown name binds the fallback, and the fallback's count
    // rises by one.
    model->SetPartMaterialByName(1, "no such material");
    EXPECT_EQ(model->GetPartMaterial(1), fallback) << "an unknown name falls back";
    EXPECT_EQ(MaterialCount(first), 1);
    EXPECT_EQ(MaterialCount(fallback), fallbackBefore + 1);

    // Replacing a part's material releases the one it held.
    model->SetPartMaterial(0, second);
    EXPECT_EQ(MaterialCount(first), 0) << "the replaced material is released";
    EXPECT_EQ(MaterialCount(second), 1);
    EXPECT_EQ(body->GetModel(0)->GetMaterialName(0), "second");

    // Stage 0 of both existing parts gets the picture, hence a count of 2; ClearTextureAll(0)
    // later releases both.
    model->SetTextureAll(0, "picture");
    model->SetPartTextureByName(1, 3, "other");
    EXPECT_EQ(model->GetPartTexture(1, 3), other);
    EXPECT_EQ(TextureCount(picture), 2);
    EXPECT_EQ(TextureCount(other), 1);
    model->ClearTextureAll(0);
    EXPECT_EQ(TextureCount(picture), 0);
    // Set again so that deleting the body must release it.
    model->SetPartTexture(0, 0, picture);

    // The model is never deleted on its own; deleting the body must give back every allocation its
    // parts still hold.
    delete body;
    EXPECT_EQ(MaterialCount(second), 0);
    EXPECT_EQ(MaterialCount(fallback), fallbackBefore);
    EXPECT_EQ(TextureCount(picture), 0);
    EXPECT_EQ(TextureCount(other), 0);
    // Purging now removes the managed picture and the unheld "first" material.
    manager->PurgeUnreferenced();
    EXPECT_EQ(manager->GetTexture("picture", false), nullptr) << "nothing keeps the texture any more";
    EXPECT_EQ(manager->GetMaterial("first", false), nullptr);
}

TEST_F(ModelTest, AMissingTextureIsAnEmptyEntryThatPartsShareCommandsFindAndMaterialStagesDrawWith)
{
    cModel first;
    // No file exists, so the part receives an empty texture registered under the name, with one
    // allocation and no message.
    first.SetPartTextureByName(0, 0, "Props/missing");
    cTexture* missing = first.GetPartTexture(0, 0);
    ASSERT_NE(missing, nullptr) << "the part holds the empty entry";
    EXPECT_TRUE(missing->IsEmpty());
    EXPECT_EQ(manager->GetTexture("Props/missing", false), missing);
    EXPECT_EQ(TextureCount(missing), 1);
    EXPECT_TRUE(TakePrinted().empty()) << "a missing file is no message";

    // The next part that asks is not sent back to the disk: a file that appeared since is not read.
    WriteFile("Data/" + cTextureWriter::FileName("Props/missing"),
              cTextureWriter::Encode(cImage(2, 2, 0xFF00FF00)));
    cModel second;
    second.SetPartTextureByName(0, 0, "Props/missing");
    // The second model gets the same empty entry rather than a fresh load, even though the file
    // now exists.
    EXPECT_EQ(second.GetPartTexture(0, 0), missing);
    EXPECT_TRUE(missing->IsEmpty());

    // Texture commands find it; clearing an empty texture does nothing and says nothing.
    Run("Renderer/ResourceManager/ClearTexture Props/missing FF00FF00");
    Run("Renderer/ResourceManager/CopyChannel Props/missing r Props/missing g off");
    EXPECT_TRUE(TakePrinted().empty());

    // Drawn, a part with the empty texture applies its material's stage record (here "modulate twice")
    // with no picture bound, as a part with a texture does.
    cTestQuad quad;
    cMaterial* lighted = manager->GetMaterial("SYSTEM/lighted", false);
    ASSERT_NE(lighted, nullptr);
    ASSERT_EQ(lighted->stages[0].colorOp, 5u);
    quad.parts[0].material = lighted;
    quad.parts[0].textures[0] = missing;
    // Parts are queued because drawing expects queued parts, and the earlier calls are taken so
    // that only DrawModel's calls are counted.
    quad.QueueAllParts();
    TakeCalls();
    renderer->DrawModel(quad, 0);
    const std::vector<std::string> calls = TakeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetTextureStageState 0 ColorOp 5"), calls.end());
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call)
                            { return call.rfind("DrawIndexedPrimitiveUP", 0) == 0; }),
              1);

    // Loaded again by command, in place: the parts draw the picture from now on.
    Run("Renderer/ResourceManager/LoadTexture Props/missing");
    EXPECT_EQ(manager->GetTexture("Props/missing", false), missing);
    EXPECT_FALSE(missing->IsEmpty());
    EXPECT_TRUE(missing->IsPrepared());
}

TEST_F(ModelTest, ReleasingTheGeometryLetsGoOfTheStageTexturesToo)
{
    cTexture* picture = Texture("picture");
    cModel model;
    // Naming part 2 creates parts 0 to 2. Releasing the geometry must release the texture on stage
    // 1 of part 2, or the purge could not remove it.
    model.SetPartMaterialByName(2, "SYSTEM/default");
    model.SetPartTexture(2, 1, picture);
    model.ReleaseGeometry();
    EXPECT_EQ(TextureCount(picture), 0);
    manager->PurgeUnreferenced();
    EXPECT_EQ(manager->GetTexture("picture", false), nullptr);
}

TEST_F(ModelTest, AMaterialOrTextureDestroyedByForceLeavesNoPartDrawingWithIt)
{
    cMaterial* doomed = manager->CreateMaterial("doomed");
    cModel model;
    model.SetVertexFormat(cDrawable::kPositionColour);
    model.SetVertexCount(3);
    model.vertexBytes = 48;
    model.SetIndexCount(0, 3, true);
    model.SetPartMaterial(0, doomed);
    model.SetPartTexture(0, 1, Texture("doomed picture"));
    // Earlier output is discarded so only the forced destruction's warning is compared.
    TakePrinted();
    manager->DestroyMaterial(doomed, true);
    manager->DestroyTexture("doomed picture", true);
    // Forced destruction clears the part's pointers, so later drawing and releasing find nulls
    // instead of freed objects.
    EXPECT_EQ(model.GetPartMaterial(0), nullptr);
    EXPECT_EQ(model.parts[0].textures[1], nullptr);

    // Drawing and releasing the part afterwards touch nothing that is gone.
    model.Render(cMatrix(), true);
    renderer->DrawModel(model, -1);
    model.ReleaseGeometry();
    EXPECT_EQ(TakePrinted(),
              std::vector<std::string>{
                  "ResourceManager[RESOURCEMANAGER]: Warning: Material 'doomed' still allocated. "
                  "Destroying by force."});
}

TEST_F(ModelTest, ADrawableThatGoesAwayLetsGoOfWhatItsPartsHold)
{
    // Plain drawables, as the renderer's own tests fill them, and models alike: what a part holds is
    // released when it goes, so destroying the resources later never reaches into it.
    cMaterial* material = manager->CreateMaterial("held");
    cTexture* picture = Texture("held picture");
    {
        // The quad's fields are filled and its allocations registered by hand, for the same part
        // and stage, the way the renderer's tests fill plain drawables.
        cTestQuad quad;
        quad.parts.SetCount(2);
        quad.parts[1].material = material;
        quad.parts[1].textures[3] = picture;
        manager->AllocateMaterial(material, &quad, 1);
        manager->AllocateTexture(picture, {&quad, 3, 1});
        cModel model;
        model.SetPartMaterial(0, material);
        model.SetPartTexture(0, 0, picture);
        EXPECT_EQ(MaterialCount(material), 2);
        EXPECT_EQ(TextureCount(picture), 2);
    }
    // Both the quad's and the model's destructors ran at the end of the scope, so no allocation is
    // left.
    EXPECT_EQ(MaterialCount(material), 0);
    EXPECT_EQ(TextureCount(picture), 0);
    TakePrinted();
    // With no holder left, destruction without force succeeds and prints nothing.
    EXPECT_TRUE(manager->DestroyMaterial(material, false));
    manager->DestroyTexture("held picture");
    EXPECT_EQ(manager->GetTexture("held picture", false), nullptr);
    EXPECT_EQ(TakePrinted(), std::vector<std::string>{}) << "nothing refused, nothing destroyed by force";
}

TEST_F(ModelTest, OnlyWhatWasQueuedInTheFrameIsDrawn)
{
    cLayer layer;
    renderer->AddLayer(&layer);
    cModel* model = QNEW cModel;
    model->SetVertexFormat(cDrawable::kPositionColour);
    model->SetVertexCount(3);
    model->vertexBytes = 48;
    model->SetIndexCount(0, 3, true);
    model->SetPartMaterialByName(0, "SYSTEM/default");
    // AddModel wraps the model in a new body that the layer lists and that owns the model.
    cBody* body = layer.AddModel(model);
    EXPECT_EQ(body->className, "BODY");
    EXPECT_TRUE(body->saveEnabled);
    EXPECT_EQ(model->GetOwner(), body);
    EXPECT_EQ(layer.GetBody(0), body);

    // The layer does not update: its owner renders the body, with or without the queue flag.
    const struct
    {
        bool queue;
        size_t draws;
    } frames[] = {{true, 1}, {false, 0}, {true, 1}, {true, 1}, {false, 0}};
    for (const auto& frame : frames)
    {
        body->Render(cMatrix(), frame.queue);
        TakeCalls();
        renderer->RenderFrame(0.01f);
        EXPECT_EQ(CountCalls("DrawIndexedPrimitiveUP TriangleList 3 1 16 0x42"), frame.draws)
            << "queued " << frame.queue;
    }

    // An updating layer queues its bodies itself, unless it is hidden.
    layer.EnableUpdating();
    // Once the layer updates, it queues its bodies itself, and hiding the layer stops drawing.
    for (const bool visible : {true, false})
    {
        layer.SetVisible(visible);
        TakeCalls();
        renderer->RenderFrame(0.01f);
        EXPECT_EQ(CountCalls("DrawIndexedPrimitiveUP"), visible ? 1u : 0u);
    }

    // The layer is removed from the renderer and the body from the layer before the body, and the
    // model it owns, are deleted.
    renderer->RemoveLayer(&layer);
    layer.RemoveBody(body);
    delete body;
}
