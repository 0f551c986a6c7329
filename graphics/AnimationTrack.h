// AnimationTrack: one node's keys for one animation slot, with its playback position and the pose sampled from it.
#pragma once

#include "base/cArray.h"
#include "base/cMatrix.h"
#include "base/cVector.h"

#include <cstdint>

// One key; also the 28-byte record of the binary animation file.
struct AnimationKey
{
    float Time = 0.0f;   // seconds
    cVector Rotation;    // Euler angles in radians about x, y, z
    cVector Translation; // relative to the parent node
};
static_assert(sizeof(AnimationKey) == 28, "the binary animation file stores keys as they lie in memory");

// Keys are sorted by time with at most one per time. Playback moves Time forward by PlaybackSpeed times
// the step while Playing; at the end a looping track wraps around (counting LoopsDone), a one-shot one
// stops and holds its last pose. Sampling interpolates angles and translations component by component.
class AnimationTrack
{
public:
    // Keys may carry only one half: a new key made for a rotation has translation zero, and the other way
    // round. A key at exactly the same time gets its half overwritten.
    void AddRotationKey(float time, const cVector& angles);
    void AddTranslationKey(float time, const cVector& translation);
    // A whole key, kept in order; one at exactly the same time is replaced. A time that is not a finite
    // number is ignored.
    void AddKey(const AnimationKey& key);
    void ClearKeys();

    // Moves KeyIndex to the key at or before Time.
    void Seek();
    void SetTime(float time);
    // Starts playing from the time, with LoopsDone 0.
    void Play(float time);
    void Advance(float step);
    // Computes the sampled rotation and translation at Time.
    void Sample();
    // Samples and returns the pose as a matrix: the rotation of the sampled angles, the sampled
    // translation in row 3.
    const cMatrix& TrackMatrix();

    int GetKeyCount() const { return Keys.Count(); }
    const AnimationKey& GetKey(int index) const { return Keys[index]; }
    const cArray<AnimationKey>& GetKeys() const { return Keys; }
    const cVector& GetSampledRotation() const { return SampledRotation; }
    const cVector& GetSampledTranslation() const { return SampledTranslation; }

    cArray<AnimationKey> Keys{16};
    float Time = 0.0f;
    float PlaybackSpeed = 1.0f;
    bool Loop = false;
    bool Playing = false;
    int32_t LoopsDone = 0;
    cVector SampledRotation;
    cVector SampledTranslation;
    cMatrix Matrix;
    int32_t KeyIndex = 0;

private:
    // The index of the first key whose time is not below time (the count when none), and whether it lies
    // at exactly that time.
    int FindKey(float time, bool& exact) const;
    // The key at time, made (both halves zero) when there is none.
    AnimationKey& KeyAt(float time);
};
