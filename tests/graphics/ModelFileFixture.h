// A renderer in a scratch folder with helpers that write model and animation files in both forms and read back what a loaded model holds.
#pragma once

#include "GraphicsFixture.h"

#include "graphics/ModelFileData.h"
#include "graphics/cAnimatedObject.h"
#include "graphics/cModelBinaryFormat.h"
#include "graphics/cSkin.h"

#include <cstring>
#include <initializer_list>

class ModelFileTest : public GraphicsTest
{
public:
    void SetUp() override
    {
        CreateRenderer();
        std::filesystem::create_directories(folder / "Data/Models");
        WriteTexture("Nature/bark");
        TakePrinted();
    }
    void TearDown() override
    {
        for (cAnimatedObject* object : objects)
            delete object;
        objects.clear();
    }

    // Lines joined with CR LF, as the art tools write them.
    static std::string Lines(std::initializer_list<const char*> lines)
    {
        std::string text;
        for (const char* line : lines)
            text += std::string(line) + "\r\n";
        return text;
    }
    void WriteModelText(const std::string& name, const std::string& text)
    {
        WriteFile(ModelPath(name, ".q3dt"), text);
    }
    // "Test/tree": "a" holds "b" (holding "d") and "c"; "e" is a second root. "Test/deep" moves only "d"
    // and "c", "Test/once" only "e", once.
    void WriteTreeWithTwoAnimations()
    {
        WriteModelText("Test/tree",
                       Lines({"*BONE a", "*PARENT Scene_Root", "*BONE b", "*PARENT a", "*BONE c", "*PARENT a",
                              "*BONE d", "*PARENT b", "*BONE e", "*PARENT Scene_Root"}));
        WriteFile(ModelPath("Test/deep", ".qant"), Lines({"*BONE c", "*LOCALPOS", "0 0 0 0", "60 0 1 0",
                                                          "*BONE d", "*LOCALPOS", "0 0 0 0", "15 1 0 0"}));
        WriteFile(ModelPath("Test/once", ".qant"), Lines({"*BONE e", "*LOCALPOS", "0 0 0 0", "30 0 0 1"}));
    }
    void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }
    // A 1 x 1 texture.
    void WriteTexture(const std::string& name)
    {
        const int32_t header[4] = {1, 1, 1, 1};
        std::string bytes(reinterpret_cast<const char*>(header), sizeof header);
        bytes += std::string("\x40\x80\xC0\xFF", 4);
        WriteFile("Data/Textures/" + name + ".qtx", bytes);
    }
    static std::string ModelPath(const std::string& name, const char* extension)
    {
        return "Data/Models/" + name + extension;
    }
    bool Exists(const std::string& path) const { return std::filesystem::exists(folder / path); }

    // An animated object the fixture deletes.
    cAnimatedObject* NewObject()
    {
        objects.push_back(QNEW cAnimatedObject);
        return objects.back();
    }
    cAnimatedObject* Load(const std::string& name, float scale = 1.0f,
                          uint32_t tint = cAnimatedObject::kNoTint)
    {
        cAnimatedObject* object = NewObject();
        object->LoadModel(name.c_str(), scale, tint);
        return object;
    }

    static cSkin* Mesh(const cBone* node)
    {
        return node && node->GetModelCount() > 0 ? dynamic_cast<cSkin*>(node->GetModel(0)) : nullptr;
    }
    static const cDrawable::LitVertex& VertexOf(cSkin& mesh, int index)
    {
        return reinterpret_cast<const cDrawable::LitVertex*>(mesh.vertexData)[index];
    }
    static std::vector<uint16_t> Indices(cSkin& mesh, int part)
    {
        const uint16_t* indices = mesh.Indices16(part);
        return std::vector<uint16_t>(indices, indices + mesh.GetIndexCount(part));
    }
    // The node's parent as a node number, -1 for the object itself, -2 for none.
    static int ParentOfNode(const cAnimatedObject& object, const cBone* node)
    {
        if (node->GetParent() == &object)
            return -1;
        for (int i = 0; i < object.GetNodeCount(); ++i)
        {
            if (node->GetParent() == object.GetNode(i))
                return i;
        }
        return -2;
    }

    std::vector<cAnimatedObject*> objects;
};
