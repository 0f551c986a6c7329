// Tests of the resource manager and materials: built-ins, messages, allocations, purging, commands and the blur material.
#include "GraphicsFixture.h"

#include "graphics/cEditorLink.h"
#include "graphics/cGenerator.h"
#include "graphics/cmatBlur.h"
#include "tools/datagen/cImage.h"
#include "tools/datagen/cTextureWriter.h"

#include <cmath>
#include <cstring>

namespace
{
class ResourceManagerTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        // The texture file is written before CreateRenderer so that the built-in water material
        // finds water_reflection_01 when the built-ins are made;
        // TheBuiltInMaterialsFollowTheirTable expects that texture to be managed and prepared.
        WriteTexture("water_reflection_01");
        CreateRenderer();
    }

    void WriteTexture(const std::string& textureName)
    {
        // Every texture written this way is the same 2×2 image, and tests rely only on its file
        // existing under the name the texture writer gives it in Data/.
        WriteFile("Data/" + cTextureWriter::FileName(textureName),
                  cTextureWriter::Encode(cImage(2, 2, 0xFF336699)));
    }
    // The lines a script line printed, without the module prefix of the resource manager.
    std::vector<std::string> Said(const char* line)
    {
        // This drains whatever earlier steps printed, so the vector returned after Run holds only
        // what this one line printed.
        TakePrinted();
        Run(line);
        return TakePrinted();
    }
    static std::string Warning(const std::string& text)
    {
        // Builds the whole tagged warning line, so expected output can be compared line for line
        // with exact equality.
        return "ResourceManager[RESOURCEMANAGER]: Warning: " + text;
    }
};
} // namespace

TEST_F(ResourceManagerTest, TheBuiltInMaterialsFollowTheirTable)
{
    // 14 is the number of built-in materials before a test adds any; the purging test counts 15 as
    // these plus rock.
    EXPECT_EQ(manager->GetMaterialCount(), 14);
    // With false, GetMaterial only looks the name up and returns null when it is absent, as the
    // SYSTEM/nothing lookup below shows; with true it also runs Data/Materials/<name>.qsc, as
    // AMaterialFileRunsWithTheNewMaterialCurrent shows.
    const cMaterial* blended = manager->GetMaterial("SYSTEM/blended", false);
    ASSERT_NE(blended, nullptr);
    EXPECT_TRUE(blended->IsManaged());
    EXPECT_EQ(blended->renderStates[kStateAlphaBlend], 1u);
    EXPECT_EQ(blended->renderStates[kStateZWrite], 0u);
    EXPECT_EQ(blended->colours.diffuse, 0xFF808080u) << "unlisted fields keep the material's defaults";
    EXPECT_TRUE(manager->GetMaterial("SYSTEM/blendedgui", false)->drawnSeparately);

    const cMaterial* additive = manager->GetMaterial("SYSTEM/zadditive", false);
    EXPECT_TRUE(additive->backFacesFirst);
    EXPECT_EQ(additive->renderStates[kStateDestBlend], uint32_t(BlendOne));

    const cMaterial* lighted = manager->GetMaterial("SYSTEM/lighted", false);
    EXPECT_EQ(lighted->colours.diffuse, 0xFF121212u);
    EXPECT_EQ(lighted->colours.ambient, 0xFF303030u);
    EXPECT_EQ(lighted->stages[0].colorOp, uint32_t(StageModulate2x));

    // Rows that build on another row.
    const cMaterial* red = manager->GetMaterial("SYSTEM/blendedlightedbright_red", false);
    EXPECT_EQ(red->renderStates[kStateAlphaRef], 64u);
    EXPECT_EQ(red->colours.power, 50.0f);
    EXPECT_EQ(red->colours.emissive, 0xFF040100u);
    EXPECT_TRUE(red->backFacesFirst);

    const cMaterial* water = manager->GetMaterial("SYSTEM/blendedlightedbrightwater", false);
    EXPECT_EQ(water->renderStates[kStateTextureFactor], 0xC0FFFFFFu);
    EXPECT_EQ(water->stages[1].colorOp, uint32_t(StageBlendFactorAlpha));
    EXPECT_EQ(water->stages[1].alphaOp, uint32_t(StageSelectArg1));
    EXPECT_EQ(water->stages[1].texCoordIndex, uint32_t(TexCoordSphereMap));
    // The reflection on stage 1 is the texture that SetUp wrote to disk, loaded by the manager
    // when the built-in was made.
    const cTexture* reflection = water->GetStageTexture(1);
    ASSERT_NE(reflection, nullptr);
    EXPECT_EQ(reflection->name, "water_reflection_01");
    EXPECT_TRUE(reflection->IsManaged());
    EXPECT_TRUE(reflection->IsPrepared());

    EXPECT_EQ(manager->GetMaterial("SYSTEM/nothing", false), nullptr);
    // Neither building the built-ins nor a failed lookup prints anything.
    EXPECT_TRUE(TakePrinted().empty());
}

