// cInsectAnimator: the six animations of a bug class: walk, idle, attack, special attack, hurt, special move.
#include "tools/datagen/cInsectAnimator.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2.0f * kPi;

// A smooth hump: 1 at the centre, 0 at width and more away from it.
float Bump(float t, float centre, float width)
{
    // Clamped to plus or minus one, so past the width the cosine sits at pi and gives 0; halfway
    // out it gives 0.5.
    const float x = std::clamp((t - centre) / width, -1.0f, 1.0f);
    return 0.5f * (1.0f + std::cos(kPi * x));
}

float Ease(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    // Smoothstep: 0 and 1 at the ends with a flat slope there; Ease(0.5) is 0.5.
    return t * t * (3.0f - 2.0f * t);
}

// Rises until `from`, stays up until `to`, and falls back to 0 by `end`.
float Hold(float t, float from, float to, float end)
{
    // The 0.01 floor keeps the rise from dividing by zero when from is 0.
    if (t < from)
        return Ease(t / std::max(from, 0.01f));
    if (t <= to)
        return 1.0f;
    // Past end Ease clamps to 1, so the result is 0; with to 0.4 and end 0.6, t 0.5 gives 0.5.
    return 1.0f - Ease((t - to) / std::max(end - to, 0.01f));
}

using Deltas = std::vector<cPose>;

// Building blocks of movement that add offsets to per-node deltas indexed by node, so several can
// be summed in one frame.
class cMotion
{
public:
    cMotion(const cInsectRig& insect, const cInsectSkeleton& parts, size_t nodeCount)
        : rig(insect), skeleton(parts), count(nodeCount)
    {
    }

    // Samples the movement into an animation of the given length.
    cAnimation Sample(const std::string& name, float length, bool fine,
                      const std::function<void(float, Deltas&)>& move, const cBuiltModel& model) const
    {
        cAnimation animation;
        animation.name = name;
        animation.tracks.resize(count);
        // Fine sampling, 96 keys a second instead of 30, is used for fliers: a 1 s animation gets
        // 97 keys instead of 31.
        const float step = fine ? 1.0f / 96.0f : 1.0f / 30.0f;
        // At least two keys, spread evenly; the last is set to exactly length so rounding cannot
        // leave it short.
        const int keys = std::max(2, int(std::lround(length / step)) + 1);
        for (int k = 0; k < keys; ++k)
        {
            const float t = k == keys - 1 ? length : float(k) * length / float(keys - 1);
            // Each key starts from zero deltas, which move adds onto.
            Deltas deltas(count);
            move(t, deltas);
            for (size_t n = 0; n < count; ++n)
            {
                const cPose& rest = model.nodes[n].rest;
                cAnimationKey key;
                key.time = t;
                key.rotation = rest.rotation + deltas[n].rotation;
                // Rest and delta positions are summed and then scaled by the rig together.
                key.translation = (rest.position + deltas[n].position) * rig.scale;
                animation.tracks[n].push_back(key);
            }
        }
        return animation;
    }

    // Six or eight legs stepping in two alternating sets; phase in radians, one stride per turn.
    void Gait(float phase, float stride, float lift, Deltas& d) const
    {
        for (const cInsectSkeleton::Leg& leg : skeleton.legs)
        {
            // The two groups are half a turn apart, making the alternating sets; each pair lags
            // 0.25 rad more than the pair before it.
            const float legPhase = phase + (leg.group ? kPi : 0.0f) + float(leg.pair) * 0.25f;
            const float swing = std::cos(legPhase);
            // A leg lifts only during the half turn where the sine is negative; otherwise raise is
            // 0.
            const float raise = std::max(0.0f, -std::sin(legPhase));
            // side mirrors left and right legs, so both sides swing the same way.
            d[size_t(leg.femur)].rotation.y += -leg.side * stride * swing;
            d[size_t(leg.femur)].rotation.z += leg.side * lift * raise;
            d[size_t(leg.shin)].rotation.z += leg.side * lift * 0.5f * raise;
        }
    }

