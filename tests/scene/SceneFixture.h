// A console, an interpreter and a root body for the scene tests, with a model that records what is done to
// it.
#pragma once

#include "base/TrackedAllocator.h"
#include "scene/cBody.h"
#include "tests/script/ScriptFixture.h"

#include <string>
#include <vector>

// Writes "update <name> <step>", "render <name>" and "delete <name>" to a shared log.
class cRecordingModel : public cBodyModel
{
public:
    cRecordingModel(const char* modelName, std::vector<std::string>& sharedLog)
        : label(modelName), log(sharedLog)
    {
    }
    ~cRecordingModel() override { log.push_back("delete " + label); }

    void Update(float animationStep) override
    {
        log.push_back("update " + label + " " + std::to_string(animationStep).substr(0, 4));
    }
    void Render(const cMatrix& parent, bool queue) override
    {
        worldMatrix = parent;
        queued = queue;
        log.push_back("render " + label);
    }
    int GetMaterialSlotCount() const override { return int(materials.size()); }
    cString GetMaterialName(int slot) const override { return materials[size_t(slot)].c_str(); }
    void SetMaterialByName(int slot, const cString& materialName) override
    {
        materials[size_t(slot)] = materialName.Text();
    }

    std::string label;
    std::vector<std::string>& log;
    std::vector<std::string> materials;
    cMatrix worldMatrix;
    bool queued = false;
};

// A body that logs its own walks, to show where it falls in the order.
class cRecordingBody : public cBody
{
public:
    cRecordingBody(const char* bodyName, std::vector<std::string>& sharedLog) : log(sharedLog)
    {
        name = bodyName;
    }

    void Update(float step, float animationStep) override
    {
        log.push_back("body update " + std::string(name.Text()));
        cBody::Update(step, animationStep);
    }
    void Render(const cMatrix& parentMatrix, bool queue) override
    {
        log.push_back("body render " + std::string(name.Text()));
        cBody::Render(parentMatrix, queue);
    }

    std::vector<std::string>& log;
};

class SceneTest : public ScriptTest
{
protected:
    SceneTest()
    {
        root = QNEW cBody;
        root->name = "World";
        game.AddChild(root);
    }
    ~SceneTest() override { delete root; }

    // A plain body named bodyName, added to parent (the root when null).
    cBody* AddBody(const char* bodyName, cBody* parent = nullptr)
    {
        cBody* body = QNEW cBody;
        body->name = bodyName;
        (parent ? parent : root)->AddChild(body);
        return body;
    }

    cBody* root = nullptr;
    std::vector<std::string> log;
};