TEST_F(ResourceManagerTest, MaterialsReportWhatTheyCannotDo)
{
    // There are two distinct quads, so rock gets two separate allocations, and releasing one of
    // them still leaves rock allocated.
    cTestQuad first, second;
    const struct
    {
        const char* line;
        std::function<void()> action;
        std::vector<std::string> lines;
    } steps[] = {
        {"CreateMaterial rock", nullptr, {}},
        {"CreateMaterial rock", nullptr, {Warning("Cannot create material 'rock'. Name already exists.")}},
        {"LoadMaterial rock", nullptr, {Warning("Cannot load material 'rock'. Name already exists.")}},
        {"LoadMaterial moss", nullptr, {Warning("Material 'moss' not found.")}},
        {"DestroyMaterial moss", nullptr, {Warning("Cannot destroy material 'moss'. Material not found.")}},
        {"two parts allocate rock",
         [&]
         {
             cMaterial* rock = manager->GetMaterial("rock", false);
             manager->AllocateMaterial(rock, &first, 0);
             manager->AllocateMaterial(rock, &second, 0);
         },
         {}},
        {"DestroyMaterial rock", nullptr, {Warning("Cannot destroy material 'rock'. Still allocated.")}},
        {"one part releases twice",
         [&]
         {
             cMaterial* rock = manager->GetMaterial("rock", false);
             // The second release by the same quad finds nothing left to drop and warns; second
             // still holds rock, so the DestroyAllMaterials step below spares it.
             manager->ReleaseMaterial(rock, &first, 0);
             manager->ReleaseMaterial(rock, &first, 0);
         },
         {Warning("Releasing non-allocated material 'rock'.")}},
        {"DestroyAllMaterials", nullptr, {Warning("Cannot destroy material 'rock'. Still allocated.")}},
        {"an unmanaged material",
         [&]
         {
             // This material was never added to the manager, so allocate, release and destroy each
             // refuse with a Not managed warning.
             cMaterial loose;
             loose.name = "loose";
             manager->AllocateMaterial(&loose, &first, 0);
             manager->ReleaseMaterial(&loose, &first, 0);
             manager->DestroyMaterial(&loose, false);
         },
         {Warning("Cannot allocate material 'loose'. Not managed."),
          Warning("Cannot release material 'loose'. Not managed."),
          Warning("Cannot destroy material 'loose'. Not managed.")}},
        {"a taken name when added",
         [&]
         {
             // A name that is already taken yields two lines, one untagged and one warning, and
             // leaves copy unmanaged; the test then removes it from the manager's children and
             // deletes it itself.
             cMaterial* copy = QNEW cMaterial;
             manager->AddMaterial(copy, "rock");
             EXPECT_FALSE(copy->IsManaged());
             manager->RemoveChild(copy);
             delete copy;
         },
         {"ResourceManager: Cannot add material 'rock'. Name already exists.",
          Warning("Cannot add material 'rock'. Name already exists.")}},
        {"destroyed by force",
         [&] { manager->DestroyMaterial(manager->GetMaterial("rock", false), true); },
         {"ResourceManager[RESOURCEMANAGER]: Warning: Material 'rock' still allocated. Destroying by "
          "force."}},
    };
    // The steps share state and run in order. A step with no action runs its text as a script line
    // under Renderer/ResourceManager/, and whatever it prints must equal its expected lines
    // exactly, with the empty vector meaning silence.
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.line);
        // Drains output left over from the previous step.
        TakePrinted();
        if (step.action)
            step.action();
        else
            Run(("Renderer/ResourceManager/" + std::string(step.line)).c_str());
        EXPECT_EQ(TakePrinted(), step.lines);
    }
    // A material count of 0 shows that DestroyAllMaterials also removed the 14 built-ins, and the
    // forced destroy then removed rock, the one it had spared.
    EXPECT_EQ(manager->GetMaterial("rock", false), nullptr);
    EXPECT_EQ(manager->GetMaterialCount(), 0)
        << "unforced, DestroyAllMaterials spared only what was allocated";
}

