// cResourceManager: materials and textures by name, allocations, purging, generators and the RESOURCEMANAGER commands.
#include "graphics/cResourceManager.h"

#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "graphics/BuiltInMaterials.h"
#include "graphics/cDrawable.h"
#include "graphics/cEditorLink.h"
#include "graphics/cGenerator.h"
#include "graphics/cMaterial.h"
#include "platform/OSPaths.h"
#include "script/cFileSystem.h"
#include "script/cInterpreter.h"

namespace
{
using Guard = std::lock_guard<std::recursive_mutex>;

// The picture the first menu screen shows, beside the data folder rather than in it.
const char* const kBrandLogoPath = "screenbranding\\loading.jpg";
// The name the logo is listed under; LoadBrandLogo first destroys any texture already listed by
// this name, by force, so a second load replaces the first instead of failing on a duplicate.
const char* const kBrandLogoName = "brandlogo";
// Materials whose names begin with this prefix are never destroyed by PurgeUnreferenced, even when
// nothing has them allocated.
const char* const kSystemPrefix = "SYSTEM/";

// Pairs a numeric value with the word a command argument may use in its place. RegisterCommands
// hands each pair to AddConstant, so a script can write "argb32" where a texture format is
// expected.
struct Constant
{
    int value;
    const char* name;
};

// Arguments of the commands: texture formats, usages, channels and copy filters.
const Constant kConstants[] = {
    {cTexture::kFormatA8, "a8"},
    {cTexture::kFormatArgb32, "argb32"},
    {cTexture::kUsageNormal, "normal"},
    {cTexture::kUsageMipmapped, "mipmapped"},
    {cTexture::kUsageTemporary, "temporary"},
    {cChannelData::kAlpha, "a"},
    {cChannelData::kRed, "r"},
    {cChannelData::kGreen, "g"},
    {cChannelData::kBlue, "b"},
    {cChannelData::kColour, "c"},
    {cChannelData::kAll, "all"},
    {cChannelData::kNoResample, "off"},
    {cChannelData::kNearest, "point"},
    {cChannelData::kBilinear, "linear"},
};

// Compares the first seven characters, the length of kSystemPrefix. For example, "SYSTEM/font"
// matches, and "SYSTEMfont" does not.
bool IsSystemName(const cString& name)
{
    return name.Left(7) == kSystemPrefix;
}

// By address only: a pointer a part kept may name something already gone, which must not be read.
template <typename T>
bool IsListed(const cSearchableListOf<T>& list, const T* object)
{
    // This is a linear scan that compares pointers only. Each part lookup in ReleaseAllocations
    // therefore costs one pass over the whole list.
    for (int index = 0; index < list.Count(); ++index)
    {
        if (list.At(index) == object)
            return true;
    }
    return false;
}
} // namespace

// Commands belong to the class. Only the first instance finds none registered and registers them,
// and later managers reuse that set.
cResourceManager::cResourceManager()
{
    name = "ResourceManager";
    className = "RESOURCEMANAGER";
    if (!HasClassCommands())
        RegisterCommands(*this);
}

// Teardown runs in this order: spawned instances go last-first, then materials and textures are
// destroyed by force, and generator prototypes are deleted last because the manager owns them.
cResourceManager::~cResourceManager()
{
    // Spawned instances go first: they may draw with materials and textures that are still allocated.
    while (spawned.Count() > 0)
        Despawn(spawned.At(spawned.Count() - 1));
    shutDown = true;
    DestroyAllMaterials(true);
    DestroyAllTextures(true);
    generators.ClearAndDelete();
}

