// cAnimatedObject: loading models and animations in both forms, the node tree they become, and its render
// walk.
#include "graphics/cAnimatedObject.h"

#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "graphics/EulerRotation.h"
#include "graphics/ModelFileData.h"
#include "graphics/cAnimationFile.h"
#include "graphics/cModelBinaryFormat.h"
#include "graphics/cModelTextReader.h"
#include "graphics/cSkin.h"
#include "platform/OSPaths.h"
#include "script/cFileSystem.h"

#include <cstring>

namespace
{
// The turn that stands a model up from its file's frame (y up) into the world's (-z up).
constexpr float kStandUpAngle = -1.5707964f;
// Every loaded mesh starts with it; SetMeshMaterial and the mesh node's "Material" properties change it.
// Made once, not once a mesh: a load names it for every mesh.
const cString kMeshMaterial("SYSTEM/blendedlighted");

cString ModelPath(const cString& name, const char* extension)
{
    return "Models/" + name + extension;
}

// A file of the file system, read whole, closed when it goes.
class cReadFile
{
public:
    explicit cReadFile(const cString& path)
        : fileSystem(cFileSystem::Get()), file(fileSystem ? fileSystem->Open(path) : nullptr)
    {
    }
    ~cReadFile()
    {
        if (fileSystem)
            fileSystem->Close(file);
    }
    cReadFile(const cReadFile&) = delete;
    cReadFile& operator=(const cReadFile&) = delete;

    bool Exists() const { return fileSystem && fileSystem->Exists(file) && file->loaded; }
    const uint8_t* Data() const { return file->GetData(); }
    int Size() const { return file->GetSize(); }

private:
    cFileSystem* fileSystem;
    cFS_File* file;
};

// Whether the file system would find nothing at path, as the folder's listing shows at little cost;
// false when only opening the path can tell.
bool SurelyMissing(const cString& path)
{
    const cFileSystem* fileSystem = cFileSystem::Get();
    if (!fileSystem)
        return false;
    cString root;
    cString nameBelow;
    fileSystem->SplitPath(path, root, nameBelow);
    return IsSurelyMissing((root + "/" + nameBelow).Text());
}

// Writes the binary form beside a text form and deletes the text; false, after one warning, when either
// cannot be done (the text then stays).
bool ReplaceTextForm(const cModule& log, const cString& textPath, const cString& binaryPath,
                     const std::vector<uint8_t>& bytes)
{
    cFileSystem* fileSystem = cFileSystem::Get();
    if (!fileSystem || !fileSystem->Replace(binaryPath, bytes.data(), int(bytes.size())))
    {
        log.Log("Cannot write '" + binaryPath + "'. '" + textPath + "' stays and is read again next time.",
                kLogWarning);
        return false;
    }
    if (!fileSystem->Delete(textPath))
    {
        log.Log("Cannot delete '" + textPath + "'. It is read again next time.", kLogWarning);
        return false;
    }
    return true;
}
} // namespace

cAnimatedObject::cAnimatedObject()
{
    className = "ANIMATEDOBJECT";
    saveEnabled = false;
    if (!HasClassCommands())
        AddBodyCommands();
}

cAnimatedObject::~cAnimatedObject()
{
    ClearModel();
}

// ---- Loading ----

bool cAnimatedObject::LoadModel(const cString& modelName, float scale, uint32_t tint)
{
    // A model loaded before goes first, so that its nodes neither stay drawn nor leak.
    if (Nodes.Count() > 0)
        ClearModel();
    SetName(ObjectName(modelName));
    saveEnabled = true;
    ModelScale = scale;
    {
        // The thread's last model lends its blocks to the decode, unless a load is under way already.
        static thread_local ModelFileData reused;
        static thread_local bool reusedInUse = false;
        ModelFileData fresh;
        ModelFileData& model = reusedInUse ? fresh : reused;
        const bool lent = &model == &reused;
        reusedInUse = true;
        const bool read = ReadModelFile(modelName, model);
        if (read)
        {
            ScaleAndTint(model, tint);
            BuildNodes(model);
        }
        if (lent)
            reusedInUse = false;
        if (!read)
        {
            saveEnabled = false;
            return false;
        }
    }
    BuildPoseOrder();
    FinishPose();
    EulerRotation(LocalMatrix, {kStandUpAngle, 0.0f, 0.0f});
    Bind();
    return true;
}