TEST_F(ResourceManagerTest, AMaterialFileRunsWithTheNewMaterialCurrent)
{
    // The material file holds two script lines, separated by CRLF; each is run against the
    // material being loaded.
    WriteFile("Data/Materials/rock.qsc", "ClearStage 9\r\npp Name\r\n");
    cMaterial* rock = manager->GetMaterial("rock", true);
    ASSERT_NE(rock, nullptr);
    EXPECT_TRUE(rock->IsManaged());
    EXPECT_EQ(rock->name, "rock");
    const std::vector<std::string> lines = TakePrinted();
    // ClearStage 9 prints nothing, as it also prints nothing in
    // AssignLocalToStageBindsTheMaterialsOwnTexturesOnly, so the single line comes from the second
    // script line and names rock. This shows the file ran with rock as the current module.
    ASSERT_EQ(lines.size(), 1u) << "ClearStage is a command of the material, 9 is no stage";
    EXPECT_NE(lines[0].find("rock"), std::string::npos) << lines[0];
    // Once the load ends, the current module of the interpreter is null again, as it was before
    // the load.
    EXPECT_EQ(interpreter->GetCurrent(), nullptr) << "the previous current module is back";

    // A material file cannot rename its material behind the manager's back.
    WriteFile("Data/Materials/renamer.qsc", "sp \"Name\" \"other\"\r\n");
    // The file tries to set the name to "other", but the material keeps its requested name and is
    // still found under it.
    cMaterial* renamer = manager->GetMaterial("renamer", true);
    ASSERT_NE(renamer, nullptr);
    EXPECT_EQ(renamer->name, "renamer");
    EXPECT_EQ(manager->GetMaterial("renamer", false), renamer);
}

TEST_F(ResourceManagerTest, AMaterialKeepsItsNameWhenAnotherChildHoldsIt)
{
    struct cLayerGenerator : cGenerator
    {
        // The generator makes plain modules that are named after the instance they are spawned
        // for, so spawning moss puts a module called moss among the manager's children.
        cLayerGenerator() : cGenerator("LAYER") {}
        cModule* Spawn(const cString& instanceName) override
        {
            cModule* layer = QNEW cModule;
            layer->name = instanceName;
            return layer;
        }
    };
    manager->RegisterGenerator(QNEW cLayerGenerator);
    Run("Renderer/ResourceManager/Spawn moss LAYER");
    cModule* layer = manager->FindChild("moss");
    ASSERT_NE(layer, nullptr);
    // The file holds only an empty line, so loading it creates the material and runs nothing.
    WriteFile("Data/Materials/moss.qsc", "\r\n");
    const int count = manager->GetMaterialCount();
    TakePrinted();

    // Asked for again and again, as every part that draws with it does: loaded once, found after.
    cMaterial* moss = manager->GetMaterial("moss", true);
    ASSERT_NE(moss, nullptr);
    EXPECT_EQ(moss->name, "moss");
    for (int again = 0; again < 3; ++again)
        EXPECT_EQ(manager->GetMaterial("moss", true), moss);
    // Four calls with true added exactly one material, so only the first call loaded the file.
    EXPECT_EQ(manager->GetMaterialCount(), count + 1);
    // The name clash is warned about once, at load time; the three later finds say nothing.
    EXPECT_EQ(
        TakePrinted(),
        std::vector<std::string>{Warning(
            "Material 'moss' shares its name with another module here; it is reached as a material only.")});
    EXPECT_EQ(manager->FindChild("moss"), layer) << "the layer keeps its name and path";

    // The material list stays in name order: every material is found under its name.
    for (const char* name : {"mossy", "mos", "SYSTEM/zz"})
        ASSERT_NE(manager->CreateMaterial(name), nullptr);
    for (int index = 0; index < manager->GetMaterialCount(); ++index)
    {
        cMaterial* material = manager->GetMaterialAt(index);
        EXPECT_EQ(manager->GetMaterial(material->name, false), material) << material->name.Text();
    }
    // Destroying the material leaves the module named moss in place.
    EXPECT_TRUE(manager->DestroyMaterial(moss, false));
    EXPECT_EQ(manager->FindChild("moss"), layer);
}