    // Strokes of all legs together, strongest at the back: the swimmers' paddling.
    void Paddle(float phase, Deltas& d) const
    {
        for (const cInsectSkeleton::Leg& leg : skeleton.legs)
        {
            // Weights run from 0.4 at the front pair to 1.0 at the back: with three pairs, 0.4,
            // 0.7 and 1.0. The max keeps a single pair from dividing by zero.
            const float weight = 0.4f + 0.6f * float(leg.pair) / float(std::max(skeleton.pairCount - 1, 1));
            const float stroke = std::sin(phase - float(leg.pair) * 0.4f);
            d[size_t(leg.femur)].rotation.y += -leg.side * 0.6f * weight * stroke;
            d[size_t(leg.femur)].rotation.z += -leg.side * 0.25f;
            d[size_t(leg.shin)].rotation.z += leg.side * 0.2f * weight * std::cos(phase);
        }
    }

    // Wings spread and beating, legs hanging: the flight of a flier.
    void Fly(float t, float length, Deltas& d) const
    {
        const float beats = 12.0f;
        for (size_t w = 0; w < skeleton.wings.size(); ++w)
        {
            const float side = skeleton.wingSides[w];
            // The wings from the third one on beat 0.6 rad behind the first two.
            const float lag = w >= 2 ? 0.6f : 0.0f;
            // Twelve beats over length, so the beat ends where it began.
            const float beat = std::sin(kTwoPi * beats * t / length - lag);
            cPose& wing = d[size_t(skeleton.wings[w])];
            wing.rotation.y += -side * 1.15f;
            wing.rotation.z += side * (0.15f + 0.75f * beat);
        }
        for (int i = 0; i < 2; ++i)
        {
            // A negative index means the model has no such shell.
            if (skeleton.shells[i] < 0)
                continue;
            const float side = i == 0 ? 1.0f : -1.0f;
            d[size_t(skeleton.shells[i])].rotation.z += side * 0.7f;
            d[size_t(skeleton.shells[i])].rotation.x += -0.35f;
        }
        const float phase = kTwoPi * t / length;
        for (const cInsectSkeleton::Leg& leg : skeleton.legs)
        {
            d[size_t(leg.femur)].rotation.z += -leg.side * 0.35f;
            d[size_t(leg.femur)].rotation.y += leg.side * (0.25f + 0.05f * std::sin(phase + float(leg.pair)));
            d[size_t(leg.shin)].rotation.z += -leg.side * 0.3f;
        }
        Body(d).position.y += 0.12f * std::sin(phase);
        Body(d).rotation.x += -0.08f + 0.03f * std::cos(phase);
        if (skeleton.abdomen >= 0)
            d[size_t(skeleton.abdomen)].rotation.x += 0.06f * std::sin(2.0f * phase);
    }

    // The feelers and jaws never stay quite still.
    void Fidget(float phase, float amount, Deltas& d) const
    {
        for (int i = 0; i < 2; ++i)
        {
            const float side = i == 0 ? 1.0f : -1.0f;
            if (skeleton.feelers[i] >= 0)
            {
                // The two feelers get opposite phase offsets, so they never move quite together.
                d[size_t(skeleton.feelers[i])].rotation.x += amount * 0.2f * std::sin(2.0f * phase + side);
                d[size_t(skeleton.feelers[i])].rotation.y += amount * side * 0.15f * std::sin(3.0f * phase);
            }
        }
    }

    void OpenJaws(float amount, Deltas& d) const
    {
        for (int i = 0; i < 2; ++i)
        {
            // Jaws are optional; opposite signs turn the two apart.
            if (skeleton.jaws[i] >= 0)
                d[size_t(skeleton.jaws[i])].rotation.y += (i == 0 ? 1.0f : -1.0f) * amount;
        }
    }

