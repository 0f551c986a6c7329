// cBone: animation slots and playback on a node, and the pose and render walks of a node tree.
#include "graphics/cBone.h"

#include "base/TrackedAllocator.h"
#include "graphics/EulerRotation.h"

// A node's place comes from its model file and its animation, never from a script.
cBone::cBone() : cBody(WithoutPlaceProperties{})
{
    className = "BONE";
    saveEnabled = false;
    // The body commands are added once for the class, not for every node.
    if (!HasClassCommands())
        AddBodyCommands();
}

cBone::~cBone()
{
    // The node owns every track GetTrack made for it.
    for (AnimationTrack* track : Tracks)
        delete track;
    Tracks.Clear();
}

// ---- Tracks ----

AnimationTrack* cBone::GetTrack(int slot)
{
    if (slot < 0 || slot >= kMaxAnimationSlots)
        return nullptr;
    if (slot >= Tracks.Count())
        Tracks.SetCount(slot + 1);
    if (!Tracks[slot])
        Tracks[slot] = QNEW AnimationTrack;
    return Tracks[slot];
}

void cBone::StartTrack(int slot)
{
    // FindTrack rather than GetTrack: starting a slot the node has no track for makes none.
    if (AnimationTrack* track = FindTrack(slot))
        track->Play(0.0f);
}

void cBone::PlayAnimation(int slot, float blendSeconds)
{
    // Children first, then this node, as for every call that drives the tree.
    ForEachChildNode([&](cBone& child) { child.PlayAnimation(slot, blendSeconds); });
    PlayOwnAnimation(slot, blendSeconds);
}

void cBone::PlayOwnAnimation(int slot, float blendSeconds)
{
    // Asking again for the slot already being blended in restarts nothing.
    if (slot == NextTrack)
        return;
    // A blend in progress is cut short: its target becomes current and the new blend starts from
    // it, e.g. playing 0 while blending to 1, then asking for 2, gives current 1 and next 2.
    if (NextTrack >= 0)
        CurrentTrack = NextTrack;
    // With nothing playing there is nothing to blend from, so the slot is current at once.
    if (CurrentTrack == -1)
    {
        CurrentTrack = slot;
        BlendTime = 0.0f;
        NextTrack = -1;
    }
    else
    {
        NextTrack = slot;
        BlendTime = blendSeconds;
    }
    BlendElapsed = 0.0f;
    StartTrack(slot);
}

void cBone::SetAnimation(int slot)
{
    ForEachChildNode([&](cBone& child) { child.SetAnimation(slot); });
    // No blend: any pending blend is dropped.
    CurrentTrack = slot;
    NextTrack = -1;
    StartTrack(slot);
}

void cBone::StopAnimation()
{
    ForEachChildNode([](cBone& child) { child.StopAnimation(); });
    // The slots stay set; only the tracks stop playing.
    if (AnimationTrack* current = FindTrack(CurrentTrack))
        current->Playing = false;
    if (AnimationTrack* next = FindTrack(NextTrack))
        next->Playing = false;
}

void cBone::SetAnimationSpeed(int slot, float speed)
{
    ForEachChildNode([&](cBone& child) { child.SetAnimationSpeed(slot, speed); });
    // Only a track the node has: making an empty one would pose the node at its parent's origin.
    if (AnimationTrack* track = FindTrack(slot))
        track->PlaybackSpeed = speed;
}

template <typename Value, typename Read>
Value cBone::FirstTrackValue(Read read) const
{
    if (const AnimationTrack* track = FindTrack(GetCurrentAnimation()))
        return read(*track);
    for (int i = 0; i < children.Count(); ++i)
    {
        const cBone* child = dynamic_cast<const cBone*>(children.At(i));
        // A child that is not a node counts as having no track, and a found value equal to -1 is
        // taken as none found.
        const Value value = child ? child->FirstTrackValue<Value>(read) : Value(-1);
        if (value != Value(-1))
            return value;
    }
    return Value(-1);
}

float cBone::GetAnimationTime() const
{
    return FirstTrackValue<float>([](const AnimationTrack& track) { return track.Time; });
}

int cBone::GetLoopsDone() const
{
    return FirstTrackValue<int>([](const AnimationTrack& track) { return int(track.LoopsDone); });
}

// ---- The frame walks ----