// This one function-local mutex is shared by every manager and by the renderer's frame. It is
// recursive, so a method that holds it can call another that locks it again, as
// DestroyAllMaterials does through DestroyMaterial.
std::recursive_mutex& cResourceManager::ListLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// Each string names a command and gives its default arguments. For example, CreateTexture defaults
// to size 256, format argb32, usage mipmapped and no channels (0). The constant names are added
// afterwards, so these words read as their values.
void cResourceManager::RegisterCommands(cResourceManager& first)
{
    first.AddCommand(kCreateMaterial, "CreateMaterial null");
    first.AddCommand(kLoadMaterial, "LoadMaterial null");
    first.AddCommand(kDestroyMaterial, "DestroyMaterial null");
    first.AddCommand(kDestroyAllMaterials, "DestroyAllMaterials");
    first.AddCommand(kSpawn, "Spawn null null");
    first.AddCommand(kDespawn, "Despawn null");
    first.AddCommand(kDespawnAll, "DespawnAll");
    first.AddCommand(kCreateTexture, "CreateTexture null 256 argb32 mipmapped 0");
    first.AddCommand(kLoadTexture, "LoadTexture null mipmapped 0");
    first.AddCommand(kDestroyTexture, "DestroyTexture null");
    first.AddCommand(kDestroyAllTextures, "DestroyAllTextures");
    first.AddCommand(kCopyTexture, "CopyTexture null null off");
    first.AddCommand(kClearTexture, "ClearTexture null FF000000");
    first.AddCommand(kCopyChannel, "CopyChannel null a null a off");
    first.AddCommand(kClearChannel, "ClearChannel null a 0");
    for (const Constant& constant : kConstants)
        first.AddConstant(constant.value, constant.name);
}

// A second call returns at once. The built-in materials are made before the logo is looked for.
void cResourceManager::Initialise()
{
    if (initialised)
        return;
    CreateBuiltInMaterials(*this);
    LoadBrandLogo();
    initialised = true;
    Log("Initialized.");
}

// The path is resolved beside the data folder. A missing file is skipped quietly. A file that
// fails to decode has its texture deleted before anything is listed, so nothing half-loaded is
// ever visible.
void cResourceManager::LoadBrandLogo()
{
    const std::string path = ResolvePath(kBrandLogoPath);
    if (!IsRegularFile(path))
        return;
    Log("Loading brand logo.");
    cTexture* logo = QNEW cTexture;
    if (!logo->LoadFromJpeg(path.c_str(), kBrandLogoName))
    {
        delete logo;
        return;
    }
    Guard guard(ListLock());
    DestroyTexture(kBrandLogoName, true);
    textures.Insert(logo);
}

// ---- Materials ----

cMaterial* cResourceManager::CreateMaterial(const cString& materialName)
{
    // A duplicate name returns null after logging. A new material is registered through
    // AddMaterial, which names it, marks it managed and lists it.
    Guard guard(ListLock());
    if (materials.Find(materialName))
    {
        Log("Cannot create material '" + materialName + "'. Name already exists.", kLogProblem);
        return nullptr;
    }
    cMaterial* material = QNEW cMaterial;
    AddMaterial(material, materialName);
    return material;
}

void cResourceManager::AddMaterial(cMaterial* material, const cString& materialName)
{
    // A null pointer, or a material that is already managed, is ignored. Adding the same material
    // twice therefore changes nothing.
    if (!material || material->IsManaged())
        return;
    Guard guard(ListLock());
    material->SetName(materialName);
    material->SetManaged(true);
    // On a clash, the material is still attached as a child, but it is left out of the material
    // list and marked unmanaged again. DestroyMaterial will then refuse it.
    if (materials.Find(materialName))
    {
        AddChild(material);
        ConsolePrint("ResourceManager: Cannot add material '" + materialName + "'. Name already exists.");
        Log("Cannot add material '" + materialName + "'. Name already exists.", kLogProblem);
        material->SetManaged(false);
        return;
    }
    materials.Insert(material);
    // Materials are found by the name they are listed under. Another child of that name (a layer a
    // script spawned) would have the material renamed as a child, out of place in its own list: it is
    // then reachable as a material only, not by a module path.
    if (FindChild(materialName))
    {
        Log("Material '" + materialName +
                "' shares its name with another module here; it is reached as a material only.",
            kLogWarning);
        return;
    }
    // The material becomes reachable by module path under its own name only when no other child
    // already uses that name.
    AddChild(material);
}

