// cBody: the scene entity with its transform, models, state flags and connections; base of every world
// entity.
#pragma once

#include "base/cArray.h"
#include "base/cMatrix.h"
#include "scene/cBodyModel.h"
#include "script/cModule.h"

#include <vector>

// Everything that has a place in a scene is a body: the game world and its entities, the physics
// shapes, skeleton bones and every interface element. What every caller must know:
//
// - Geometry: row vectors, a point p becomes p * M; LocalMatrix is relative to the parent, WorldMatrix
//   = LocalMatrix * parent's world matrix. Row 0 is the side axis, row 1 the forward axis (the body's
//   direction), row 2 the third axis, row 3 the position. World up is -z: heights are negative z.
// - Two walks a frame from the root: Update (simulation; a body's models are stepped before its
//   children) and Render (world matrices and draw queueing; children before the body's own models).
// - Flags: an invisible body is not drawn and its models are not animated; a suspended body freezes and
//   hides its whole subtree; Kill is one way and makes the body removable on its next Update with a
//   positive step, after which its owner deletes it.
// - Ownership: a body owns its children and its models and deletes them when it dies; both must be
//   created with QNEW. Deleting a body first removes it from every connection.
// - Connections are one-way links between bodies ("ConnectTo"): B is in A's outgoing list exactly when
//   A is in B's incoming list, each at most once. Only outgoing links are saved.
// - Main thread, except while a world loads on the job thread, which builds bodies the renderer does
//   not draw yet.
class cBody : public cModule
{
public:
    // Command ids of the class word "BODY", in template order; subclasses continue after them.
    enum eBodyCommand
    {
        kCommandConnectTo = 0,
        kCommandDisconnectFrom = 1,
        kBodyCommandCount
    };
    // Property ids; subclasses number theirs after the material slots.
    enum eBodyProperty
    {
        kPropertyPosition = 1,
        kPropertyDirection = 2,
        kPropertyMaterial0 = 3, // "Material0" to "Material7"
        kBodyPropertyEnd = kPropertyMaterial0 + 8,
    };
    static constexpr int kMaxMaterialProperties = 8;

    cBody();
    ~cBody() override;

    void OnCommand(cCommand& call) override;
    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;
    // With the save flag on: the "ConnectTo" lines, then the module's own lines.
    void Save(cString& output, const cString& indent, bool recursive) override;

    // One-time set-up of an entity class after Spawn, before it joins its parent.
    virtual void Init() {}
    // Row 3 of LocalMatrix; physics entities also move their bounds.
    virtual void SetPosition(const cVector& position);
    void SetPosition(float x, float y, float z) { SetPosition(cVector(x, y, z)); }
    // step drives the body's own timers, animationStep its models; both in seconds.
    virtual void Update(float step, float animationStep);
    // Computes WorldMatrix and renders the subtree; queue marks the models for drawing this frame.
    virtual void Render(const cMatrix& parent, bool queue);
    virtual void Kill();
    // Factory of the entity classes: a new, unattached instance of the body's own class with that name.
    virtual cBody* Spawn(const cString& bodyName);
    // Turns the body to face along direction, keeping its position.
    virtual void SetDirection(const cVector& direction);

    // Models, owned.
    void AddModel(cBodyModel* model);
    // Removes every occurrence of the model without deleting it.
    void RemoveModel(cBodyModel* model);
    int GetModelCount() const { return Models.Count(); }
    // Whether any model animates (has an Update that does something).
    bool HasAnimatedModels() const { return AnimatedModels > 0; }
    cBodyModel* GetModel(int index) const { return Models[index]; }
    // Registers "Material0" ... for the slots of a single loaded model, at most eight of them.
    void RegisterMaterialProperties(int slotCount);

    // Connections.
    static void Connect(cBody* from, cBody* to);
    static void Disconnect(cBody* from, cBody* to);
    static void ConnectBothWays(cBody* a, cBody* b);
    static void DisconnectBothWays(cBody* a, cBody* b);
    const cArray<cBody*>& GetConnections() const { return Connections; }
    const cArray<cBody*>& GetConnectedFrom() const { return ConnectedFrom; }

