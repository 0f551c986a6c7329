// AnimationTrack: key insertion, seeking, playback and sampling of one node's track.
#include "graphics/AnimationTrack.h"

#include "graphics/EulerRotation.h"

#include <cmath>

// With keys at 0, 1 and 2, time 1.5 gives index 2 not exact, time 1 gives index 1 exact, and time
// 3 gives 3, the count.
int AnimationTrack::FindKey(float time, bool& exact) const
{
    // Keys are sorted, so the first key not below the time is found by halving.
    int low = 0;
    int high = Keys.Count();
    while (low < high)
    {
        const int middle = (low + high) / 2;
        if (Keys[middle].Time < time)
            low = middle + 1;
        else
            high = middle;
    }
    // The count check comes first so an index past the end is never read.
    exact = low < Keys.Count() && Keys[low].Time == time;
    return low;
}

AnimationKey& AnimationTrack::KeyAt(float time)
{
    bool exact = false;
    const int index = FindKey(time, exact);
    if (exact)
        return Keys[index];
    AnimationKey key;
    key.Time = time;
    // Inserting at the found index keeps the keys sorted with one per time.
    return Keys[Keys.Insert(index, key)];
}

void AnimationTrack::AddRotationKey(float time, const cVector& angles)
{
    // Non-finite times are dropped since they would break the ordering the search relies on.
    if (std::isfinite(time))
        KeyAt(time).Rotation = angles;
}

void AnimationTrack::AddTranslationKey(float time, const cVector& translation)
{
    if (std::isfinite(time))
        KeyAt(time).Translation = translation;
}

void AnimationTrack::AddKey(const AnimationKey& key)
{
    if (!std::isfinite(key.Time))
        return;
    // Keys read in order only ever append here.
    if (Keys.Count() == 0 || Keys[Keys.Count() - 1].Time < key.Time)
    {
        Keys.Add(key);
        return;
    }
    KeyAt(key.Time) = key;
}

void AnimationTrack::ClearKeys()
{
    Keys.Clear();
    KeyIndex = 0;
}

void AnimationTrack::Seek()
{
    // With no keys last is -1 and KeyIndex ends at 0; otherwise the index is held in range, then
    // walked forward while the next key is not after Time and back while its own key is after
    // Time.
    const int last = Keys.Count() - 1;
    if (KeyIndex > last)
        KeyIndex = last;
    if (KeyIndex < 0)
        KeyIndex = 0;
    while (KeyIndex < last && Time >= Keys[KeyIndex + 1].Time)
        ++KeyIndex;
    while (KeyIndex > 0 && Time < Keys[KeyIndex].Time)
        --KeyIndex;
}

void AnimationTrack::SetTime(float time)
{
    if (time == Time)
        return;
    Time = time;
    Seek();
}

void AnimationTrack::Play(float time)
{
    Playing = true;
    LoopsDone = 0;
    SetTime(time);
}

void AnimationTrack::Advance(float step)
{
    if (!Playing)
        return;
    Time += PlaybackSpeed * step;
    Seek();
    const int last = Keys.Count() - 1;
    // Playback ends only at the last key with Time strictly past it, so landing exactly on it
    // keeps playing.
    if (last < 0 || KeyIndex != last || !(Time > Keys[last].Time))
        return;
    ++LoopsDone;
    if (Loop)
        SetTime(Time - Keys[last].Time);
    else
        Playing = false;
}

void AnimationTrack::Sample()
{
    const int count = Keys.Count();
    if (count == 0)
    {
        SampledRotation = cVector();
        SampledTranslation = cVector();
        return;
    }
    // Holds an index left past the keys within range.
    if (KeyIndex >= count)
        KeyIndex = count - 1;
    const AnimationKey& at = Keys[KeyIndex];
    // Before the first key or at the last, that key's pose is held unblended.
    if (KeyIndex == count - 1 || (KeyIndex == 0 && Time < at.Time))
    {
        SampledRotation = at.Rotation;
        SampledTranslation = at.Translation;
        return;
    }
    const AnimationKey& next = Keys[KeyIndex + 1];
    // Keys at 1 and 3 with Time 1.5 give 0.25; keys have distinct times, so the divisor is not
    // zero.
    const float g = (Time - at.Time) / (next.Time - at.Time);
    SampledRotation = at.Rotation * (1.0f - g) + next.Rotation * g;
    SampledTranslation = at.Translation * (1.0f - g) + next.Translation * g;
}

const cMatrix& AnimationTrack::TrackMatrix()
{
    Sample();
    Matrix = EulerPoseMatrix(SampledRotation, SampledTranslation);
    return Matrix;
}