void cBone::Animate(float animationStep)
{
    AnimationTrack* current = FindTrack(CurrentTrack);
    AnimationTrack* next = FindTrack(NextTrack);
    // A blend needs two tracks. Without one it would never end (and the node would go on playing a slot
    // that was left); from a track to itself it would advance that track twice a step. So the new slot
    // takes over at once.
    if (NextTrack >= 0 && (!current || !next || current == next))
    {
        CurrentTrack = NextTrack;
        NextTrack = -1;
        BlendTime = BlendElapsed = 0.0f;
        current = next;
        next = nullptr;
    }
    // A node without a track for the current slot keeps its LocalMatrix.
    if (!current)
        return;
    current->Advance(animationStep);
    if (!next)
    {
        current->Sample();
        PoseRotation = current->SampledRotation;
        PoseTranslation = current->SampledTranslation;
        // The matrix is made later by ComputePendingPose, only when it is read.
        PosePending = true;
        return;
    }
    next->Advance(animationStep);
    BlendElapsed += animationStep;
    // Clamped to 0..BlendTime, so a negative step cannot push the blend back before its start.
    if (BlendElapsed > BlendTime)
        BlendElapsed = BlendTime;
    if (BlendElapsed < 0.0f)
        BlendElapsed = 0.0f;
    // A blend of no length is complete at once rather than a division by zero.
    const float f = BlendTime > 0.0f ? BlendElapsed / BlendTime : 1.0f;
    current->Sample();
    next->Sample();
    // The angles are blended component by component, not as rotations.
    PoseRotation = current->SampledRotation * (1.0f - f) + next->SampledRotation * f;
    PoseTranslation = current->SampledTranslation * (1.0f - f) + next->SampledTranslation * f;
    PosePending = true;
    // Once f reaches 1 the next slot becomes current and the following steps sample only it.
    if (f >= 1.0f)
    {
        CurrentTrack = NextTrack;
        NextTrack = -1;
        BlendTime = BlendElapsed = 0.0f;
    }
}

void cBone::ComputePendingPose()
{
    LocalMatrix = EulerPoseMatrix(PoseRotation, PoseTranslation);
    PosePending = false;
}

void cBone::Update(float step, float animationStep)
{
    // A frame with both steps 0 neither advances tracks nor updates models or children.
    if (step == 0.0f && animationStep == 0.0f)
        return;
    Animate(animationStep);
    UpdateModels(animationStep);
    for (int i = 0; i < children.Count(); ++i)
    {
        // Node children and other bodies alike are updated through their own Update.
        if (cBody* child = dynamic_cast<cBody*>(children.At(i)))
            child->Update(step, animationStep);
    }
}

// The meshes of a node seldom animate themselves: only those that do are stepped.
void cBone::UpdateModels(float animationStep)
{
    if (!HasAnimatedModels())
        return;
    for (int i = 0; i < GetModelCount(); ++i)
    {
        if (GetModel(i)->IsAnimated())
            GetModel(i)->Update(animationStep);
    }
}

void cBone::UpdateOwn(float step, float animationStep, int nodeChildren)
{
    UpdateModels(animationStep);
    // nodeChildren is how many children are nodes; if every child is one, there are no other
    // bodies to update.
    if (children.Count() == nodeChildren)
        return;
    for (int i = 0; i < children.Count(); ++i)
    {
        cModule* child = children.At(i);
        if (!dynamic_cast<cBone*>(child))
        {
            if (cBody* body = dynamic_cast<cBody*>(child))
                body->Update(step, animationStep);
        }
    }
}

void cBone::RenderOwn(bool queue, int nodeChildren)
{
    if (children.Count() != nodeChildren)
    {
        for (int i = 0; i < children.Count(); ++i)
        {
            cModule* child = children.At(i);
            if (!dynamic_cast<cBone*>(child))
            {
                if (cBody* body = dynamic_cast<cBody*>(child))
                    body->Render(WorldMatrix, queue);
            }
        }
    }
    // Visible hides only this node's own models; bodies hung below it still render.
    if (!Visible)
        return;
    for (int i = 0; i < GetModelCount(); ++i)
        GetModel(i)->Render(WorldMatrix, queue);
}

void cBone::CaptureBind()
{
    // The inverse bind is taken from the first pose only; later poses leave it as it was.
    if (BindCaptured)
        return;
    InverseBindMatrix = SkeletonMatrix.Inverse();
    BindCaptured = true;
}

void cBone::Pose(const cMatrix& parentWorld, const cMatrix& parentSkeleton)
{
    // A killed or suspended node skips its whole subtree, whose matrices keep their last values.
    if (Killed || Suspended)
        return;
    FinishPose();
    // Local times parent: the node's own transform applies first, then its parent's.
    SkeletonMatrix = LocalMatrix * parentSkeleton;
    WorldMatrix = LocalMatrix * parentWorld;
    ForEachChildNode([&](cBone& child) { child.Pose(WorldMatrix, SkeletonMatrix); });
    CaptureBind();
}

void cBone::RenderModels(bool queue)
{
    if (Killed || Suspended)
        return;
    // Passing -1 never equals the child count, so RenderOwn always scans the children for bodies
    // that are not nodes.
    ForEachChildNode([&](cBone& child) { child.RenderModels(queue); });
    RenderOwn(queue, -1);
}

void cBone::Render(const cMatrix& parentMatrix, bool queue)
{
    // Under another node the skeleton continues from that node; otherwise this node starts it at
    // the identity.
    const cBone* parentNode = dynamic_cast<const cBone*>(GetParent());
    // The whole subtree is posed before any model renders, so skinned meshes see this frame's
    // bones.
    Pose(parentMatrix, parentNode ? parentNode->SkeletonMatrix : cMatrix::Identity());
    RenderModels(queue);
}