    // Transform.
    const cMatrix& GetLocalMatrix() const
    {
        FinishPose();
        return LocalMatrix;
    }
    const cMatrix& GetWorldMatrix() const { return WorldMatrix; }
    // Replaces the rotation rows of LocalMatrix and moves the body with SetPosition to row 3.
    void SetLocalMatrix(const cMatrix& matrix);
    cVector GetPosition() const { return GetLocalMatrix().GetRow(3); }
    cVector GetDirection() const { return GetLocalMatrix().GetRow(1); }
    cVector GetWorldPosition() const { return WorldMatrix.GetRow(3); }
    cVector GetWorldDirection() const { return WorldMatrix.GetRow(1); }

    // Flags.
    bool IsVisible() const { return Visible; }
    void SetVisible(bool visible) { Visible = visible; }
    bool IsKilled() const { return Killed; }
    bool IsRemovable() const { return Removable; }
    bool IsSuspended() const { return Suspended; }
    void SetSuspended(bool suspended) { Suspended = suspended; }
    bool IsLive() const { return !Killed && !Suspended; }
    bool GetDrawSolid() const { return DrawSolid; }
    void SetDrawSolid(bool solid) { DrawSolid = solid; }

    // Walks the children with the child cursor: restart begins at the first child, otherwise the walk
    // goes on after the last one returned. Returns the next visible, unsuspended child, or null at the
    // end, or at once when this body itself is hidden or suspended. Children that are not bodies are
    // passed over.
    cBody* NextActiveChild(bool restart);
    // The child bodies by ascending sort key, equal keys in the order of the children list: the order in
    // which layers that draw in order draw them (later ones on top).
    std::vector<cBody*> ChildrenInKeyOrder() const;

protected:
    // For bodies whose place never comes from a script: no "Position" and "Direction" properties.
    struct WithoutPlaceProperties
    {
    };
    explicit cBody(WithoutPlaceProperties);

    // The three components of a vector property, and back.
    static cVector PropertyVector(const cProperty& property)
    {
        return {property.Get(0), property.Get(1), property.Get(2)};
    }
    static void StorePropertyVector(cProperty& property, const cVector& v)
    {
        property.Set(0, v.x);
        property.Set(1, v.y);
        property.Set(2, v.z);
    }

    // Registers "ConnectTo" and "DisconnectFrom" under the current class word. A subclass that sets its
    // own class word calls it when the interpreter does not know that word yet.
    void AddBodyCommands();

    // A body whose local matrix is costly to make and seldom read (an animated node while nothing is
    // drawn) may leave it pending: it sets PosePending and makes the matrix in ComputePendingPose, which
    // every reader and writer of LocalMatrix here calls first through FinishPose.
    void FinishPose() const
    {
        if (PosePending)
            const_cast<cBody*>(this)->ComputePendingPose();
    }
    // Makes LocalMatrix from what the body kept for it and clears PosePending.
    virtual void ComputePendingPose() { PosePending = false; }

    cMatrix LocalMatrix;
    cMatrix WorldMatrix;
    bool Visible = true;
    bool Killed = false;
    bool Removable = false;
    bool Suspended = false;
    bool DrawSolid = false;
    bool PosePending = false;

private:
    cBody* FindSibling(const cString& siblingName) const;
    // Whether rows 0-2 still hold, to the bit, what SetDirection made of this same direction last time.
    bool DirectionAlreadySet(const cVector& direction) const;
    void DestroyChildren();

    cArray<cBodyModel*> Models{16};
    int AnimatedModels = 0; // how many of Models animate: the others are not stepped
    // The last direction SetDirection turned the body to, bit for bit, and the three rows that made.
    // Steered bodies ask for the same heading step after step: while the rows still hold what that call
    // wrote, asking again has nothing to do. Anything else that writes the rows fails the comparison.
    bool DirectionKnown = false;
    cVector DirectionAsked;
    cVector DirectionRows[3];
    cArray<cBody*> Connections;
    cArray<cBody*> ConnectedFrom;
};