// The script file is only probed here: it is opened, tested and closed before anything is created.
// For example, "rock" checks "Materials/rock.qsc", then runs that script with the new material as
// its context. No lock is held while the script runs.
void cResourceManager::LoadMaterial(const cString& materialName)
{
    if (GetMaterial(materialName, false))
    {
        Log("Cannot load material '" + materialName + "'. Name already exists.", kLogProblem);
        return;
    }
    cFileSystem* fileSystem = cFileSystem::Get();
    const cString path = "Materials/" + materialName;
    cFS_File* file = fileSystem ? fileSystem->Open(path + ".qsc") : nullptr;
    const bool found = fileSystem && fileSystem->Exists(file);
    if (fileSystem)
        fileSystem->Close(file);
    if (!found)
    {
        Log("Material '" + materialName + "' not found.", kLogProblem);
        return;
    }
    cMaterial* material = CreateMaterial(materialName);
    cInterpreter* interpreter = cInterpreter::Get();
    if (material && interpreter)
        interpreter->RunFile(path, material);
}

// Returns the suffixed name if such a material is listed or its script file exists, and the plain
// name otherwise. For example, "rock" with suffix "_lo" gives "rock_lo" only if
// "Materials/rock_lo.qsc" exists. Without a file system, the plain name is always returned.
cString cResourceManager::VariantOrPlain(const cString& materialName, const char* suffix)
{
    const cString variant = materialName + suffix;
    if (GetMaterial(variant, false))
        return variant;
    cFileSystem* fileSystem = cFileSystem::Get();
    if (!fileSystem)
        return materialName;
    cFS_File* file = fileSystem->Open("Materials/" + variant + ".qsc");
    const bool found = fileSystem->Exists(file);
    fileSystem->Close(file);
    return found ? variant : materialName;
}

// The lookup and the later re-find take the lock in separate scopes, so the lock is free while
// LoadMaterial runs its script. If the script file is missing, the result is null.
cMaterial* cResourceManager::GetMaterial(const cString& materialName, bool loadIfMissing)
{
    {
        Guard guard(ListLock());
        if (cMaterial* material = materials.Find(materialName))
            return material;
    }
    if (!loadIfMissing)
        return nullptr;
    // The material's file runs without the lock, so the frames go on meanwhile.
    LoadMaterial(materialName);
    Guard guard(ListLock());
    cMaterial* material = materials.Find(materialName);
    if (material)
        material->SetManaged(true);
    return material;
}

// Unmanaged materials are refused. A material still allocated is refused unless forced. When
// forced, each allocation's part is checked for bounds and for still pointing at this material
// before its pointer is cleared, so a part that has since switched materials is left alone.
bool cResourceManager::DestroyMaterial(cMaterial* material, bool force)
{
    if (!material)
        return false;
    Guard guard(ListLock());
    if (!material->IsManaged())
    {
        Log("Cannot destroy material '" + material->name + "'. Not managed.", kLogWarning);
        return false;
    }
    if (material->Allocations().Count() > 0)
    {
        if (!force)
        {
            Log("Cannot destroy material '" + material->name + "'. Still allocated.", kLogProblem);
            return false;
        }
        Log("Material '" + material->name + "' still allocated. Destroying by force.", kLogWarning);
        // The parts that drew with it must not reach it once it is gone.
        for (const cMaterial::Allocation& allocation : material->Allocations())
        {
            cDrawable* user = allocation.user;
            if (user && allocation.part >= 0 && allocation.part < user->parts.Count() &&
                user->parts[allocation.part].material == material)
                user->parts[allocation.part].material = nullptr;
        }
    }
    // The material leaves the module tree and the list before it is deleted, so neither keeps a
    // dangling pointer.
    RemoveChild(material);
    materials.Remove(material);
    material->SetManaged(false);
    delete material;
    return true;
}

// The index advances only on a refusal, because a successful destroy removes the entry at this
// index and moves the next one into its place. For example, with three materials where only the
// first refuses, the index stays at 1 while the other two are removed.
void cResourceManager::DestroyAllMaterials(bool force)
{
    Guard guard(ListLock());
    // In list order; a material that refuses stays where it is.
    for (int index = 0; index < materials.Count();)
    {
        if (!DestroyMaterial(materials.At(index), force))
            ++index;
    }
}

