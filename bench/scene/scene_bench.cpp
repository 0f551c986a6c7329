// Cost of the physics step for 200, 2,000 and 20,000 moving spheres, against an all-pairs box test.
#include "scene/cPhysicsSet.h"
#include "scene/cpSphere.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
constexpr float kSquare = 1000.0f; // the spheres move within [0, 1000) on x and y
constexpr float kStep = 0.01f;     // the world's fixed step
constexpr int kRounds = 7;         // each figure is the best of these rounds
constexpr long kSphereStepsPerRound = 400000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The game's own generator: seed * 69069 + 1, a fraction is seed / 2^32.
class cRandom
{
public:
    float Fraction()
    {
        seed = seed * 69069u + 1u;
        return float(seed) / 4294967296.0f;
    }

private:
    uint32_t seed = 7;
};

// Bugs just above the ground, walking the map at 5 to 20 units a second.
class cCrowd
{
public:
    explicit cCrowd(int count)
    {
        cRandom random;
        for (int i = 0; i < count; ++i)
        {
            cpSphere* sphere = QNEW cpSphere;
            sphere->name = cString::Format("Bug%d", i);
            sphere->SetMass(1.0f);
            sphere->SetPosition(random.Fraction() * kSquare, random.Fraction() * kSquare, -1.5f);
            sphere->Update(0.0f, 0.0f); // bounds
            const float angle = random.Fraction() * 6.2831853f;
            const float speed = 5.0f + random.Fraction() * 15.0f;
            sphere->SetVelocity({std::cos(angle) * speed, std::sin(angle) * speed, 0.0f});
            set.AddEntity(sphere);
            spheres.push_back(sphere);
        }
    }
    ~cCrowd()
    {
        set.Clear();
        for (cpSphere* sphere : spheres)
            delete sphere;
    }

    // A world step: the timed physics step, then the integration and the map's edges.
    double Step()
    {
        const Clock::time_point start = Clock::now();
        set.Step();
        const double spent = Seconds(start, Clock::now());
        for (cpSphere* sphere : spheres)
        {
            sphere->Update(kStep, kStep);
            KeepInside(sphere);
        }
        return spent;
    }

    std::vector<cpSphere*> spheres;

private:
    static void KeepInside(cpSphere* sphere)
    {
        const cVector p = sphere->GetPhysicsPosition();
        cVector v = sphere->GetVelocity();
        if ((p.x < 0.0f && v.x < 0.0f) || (p.x > kSquare && v.x > 0.0f))
            v.x = -v.x;
        if ((p.y < 0.0f && v.y < 0.0f) || (p.y > kSquare && v.y > 0.0f))
            v.y = -v.y;
        v.z = 0.0f;
        sphere->SetVelocity(v);
    }

    cPhysicsSet set;
};

struct Box
{
    cVector min, max;
};

// Every pair of boxes tested once, as a broad phase without any structure would.
long BruteForcePairs(const std::vector<Box>& boxes)
{
    long overlaps = 0;
    const size_t count = boxes.size();
    for (size_t i = 0; i < count; ++i)
    {
        const Box& a = boxes[i];
        for (size_t j = i + 1; j < count; ++j)
        {
            const Box& b = boxes[j];
            overlaps += a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y &&
                        b.min.y <= a.max.y && a.min.z <= b.max.z && b.min.z <= a.max.z;
        }
    }
    return overlaps;
}

struct Result
{
    double step = 0.0;  // seconds per physics step, best round
    double brute = 0.0; // seconds per all-pairs box test, best round (0 when not measured)
};

Result Measure(int count, bool withBruteForce)
{
    cCrowd crowd(count);
    const int steps = int(std::max(20L, kSphereStepsPerRound / count));
    for (int i = 0; i < 50; ++i) // settle: first contacts, crowds thinning out into finer cells
        crowd.Step();
    Result result{1e30, withBruteForce ? 1e30 : 0.0};
    long overlaps = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        double spent = 0.0;
        for (int i = 0; i < steps; ++i)
            spent += crowd.Step();
        result.step = std::min(result.step, spent / steps);
        if (!withBruteForce)
            continue;
        std::vector<Box> boxes;
        for (const cpSphere* sphere : crowd.spheres)
            boxes.push_back({sphere->GetWorldBoxMin(), sphere->GetWorldBoxMax()});
        const Clock::time_point start = Clock::now();
        overlaps += BruteForcePairs(boxes);
        result.brute = std::min(result.brute, Seconds(start, Clock::now()));
    }
    long neighbours = 0;
    for (const cpSphere* sphere : crowd.spheres)
        neighbours += sphere->GetNeighbours().Count();
    std::printf("%6d spheres: step %10.1f us (%6.1f ns per sphere, %5.1f hash neighbours per sphere)", count,
                result.step * 1e6, result.step * 1e9 / count, double(neighbours) / count);
    if (withBruteForce)
        std::printf(", all-pairs box test %10.1f us (%ld overlaps seen)", result.brute * 1e6, overlaps);
    std::printf("\n");
    return result;
}
} // namespace

int main()
{
    const Result small = Measure(200, false);
    const Result middle = Measure(2000, true);
    const Result large = Measure(20000, false);
    const double versusBruteForce = middle.step / middle.brute;
    const double growth = (large.step / 20000.0) / (small.step / 200.0);
    std::printf("goal step-vs-bruteforce-2000: %.4f (want < 0.1)\n", versusBruteForce);
    std::printf("goal per-sphere-growth-200-to-20000: %.3f (want < 2)\n", growth);
    return 0;
}