// Side 1's bugs ask for the "_red" variant of their material: the built-in variants and variant files
// are taken; a material without one stays itself, quietly, instead of falling back to the unlit default.
TEST_F(ResourceManagerTest, AMaterialsVariantIsTakenWhereItExistsAndTheMaterialItselfElsewhere)
{
    // shiny has a _red file and rock has neither a file nor a built-in variant. The lighted and
    // blendedlighted built-ins likewise have no _red row.
    WriteFile("Data/Materials/shiny.qsc", "\r\n");
    WriteFile("Data/Materials/shiny_red.qsc", "\r\n");
    const struct
    {
        const char* material;
        const char* drawnWith;
    } cases[] = {{"SYSTEM/lightedbright", "SYSTEM/lightedbright_red"},
                 {"SYSTEM/blendedlightedbright", "SYSTEM/blendedlightedbright_red"},
                 {"SYSTEM/lighted", "SYSTEM/lighted"},
                 {"SYSTEM/blendedlighted", "SYSTEM/blendedlighted"},
                 {"shiny", "shiny_red"},
                 {"rock", "rock"}};
    TakePrinted();
    for (const auto& entry : cases)
        EXPECT_EQ(manager->VariantOrPlain(entry.material, "_red"), cString(entry.drawnWith))
            << entry.material;
    EXPECT_EQ(TakePrinted(), std::vector<std::string>()) << "looking for a variant reports nothing";
    EXPECT_EQ(manager->GetMaterial("shiny_red", false), nullptr) << "looking does not load it";
}