// Each call adds one (user, part) entry, and duplicates are not checked. Allocating the same part
// twice therefore needs two releases.
void cResourceManager::AllocateMaterial(cMaterial* material, cDrawable* user, int part)
{
    if (!material)
        return;
    Guard guard(ListLock());
    if (!CheckManaged(material->IsManaged(), "allocate", "material", material->name))
        return;
    material->Allocations().Add(cMaterial::Allocation{user, part});
}

void cResourceManager::ReleaseMaterial(cMaterial* material, cDrawable* user, int part)
{
    if (!material)
        return;
    Guard guard(ListLock());
    if (!CheckManaged(material->IsManaged(), "release", "material", material->name))
        return;
    cArray<cMaterial::Allocation>& allocations = material->Allocations();
    // Only the first matching entry is removed, which pairs this call one-to-one with
    // AllocateMaterial.
    const int index = allocations.Find(cMaterial::Allocation{user, part});
    if (index < 0)
    {
        Log("Releasing non-allocated material '" + material->name + "'.", kLogProblem);
        return;
    }
    allocations.Remove(index);
}

// False, after "Cannot <action> <kind> '<name>'. Not managed.", for what the manager does not own.
bool cResourceManager::CheckManaged(bool managed, const char* action, const char* kind,
                                    const cString& resourceName)
{
    if (!managed)
        Log(cString("Cannot ") + action + " " + kind + " '" + resourceName + "'. Not managed.", kLogProblem);
    return managed;
}

// Undoes every allocation a drawable's parts hold, whatever their count. Bookkeeping is touched
// only for materials and textures still listed, because a part may point at one destroyed
// meanwhile. Every part pointer is nulled in either case.
void cResourceManager::ReleaseAllocations(cDrawable& user)
{
    Guard guard(ListLock());
    for (int index = 0; index < user.parts.Count(); ++index)
    {
        cDrawable::Part& part = user.parts[index];
        if (part.material && IsListed(materials, part.material))
        {
            cArray<cMaterial::Allocation>& allocations = part.material->Allocations();
            // Find is repeated until it fails, so duplicate entries left by repeated allocations
            // all go.
            for (int found = allocations.Find({&user, index}); found >= 0;
                 found = allocations.Find({&user, index}))
                allocations.Remove(found);
        }
        part.material = nullptr;
        for (int stage = 0; stage < kMaterialStages; ++stage)
        {
            cTexture* texture = part.textures[stage];
            if (texture && IsListed(textures, texture))
            {
                cArray<cTexture::AllocationKey>& keys = texture->Allocations();
                for (int found = keys.Find({&user, stage, index}); found >= 0;
                     found = keys.Find({&user, stage, index}))
                    keys.Remove(found);
            }
            part.textures[stage] = nullptr;
        }
    }
}

// ---- Textures ----

cTexture* cResourceManager::GetTexture(const cString& textureName, bool loadIfMissing)
{
    {
        Guard guard(ListLock());
        if (cTexture* texture = textures.Find(textureName))
            return texture;
    }
    if (!loadIfMissing)
        return nullptr;
    LoadTexture(textureName, cTexture::kUsageMipmapped, false);
    Guard guard(ListLock());
    cTexture* texture = textures.Find(textureName);
    if (texture)
        texture->SetManaged(true);
    return texture;
}

// Textures are square, size by size. Size must be at least 1 and at most MaxSide, so 0 is
// rejected. Format and usage must lie within their named ranges.
cTexture* cResourceManager::CreateTexture(const cString& textureName, int size, int format, int usage,
                                          bool withChannels)
{
    const int maxSide = cTexture::MaxSide();
    if (size < 1 || size > maxSide || format < cTexture::kFormatA8 || format > cTexture::kFormatArgb32 ||
        usage < cTexture::kUsageNormal || usage > cTexture::kUsageTemporary)
    {
        Log(cString::Format("Cannot create texture '%s'. Size %d, format %d or usage %d is out of range.",
                            textureName.Text(), size, format, usage),
            kLogProblem);
        return nullptr;
    }
    Guard guard(ListLock());
    // A texture already listed under this name is rebuilt in place, so pointers held to it stay
    // valid.
    cTexture* texture = textures.Find(textureName);
    if (!texture)
    {
        texture = QNEW cTexture;
        texture->SetName(textureName);
        textures.Insert(texture);
    }
    texture->Create(format, textureName, size, size, usage, withChannels);
    return texture;
}

