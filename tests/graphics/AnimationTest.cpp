// Tests of animation playback on a skeleton: keys, sampling, looping and one-shot ends, blending between slots, the queries the game makes.
#include "GraphicsFixture.h"

#include "graphics/EulerRotation.h"
#include "graphics/cAnimatedObject.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace
{
// A quarter turn in radians, as a float; the keys below and the expected poses both use it, so
// sampled and expected angles come from one value.
constexpr float kHalfPi = 1.5707964f;

// Compares all sixteen elements within 1e-5 and names the one that differs; it is used where a
// pose comes from interpolation, while ExpectSameBits is kept for checks that must match to the
// bit.
void ExpectNear(const cMatrix& actual, const cMatrix& expected, const std::string& what)
{
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], 1e-5f)
                << what << " [" << row << "][" << column << "]";
    }
}

// A two-node skeleton under an animated object: "upper" turns a quarter about z and moves 2 along x over
// two seconds in slot 0; "lower", its child, moves from (0, 1, 0) to (0, 3, 0). Slot 1 holds "upper" still
// at (0, 0, 5); "lower" has no track for it.
class AnimationTest : public GraphicsTest
{
protected:
    // Builds the fixture's skeleton: object holds upper, upper holds lower, and both bones get
    // keys in slots 0 and 1. Only object is deleted in the destructor.
    AnimationTest()
    {
        object = QNEW cAnimatedObject;
        upper = QNEW cBone;
        lower = QNEW cBone;
        upper->name = "upper";
        lower->name = "lower";
        object->AddChild(upper);
        upper->AddChild(lower);
        // Slot 0 of upper takes whole keys, rotation and translation together; lower gets
        // translation keys only, so its rotation stays zero.
        AnimationTrack* track = upper->GetTrack(0);
        track->AddKey({0.0f, {}, {}});
        track->AddKey({2.0f, {0, 0, kHalfPi}, {2, 0, 0}});
        track = lower->GetTrack(0);
        track->AddTranslationKey(0.0f, {0, 1, 0});
        track->AddTranslationKey(2.0f, {0, 3, 0});
        // One key at time 0 gives slot 1 the same pose at any time: upper still at (0, 0, 5).
        upper->GetTrack(1)->AddTranslationKey(0.0f, {0, 0, 5});
    }
    ~AnimationTest() override { delete object; }

    // Touches only the slot 0 tracks, the only ones whose length matters; slot 1 has a single key.
    void SetLooping(bool loop)
    {
        upper->GetTrack(0)->Loop = loop;
        lower->GetTrack(0)->Loop = loop;
    }
    // Updates in steps and renders once, as a frame does.
    void Advance(float seconds, int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            object->Update(seconds / float(steps), seconds / float(steps));
        object->Render(cMatrix::Identity(), true);
    }
    // The poses slot 0 gives at time t.
    static cMatrix UpperAt(float t) { return EulerPoseMatrix({0, 0, kHalfPi * t / 2}, {t, 0, 0}); }
    // Both follow slot 0's keys linearly: at t = 1 upper has turned kHalfPi / 2 and moved 1 along
    // x, and lower sits at (0, 2, 0).
    static cMatrix LowerAt(float t) { return EulerPoseMatrix({}, {0, 1 + t, 0}); }

    cAnimatedObject* object = nullptr;
    cBone* upper = nullptr;
    cBone* lower = nullptr;
};

struct PlaybackCase
{
    const char* name;
    bool loop;
    float seconds;
    int steps;
    float time;     // the animation time afterwards
    float poseTime; // the time the pose is sampled at
    // Loops completed; a one-shot that passed its end counts one.
    int loopsDone;
    // Whether upper's slot 0 track still plays afterwards.
    bool playing;
};