cString cAnimatedObject::ObjectName(const cString& modelName)
{
    cString dotted;
    for (int i = 0; i < modelName.Length(); ++i)
        dotted += (modelName[i] == '/' || modelName[i] == '\\') ? '.' : modelName[i];
    return dotted;
}

bool cAnimatedObject::ReadModelFile(const cString& modelName, ModelFileData& model)
{
    const cString textPath = ModelPath(modelName, ".q3dt");
    // Most models have only the binary form: the text form is looked for only when it may be there.
    if (!SurelyMissing(textPath))
    {
        cReadFile text(textPath);
        if (text.Exists())
        {
            ConvertTextModel(modelName, text.Data(), text.Size(), model);
            return true;
        }
    }
    const cString binaryPath = ModelPath(modelName, ".q3d");
    cReadFile binary(binaryPath);
    if (!binary.Exists())
    {
        Log("Cannot find model '" + modelName + "'.", kLogProblem);
        return false;
    }
    return cModelBinaryFormat::Decode(binary.Data(), binary.Size(), binaryPath, *this, model);
}

void cAnimatedObject::ConvertTextModel(const cString& modelName, const uint8_t* bytes, int size,
                                       ModelFileData& model)
{
    const cString textPath = ModelPath(modelName, ".q3dt");
    cModelTextReader::Read(bytes, size, textPath, *this, model);
    ReplaceTextForm(*this, textPath, ModelPath(modelName, ".q3d"), cModelBinaryFormat::Encode(model));
}

void cAnimatedObject::ScaleAndTint(ModelFileData& model, uint32_t tint) const
{
    for (ModelNode& node : model.nodes)
    {
        node.local.SetTranslation(node.local.GetTranslation() * ModelScale);
        if (!node.hasMesh)
            continue;
        for (ModelVertex& vertex : node.mesh.vertices)
        {
            vertex.position *= ModelScale;
            if ((vertex.colour & 0x00FFFFFF) == 0x00FFFFFF)
                vertex.colour = (vertex.colour & 0xFF000000) | (tint & 0x00FFFFFF);
        }
        for (ModelSkinVertex& skinVertex : node.mesh.skinVertices)
            skinVertex.position *= ModelScale;
    }
}

void cAnimatedObject::BuildNodes(const ModelFileData& model)
{
    for (const ModelNode& record : model.nodes)
    {
        cBone* node = QNEW cBone;
        node->name = record.name;
        node->SetLocalMatrix(record.local);
        Nodes.Add(node);
    }
    for (int i = 0; i < Nodes.Count(); ++i)
    {
        const ModelNode& record = model.nodes[size_t(i)];
        if (record.attached)
            (record.parent < 0 ? static_cast<cBone*>(this) : Nodes[record.parent])->AddChild(Nodes[i]);
        if (record.hasMesh)
            AttachMesh(*Nodes[i], record.mesh);
    }
}

void cAnimatedObject::AttachMesh(cBone& node, const ModelMesh& mesh)
{
    cSkin* skin = QNEW cSkin;
    const int vertexCount = int(mesh.vertices.size());
    skin->SetVertexCount(vertexCount);
    skin->vertexBytes = vertexCount * int32_t(sizeof(ModelVertex));
    if (vertexCount > 0)
        std::memcpy(skin->vertexData, mesh.vertices.data(), mesh.vertices.size() * sizeof(ModelVertex));
    // Every part exists before any of them holds a texture or material, in one growth of the list.
    skin->EnsureParts(int(mesh.parts.size()));
    for (size_t p = 0; p < mesh.parts.size(); ++p)
    {
        const ModelPart& part = mesh.parts[p];
        const int indexCount = int(part.indices.size());
        skin->SetIndexCount(int(p), indexCount, true);
        if (indexCount > 0)
            std::memcpy(skin->Indices16(int(p)), part.indices.data(), part.indices.size() * sizeof(uint16_t));
        if (!part.texture.IsEmpty())
            skin->SetPartTextureByName(int(p), 0, part.texture);
    }
    skin->GeometryChanged();
    node.AddModel(skin);
    node.saveEnabled = true;
    skin->SetMaterialAll(kMeshMaterial);
    node.RegisterMaterialProperties(skin->GetMaterialSlotCount());
    if (mesh.skinned)
        AttachSkinning(*skin, mesh);
}

