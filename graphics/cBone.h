// cBone: a node of an animated model: a body whose local matrix its animation tracks drive, one track per animation slot.
#pragma once

#include "base/cArray.h"
#include "base/cMatrix.h"
#include "graphics/AnimationTrack.h"
#include "graphics/cSkinBone.h"
#include "scene/cBody.h"

#include <cstdint>

// Nodes form a tree under their animated object. What callers must know:
//
// - SkeletonMatrix is the node's transform relative to its animated object (LocalMatrix times the parent
//   node's SkeletonMatrix; the object's own is the identity). InverseBindMatrix is the inverse of the
//   SkeletonMatrix the first render found; a skinned mesh moves a vertex by the inverse bind matrix,
//   then the current skeleton matrix of each bone it follows.
// - Animation slots are small numbers (the bugs use 0 walk, 1 idle, 2 attack, 3 special attack, 4 hurt,
//   5 special move). A node may have a track for any of them; playing a slot the node has no track for
//   leaves the node where it is.
// - Playing, stopping and speed calls act on the node's children first, then on the node, so calling
//   them on the animated object drives the whole model. The queries look at the node first, then at its
//   children in child order.
// - Switching slots with PlayAnimation blends the two poses over the blend time, then the new slot is
//   current.
class cBone : public cBody, public cSkinBone
{
public:
    // The largest slot number plus one; a slot beyond it is refused.
    static constexpr int kMaxAnimationSlots = 64;

    cBone();
    ~cBone() override;

    // Advances the tracks and poses the node (both steps 0: nothing), then its models and child nodes.
    void Update(float step, float animationStep) override;
    // Places the node and its subtree, then renders the models of the subtree with this frame's matrices.
    void Render(const cMatrix& parentMatrix, bool queue) override;

    void PlayAnimation(int slot, float blendSeconds);
    void SetAnimation(int slot);
    void StopAnimation();
    void SetAnimationSpeed(int slot, float speed);
    // The slot being blended in, else the current slot; -1 for none.
    int GetCurrentAnimation() const { return NextTrack >= 0 ? NextTrack : CurrentTrack; }
    // The time of the current animation's track on this node, else on the first child that has one;
    // -1 when no node has one.
    float GetAnimationTime() const;
    // The same search for the loops done: a one-shot animation has ended once it is 1 or more.
    int GetLoopsDone() const;

    // The slot's track, made when missing; null for a slot out of range.
    AnimationTrack* GetTrack(int slot);
    // The slot's track, or null. Inline: every node asks for its current track several times a step.
    AnimationTrack* FindTrack(int slot) const
    {
        return slot >= 0 && slot < Tracks.Count() ? Tracks[slot] : nullptr;
    }

    // cSkinBone
    const cMatrix& GetInverseBindMatrix() const override { return InverseBindMatrix; }
    const cMatrix& GetSkeletonMatrix() const override { return SkeletonMatrix; }
    bool IsBindCaptured() const { return BindCaptured; }
    int GetBlendingSlot() const { return NextTrack; }
    int GetPlayingSlot() const { return CurrentTrack; }

protected:
    void CaptureBind();

private:
    // The animated object drives the nodes it loaded in one flat pass instead of the walks below.
    friend class cAnimatedObject;

    // The two halves of Render. Pose computes SkeletonMatrix and WorldMatrix for the node and its subtree
    // and takes the bind matrices the first time; RenderModels renders the models of the subtree
    // (children first) at their nodes' world matrices, and bodies other than nodes below it as bodies
    // render. Every node is placed before any mesh is drawn, so that a skinned mesh follows this frame's
    // bones wherever they hang in the tree.
    void Pose(const cMatrix& parentWorld, const cMatrix& parentSkeleton);
    void RenderModels(bool queue);
    // Advances the current (and blending) tracks by the step and samples the pose from them. LocalMatrix
    // is made from that pose only when something reads it (drawing, a node's place): a run that draws
    // nothing never turns angles into matrices.
    void Animate(float animationStep);
    void ComputePendingPose() override;
    // What a node does for itself after its pose: its models, and the children that are not nodes (a node
    // with as many children as nodeChildren has none of those).
    void UpdateOwn(float step, float animationStep, int nodeChildren);
    // Whether UpdateOwn has anything to do: most nodes have no animated model and no other children, and
    // the flat pass asks this inline rather than calling out for each of them.
    bool HasOwnUpdates(int nodeChildren) const
    {
        return HasAnimatedModels() || children.Count() != nodeChildren;
    }
    // Steps the node's models that animate.
    void UpdateModels(float animationStep);
    void RenderOwn(bool queue, int nodeChildren);
    // What PlayAnimation does on this node alone: it touches no other node, so the order in which a
    // model's nodes take it does not matter.
    void PlayOwnAnimation(int slot, float blendSeconds);
    // The starting of a slot's track that PlayAnimation and SetAnimation share.
    void StartTrack(int slot);
    // A value of the current animation's track on this node, else on the first child that has one; -1
    // when no node has one.
    template <typename Value, typename Read>
    Value FirstTrackValue(Read read) const;
    template <typename Action>
    void ForEachChildNode(Action action) const
    {
        for (int i = 0; i < children.Count(); ++i)
        {
            if (cBone* child = dynamic_cast<cBone*>(children.At(i)))
                action(*child);
        }
    }

    cMatrix InverseBindMatrix;
    cMatrix SkeletonMatrix;
    bool BindCaptured = false;
    cArray<AnimationTrack*> Tracks{16};
    int32_t CurrentTrack = -1;
    int32_t NextTrack = -1;
    float BlendTime = 0.0f;
    float BlendElapsed = 0.0f;
    // The pose the last Animate sampled, while PosePending.
    cVector PoseRotation;
    cVector PoseTranslation;
};