TEST_F(AnimationTest, TracksInterpolateLoopAndStopAtTheirEnd)
{
    // Worked cases on the 2 s track: looping for 2.5 s gives time 0.5 and one loop. A one-shot for
    // 2.5 s keeps time 2.5 but samples its last key at 2.0 and stops. In six 1 s steps it reaches
    // 2, then 3 on the step that passes the end, and its time stays at 3.
    const PlaybackCase cases[] = {
        {"between keys", true, 0.5f, 1, 0.5f, 0.5f, 0, true},
        {"halfway in two steps", true, 1.0f, 2, 1.0f, 1.0f, 0, true},
        {"at the last key", false, 2.0f, 4, 2.0f, 2.0f, 0, true},
        {"a loop wraps around", true, 2.5f, 1, 0.5f, 0.5f, 1, true},
        {"twice round", true, 4.5f, 3, 0.5f, 0.5f, 2, true},
        {"a one-shot holds its last pose", false, 2.5f, 1, 2.5f, 2.0f, 1, false},
        {"and stays there", false, 6.0f, 6, 3.0f, 2.0f, 1, false},
    };
    // Every case calls SetAnimation(0) again, and each expects time to count from 0. So the
    // expectations hold only if setting the slot restarts it.
    for (const PlaybackCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetLooping(c.loop);
        object->SetAnimation(0);
        Advance(c.seconds, c.steps);
        const AnimationTrack* track = upper->FindTrack(0);
        EXPECT_NEAR(object->GetAnimationTime(), c.time, 1e-5f);
        EXPECT_EQ(object->GetLoopsDone(), c.loopsDone);
        EXPECT_EQ(track->Playing, c.playing);
        ExpectNear(upper->GetLocalMatrix(), UpperAt(c.poseTime), "upper");
        // Matrices compose child first: lower's skeleton matrix is its own pose times its
        // parent's.
        ExpectNear(lower->GetSkeletonMatrix(), LowerAt(c.poseTime) * UpperAt(c.poseTime), "lower skeleton");
    }
}

// -1 means no animation, for the slot, the time and the loop count alike.
TEST_F(AnimationTest, WithoutAnAnimationTheQueriesAnswerMinusOne)
{
    EXPECT_EQ(object->GetCurrentAnimation(), -1);
    EXPECT_EQ(object->GetAnimationTime(), -1.0f);
    EXPECT_EQ(object->GetLoopsDone(), -1);
    // A slot no node has a track for sets the slot numbers but gives no time.
    object->SetAnimation(4);
    EXPECT_EQ(object->GetCurrentAnimation(), 4);
    EXPECT_EQ(object->GetAnimationTime(), -1.0f);
    EXPECT_EQ(object->GetLoopsDone(), -1);
}

TEST_F(AnimationTest, PlayingAnotherSlotBlendsOverTheBlendTimeThenMakesItCurrent)
{
    SetLooping(true);
    // Starting from nothing there is nothing to blend from: slot 0 plays at once and no slot is
    // blending.
    object->PlayAnimation(0, 0.3f);
    EXPECT_EQ(upper->GetPlayingSlot(), 0);
    EXPECT_EQ(upper->GetBlendingSlot(), -1);
    Advance(1.0f);
    // The object reports the new slot at once, though upper still blends toward it.
    object->PlayAnimation(1, 0.5f);
    EXPECT_EQ(object->GetCurrentAnimation(), 1);
    Advance(0.25f);
    // Asking for the slot being blended in again changes nothing.
    object->PlayAnimation(1, 0.5f);
    EXPECT_EQ(upper->GetBlendingSlot(), 1);
    // Half way: half of slot 0 at 1.25 seconds, half of slot 1's still pose.
    const cMatrix blended = EulerPoseMatrix({0, 0, 0.5f * kHalfPi * 1.25f / 2}, {0.5f * 1.25f, 0, 2.5f});
    ExpectNear(upper->GetLocalMatrix(), blended, "half blended");
    // Upper's time counts from the switch: 0.25 s into the new slot.
    EXPECT_NEAR(upper->GetAnimationTime(), 0.25f, 1e-5f);
    // The second 0.25 s completes the 0.5 s blend, and slot 1 becomes the playing slot.
    Advance(0.25f);
    EXPECT_EQ(upper->GetPlayingSlot(), 1);
    EXPECT_EQ(upper->GetBlendingSlot(), -1);
    ExpectNear(upper->GetLocalMatrix(), EulerPoseMatrix({}, {0, 0, 5}), "slot 1");
    // "lower" has no track for slot 1: it took it over at once and stays where slot 0 left it.
    EXPECT_EQ(lower->GetPlayingSlot(), 1);
    EXPECT_EQ(lower->GetBlendingSlot(), -1);
    ExpectNear(lower->GetLocalMatrix(), LowerAt(1.0f), "lower keeps its pose");
}