    // A larva's crawl: a wave of lifted segments running from tail to head.
    void Crawl(float phase, float height, Deltas& d) const
    {
        const float sl = rig.segment[0];
        for (size_t k = 0; k < skeleton.segments.size(); ++k)
        {
            // Each segment is 0.8 rad behind the one before, so the wave runs along the body.
            const float wave = std::sin(phase - float(k) * 0.8f);
            cPose& segment = d[size_t(skeleton.segments[k])];
            // Only the positive half of the wave lifts a segment; the forward and back shift
            // follows the whole wave.
            segment.position.y += height * rig.segment[2] * std::max(0.0f, wave);
            segment.position.z += -0.06f * sl * wave;
            segment.rotation.x += -0.15f * std::cos(phase - float(k) * 0.8f) * height;
        }
    }

    // A larva rears its front: each segment toward the head rises more.
    void Rear(float amount, Deltas& d) const
    {
        const size_t n = skeleton.segments.size();
        for (size_t k = 0; k < n; ++k)
        {
            // The share grows with the square of the place along the body: with five segments, 0,
            // 0.0625, 0.25, 0.5625 and 1.
            const float share = std::pow(float(k) / float(n - 1), 2.0f);
            cPose& segment = d[size_t(skeleton.segments[k])];
            segment.position.y += amount * share * rig.segment[2] * 1.6f;
            segment.position.z += -amount * share * rig.segment[0] * 0.5f;
            segment.rotation.x += -amount * share * 0.9f;
        }
    }

    cPose& Body(Deltas& d) const { return d[size_t(skeleton.body)]; }
    // A rig with segments is treated as a larva.
    bool Larva() const { return !skeleton.segments.empty(); }

    const cInsectRig& rig;
    const cInsectSkeleton& skeleton;
    size_t count;
};

class cAnimations
{
public:
    cAnimations(const cInsectRig& insect, const cInsectSkeleton& parts, cBuiltModel& built)
        : rig(insect), motion(insect, parts, built.nodes.size()), model(built)
    {
    }

    void MakeAll()
    {
        // Names are "Bugs/<name>_walk" and so on; the painter poses portraits from the "_idle"
        // one.
        const std::string base = "Bugs/" + rig.name;
        Add(base + "_walk", cInsectAnimator::kWalkLength, [this](float t, Deltas& d) { Walk(t, d); });
        Add(base + "_idle", cInsectAnimator::kIdleLength, [this](float t, Deltas& d) { Idle(t, d); });
        Add(base + "_attack", rig.attackLength, [this](float t, Deltas& d) { Attack(t, d); });
        Add(base + "_special", rig.specialLength, [this](float t, Deltas& d) { Special(t, d); });
        Add(base + "_hurt", cInsectAnimator::kHurtLength, [this](float t, Deltas& d) { Hurt(t, d); });
        Add(base + "_move", cInsectAnimator::kMoveLength, [this](float t, Deltas& d) { Move(t, d); });
    }

private:
    void Add(const std::string& name, float length, const std::function<void(float, Deltas&)>& move)
    {
        // Fine sampling is chosen by whether the rig flies.
        model.animations.push_back(motion.Sample(name, length, rig.flier, move, model));
    }

    float Length() const { return motion.skeleton.length; }

    void Walk(float t, Deltas& d) const
    {
        const float phase = kTwoPi * t / cInsectAnimator::kWalkLength;
        // Fliers fly and larvae crawl; the early returns skip the stepping below.
        if (rig.flier)
            return motion.Fly(t, cInsectAnimator::kWalkLength, d);
        if (motion.Larva())
            return motion.Crawl(phase, 0.35f, d);
        // Eight-legged bugs take a shorter stride.
        motion.Gait(phase, rig.legCount == 8 ? 0.28f : 0.38f, 0.45f, d);
        // The body bobs twice per stride cycle.
        motion.Body(d).position.y += 0.04f * rig.stance * std::cos(2.0f * phase);
        motion.Body(d).rotation.z += 0.03f * std::sin(phase);
        Turn(motion.skeleton.head, 0.0f, 0.06f * std::sin(phase), d);
        Turn(motion.skeleton.abdomen, 0.04f * std::cos(2.0f * phase), -0.07f * std::sin(phase), d);
        motion.Fidget(phase, 1.0f, d);
    }