TEST_F(ResourceManagerTest, PurgingKeepsWhatIsAllocatedBoundPersistentOrBuiltIn)
{
    WriteTexture("allocated");
    WriteTexture("bound");
    WriteTexture("loose");
    cTestQuad quad;
    cMaterial* rock = manager->CreateMaterial("rock");
    cMaterial* moss = manager->CreateMaterial("moss");
    // The same quad with different indices counts as two allocations, so both releases below are
    // needed before rock can be purged.
    manager->AllocateMaterial(rock, &quad, 0);
    manager->AllocateMaterial(rock, &quad, 1);
    EXPECT_EQ(rock->Allocations().Count(), 2);

    cTexture* allocated = manager->GetTexture("allocated", true);
    ASSERT_NE(allocated, nullptr);
    EXPECT_TRUE(allocated->IsManaged()) << "auto-loaded textures are managed";
    // The allocation key here is the quad with 0 and 0.
    manager->AllocateTexture(allocated, {&quad, 0, 0});
    // bound is held only through a stage of rock, which is allocated; loose is held only through a
    // stage of moss, which is not.
    rock->SetStageTexture(0, manager->GetTexture("bound", true));
    moss->SetStageTexture(0, manager->GetTexture("loose", true));
    // kept and scratch are created rather than loaded, and differ only in the persistent flag.
    manager->CreateTexture("kept", 4, cTexture::kFormatArgb32, cTexture::kUsageNormal, false)
        ->SetPersistent(true);
    manager->CreateTexture("scratch", 4, cTexture::kFormatArgb32, cTexture::kUsageNormal, false);

    // Only rock is allocated, so moss is purged. loose going in the same call shows that moss's
    // stage stops holding it once moss is gone. scratch has no holder at all. water_reflection_01
    // stays because a built-in material's stage binds it.
    manager->PurgeUnreferenced();
    EXPECT_EQ(manager->GetMaterial("rock", false), rock);
    EXPECT_EQ(manager->GetMaterial("moss", false), nullptr);
    EXPECT_EQ(manager->GetMaterialCount(), 15) << "the 14 built-ins and rock";
    for (const char* kept : {"allocated", "bound", "kept", "water_reflection_01"})
        EXPECT_NE(manager->GetTexture(kept, false), nullptr) << kept;
    for (const char* gone : {"loose", "scratch"})
        EXPECT_EQ(manager->GetTexture(gone, false), nullptr)
            << gone << ": only the purged moss bound it, or nothing";

    // Once released, the material goes with the next purge; a built-in never does.
    manager->ReleaseMaterial(rock, &quad, 0);
    manager->ReleaseMaterial(rock, &quad, 1);
    manager->ReleaseTexture(allocated, {&quad, 0, 0});
    manager->PurgeUnreferenced();
    EXPECT_EQ(manager->GetMaterial("rock", false), nullptr);
    EXPECT_EQ(manager->GetTexture("allocated", false), nullptr);
    // bound goes with rock, whose stage was its only holder.
    EXPECT_EQ(manager->GetTexture("bound", false), nullptr);
    EXPECT_EQ(manager->GetMaterialCount(), 14);
    // Purging prints nothing, whatever it removes.
    EXPECT_TRUE(TakePrinted().empty());
}

TEST_F(ResourceManagerTest, TextureCommandsAndTheirMessages)
{
    const struct
    {
        const char* line;
        std::vector<std::string> lines;
    } steps[] = {
        {"CreateTexture sky 64 argb32 normal 1", {}},
        {"ClearTexture sky 80FF0000", {}},
        {"ClearChannel sky a 0.25", {}},
        {"ClearTexture nothing", {Warning("'Texture 'nothing' not found. ")}},
        {"CopyChannel sky r nothing a", {Warning("'Texture 'nothing' not found. ")}},
        {"CreateTexture huge 100000",
         {Warning("Cannot create texture 'huge'. Size 100000, format 3 or usage 1 is out of range.")}},
        {"LoadTexture ground", {}},
        {"DestroyTexture nothing", {}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.line);
        TakePrinted();
        Run(("Renderer/ResourceManager/" + std::string(step.line)).c_str());
        EXPECT_EQ(TakePrinted(), step.lines);
    }
    cTexture* sky = manager->GetTexture("sky", false);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->GetWidth(), 64);
    EXPECT_EQ(sky->GetUsage(), cTexture::kUsageNormal);
    EXPECT_FLOAT_EQ(sky->GetChannelData()->Plane(cChannelData::kAlpha)[0], 0.25f);
    // Channel planes hold floats; a full red byte reads as 255/256, so a byte b is stored as b/256
    // rather than b/255.
    EXPECT_FLOAT_EQ(sky->GetChannelData()->Plane(cChannelData::kRed)[0], 255.0f / 256.0f);
    ASSERT_NE(manager->GetTexture("ground", false), nullptr) << "no file: an empty texture of the name";
    EXPECT_TRUE(manager->GetTexture("ground", false)->IsEmpty());
    // A material may share a texture's name: each stays findable under it.
    Run("Renderer/ResourceManager/CreateMaterial sky");
    EXPECT_EQ(manager->GetTexture("sky", false), sky);
    ASSERT_NE(manager->GetMaterial("sky", false), nullptr);
    EXPECT_EQ(manager->GetMaterial("sky", false)->name, "sky");

    // A texture made by a command is not managed: nothing can allocate it.
    cTestQuad quad;
    TakePrinted();
    manager->AllocateTexture(sky, {&quad, 0, 0});
    manager->ReleaseTexture(sky, {&quad, 0, 0});
    EXPECT_EQ(TakePrinted(),
              (std::vector<std::string>{Warning("Cannot allocate texture 'sky'. Not managed."),
                                        Warning("Cannot release texture 'sky'. Not managed.")}));
    // DestroyAllTextures removes sky even though a material now shares its name.
    Run("Renderer/ResourceManager/DestroyAllTextures");
    EXPECT_EQ(manager->GetTexture("sky", false), nullptr);
}