TEST_F(AnimationTest, ABlendOfNoLengthCompletesAtTheNextUpdate)
{
    // With a blend time of 0 the switch below finishes at the first update, here after 0.1 s.
    object->PlayAnimation(0, 0.0f);
    Advance(0.5f);
    object->PlayAnimation(1, 0.0f);
    Advance(0.1f);
    EXPECT_EQ(upper->GetPlayingSlot(), 1);
    ExpectNear(upper->GetLocalMatrix(), EulerPoseMatrix({}, {0, 0, 5}), "slot 1");
}

TEST_F(AnimationTest, PlayingTheCurrentSlotAgainRestartsItAtItsOwnPace)
{
    SetLooping(true);
    object->PlayAnimation(0, 0.5f);
    Advance(1.5f);
    // Asking for the playing slot again restarts it at time 0 with no blend. After 0.25 s the pose
    // is slot 0's at 0.25 s, not at 1.75 s.
    object->PlayAnimation(0, 0.5f);
    Advance(0.25f);
    EXPECT_NEAR(upper->GetAnimationTime(), 0.25f, 1e-5f);
    EXPECT_EQ(upper->GetPlayingSlot(), 0);
    EXPECT_EQ(upper->GetBlendingSlot(), -1);
    ExpectNear(upper->GetLocalMatrix(), UpperAt(0.25f), "restarted");
}

TEST_F(AnimationTest, ANodeComesBackToLifeWhenASlotItHasFollowsOneItLacks)
{
    // Lower has no slot 1 track, so its local matrix stays the identity.
    object->SetAnimation(1);
    Advance(0.5f);
    const cMatrix still = lower->GetLocalMatrix();
    ExpectNear(still, cMatrix::Identity(), "lower without a track");
    object->PlayAnimation(0, 0.5f);
    Advance(0.5f);
    EXPECT_EQ(lower->GetPlayingSlot(), 0);
    // After 0.5 s lower plays slot 0 at time 0.5 s, posed from its own keys.
    ExpectNear(lower->GetLocalMatrix(), LowerAt(0.5f), "lower plays slot 0");
}

TEST_F(AnimationTest, SpeedAndStopActOnTheTracksThatExist)
{
    SetLooping(true);
    object->SetAnimation(0);
    // Speed 2 doubles the animation time: the 0.5 s advance below gives 1.0.
    object->SetAnimationSpeed(0, 2.0f);
    // A speed for a slot "lower" lacks makes no empty track, which would pose it at its parent's origin.
    object->SetAnimationSpeed(1, 3.0f);
    EXPECT_EQ(lower->FindTrack(1), nullptr);
    EXPECT_EQ(upper->FindTrack(1)->PlaybackSpeed, 3.0f);
    Advance(0.5f);
    EXPECT_NEAR(object->GetAnimationTime(), 1.0f, 1e-5f);
    // Stopping freezes the time, so another 0.5 s leaves it at 1.0, and it clears Playing.
    object->StopAnimation();
    Advance(0.5f);
    EXPECT_NEAR(object->GetAnimationTime(), 1.0f, 1e-5f);
    EXPECT_FALSE(lower->FindTrack(0)->Playing);
}

