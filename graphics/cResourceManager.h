// cResourceManager: every material and texture of the program by name, with allocation counts, purging and the script commands for both.
#pragma once

#include "base/cArray.h"
#include "base/cSearchableList.h"
#include "graphics/cMaterial.h"
#include "graphics/cTexture.h"
#include "script/cModule.h"

#include <mutex>

class cDrawable;
class cEditorLink;
class cGenerator;
class cMaterial;

// Owns the materials (children of the manager too), the textures, the generator prototypes and the
// instances spawned from them. Names beginning with "SYSTEM/" are the built-in materials, which
// PurgeUnreferenced keeps.
//
// Threads: a world loads on the job thread while the main thread draws. Every change to the lists
// (materials, textures, allocations, stage users) and the renderer's walk over them in a frame hold
// ListLock, so a material or texture is never removed, and no list grows, under a frame.
class cResourceManager : public cModule
{
public:
    // Command ids of class RESOURCEMANAGER, as OnCommand receives them.
    enum eCommand
    {
        kLoadMaterial = 0,
        kCreateMaterial = 1,
        kDestroyMaterial = 2,
        kDestroyAllMaterials = 3,
        kCreateTexture = 4,
        kLoadTexture = 5,
        kCopyTexture = 6,
        kClearTexture = 7,
        kDestroyTexture = 8,
        kDestroyAllTextures = 9,
        kSpawn = 10,
        kDespawn = 11,
        kDespawnAll = 12,
        kCopyChannel = 13,
        kClearChannel = 14,
    };

    cResourceManager();
    // Destroys every material by force and every texture.
    ~cResourceManager() override;

    static std::recursive_mutex& ListLock();

    // Creates the built-in materials and loads the brand logo; once.
    void Initialise();
    void OnCommand(cCommand& call) override;
    // Where the material list goes for the editor (not owned); none by default.
    void SetEditorLink(cEditorLink* link) { editorLink = link; }

    // Materials.
    cMaterial* CreateMaterial(const cString& materialName);
    void AddMaterial(cMaterial* material, const cString& materialName);
    void LoadMaterial(const cString& materialName);
    cMaterial* GetMaterial(const cString& materialName, bool loadIfMissing);
    // The material's variant (its name with the suffix) when that exists, made or as a file under
    // "Materials/"; otherwise the material itself, so that a missing variant never leaves a model with
    // the fallback material.
    cString VariantOrPlain(const cString& materialName, const char* suffix);
    bool DestroyMaterial(cMaterial* material, bool force);
    void DestroyAllMaterials(bool force);
    void AllocateMaterial(cMaterial* material, cDrawable* user, int part);
    void ReleaseMaterial(cMaterial* material, cDrawable* user, int part);
    int GetMaterialCount() const { return materials.Count(); }
    cMaterial* GetMaterialAt(int index) const { return materials.At(index); }

    // Textures.
    cTexture* GetTexture(const cString& textureName, bool loadIfMissing);
    // A square texture of size x size; a texture of that name is made again in place.
    cTexture* CreateTexture(const cString& textureName, int size, int format, int usage, bool withChannels);
    // "Textures/" + name + ".qtx"; a texture of that name is loaded again in place. A file that is
    // missing or damaged gives an empty texture (IsEmpty), listed like any other.
    cTexture* LoadTexture(const cString& textureName, int usage, bool withChannels);
    void AllocateTexture(cTexture* texture, const cTexture::AllocationKey& key);
    void ReleaseTexture(cTexture* texture, const cTexture::AllocationKey& key);
    // A texture that models still draw with stays unless forced; a material stage that binds it is
    // emptied. A name that is not present does nothing.
    void DestroyTexture(const cString& textureName, bool force = false);
    void DestroyAllTextures(bool force = false);
    int GetTextureCount() const { return textures.Count(); }
    // Empties every part's material and stage slots, removing the allocations they hold on the
    // materials and textures still listed. A drawable that goes away calls it.
    void ReleaseAllocations(cDrawable& user);
    cTexture* GetTextureAt(int index) const { return textures.At(index); }

    // After a world load: unallocated materials (except "SYSTEM/" ones), then textures that nothing
    // allocates, binds or keeps persistent.
    void PurgeUnreferenced();
    void SendMaterialList();

    // Device loss and reset: the textures that live in video memory only, the materials' own included.
    void ReleaseVideoMemory();
    void RecreateVideoMemory();
    // Once per frame, before drawing: every material prepares itself.
    void PrepareMaterials(float elapsed);

    // Generators: the manager owns the prototype.
    void RegisterGenerator(cGenerator* prototype);
    int GetSpawnedCount() const { return spawned.Count(); }

private:
    static void RegisterCommands(cResourceManager& first);
    void LoadBrandLogo();
    void RemoveTexture(cTexture* texture);
    bool CheckManaged(bool managed, const char* action, const char* kind, const cString& resourceName);
    // The texture a command names, or null after "'Texture '<name>' not found. ".
    cTexture* CommandTexture(const cString& textureName);
    void OnTextureCommand(cCommand& call);
    void OnMaterialCommand(cCommand& call);
    void Spawn(const cString& instanceName, const cString& generatorClass);
    void Despawn(cModule* instance);
    template <typename Action>
    void ForEachTexture(Action action);

    bool initialised = false;
    bool shutDown = false;
    cSearchableListOf<cMaterial> materials;
    cSearchableListOf<cGenerator> generators;
    cSearchableListOf<cTexture> textures;
    cSearchableListOf<cModule> spawned;
    cEditorLink* editorLink = nullptr;
};