TEST_F(ResourceManagerTest, DestroyingATextureLetsGoOfItsStagesAndSparesTheOnesModelsUse)
{
    WriteTexture("grass");
    cTestQuad quad;
    cTexture* grass = manager->GetTexture("grass", true);
    cMaterial* meadow = manager->CreateMaterial("meadow");
    // Stage 2 of meadow holds grass; destroying grass later must clear this stage.
    meadow->SetStageTexture(2, grass);
    manager->AllocateTexture(grass, {&quad, 0, 0});

    TakePrinted();
    // The allocation made just above blocks the destroy, so grass stays findable under its name.
    Run("Renderer/ResourceManager/DestroyTexture grass");
    EXPECT_EQ(TakePrinted(),
              std::vector<std::string>{Warning("Cannot destroy texture 'grass'. Still allocated.")});
    EXPECT_EQ(manager->GetTexture("grass", false), grass);

    manager->ReleaseTexture(grass, {&quad, 0, 0});
    TakePrinted();
    // The first release dropped the only allocation, so this second one warns.
    manager->ReleaseTexture(grass, {&quad, 0, 0});
    EXPECT_EQ(TakePrinted(), std::vector<std::string>{Warning("Releasing non-allocated texture 'grass'.")});
    // With no allocation left, the destroy succeeds and also clears meadow's stage 2.
    Run("Renderer/ResourceManager/DestroyTexture grass");
    EXPECT_EQ(manager->GetTexture("grass", false), nullptr);
    EXPECT_EQ(meadow->GetStageTexture(2), nullptr) << "no stage keeps a destroyed texture";

    // Destroying by name a texture that a built-in material uses on a stage clears that stage as
    // well.
    Run("Renderer/ResourceManager/DestroyTexture water_reflection_01");
    EXPECT_EQ(manager->GetMaterial("SYSTEM/blendedlightedbrightwater", false)->GetStageTexture(1), nullptr);
}

TEST_F(ResourceManagerTest, ReleasingATextureKeyDropsEveryOccurrenceAndKeepsTheOthersInOrder)
{
    WriteTexture("grass");
    cTestQuad quad;
    cTexture* grass = manager->GetTexture("grass", true);
    using Key = cTexture::AllocationKey;
    // The four keys differ in exactly one member each, so the release must match on the quad and
    // both numbers.
    const Key first{&quad, 0, 0}, second{&quad, 0, 1}, third{&quad, 1, 0}, fourth{&quad, 2, 3};
    // first is allocated three times, interleaved with the others; a single release of first
    // removes all three entries and keeps second, third and fourth in their original order.
    for (const Key& key : {first, second, first, third, first, fourth})
        manager->AllocateTexture(grass, key);
    manager->ReleaseTexture(grass, first);
    const std::vector<Key> left(grass->Allocations().begin(), grass->Allocations().end());
    EXPECT_EQ(left, (std::vector<Key>{second, third, fourth}));
    manager->ReleaseTexture(grass, fourth);
    manager->ReleaseTexture(grass, second);
    ASSERT_EQ(grass->Allocations().Count(), 1);
    EXPECT_EQ(grass->Allocations()[0], third);
    manager->ReleaseTexture(grass, third);
    EXPECT_EQ(grass->Allocations().Count(), 0);
}