TEST_F(AnimationTest, TheBindPoseIsTakenAtTheFirstRenderOnly)
{
    upper->SetLocalMatrix(EulerPoseMatrix({0, 0, kHalfPi}, {1, 2, 3}));
    lower->SetLocalMatrix(EulerPoseMatrix({}, {0, 4, 0}));
    // The first render takes the bind pose from the skeleton matrix then; the animated render
    // later must leave it as it was.
    object->Render(cMatrix::Identity(), false);
    const cMatrix bind = lower->GetSkeletonMatrix();
    ExpectNear(lower->GetInverseBindMatrix() * bind, cMatrix::Identity(), "inverse bind");
    object->SetAnimation(0);
    Advance(1.0f);
    ExpectNear(lower->GetInverseBindMatrix() * bind, cMatrix::Identity(), "bind kept");
    // The object itself is the root, and its inverse bind stays the identity.
    ExpectNear(object->GetInverseBindMatrix(), cMatrix::Identity(), "the object's own");
}

TEST_F(AnimationTest, NodesTakeTheObjectsPlacementInTheWorld)
{
    object->SetLocalMatrix(EulerPoseMatrix({}, {10, 0, 0}));
    object->SetAnimation(0);
    const cMatrix parent = EulerPoseMatrix({0, 0, kHalfPi}, {0, 0, -7});
    object->Update(1.0f, 1.0f);
    object->Render(parent, true);
    // A node's world matrix is its skeleton matrix times the object's local matrix times the
    // parent passed to Render.
    const cMatrix objectWorld = EulerPoseMatrix({}, {10, 0, 0}) * parent;
    ExpectNear(lower->GetWorldMatrix(), LowerAt(1.0f) * UpperAt(1.0f) * objectWorld, "world");
    ExpectNear(lower->GetSkeletonMatrix(), LowerAt(1.0f) * UpperAt(1.0f), "skeleton");
}

// memcmp compares raw bytes, so any rounding difference fails, and so does 0.0 against -0.0.
void ExpectSameBits(const cMatrix& actual, const cMatrix& expected, const std::string& what)
{
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(cMatrix)), 0) << what;
}

// A step keeps the pose it sampled and makes the matrix only when something reads it: whatever happens to
// the tracks in between, the reader gets the bits the step would have made, and a place set meanwhile
// lands on that pose.
TEST_F(AnimationTest, APoseReadLaterIsTheOneItsStepSampledToTheBit)
{
    SetLooping(true);
    object->SetAnimation(0);
    // This step samples slot 0 at 0.7 s. The jump to 1.9 s and the new blend below must not change
    // what upper's local matrix reads.
    object->Update(0.7f, 0.7f);
    AnimationTrack* walk = upper->FindTrack(0);
    const cMatrix sampled = walk->TrackMatrix();
    const cMatrix lowerSampled = lower->FindTrack(0)->TrackMatrix();
    walk->SetTime(1.9f);
    object->PlayAnimation(1, 0.5f);
    ExpectSameBits(upper->GetLocalMatrix(), sampled, "read after the tracks moved on");
    ExpectSameBits(upper->GetLocalMatrix(), sampled, "read twice");

    // With walk back at 0.7 s, the test samples both tracks itself after the step. It rebuilds the
    // blend from SampledRotation and SampledTranslation with f = 0.2 / 0.5 = 0.4, so slot 0 weighs
    // 0.6.
    walk->SetTime(0.7f);
    object->Update(0.2f, 0.2f);
    walk->Sample();
    upper->FindTrack(1)->Sample();
    const float f = 0.2f / 0.5f;
    const cMatrix blended =
        EulerPoseMatrix(walk->SampledRotation * (1.0f - f) + upper->FindTrack(1)->SampledRotation * f,
                        walk->SampledTranslation * (1.0f - f) + upper->FindTrack(1)->SampledTranslation * f);
    upper->SetPosition({7, 8, 9});
    cMatrix placed = blended;
    // A position set during a blend replaces only row 3, the translation row, of the blended
    // matrix.
    placed.SetRow(3, {7, 8, 9});
    ExpectSameBits(upper->GetLocalMatrix(), placed, "placed while blending");

    const cMatrix parent = EulerPoseMatrix({0.3f, 0, 1.1f}, {4, 5, 6});
    object->Render(parent, false);
    const cMatrix objectWorld = object->GetLocalMatrix() * parent;
    // Lower is drawn from its own sampled track matrix, upper's placed pose and the object's world
    // matrix, composed child first.
    ExpectSameBits(lower->GetWorldMatrix(), lowerSampled * (placed * objectWorld), "drawn");
}

