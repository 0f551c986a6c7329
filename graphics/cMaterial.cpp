// cMaterial: the stage bindings with their bookkeeping on the textures, local textures and the MATERIAL commands.
#include "graphics/cMaterial.h"

#include "base/TrackedAllocator.h"
#include "graphics/cResourceManager.h"
#include "graphics/cTexture.h"

#include <atomic>
#include <mutex>

namespace
{
// New materials are "mat0", "mat1", ... until they get another name.
std::atomic<int> materialCounter{0};

bool IsStage(int stage)
{
    return stage >= 0 && stage < kMaterialStages;
}
} // namespace

cMaterial::cMaterial()
{
    // The atomic counter gives each material a distinct number even when several threads construct
    // them.
    name = cString::Format("mat%d", materialCounter.fetch_add(1));
    className = "MATERIAL";
    // Only the resource manager names a material: a rename behind its back would leave the material
    // out of place in the manager's sorted list.
    LockProperty("Name");
    // Commands are added only while the class has none, so registration runs once however many
    // materials are made.
    if (!HasClassCommands())
        RegisterCommands(*this);
}

cMaterial::~cMaterial()
{
    // Stages are cleared before the local textures are deleted, so no texture keeps this material
    // among its stage users and no stage points at a deleted texture.
    for (int stage = 0; stage < kMaterialStages; ++stage)
        ClearStage(stage);
    localTextures.ClearAndDelete();
}

void cMaterial::RegisterCommands(cMaterial& first)
{
    first.AddCommand(kAssignLocalToStage, "AssignLocalToStage null 0");
    first.AddCommand(kClearStage, "ClearStage 0");
}

void cMaterial::OnCommand(cCommand& call)
{
    switch (call.id)
    {
    case kAssignLocalToStage:
    {
        const int stage = call.Argument(1).IntegerValue();
        cTexture* local = FindLocalTexture(call.Argument(0).text);
        // A name that is not one of the material's own textures is ignored.
        if (local && IsStage(stage))
            SetStageTexture(stage, local);
        return;
    }
    case kClearStage:
        ClearStage(call.Argument(0).IntegerValue());
        return;
    default:
        cModule::OnCommand(call);
        return;
    }
}

void cMaterial::Prepare(float elapsed)
{
    for (cTexture* texture : stageTextures)
    {
        if (texture && texture->IsChanged())
            texture->WriteChannels();
    }
}

cTexture* cMaterial::GetStageTexture(int stage) const
{
    return IsStage(stage) ? stageTextures[stage] : nullptr;
}

void cMaterial::SetStageTexture(int stage, cTexture* texture)
{
    if (!IsStage(stage))
        return;
    // The lock is recursive because ClearStage takes it again while it is held.
    std::lock_guard<std::recursive_mutex> guard(cResourceManager::ListLock());
    // Clearing first removes the old stage-user entry, so rebinding a stage, even to the same
    // texture, leaves a single entry.
    ClearStage(stage);
    if (!texture)
        return;
    texture->Prepare();
    texture->StageUsers().Add(cTexture::StageUser{this, stage});
    stageTextures[stage] = texture;
}

void cMaterial::ClearStage(int stage)
{
    if (!IsStage(stage) || !stageTextures[stage])
        return;
    std::lock_guard<std::recursive_mutex> guard(cResourceManager::ListLock());
    cArray<cTexture::StageUser>& users = stageTextures[stage]->StageUsers();
    // A missing entry is tolerated; the stage is emptied anyway.
    const int index = users.Find(cTexture::StageUser{this, stage});
    if (index >= 0)
        users.Remove(index);
    stageTextures[stage] = nullptr;
}

void cMaterial::ForgetTexture(const cTexture* texture)
{
    for (int stage = 0; stage < kMaterialStages; ++stage)
    {
        if (stageTextures[stage] == texture)
            ClearStage(stage);
    }
}

cTexture* cMaterial::CreateLocalTexture(const cString& localName, int format, int width, int height,
                                        int usage)
{
    // Local names are prefixed with the material's name, so two materials can reuse a local name.
    const cString fullName = name + "/" + localName;
    // A texture of the same name is unbound from every stage and deleted before its replacement is
    // made.
    if (cTexture* old = localTextures.Find(fullName))
    {
        localTextures.Remove(old);
        ForgetTexture(old);
        delete old;
    }
    cTexture* texture = QNEW cTexture;
    texture->Create(format, fullName, width, height, usage, false);
    localTextures.Insert(texture);
    return texture;
}

cTexture* cMaterial::FindLocalTexture(const cString& localName) const
{
    return localTextures.Find(name + "/" + localName);
}

cTexture* cMaterial::GetLocalTexture(int index) const
{
    return index >= 0 && index < localTextures.Count() ? localTextures.At(index) : nullptr;
}