    void Idle(float t, Deltas& d) const
    {
        const float phase = kTwoPi * t / cInsectAnimator::kIdleLength;
        if (rig.flier)
        {
            // Half the idle length packs 24 beats into the idle, still a whole number, so the loop
            // stays seamless.
            motion.Fly(t, cInsectAnimator::kIdleLength * 0.5f, d);
            motion.Fidget(phase, 1.0f, d);
            return;
        }
        motion.Body(d).position.y += 0.02f * rig.stance * std::sin(phase);
        Turn(motion.skeleton.head, 0.05f * std::sin(2.0f * phase), 0.18f * std::sin(phase), d);
        Turn(motion.skeleton.abdomen, 0.06f * std::sin(phase), 0.0f, d);
        motion.OpenJaws(0.08f * (1.0f - std::cos(2.0f * phase)), d);
        motion.Fidget(phase, 1.5f, d);
        if (motion.Larva())
            motion.Rear(0.08f * (1.0f - std::cos(phase)), d);
        for (const cInsectSkeleton::Leg& leg : motion.skeleton.legs)
        {
            // Only the front pair of legs shifts while idle.
            if (leg.pair == 0)
                d[size_t(leg.femur)].rotation.y += 0.05f * std::sin(phase);
        }
    }

    // The envelopes of a swing: a wind-up before the first hit and a strike at each hit.
    float Windup(float t, const std::vector<float>& hits) const
    {
        // Peaks at 0.6 of the first hit and is 0 at the start and at 1.2 of it: a first hit at 0.5
        // peaks at 0.3 and is gone by 0.6.
        return Bump(t, hits[0] * 0.6f, hits[0] * 0.6f);
    }
    float Strike(float t, const std::vector<float>& hits, float length) const
    {
        float strike = 0.0f;
        for (float hit : hits)
            strike = std::max(strike, Bump(t, hit, std::min(0.14f, (length - hit) * 0.9f)));
        return strike;
    }

    void Attack(float t, Deltas& d) const { Swing(rig.attack, t, rig.attackLength, rig.hits, 1.0f, d); }

    void Special(float t, Deltas& d) const
    {
        // Falls back to the ordinary hits when the special names none.
        const std::vector<float>& hits = rig.specialHits.empty() ? rig.hits : rig.specialHits;
        const float length = rig.specialLength;
        const float strike = Strike(t, hits, length);
        // Rises until 80% of the first hit, stays up through the last hit, and falls back by the
        // end.
        const float hold = Hold(t, hits.front() * 0.8f, hits.back(), length);
        if (rig.flier)
            motion.Fly(t, length, d);
        if (rig.special == "lunge")
            return Swing(rig.attack, t, length, hits, 1.4f, d);
        if (rig.special == "web")
        {
            Turn(motion.skeleton.abdomen, 1.1f * hold + 0.35f * strike, 0.0f, d);
            motion.Body(d).rotation.x += 0.12f * hold;
            for (const cInsectSkeleton::Leg& leg : motion.skeleton.legs)
            {
                if (leg.pair == 0)
                    d[size_t(leg.femur)].rotation.z += leg.side * 0.5f * hold;
            }
            return;
        }
        if (rig.special == "spikes")
        {
            motion.Rear(hold, d);
            if (motion.skeleton.head >= 0)
                d[size_t(motion.skeleton.head)].rotation.x += 0.4f * strike;
            motion.Body(d).position.z += 0.1f * Length() * strike;
            return;
        }
        if (rig.special == "bomb")
        {
            Turn(motion.skeleton.abdomen, -0.25f * hold - 0.5f * strike, 0.0f, d);
            motion.Body(d).position.y += 0.15f * strike;
            return;
        }
        if (rig.special == "lance")
        {
            Turn(motion.skeleton.abdomen, -1.1f * hold - 0.4f * strike, 0.0f, d);
            motion.Body(d).rotation.x += -0.15f * hold;
            motion.Body(d).position.z += 0.12f * Length() * strike;
            return;
        }
        // "ball": rear up, then heave the load forward.
        motion.Body(d).rotation.x += -0.3f * hold + 0.3f * strike;
        // The rise is scaled by stance, so taller bugs rear higher.
        motion.Body(d).position.y += 0.2f * rig.stance * hold;
        motion.Body(d).position.z += 0.15f * Length() * strike;
        Turn(motion.skeleton.head, -0.3f * hold + 0.4f * strike, 0.0f, d);
    }