cTexture* cResourceManager::LoadTexture(const cString& textureName, int usage, bool withChannels)
{
    {
        Guard guard(ListLock());
        if (cTexture* existing = textures.Find(textureName))
        {
            // Loaded again in place: whatever holds the texture keeps a valid one.
            existing->Release();
            existing->LoadFromFile(textureName, usage, withChannels);
            return existing;
        }
    }
    // A new texture is read without the lock, so the frames go on meanwhile, and listed once whole.
    // A file that is missing (or damaged) leaves an empty entry all the same: commands find it, and
    // the parts that ask for it again are not sent back to the disk.
    cTexture* texture = QNEW cTexture;
    texture->SetName(textureName);
    texture->LoadFromFile(textureName, usage, withChannels);
    Guard guard(ListLock());
    // Another thread listed the same name while this one was reading. The fresh copy is deleted
    // and the listed one is returned, so each name maps to exactly one texture.
    if (cTexture* raced = textures.Find(textureName))
    {
        delete texture;
        return raced;
    }
    textures.Insert(texture);
    return texture;
}

// Keys are appended without a duplicate check. ReleaseTexture later removes every copy of a key at
// once.
void cResourceManager::AllocateTexture(cTexture* texture, const cTexture::AllocationKey& key)
{
    if (!texture)
        return;
    Guard guard(ListLock());
    if (!CheckManaged(texture->IsManaged(), "allocate", "texture", texture->name))
        return;
    texture->Allocations().Add(key);
}

// Unlike ReleaseMaterial, this removes all matching keys in a single call.
void cResourceManager::ReleaseTexture(cTexture* texture, const cTexture::AllocationKey& key)
{
    if (!texture)
        return;
    Guard guard(ListLock());
    if (!CheckManaged(texture->IsManaged(), "release", "texture", texture->name))
        return;
    // Every occurrence of the key goes, in one pass that keeps the others in their order: a texture
    // that many parts draw with holds many keys, and a search and a move for each would cost a pass each.
    cArray<cTexture::AllocationKey>& keys = texture->Allocations();
    const int count = keys.Count();
    int kept = 0;
    // For example, with keys [A, B, A, C] and key A, kept stops at 0. The loop then writes B to
    // slot 0 and C to slot 1, and SetCount(2) leaves [B, C].
    while (kept < count && !(keys[kept] == key))
        ++kept;
    if (kept == count)
    {
        Log("Releasing non-allocated texture '" + texture->name + "'.", kLogProblem);
        return;
    }
    for (int index = kept + 1; index < count; ++index)
    {
        if (!(keys[index] == key))
            keys[kept++] = keys[index];
    }
    keys.SetCount(kept);
}

// Takes no lock itself; both shown callers, DestroyTexture and PurgeUnreferenced, hold it. The
// texture must already be listed, and it is deleted at the end.
void cResourceManager::RemoveTexture(cTexture* texture)
{
    textures.Remove(texture);
    // Destroyed by force: the parts that drew with it must not reach it once it is gone.
    for (const cTexture::AllocationKey& key : texture->Allocations())
    {
        cDrawable* user = const_cast<cDrawable*>(key.user);
        if (user && key.part >= 0 && key.part < user->parts.Count() && key.stage >= 0 &&
            key.stage < kMaterialStages && user->parts[key.part].textures[key.stage] == texture)
            user->parts[key.part].textures[key.stage] = nullptr;
    }
    // The materials that bind it let go first; each removes itself from the stage users.
    while (texture->StageUsers().Count() > 0)
    {
        // The user is copied before ClearStage changes the list it was read from. The loop ends
        // only when that list is empty.
        const cTexture::StageUser user = texture->StageUsers()[texture->StageUsers().Count() - 1];
        user.material->ClearStage(user.stage);
    }
    delete texture;
}

// An unknown name returns silently. An allocated texture is destroyed only when forced.
void cResourceManager::DestroyTexture(const cString& textureName, bool force)
{
    Guard guard(ListLock());
    cTexture* texture = textures.Find(textureName);
    if (!texture)
        return;
    if (texture->Allocations().Count() > 0 && !force)
    {
        Log("Cannot destroy texture '" + textureName + "'. Still allocated.", kLogProblem);
        return;
    }
    RemoveTexture(texture);
}