TEST_F(ResourceManagerTest, TheBlurFeedsBackSmoothsAndNeverStepsMoreThanTwoHundredths)
{
    cmatBlur* blur = QNEW cmatBlur;
    // Setup comes after AddMaterial; the render target is named after the material, GAME/Blur plus
    // /rt.
    manager->AddMaterial(blur, "GAME/Blur");
    blur->Setup();
    cTexture* rt = blur->GetRenderTarget();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->name, "GAME/Blur/rt");
    EXPECT_TRUE(rt->IsRenderTarget());
    // Setup binds the material's local output texture to stage 0.
    EXPECT_EQ(blur->GetStageTexture(0), blur->FindLocalTexture("output"));
    EXPECT_EQ(blur->renderStates[kStateDestBlend], uint32_t(BlendOne));
    EXPECT_EQ(blur->renderStates[kStateZEnable], 0u);

    // The screen's copy as the input: uniform grey, but one bright dot at (10, 10).
    cTexture* input = blur->FindLocalTexture("input");
    // The input is 128×128 with 4 bytes per pixel. Every row is filled with grey, then the first
    // three bytes of pixel 10 on row 10 (byte offset 40 = 10 × 4) are set to dot, leaving the
    // fourth byte as it was.
    auto paint = [&](uint8_t grey, uint8_t dot)
    {
        ASSERT_TRUE(input->Lock(false));
        for (int y = 0; y < 128; ++y)
            std::memset(input->GetLockBits() + size_t(y) * size_t(input->GetLockPitch()), grey, 128 * 4);
        std::memset(input->GetLockBits() + size_t(10) * size_t(input->GetLockPitch()) + 40, dot, 3);
        input->Unlock();
    };
    // Reads the first byte of pixel (x, y) from a history laid out like the input: 128 pixels per
    // row, 4 bytes per pixel.
    auto history = [&](int x, int y) { return blur->GetHistory()[(size_t(y) * 128 + size_t(x)) * 4]; };

    paint(192, 192);
    blur->Prepare(0.001f);
    EXPECT_EQ(history(0, 0), 6) << "(192 + 0 x 31) >> 5";
    // An elapsed time of 0.5 is stepped as 0.02, the cap in the test's name. The phase check below
    // relies on this.
    blur->Prepare(0.5f);
    EXPECT_EQ(history(64, 64), 11) << "(192 + 6 x 31) >> 5";
    // Byte 3, the fourth byte of pixel 0, is 255 in the history.
    EXPECT_EQ(blur->GetHistory()[3], 255);
    EXPECT_NEAR(blur->GetPhase(), 0.3f, 1e-3) << "0.001 x 300, then 0.02 x 300 = 6 whole turns";

    // A second blur material has its own input and history, so its first Prepare starts from zero
    // history.
    cmatBlur* dot = QNEW cmatBlur;
    manager->AddMaterial(dot, "GAME/Dot");
    dot->Setup();
    input = dot->FindLocalTexture("input");
    paint(0, 255);
    dot->Prepare(0.01f);
    auto dotHistory = [&](int x, int y) { return dot->GetHistory()[(size_t(y) * 128 + size_t(x)) * 4]; };
    // 255 >> 5 = 7; across the row 1 3 1, then down the column each of them (0 + 2v + 0) >> 2.
    EXPECT_EQ(dotHistory(10, 10), 1);
    EXPECT_EQ(dotHistory(9, 10), 0);
    EXPECT_EQ(dotHistory(10, 9), 0);
    // Two pixels away from the dot the value is 0; after the row pass, only the dot's immediate
    // neighbours carry anything.
    EXPECT_EQ(dotHistory(12, 10), 0);

    // The output texture holds the history.
    cTexture* output = blur->FindLocalTexture("output");
    ASSERT_TRUE(output->Lock(true));
    // Pixel (0, 0) of the output reads 11, the value the second Prepare gave the uniform grey,
    // with 255 in its fourth byte, as in the history.
    EXPECT_EQ(output->GetLockBits()[0], 11);
    EXPECT_EQ(output->GetLockBits()[3], 255);
    output->Unlock();
}

