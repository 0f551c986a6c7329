// cAnimatedObject: a loaded model: the root of a tree of nodes (cBone) with their meshes, animated by slot.
#pragma once

#include "base/cArray.h"
#include "graphics/cBone.h"

#include <cstdint>

class cSkin;
struct ModelFileData;
struct ModelMesh;

// Models and animations live under "Models/" in two forms holding the same data: text (".q3dt",
// ".qant") as the art tools write them, and binary (".q3d", ".qan"). A text form is read once: the loader
// writes the binary form beside it and deletes the text, so the binary form is used from then on. When
// the binary form cannot be written, the text stays and is read again the next time.
//
// The file's frame has y up; a loaded model is turned by -90 degrees about x so that it stands in the
// world, where up is -z. ModelScale scales the rest positions and the meshes, not the animations: an
// animation's translations are made for the scale its model is loaded at.
//
// Nodes are numbered in file order (Nodes); binary animations match their tracks to nodes by that
// number, text animations by name. The tree of a loaded model stays as it was loaded: the object walks
// its nodes in one flat pass, parents before children, rather than down the module tree (bodies that
// callers hang below nodes are still updated and rendered with them).
class cAnimatedObject : public cBone
{
public:
    // The tint that leaves colours unchanged: white vertices take white.
    static constexpr uint32_t kNoTint = 0xFFFFFFFF;

    cAnimatedObject();
    ~cAnimatedObject() override;

    // Animates every node (both steps 0: nothing).
    void Update(float step, float animationStep) override;
    // Places the nodes with this frame's animation, then draws their meshes.
    void Render(const cMatrix& parentMatrix, bool queue) override;

    // Loads "Models/" + name (text or binary form), replacing any model loaded before. Rest positions
    // and meshes are scaled; vertices whose red, green and blue are all 255 take the tint's. False when
    // no model could be loaded (the object is then empty).
    bool LoadModel(const cString& modelName, float scale, uint32_t tint);
    // Loads "Models/" + name into the tracks of a slot of every node; the tracks loop or play once.
    bool LoadAnimation(const cString& animationName, int slot, bool loop);
    // Deletes every node and forgets the model.
    void ClearModel();
    // The name a model file gives its object: the file name with every slash turned into a dot.
    static cString ObjectName(const cString& modelName);

    // The first node of that exact name, or null.
    cBone* FindNode(const cString& nodeName) const;
    int GetNodeCount() const { return Nodes.Count(); }
    cBone* GetNode(int index) const { return Nodes[index]; }
    float GetModelScale() const { return ModelScale; }
    // Playing, the speed and the queries of cBone over the loaded nodes in one flat pass (a tree put together
    // by hand is walked as cBone walks it); the same results, without a cast at every child of every node.
    void PlayAnimation(int slot, float blendSeconds);
    void SetAnimationSpeed(int slot, float speed);
    float GetAnimationTime() const;
    int GetLoopsDone() const;

    // Gives every mesh of the model that material.
    void SetMeshMaterial(const cString& materialName);
    // Skinned meshes skin themselves only every n-th frame (n >= 2); their placement still follows
    // every frame.
    void SetSkinUpdateInterval(int interval);

private:
    // The file read in either form; false when there is none or it cannot be read.
    bool ReadModelFile(const cString& modelName, ModelFileData& model);
    // Reads the text form and tries to leave the binary form in its place.
    void ConvertTextModel(const cString& modelName, const uint8_t* bytes, int size, ModelFileData& model);
    void ScaleAndTint(ModelFileData& model, uint32_t tint) const;
    void BuildNodes(const ModelFileData& model);
    void AttachMesh(cBone& node, const ModelMesh& mesh);
    // The bone list and the influences of a skinned mesh, once every node exists.
    void AttachSkinning(cSkin& skin, const ModelMesh& mesh);
    template <typename Action>
    void ForEachMesh(Action action) const;
    // Renders twice without drawing, so that every node takes its bind pose and the meshes bind to it.
    void Bind();
    // Whether the tree is only nodes carrying meshes that are not skinned: a render of it changes
    // nothing that a second render would change again.
    bool OnlyPlainMeshes() const;
    bool ReadAnimationFile(const cString& animationName, int slot);
    // The loaded tree in the order the flat pass takes it.
    void BuildPoseOrder();
    int AddPoseEntries(const cModule& owner, int parentEntry);
    // The entries of the pose order in the order cBone's queries take them: each node before its subtree.
    void AddQueryEntries(int first, int count, int parentPosition);
    // The first value of the current animation's track in query order, as cBone's queries find it; -1
    // when no node has one. Like them, a -1 found below a root gives up the rest of its parent's subtree.
    template <typename Value, typename Read>
    Value FirstEntryValue(Read read) const;
    // Asks for the parts of a node the passes read first, ahead of the pass reaching it.
    static void PrefetchNode(const cBone& node);
    // Asks for the parts of a node the render pass reads and writes in placing it.
    static void PrefetchPlacing(const cBone& node);
    // The flat render pass: every node placed, then every mesh drawn.
    void RenderNodes(bool queue);

    // A node of the loaded tree: its parent's entry (-1: the object), how many of its children are
    // nodes and the entry of the first of them (they follow one another).
    struct PoseEntry
    {
        cBone* node;
        int32_t parent;
        int32_t nodeChildren;
        int32_t firstChild;
    };

    // A node of the query order: its pose entry, the query position of its parent node (-1 for a root)
    // and the position just past its own subtree.
    struct QueryEntry
    {
        int32_t entry;
        int32_t parent;
        int32_t subtreeEnd;
    };

    float ModelScale = 1.0f;
    cArray<cBone*> Nodes{16};
    cArray<PoseEntry> PoseOrder{16};
    cArray<QueryEntry> QueryOrder{16};
    int32_t RootNodes = 0;
    // Per entry during a render: the node or one above it is killed or suspended.
    cArray<uint8_t> Hidden{16};
};