// The list is walked from the end, so removals do not shift entries not yet visited. The bound
// check skips an index the list no longer reaches.
void cResourceManager::DestroyAllTextures(bool force)
{
    Guard guard(ListLock());
    for (int index = textures.Count() - 1; index >= 0; --index)
    {
        if (index < textures.Count())
            DestroyTexture(textures.At(index)->name, force);
    }
}

// Both walks run backwards, so removing an entry does not skip the next. Materials go first, only
// those with no allocations and no system name. Textures go next, only those with no allocation
// keys, no material stage binding them, and not persistent.
void cResourceManager::PurgeUnreferenced()
{
    Guard guard(ListLock());
    for (int index = materials.Count() - 1; index >= 0; --index)
    {
        cMaterial* material = materials.At(index);
        if (material->Allocations().Count() == 0 && !IsSystemName(material->name))
            DestroyMaterial(material, false);
    }
    for (int index = textures.Count() - 1; index >= 0; --index)
    {
        cTexture* texture = textures.At(index);
        if (texture->Allocations().Count() == 0 && texture->StageUsers().Count() == 0 &&
            !texture->IsPersistent())
            RemoveTexture(texture);
    }
}

// Builds one string of names, each ending in CR LF (for example "a\r\nb\r\n"), while holding the
// lock. It is sent after the lock is released. Without an editor link, nothing is built.
void cResourceManager::SendMaterialList()
{
    if (!editorLink)
        return;
    cString list;
    {
        Guard guard(ListLock());
        for (int index = 0; index < materials.Count(); ++index)
            list += materials.At(index)->name + "\r\n";
    }
    editorLink->SendToEditor("materiallist", list.Text(), list.Length());
}

// Visits listed textures first, then each listed material's local textures, all under one hold of
// the lock.
template <typename Action>
void cResourceManager::ForEachTexture(Action action)
{
    Guard guard(ListLock());
    for (int index = 0; index < textures.Count(); ++index)
        action(*textures.At(index));
    for (int index = 0; index < materials.Count(); ++index)
    {
        const cMaterial* material = materials.At(index);
        for (int local = 0; local < material->GetLocalTextureCount(); ++local)
            action(*material->GetLocalTexture(local));
    }
}

// Lets go of the device copy of every texture, shared and material-local alike.
void cResourceManager::ReleaseVideoMemory()
{
    ForEachTexture([](cTexture& texture) { texture.ReleaseVideoMemory(); });
}

// Has every texture, shared and material-local, make its device copy again.
void cResourceManager::RecreateVideoMemory()
{
    ForEachTexture([](cTexture& texture) { texture.Recreate(); });
}

// Each listed material is prepared once per call, with the elapsed time passed through.
void cResourceManager::PrepareMaterials(float elapsed)
{
    Guard guard(ListLock());
    for (int index = 0; index < materials.Count(); ++index)
        materials.At(index)->Prepare(elapsed);
}

// ---- Generators ----

void cResourceManager::RegisterGenerator(cGenerator* prototype)
{
    if (!prototype)
        return;
    if (cGenerator* old = generators.Find(prototype->name))
    {
        generators.Remove(old);
        delete old;
    }
    generators.Insert(prototype);
}

// An unknown class is reported on the console. A generator that returns null adds nothing.
// Otherwise the instance becomes a child and is tracked, so that Despawn or the destructor deletes
// it.
void cResourceManager::Spawn(const cString& instanceName, const cString& generatorClass)
{
    cGenerator* generator = generators.Find(generatorClass);
    if (!generator)
    {
        ConsolePrint("ResourceManager: Cannot spawn generator. Generator class '" + generatorClass +
                         "' not found.",
                     kLogProblem);
        return;
    }
    cModule* instance = generator->Spawn(instanceName);
    if (!instance)
        return;
    AddChild(instance);
    spawned.Insert(instance);
}

// Null is ignored; this covers Despawn with a name that spawned does not hold. The instance is
// untracked and detached before it is deleted.
void cResourceManager::Despawn(cModule* instance)
{
    if (!instance)
        return;
    spawned.Remove(instance);
    RemoveChild(instance);
    delete instance;
}