void cAnimatedObject::AttachSkinning(cSkin& skin, const ModelMesh& mesh)
{
    for (const ModelSkinVertex& vertex : mesh.skinVertices)
    {
        const int index = skin.AddSkinVertex(vertex.position.x, vertex.position.y, vertex.position.z);
        skin.SetSkinNormal(index, vertex.normal);
    }
    for (int32_t bone : mesh.bones)
        skin.AddBone(bone >= 0 && bone < Nodes.Count() ? Nodes[bone] : nullptr);
    if (mesh.bones.empty())
        return;
    skin.EnableSkinning();
    // Slots are given back from the last, which is where influences added one by one settle first, so
    // each influence lands in the slot it had.
    for (size_t v = 0; v < mesh.skinVertices.size(); ++v)
    {
        for (int slot = 3; slot >= 0; --slot)
        {
            const ModelInfluence& influence = mesh.skinVertices[v].influences[slot];
            const bool known = influence.bone >= 0 && size_t(influence.bone) < mesh.bones.size();
            const int32_t node = known ? mesh.bones[size_t(influence.bone)] : -1;
            skin.AddInfluence(int(v), node >= 0 && node < Nodes.Count() ? Nodes[node] : nullptr,
                              influence.weight);
        }
    }
}

template <typename Action>
void cAnimatedObject::ForEachMesh(Action action) const
{
    for (cBone* node : Nodes)
    {
        for (int m = 0; m < node->GetModelCount(); ++m)
        {
            if (cSkin* skin = dynamic_cast<cSkin*>(node->GetModel(m)))
                action(*skin);
        }
    }
}

void cAnimatedObject::Bind()
{
    // The nodes take their bind pose while the skinned meshes are hidden; then the meshes bind to it.
    cArray<cSkin*> skinned;
    ForEachMesh(
        [&](cSkin& skin)
        {
            if (skin.IsSkinning() && skin.IsVisible())
                skinned.Add(&skin);
        });
    // Without a skinned mesh both passes would be the same: the tree holds nothing but the nodes and
    // their plain meshes, which come out of a second identical pass as they went in.
    if (skinned.Count() == 0 && OnlyPlainMeshes())
    {
        Render(cMatrix::Identity(), false);
        Update(1.0f, 0.0f);
        return;
    }
    for (cSkin* skin : skinned)
        skin->SetVisible(false);
    Render(cMatrix::Identity(), false);
    for (cSkin* skin : skinned)
        skin->SetVisible(true);
    Render(cMatrix::Identity(), false);
    Update(1.0f, 0.0f);
}

bool cAnimatedObject::OnlyPlainMeshes() const
{
    if (PoseOrder.Count() == 0 || children.Count() != RootNodes || GetModelCount() != 0)
        return false;
    for (const PoseEntry& entry : PoseOrder)
    {
        const cBone& node = *entry.node;
        if (node.children.Count() != entry.nodeChildren)
            return false;
        for (int m = 0; m < node.GetModelCount(); ++m)
        {
            const cSkin* skin = dynamic_cast<const cSkin*>(node.GetModel(m));
            if (!skin || skin->IsSkinning())
                return false;
        }
    }
    return true;
}

bool cAnimatedObject::LoadAnimation(const cString& animationName, int slot, bool loop)
{
    if (slot < 0 || slot >= kMaxAnimationSlots)
    {
        Log(cString::Format("Cannot load animation '%s' into slot %d. Slots run from 0 to %d.",
                            animationName.Text(), slot, kMaxAnimationSlots - 1),
            kLogProblem);
        return false;
    }
    if (!ReadAnimationFile(animationName, slot))
        return false;
    for (cBone* node : Nodes)
    {
        if (AnimationTrack* track = node->FindTrack(slot))
            track->Loop = loop;
    }
    return true;
}

bool cAnimatedObject::ReadAnimationFile(const cString& animationName, int slot)
{
    const cString textPath = ModelPath(animationName, ".qant");
    const cString binaryPath = ModelPath(animationName, ".qan");
    {
        cReadFile text(textPath);
        if (text.Exists())
        {
            cAnimationFile::ReadText(text.Data(), text.Size(), Nodes, slot);
            ReplaceTextForm(*this, textPath, binaryPath, cAnimationFile::Encode(Nodes, slot));
            return true;
        }
    }
    cReadFile binary(binaryPath);
    if (!binary.Exists())
    {
        Log("Cannot find animation '" + animationName + "'.", kLogProblem);
        return false;
    }
    return cAnimationFile::Decode(binary.Data(), binary.Size(), binaryPath, *this, Nodes, slot);
}