// A way to fill a track, and the sorted keys it must end with.
struct KeyCase
{
    const char* name;
    std::function<void(AnimationTrack&)> fill;
    std::vector<AnimationKey> keys;
};

TEST_F(AnimationTest, KeysStaySortedWithOneKeyPerTime)
{
    // Keys at the same time merge: a rotation and a translation at 1.0 make one key. A key of an
    // earlier time goes first, with its missing half zero. A whole key at a time already taken
    // replaces the old one, so 2.0 ends with {4, 0, 0}. NaN and infinite times are dropped.
    const KeyCase cases[] = {
        {"halves of one time share a key",
         [](AnimationTrack& t)
         {
             t.AddRotationKey(1.0f, {1, 2, 3});
             t.AddTranslationKey(1.0f, {4, 5, 6});
         },
         {{1.0f, {1, 2, 3}, {4, 5, 6}}}},
        {"an earlier key goes first with its other half zero",
         [](AnimationTrack& t)
         {
             t.AddRotationKey(1.0f, {1, 2, 3});
             t.AddTranslationKey(0.5f, {4, 5, 6});
         },
         {{0.5f, {}, {4, 5, 6}}, {1.0f, {1, 2, 3}, {}}}},
        {"whole keys out of order",
         [](AnimationTrack& t)
         {
             t.AddKey({2.0f, {1, 0, 0}, {}});
             t.AddKey({0.0f, {2, 0, 0}, {}});
             t.AddKey({1.0f, {3, 0, 0}, {}});
             t.AddKey({2.0f, {4, 0, 0}, {}});
         },
         {{0.0f, {2, 0, 0}, {}}, {1.0f, {3, 0, 0}, {}}, {2.0f, {4, 0, 0}, {}}}},
        {"times that are no number are passed over",
         [](AnimationTrack& t)
         {
             t.AddKey({NAN, {1, 0, 0}, {}});
             t.AddRotationKey(INFINITY, {1, 0, 0});
             t.AddKey({0.5f, {2, 0, 0}, {}});
         },
         {{0.5f, {2, 0, 0}, {}}}},
    };
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case fills a fresh track outside any skeleton.
        AnimationTrack track;
        c.fill(track);
        ASSERT_EQ(track.GetKeyCount(), int(c.keys.size()));
        for (int i = 0; i < track.GetKeyCount(); ++i)
        {
            EXPECT_EQ(track.GetKey(i).Time, c.keys[size_t(i)].Time);
            EXPECT_EQ(track.GetKey(i).Rotation, c.keys[size_t(i)].Rotation);
            EXPECT_EQ(track.GetKey(i).Translation, c.keys[size_t(i)].Translation);
        }
    }
}

TEST_F(AnimationTest, EulerAnglesTurnAboutXThenYThenZ)
{
    const cVector angles(0.3f, -0.7f, 1.1f);
    cMatrix euler;
    EulerRotation(euler, angles);
    // The angles act about x first, then y, then z, in the same child-first order used for the
    // poses above.
    const cMatrix composed =
        cMatrix::RotationX(angles.x) * cMatrix::RotationY(angles.y) * cMatrix::RotationZ(angles.z);
    ExpectNear(euler, composed, "euler");
}
} // namespace