// ---- Commands ----

cTexture* cResourceManager::CommandTexture(const cString& textureName)
{
    cTexture* texture = textures.Find(textureName);
    if (!texture)
        Log("'Texture '" + textureName + "' not found. ", kLogProblem);
    return texture;
}

// No lock is held around these commands, so LoadMaterial can run its script while frames go on.
void cResourceManager::OnMaterialCommand(cCommand& call)
{
    const cString& first = call.Argument(0).text;
    switch (call.id)
    {
    case kCreateMaterial:
        CreateMaterial(first);
        return;
    case kLoadMaterial:
        LoadMaterial(first);
        return;
    case kDestroyMaterial:
        // Only a listed material is looked up here; a material not yet loaded is reported as not
        // found rather than loaded.
        if (cMaterial* material = GetMaterial(first, false))
            DestroyMaterial(material, false);
        else
            Log("Cannot destroy material '" + first + "'. Material not found.", kLogProblem);
        return;
    case kDestroyAllMaterials:
        DestroyAllMaterials(false);
        return;
    case kSpawn:
        Spawn(first, call.Argument(1).text);
        return;
    case kDespawn:
        Despawn(spawned.Find(first));
        return;
    case kDespawnAll:
        while (spawned.Count() > 0)
            Despawn(spawned.At(spawned.Count() - 1));
        return;
    default:
        cModule::OnCommand(call);
        return;
    }
}

// The lock is held for the whole command. A texture read started here therefore runs while the
// lock is held, with the inner guards re-entering it.
void cResourceManager::OnTextureCommand(cCommand& call)
{
    Guard guard(ListLock());
    const cString& first = call.Argument(0).text;
    switch (call.id)
    {
    case kCreateTexture:
        // The last argument counts as true when nonzero. For example, the default "0" creates a
        // texture without channels.
        CreateTexture(first, call.Argument(1).IntegerValue(), call.Argument(2).IntegerValue(),
                      call.Argument(3).IntegerValue(), call.Argument(4).value != 0.0f);
        return;
    case kLoadTexture:
        LoadTexture(first, call.Argument(1).IntegerValue(), call.Argument(2).value != 0.0f);
        return;
    case kDestroyTexture:
        DestroyTexture(first);
        return;
    case kDestroyAllTextures:
        DestroyAllTextures();
        return;
    case kCopyTexture:
    {
        cTexture* source = CommandTexture(first);
        // The target is looked up only after the source is found, so a missing source produces one
        // log line, not two.
        cTexture* target = source ? CommandTexture(call.Argument(1).text) : nullptr;
        if (target)
            cTexture::CopyChannel(*source, cChannelData::kAll, *target, cChannelData::kAll,
                                  call.Argument(2).IntegerValue());
        return;
    }
    case kClearTexture:
        if (cTexture* texture = CommandTexture(first))
            texture->Clear(call.Argument(1).bits);
        return;
    case kCopyChannel:
    {
        cTexture* source = CommandTexture(first);
        cTexture* target = source ? CommandTexture(call.Argument(2).text) : nullptr;
        if (target)
            cTexture::CopyChannel(*source, call.Argument(1).IntegerValue(), *target,
                                  call.Argument(3).IntegerValue(), call.Argument(4).IntegerValue());
        return;
    }
    case kClearChannel:
        if (cTexture* texture = CommandTexture(first))
            texture->ClearChannel(call.Argument(1).IntegerValue(), call.Argument(2).value);
        return;
    default:
        cModule::OnCommand(call);
        return;
    }
}

void cResourceManager::OnCommand(cCommand& call)
{
    // Texture ids from kCreateTexture through kDestroyAllTextures, and the two channel commands,
    // go to OnTextureCommand. Every other id, unknown ones included, reaches OnMaterialCommand,
    // whose default passes it on to cModule.
    if (call.id >= kCreateTexture && call.id <= kDestroyAllTextures)
        OnTextureCommand(call);
    else if (call.id == kCopyChannel || call.id == kClearChannel)
        OnTextureCommand(call);
    else
        OnMaterialCommand(call);
}