void cAnimatedObject::ClearModel()
{
    saveEnabled = false;
    // Nodes out of the tree first, each with the nodes attached below it; then the tree itself.
    cArray<cBone*> outside;
    for (cBone* node : Nodes)
    {
        if (!node->GetParent())
            outside.Add(node);
    }
    for (cBone* node : outside)
        delete node;
    for (int i = children.Count() - 1; i >= 0; --i)
    {
        if (cBone* node = dynamic_cast<cBone*>(children.At(i)))
        {
            RemoveChild(node);
            delete node;
        }
    }
    Nodes.Clear();
    PoseOrder.Clear();
    QueryOrder.Clear();
    RootNodes = 0;
}

// ---- Queries and settings ----

cBone* cAnimatedObject::FindNode(const cString& nodeName) const
{
    for (cBone* node : Nodes)
    {
        if (node->name == nodeName)
            return node;
    }
    return nullptr;
}

void cAnimatedObject::SetMeshMaterial(const cString& materialName)
{
    ForEachMesh([&](cSkin& skin) { skin.SetMaterialAll(materialName); });
}

void cAnimatedObject::SetSkinUpdateInterval(int interval)
{
    ForEachMesh([&](cSkin& skin) { skin.SetUpdateInterval(interval); });
}

// ---- The frame walks ----

void cAnimatedObject::BuildPoseOrder()
{
    PoseOrder.Clear();
    RootNodes = AddPoseEntries(*this, -1);
    for (int entry = 0; entry < PoseOrder.Count(); ++entry)
    {
        const int firstChild = PoseOrder.Count();
        const int nodeChildren = AddPoseEntries(*PoseOrder[entry].node, entry);
        PoseOrder[entry].nodeChildren = nodeChildren;
        PoseOrder[entry].firstChild = firstChild;
    }
    QueryOrder.Clear();
    AddQueryEntries(0, RootNodes, -1);
}

void cAnimatedObject::AddQueryEntries(int first, int count, int parentPosition)
{
    for (int entry = first; entry < first + count; ++entry)
    {
        const int position = QueryOrder.Count();
        QueryOrder.Add(QueryEntry{entry, parentPosition, 0});
        AddQueryEntries(PoseOrder[entry].firstChild, PoseOrder[entry].nodeChildren, position);
        QueryOrder[position].subtreeEnd = QueryOrder.Count();
    }
}

int cAnimatedObject::AddPoseEntries(const cModule& owner, int parentEntry)
{
    int count = 0;
    for (int i = 0; i < owner.children.Count(); ++i)
    {
        if (cBone* node = dynamic_cast<cBone*>(owner.children.At(i)))
        {
            PoseOrder.Add(PoseEntry{node, parentEntry, 0, 0});
            ++count;
        }
    }
    return count;
}

void cAnimatedObject::PlayAnimation(int slot, float blendSeconds)
{
    if (PoseOrder.Count() == 0)
    {
        cBone::PlayAnimation(slot, blendSeconds);
        return;
    }
    for (const PoseEntry& entry : PoseOrder)
        entry.node->PlayOwnAnimation(slot, blendSeconds);
    PlayOwnAnimation(slot, blendSeconds);
}

void cAnimatedObject::SetAnimationSpeed(int slot, float speed)
{
    if (PoseOrder.Count() == 0)
    {
        cBone::SetAnimationSpeed(slot, speed);
        return;
    }
    // Only the tracks the nodes have: making an empty one would pose a node at its parent's origin.
    for (const PoseEntry& entry : PoseOrder)
    {
        if (AnimationTrack* track = entry.node->FindTrack(slot))
            track->PlaybackSpeed = speed;
    }
    if (AnimationTrack* track = FindTrack(slot))
        track->PlaybackSpeed = speed;
}

void cAnimatedObject::PrefetchNode(const cBone& node)
{
    __builtin_prefetch(&node.CurrentTrack);
    __builtin_prefetch(&node.PoseRotation);
    __builtin_prefetch(&node.Killed);
}

void cAnimatedObject::PrefetchPlacing(const cBone& node)
{
    // Its table of operations, for the pending pose, and the matrices placing writes.
    __builtin_prefetch(&node);
    __builtin_prefetch(&node.Killed);
    __builtin_prefetch(&node.PoseRotation);
    __builtin_prefetch(&node.LocalMatrix, 1);
    __builtin_prefetch(&node.SkeletonMatrix, 1);
    __builtin_prefetch(&node.WorldMatrix, 1);
}

