// cMaterial: a render-state block, colours and eight texture stages; the renderer draws geometry material by material.
#pragma once

#include "base/cArray.h"
#include "base/cSearchableList.h"
#include "graphics/MaterialStates.h"
#include "script/cModule.h"

#include <cstdint>

class cDrawable;
class cTexture;

// Materials are owned by the resource manager once managed. Scripts in "Materials/" run with the
// material as the current module and may use the commands below.
//
// Every drawable part that uses a managed material is recorded as an allocation; a material with
// allocations is not destroyed without force.
class cMaterial : public cModule
{
public:
    // Command ids of class MATERIAL.
    enum eCommand
    {
        kAssignLocalToStage = 0,
        kClearStage = 1,
    };

    // A drawable part that uses the material: the model and its part index.
    struct Allocation
    {
        cDrawable* user = nullptr;
        int32_t part = 0;
        bool operator==(const Allocation&) const = default;
    };

    cMaterial();
    ~cMaterial() override;

    void OnCommand(cCommand& call) override;
    // Called once per frame before anything is drawn: uploads the stage textures whose channel data
    // changed. Materials that make their own textures do their work here.
    virtual void Prepare(float elapsed);

    // The texture bound to a stage (0..7), or null.
    cTexture* GetStageTexture(int stage) const;
    // Binds a texture to a stage, preparing it for rendering and recording the material among its
    // stage users; null empties the stage. Stages outside 0..7 are ignored.
    void SetStageTexture(int stage, cTexture* texture);
    void ClearStage(int stage);
    // The texture is going away: every stage that binds it is emptied.
    void ForgetTexture(const cTexture* texture);

    // Textures the material makes for itself, named material name, slash, local name; the material
    // owns them.
    cTexture* CreateLocalTexture(const cString& localName, int format, int width, int height, int usage);
    cTexture* FindLocalTexture(const cString& localName) const;
    int GetLocalTextureCount() const { return localTextures.Count(); }
    cTexture* GetLocalTexture(int index) const;

    bool IsManaged() const { return managed; }
    void SetManaged(bool isManaged) { managed = isManaged; }
    cArray<Allocation>& Allocations() { return allocations; }
    const cArray<Allocation>& Allocations() const { return allocations; }

    MaterialStates renderStates;
    MaterialColours colours;
    StageRecord stages[kMaterialStages];
    // The geometry is drawn twice, back faces (clockwise culling) first.
    bool backFacesFirst = false;
    // The renderer's material passes skip the material: interface layers draw with it themselves.
    bool drawnSeparately = false;
    // Texture coordinates stop at the picture's edges instead of repeating it. Interface pictures need
    // this: scaled with a linear filter, a repeating picture blends its opposite edge into a transparent
    // border as a faint line. Tiling 3D textures keep repeating.
    bool clampsTextures = false;

private:
    static void RegisterCommands(cMaterial& first);

    bool managed = false;
    cTexture* stageTextures[kMaterialStages] = {};
    cArray<Allocation> allocations;
    cSearchableListOf<cTexture> localTextures;
};