TEST_F(ResourceManagerTest, AssignLocalToStageBindsTheMaterialsOwnTexturesOnly)
{
    cmatBlur* blur = QNEW cmatBlur;
    manager->AddMaterial(blur, "GAME/Blur");
    blur->Setup();
    TakePrinted();
    for (const char* line : {"AssignLocalToStage rt 1", "AssignLocalToStage water_reflection_01 2",
                             "AssignLocalToStage input 8", "ClearStage 9", "ClearStage 0"})
        interpreter->Execute(cString(line), blur);
    EXPECT_TRUE(TakePrinted().empty());
    EXPECT_EQ(blur->GetStageTexture(1), blur->GetRenderTarget());
    // water_reflection_01 is a texture of the manager, not one of blur's local textures, so stage
    // 2 stays empty.
    EXPECT_EQ(blur->GetStageTexture(2), nullptr) << "not one of its own";
    // ClearStage 0 removed the output binding that Setup made.
    EXPECT_EQ(blur->GetStageTexture(0), nullptr);
    // Binding the render target to stage 1 records one stage user on it; clearing stage 0 leaves
    // output with none.
    EXPECT_EQ(blur->GetRenderTarget()->StageUsers().Count(), 1);
    EXPECT_EQ(blur->FindLocalTexture("output")->StageUsers().Count(), 0);
}

TEST_F(ResourceManagerTest, GeneratorsSpawnNamedInstancesAndTheEditorGetsTheMaterialList)
{
    struct cTreeGenerator : cGenerator
    {
        cTreeGenerator() : cGenerator("Tree") {}
        cModule* Spawn(const cString& instanceName) override
        {
            cModule* tree = QNEW cModule;
            tree->name = instanceName;
            return tree;
        }
    };
    manager->RegisterGenerator(QNEW cTreeGenerator);
    // Each Spawn names the generator class to use and the instance to create; both instances
    // become children of the manager.
    Run("Renderer/ResourceManager/Spawn oak Tree");
    Run("Renderer/ResourceManager/Spawn elm Tree");
    EXPECT_EQ(manager->GetSpawnedCount(), 2);
    EXPECT_NE(manager->FindChild("oak"), nullptr);
    Run("Renderer/ResourceManager/Despawn oak");
    EXPECT_EQ(manager->FindChild("oak"), nullptr);
    // DespawnAll removes elm, the one instance left, bringing the count to 0.
    Run("Renderer/ResourceManager/DespawnAll");
    EXPECT_EQ(manager->GetSpawnedCount(), 0);
    // An unknown generator class is refused with a warning whose prefix differs from the one
    // Warning() builds.
    EXPECT_EQ(Said("Renderer/ResourceManager/Spawn ash Ash"),
              std::vector<std::string>{
                  "Warning: ResourceManager: Cannot spawn generator. Generator class 'Ash' not found."});

    struct cEditor : cEditorLink
    {
        void SendToEditor(const char* tag, const void* bytes, int count) override
        {
            // The stub records each message as its tag, a colon, then exactly count bytes of the
            // payload.
            messages.push_back(std::string(tag) + ":" +
                               std::string(static_cast<const char*>(bytes), size_t(count)));
        }
        std::vector<std::string> messages;
    } editor;
    manager->SetEditorLink(&editor);
    manager->SendMaterialList();
    ASSERT_EQ(editor.messages.size(), 1u);
    // The payload lists each material's name followed by CRLF, in name order, starting with
    // SYSTEM/blended.
    EXPECT_EQ(editor.messages[0].rfind("materiallist:SYSTEM/blended\r\nSYSTEM/blendedgui\r\n", 0), 0u);
    // 17 is the length of "SYSTEM/zblended\r\n": 15 characters of name plus CR and LF. This checks
    // that the list ends with the last built-in.
    EXPECT_EQ(editor.messages[0].substr(editor.messages[0].size() - 17), "SYSTEM/zblended\r\n");
}