    void Swing(const std::string& kind, float t, float length, const std::vector<float>& hits, float power,
               Deltas& d) const
    {
        // power scales both envelopes, which makes the lunge bigger in every offset.
        const float wind = Windup(t, hits) * power;
        const float strike = Strike(t, hits, length) * power;
        const float L = Length();
        if (rig.flier)
            motion.Fly(t, length, d);
        motion.Fidget(kTwoPi * t / length, 1.0f, d);
        // A larva's swing is the same for every kind.
        if (motion.Larva())
        {
            motion.Rear(0.5f * wind, d);
            Turn(motion.skeleton.head, 0.5f * strike, 0.0f, d);
            motion.OpenJaws(0.4f * wind - 0.1f * strike, d);
            return;
        }
        if (kind == "sting")
        {
            Turn(motion.skeleton.abdomen, -0.3f * wind - 1.3f * strike, 0.0f, d);
            motion.Body(d).position.z += 0.1f * L * strike;
            return;
        }
        if (kind == "spit" || kind == "spray")
        {
            // A spray holds from the first hit to the last; a spit follows the short strikes.
            const float hold = kind == "spray" ? Hold(t, hits.front(), hits.back(), length) : strike;
            Turn(motion.skeleton.head, -0.45f * wind + 0.3f * hold, 0.0f, d);
            motion.Body(d).position.z += -0.08f * L * wind + 0.08f * L * hold;
            motion.Body(d).rotation.x += -0.12f * hold;
            motion.OpenJaws(0.5f * hold, d);
            if (kind == "spray")
                Turn(motion.skeleton.abdomen, 0.08f * hold * std::sin(kTwoPi * 6.0f * t / length), 0.0f, d);
            return;
        }
        if (kind == "drop")
        {
            const float hold = Hold(t, hits.front() * 0.7f, hits.back(), length);
            Turn(motion.skeleton.abdomen, -0.6f * hold - 0.5f * strike, 0.0f, d);
            motion.Body(d).rotation.x += 0.1f * hold;
            return;
        }
        if (kind == "ram")
        {
            Turn(motion.skeleton.head, 0.35f * wind - 0.5f * strike, 0.0f, d);
            motion.Body(d).rotation.x += 0.15f * wind - 0.1f * strike;
            motion.Body(d).position.z += -0.1f * L * wind + 0.25f * L * strike;
            return;
        }
        if (kind == "claw")
        {
            // A claw moves only the front pair, then falls through to the bite motion below as
            // well.
            for (const cInsectSkeleton::Leg& leg : motion.skeleton.legs)
            {
                if (leg.pair != 0)
                    continue;
                d[size_t(leg.femur)].rotation.x += -0.7f * wind + 0.6f * strike;
                d[size_t(leg.shin)].rotation.x += 0.5f * wind - 0.8f * strike;
            }
            motion.Body(d).position.z += 0.12f * L * strike;
        }
        // "bite", and the lunge under a claw.
        Turn(motion.skeleton.head, -0.3f * wind + 0.35f * strike, 0.0f, d);
        motion.Body(d).position.z += -0.12f * L * wind + 0.2f * L * strike;
        motion.Body(d).rotation.x += 0.08f * strike;
        motion.OpenJaws(0.5f * wind - 0.15f * strike, d);
    }