template <typename Value, typename Read>
Value cAnimatedObject::FirstEntryValue(Read read) const
{
    int position = 0;
    while (position < QueryOrder.Count())
    {
        const QueryEntry& query = QueryOrder[position];
        const cBone& node = *PoseOrder[query.entry].node;
        const AnimationTrack* track = node.FindTrack(node.GetCurrentAnimation());
        if (!track)
        {
            ++position;
            continue;
        }
        const Value value = read(*track);
        if (query.parent < 0 || value != Value(-1))
            return value;
        position = QueryOrder[query.parent].subtreeEnd;
    }
    return Value(-1);
}

float cAnimatedObject::GetAnimationTime() const
{
    const auto read = [](const AnimationTrack& track) { return track.Time; };
    if (PoseOrder.Count() == 0)
        return cBone::GetAnimationTime();
    if (const AnimationTrack* track = FindTrack(GetCurrentAnimation()))
        return read(*track);
    return FirstEntryValue<float>(read);
}

int cAnimatedObject::GetLoopsDone() const
{
    const auto read = [](const AnimationTrack& track) { return int(track.LoopsDone); };
    if (PoseOrder.Count() == 0)
        return cBone::GetLoopsDone();
    if (const AnimationTrack* track = FindTrack(GetCurrentAnimation()))
        return read(*track);
    return FirstEntryValue<int>(read);
}

void cAnimatedObject::Update(float step, float animationStep)
{
    // A tree put together by hand rather than loaded is walked as nodes walk it.
    if (PoseOrder.Count() == 0)
    {
        cBone::Update(step, animationStep);
        return;
    }
    if (step == 0.0f && animationStep == 0.0f)
        return;
    Animate(animationStep);
    UpdateOwn(step, animationStep, RootNodes);
    // The nodes lie apart in memory and each waits for its first read: ask for the next ones early.
    const int count = PoseOrder.Count();
    for (int i = 0; i < count; ++i)
    {
        if (i + 2 < count)
            PrefetchNode(*PoseOrder[i + 2].node);
        if (i + 1 < count)
        {
            // The next node has arrived by now: its track is the read after it.
            const cBone& next = *PoseOrder[i + 1].node;
            if (const AnimationTrack* track = next.FindTrack(next.CurrentTrack))
                __builtin_prefetch(track);
        }
        const PoseEntry& entry = PoseOrder[i];
        entry.node->Animate(animationStep);
        if (entry.node->HasOwnUpdates(entry.nodeChildren))
            entry.node->UpdateOwn(step, animationStep, entry.nodeChildren);
    }
}

void cAnimatedObject::RenderNodes(bool queue)
{
    Hidden.SetCount(PoseOrder.Count());
    for (int i = 0; i < PoseOrder.Count(); ++i)
    {
        if (i + 3 < PoseOrder.Count())
            PrefetchPlacing(*PoseOrder[i + 3].node);
        const PoseEntry& entry = PoseOrder[i];
        cBone& node = *entry.node;
        Hidden[i] = (entry.parent >= 0 && Hidden[entry.parent]) || node.Killed || node.Suspended;
        if (Hidden[i])
            continue;
        node.FinishPose();
        if (entry.parent < 0)
        {
            node.SkeletonMatrix = node.LocalMatrix;
            node.WorldMatrix = node.LocalMatrix * WorldMatrix;
        }
        else
        {
            const cBone& above = *PoseOrder[entry.parent].node;
            node.SkeletonMatrix = node.LocalMatrix * above.SkeletonMatrix;
            node.WorldMatrix = node.LocalMatrix * above.WorldMatrix;
        }
        node.CaptureBind();
    }
    for (int i = 0; i < PoseOrder.Count(); ++i)
    {
        if (!Hidden[i])
            PoseOrder[i].node->RenderOwn(queue, PoseOrder[i].nodeChildren);
    }
}

void cAnimatedObject::Render(const cMatrix& parentMatrix, bool queue)
{
    if (Killed || Suspended)
        return;
    FinishPose();
    WorldMatrix = LocalMatrix * parentMatrix;
    if (PoseOrder.Count() > 0)
    {
        RenderNodes(queue);
        RenderOwn(queue, RootNodes);
        CaptureBind();
        return;
    }
    // Every node is placed before any mesh is drawn, so a skinned mesh follows this frame's bones
    // wherever they hang in the tree.
    ForEachChildNode([&](cBone& node) { node.Pose(WorldMatrix, cMatrix::Identity()); });
    ForEachChildNode([&](cBone& node) { node.RenderModels(queue); });
    RenderOwn(queue, -1);
    CaptureBind();
}
