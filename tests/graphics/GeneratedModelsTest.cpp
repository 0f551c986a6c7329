// Tests that every model and animation the data tool makes loads through the engine's loaders without a message, with a track for every node.
#include "ModelFileFixture.h"

#include <map>

namespace
{
namespace fs = std::filesystem;

const fs::path kRunFolder = QORN_RUN_DIR;
const fs::path kModels = kRunFolder / "Data" / "Models";

// Names below Models/ without extension, of the files with that extension.
std::vector<std::string> NamesWith(const std::string& extension)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kModels))
    {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            names.push_back(fs::relative(entry.path(), kModels).replace_extension().generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The model an animation belongs to: the longest model name that is the animation's name or its start
// followed by "_".
std::string OwnerOf(const std::string& animation, const std::vector<std::string>& models)
{
    std::string owner;
    for (const std::string& model : models)
    {
        const bool owns = animation == model || animation.rfind(model + "_", 0) == 0;
        if (owns && model.size() > owner.size())
            owner = model;
    }
    return owner;
}

class GeneratedModelsTest : public ModelFileTest
{
public:
    void SetUp() override
    {
        ModelFileTest::SetUp();
        fileSystem->SetBaseFolder(kRunFolder.string().c_str());
    }
};

TEST_F(GeneratedModelsTest, EveryModelAndAnimationLoadsWithoutAMessage)
{
    const std::vector<std::string> models = NamesWith(".q3d");
    const std::vector<std::string> animations = NamesWith(".qan");
    ASSERT_GT(models.size(), 20u);
    ASSERT_GT(animations.size(), 20u);
    EXPECT_TRUE(NamesWith(".q3dt").empty());
    EXPECT_TRUE(NamesWith(".qant").empty());
    std::map<std::string, cAnimatedObject*> loaded;
    for (const std::string& name : models)
    {
        cAnimatedObject* object = Load(name);
        EXPECT_GT(object->GetNodeCount(), 0) << name;
        loaded[name] = object;
    }
    // The meshes found the textures they name.
    EXPECT_GT(manager->GetTextureCount(), 10);
    for (const std::string& name : animations)
    {
        SCOPED_TRACE(name);
        const std::string owner = OwnerOf(name, models);
        ASSERT_FALSE(owner.empty());
        cAnimatedObject* object = loaded[owner];
        EXPECT_TRUE(object->LoadAnimation(name.c_str(), 0, true));
        // The file covers exactly the model's nodes, each with keys.
        const uintmax_t bytes = fs::file_size(kModels / (name + ".qan"));
        uintmax_t expected = 4;
        for (int i = 0; i < object->GetNodeCount(); ++i)
        {
            const AnimationTrack* track = object->GetNode(i)->FindTrack(0);
            ASSERT_NE(track, nullptr) << object->GetNode(i)->name.Text();
            EXPECT_GT(track->GetKeyCount(), 0) << object->GetNode(i)->name.Text();
            expected += 4 + sizeof(AnimationKey) * uintmax_t(track->GetKeyCount());
        }
        EXPECT_EQ(bytes, expected);
        object->SetAnimation(0);
        object->Update(0.25f, 0.25f);
        object->Render(cMatrix::Identity(), true);
    }
    EXPECT_EQ(TakePrinted(), std::vector<std::string>());
}
} // namespace