    void Hurt(float t, Deltas& d) const
    {
        const float length = cInsectAnimator::kHurtLength;
        // Zero at both ends and peaking before the middle: at a third of the length it is 0.667
        // times 0.866, about 0.58.
        const float shake = std::max(0.0f, 1.0f - t / length) * std::sin(kPi * t / length);
        if (rig.flier)
            motion.Fly(t, length * 0.5f, d);
        // The recoil back and up peaks at 0.15 s and is gone by 0.3 s.
        motion.Body(d).position.z += -0.12f * Length() * Bump(t, 0.15f, 0.15f);
        motion.Body(d).position.y += 0.1f * rig.stance * Bump(t, 0.15f, 0.15f);
        motion.Body(d).rotation.z += 0.25f * shake * std::sin(t * 38.0f);
        motion.Body(d).rotation.x += -0.15f * Bump(t, 0.2f, 0.2f);
        Turn(motion.skeleton.head, 0.0f, 0.35f * shake * std::sin(t * 45.0f), d);
        int i = 0;
        for (const cInsectSkeleton::Leg& leg : motion.skeleton.legs)
        {
            // The running index gives each leg its own shake phase.
            d[size_t(leg.femur)].rotation.z += leg.side * 0.45f * shake * std::sin(t * 24.0f + float(i++));
        }
        if (motion.Larva())
        {
            for (size_t k = 0; k < motion.skeleton.segments.size(); ++k)
                d[size_t(motion.skeleton.segments[k])].rotation.y +=
                    0.25f * shake * std::sin(t * 20.0f - float(k));
        }
        motion.OpenJaws(0.5f * shake, d);
    }

    void Move(float t, Deltas& d) const
    {
        const float length = cInsectAnimator::kMoveLength;
        const float phase = kTwoPi * t / length;
        // A flier always flies here, whatever its move names.
        if (rig.move == "fly" || rig.flier)
            return motion.Fly(t, length, d);
        if (motion.Larva())
            return motion.Crawl(phase, 0.5f, d);
        if (rig.move == "swim")
        {
            motion.Paddle(phase, d);
            motion.Body(d).position.y += -0.35f * rig.stance + 0.05f * rig.stance * std::sin(phase);
            motion.Body(d).rotation.z += 0.05f * std::sin(phase);
            motion.Fidget(phase, 1.0f, d);
            return;
        }
        if (rig.move == "charge")
        {
            motion.Gait(2.0f * phase, 0.5f, 0.55f, d);
            motion.Body(d).rotation.x += 0.12f;
            motion.Body(d).position.y += 0.06f * rig.stance * std::cos(4.0f * phase);
            Turn(motion.skeleton.head, 0.35f + 0.06f * std::sin(4.0f * phase), 0.0f, d);
            return;
        }
        if (rig.move == "ride")
        {
            // "ride": legs spread and the body sinks low, as if carried.
            for (const cInsectSkeleton::Leg& leg : motion.skeleton.legs)
            {
                d[size_t(leg.femur)].rotation.z += leg.side * 0.3f;
                d[size_t(leg.shin)].rotation.z +=
                    -leg.side * (0.5f + 0.1f * std::sin(phase + float(leg.pair)));
            }
            motion.Body(d).position.y += -0.25f * rig.stance;
            motion.Body(d).rotation.z += 0.06f * std::sin(phase);
            motion.Fidget(phase, 2.0f, d);
            return;
        }
        // "wade": high, careful steps.
        motion.Gait(phase, 0.3f, 0.75f, d);
        // Any move not matched above, including "wade", ends up in this high-stepping gait.
        motion.Body(d).position.y += 0.1f * rig.stance + 0.03f * rig.stance * std::cos(2.0f * phase);
        motion.Fidget(phase, 1.0f, d);
    }

    // Pitch (about x) and yaw (about y) of a node, when the model has it.
    static void Turn(int node, float pitch, float yaw, Deltas& d)
    {
        // A negative node means the model lacks that part, so nothing is turned.
        if (node < 0)
            return;
        d[size_t(node)].rotation.x += pitch;
        d[size_t(node)].rotation.y += yaw;
    }

    const cInsectRig& rig;
    cMotion motion;
    cBuiltModel& model;
};
} // namespace

void cInsectAnimator::Animate(const cInsectRig& rig, const cInsectSkeleton& skeleton, cBuiltModel& model)
{
    // A temporary cAnimations appends six animations to model.animations, in the order walk, idle,
    // attack, special, hurt, move.
    cAnimations(rig, skeleton, model).MakeAll();
}
