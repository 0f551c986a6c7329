// cSkin: influences, binding and the weighted movement of the vertices by their bones.
#include "graphics/cSkin.h"

#include "graphics/cRenderer.h"
#include "graphics/cSkinBone.h"

#include <cmath>
#include <cstddef>
#ifdef __SSE__
#include <xmmintrin.h>
#endif

static_assert(sizeof(cSkin::SkinVertex) == 56, "the model files store skin vertices in 56 bytes");

namespace
{
// The movement of an influence whose bone is not in the list: none.
const cMatrix kStill;

// Four floats moved as one: a matrix row, or x, y and z of a vector with a spare lane. The sums keep the
// order the per-component arithmetic takes, so the skinned vertices are the same to the last bit.
typedef float Lanes __attribute__((vector_size(16)));

Lanes Row(const float (&row)[4])
{
    Lanes lanes;
    __builtin_memcpy(&lanes, row, sizeof lanes);
    return lanes;
}

// The point moved by the matrix rows, and the direction turned by them.
Lanes MovePoint(const cVector& p, const float (*m)[4])
{
    return Row(m[0]) * p.x + Row(m[1]) * p.y + Row(m[2]) * p.z + Row(m[3]);
}

Lanes TurnDirection(const cVector& n, const float (*m)[4])
{
    return Row(m[0]) * n.x + Row(m[1]) * n.y + Row(m[2]) * n.z;
}

Lanes SquareRoots(Lanes lanes)
{
#ifdef __SSE__
    return _mm_sqrt_ps(lanes);
#else
    return Lanes{std::sqrt(lanes[0]), std::sqrt(lanes[1]), std::sqrt(lanes[2]), std::sqrt(lanes[3])};
#endif
}

// A skin vertex moved by its bones before the division by its weights and the normal's length: a vertex
// that follows nothing keeps its place and its normal, with weightSum 0. The last lane of each is spare.
struct MovedVertex
{
    Lanes position;
    Lanes normal;
    float weightSum;
};

// Inlined into the loop, so the moved vertices stay in registers on their way to the divisions.
inline __attribute__((always_inline)) MovedVertex MoveVertex(const cSkin::SkinVertex& skin,
                                                             const cArray<cMatrix>& boneMoves, int boneCount)
{
    const cVector& p = skin.position;
    const cVector& n = skin.normal;
    float weightSum = 0.0f;
    Lanes moved = {0.0f, 0.0f, 0.0f, 0.0f};
    Lanes turned = {0.0f, 0.0f, 0.0f, 0.0f};
    for (const cSkin::Influence& influence : skin.influences)
    {
        const float w = influence.weight;
        // An empty slot adds nothing.
        if (w == 0.0f)
            continue;
        weightSum += w;
        const bool known = influence.bone >= 0 && influence.bone < boneCount;
        const float(*m)[4] = known ? boneMoves[influence.bone].m : kStill.m;
        moved += w * MovePoint(p, m);
        turned += w * TurnDirection(n, m);
    }
    if (weightSum == 0.0f)
        return {Lanes{p.x, p.y, p.z, 0.0f}, Lanes{n.x, n.y, n.z, 0.0f}, 0.0f};
    return {moved, turned, weightSum};
}

// x * x + y * y + z * z, as cVector::LengthSquared sums it.
inline float LengthSquared(Lanes v)
{
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
}

// The vertex divided by its weights (unless it follows nothing) and its normal by its length (unless it
// has none), written to the drawn vertex. Each component is multiplied on its own lane, as one at a time.
inline __attribute__((always_inline)) void StoreVertex(cSkin::LitVertex& vertex, const MovedVertex& moved,
                                                       float scale, float lengthSquared, float lengthScale)
{
    static_assert(offsetof(cSkin::LitVertex, nz) == offsetof(cSkin::LitVertex, x) + 5 * sizeof(float),
                  "position and normal are six floats in a row");
    const Lanes position = moved.weightSum != 0.0f ? moved.position * scale : moved.position;
    const Lanes normal = lengthSquared > 0.0f ? moved.normal * lengthScale : moved.normal;
    // x, y, z, nx, then ny, nz: two stores of what the registers hold (lanes picked by index, which
    // every compiler of vector types takes).
    const Lanes first = {position[0], position[1], position[2], normal[0]};
    const Lanes second = {normal[1], normal[2], normal[1], normal[2]};
    __builtin_memcpy(&vertex.x, &first, sizeof first);
    __builtin_memcpy(&vertex.ny, &second, 2 * sizeof(float));
}
} // namespace

cSkin::cSkin()
{
    vertexFormat = kPositionNormalColourTexture;
}

int cSkin::AddSkinVertex(float x, float y, float z)
{
    SkinVertex vertex;
    vertex.position = cVector(x, y, z);
    vertex.normal = cVector(0.0f, 0.0f, -1.0f);
    for (Influence& influence : vertex.influences)
        influence = {-1, 0.0f};
    return skinVertices.Add(vertex);
}

void cSkin::SetSkinNormal(int index, const cVector& normal)
{
    if (index >= 0 && index < skinVertices.Count())
        skinVertices[index].normal = normal;
}

int cSkin::ChooseSlot(const SkinVertex& vertex, int bone) const
{
    const Influence* slots = vertex.influences;
    int chosen = 0;
    for (int slot = 1; slot < 4; ++slot)
    {
        const bool holdsBone = slots[slot].bone == bone;
        const bool chosenHoldsBone = slots[chosen].bone == bone;
        const bool slotEmpty = slots[slot].bone < 0;
        const bool chosenEmpty = slots[chosen].bone < 0;
        if (holdsBone ||
            (!chosenHoldsBone && (slotEmpty || (!chosenEmpty && slots[chosen].weight > slots[slot].weight))))
            chosen = slot;
    }
    return chosen;
}

void cSkin::AddInfluence(int vertex, cSkinBone* bone, float weight)
{
    if (weight == 0.0f)
        return;
    int index = -1;
    for (int i = bones.Count() - 1; i >= 0 && index < 0; --i)
    {
        if (bones[i] == bone)
            index = i;
    }
    if (index < 0)
        index = bones.Add(bone);
    if (vertex < 0 || vertex >= skinVertices.Count())
        return;
    SkinVertex& record = skinVertices[vertex];
    Influence& slot = record.influences[ChooseSlot(record, index)];
    if (weight > slot.weight)
        slot = {index, weight};
}

void cSkin::Bind()
{
    cModel::Render(cMatrix(), false);
    for (SkinVertex& vertex : skinVertices)
    {
        vertex.position = worldMatrix.TransformPoint(vertex.position);
        vertex.normal = worldMatrix.TransformDirection(vertex.normal);
    }
    localMatrix = cMatrix();
    bound = true;
}

void cSkin::MoveBones(bool still)
{
    // A bone that could not be found moves nothing: its influence adds the vertex where it is, as the
    // identity does.
    const int boneCount = bones.Count();
    boneMoves.SetCount(boneCount + (still ? 1 : 0));
    // The bones lie apart in memory and their parts a skin reads are seldom cached: a batch of them is
    // asked for at once, first the bones, then the matrices they answer with, then multiplied.
    constexpr int kBatch = 16;
    const cMatrix* inverseBinds[kBatch];
    const cMatrix* skeletons[kBatch];
    for (int first = 0; first < boneCount; first += kBatch)
    {
        const int end = first + kBatch < boneCount ? first + kBatch : boneCount;
        for (int b = first; b < end; ++b)
            __builtin_prefetch(bones[b]);
        for (int b = first; b < end; ++b)
        {
            if (!bones[b])
                continue;
            inverseBinds[b - first] = &bones[b]->GetInverseBindMatrix();
            skeletons[b - first] = &bones[b]->GetSkeletonMatrix();
            __builtin_prefetch(inverseBinds[b - first]);
            __builtin_prefetch(&inverseBinds[b - first]->m[2]);
            __builtin_prefetch(skeletons[b - first]);
            __builtin_prefetch(&skeletons[b - first]->m[2]);
        }
        for (int b = first; b < end; ++b)
            boneMoves[b] = bones[b] ? *inverseBinds[b - first] * *skeletons[b - first] : cMatrix();
    }
    if (still)
        boneMoves[boneCount] = cMatrix();
}

void cSkin::MakeBlendVertices()
{
    const int count = GetVertexCount();
    const int skinned = skinVertices.Count() < count ? skinVertices.Count() : count;
    const int still = bones.Count();
    blendVertices.SetCount(count);
    const LitVertex* vertices = VertexAt<LitVertex>(0);
    for (int v = 0; v < count; ++v)
    {
        const LitVertex& lit = vertices[v];
        BlendVertex& blend = blendVertices[v];
        blend = BlendVertex{lit.x, lit.y, lit.z, {}, {}, lit.nx, lit.ny, lit.nz, lit.colour, lit.u, lit.v};
        // Vertices past the skin vertices are never moved.
        if (v >= skinned)
            continue;
        const SkinVertex& skin = skinVertices[v];
        blend.x = skin.position.x;
        blend.y = skin.position.y;
        blend.z = skin.position.z;
        blend.nx = skin.normal.x;
        blend.ny = skin.normal.y;
        blend.nz = skin.normal.z;
        for (int slot = 0; slot < 4; ++slot)
        {
            const Influence& influence = skin.influences[slot];
            const bool known = influence.bone >= 0 && influence.bone < still;
            blend.weights[slot] = influence.weight;
            blend.matrices[slot] = uint8_t(known ? influence.bone : still);
        }
    }
    blendSource = geometryVersion;
    deviceBlend.vertices = blendVertices.Count() ? &blendVertices[0] : nullptr;
    deviceBlend.vertexCount = count;
    if (deviceBlend.geometryId == 0)
        deviceBlend.geometryId = NewGeometryId();
    if (++deviceBlend.geometryVersion == 0)
        deviceBlend.geometryVersion = 1;
}

void cSkin::Skin()
{
    const cRenderer* renderer = cRenderer::Get();
    if (renderer && !renderer->IsSeen())
    {
        blendOnDevice = false;
        return;
    }
    // One matrix a bone, and the identity for influences of bones that are not in the list.
    blendOnDevice = vertexFormat == kPositionNormalColourTexture && renderer &&
                    renderer->CanBlendOnDevice(bones.Count() + 1);
    if (!blendOnDevice)
    {
        SkinVertices();
        Build();
        return;
    }
    MoveBones(true);
    if (blendSource != geometryVersion || blendVertices.Count() != GetVertexCount())
        MakeBlendVertices();
    deviceBlend.matrices = &boneMoves[0];
    deviceBlend.matrixCount = boneMoves.Count();
}

void cSkin::SkinVertices()
{
    if (vertexFormat != kPositionNormalColourTexture)
        return;
    MoveBones(false);
    const int boneCount = bones.Count();
    const int count = skinVertices.Count() < GetVertexCount() ? skinVertices.Count() : GetVertexCount();
    LitVertex* vertices = VertexAt<LitVertex>(0);
    // Each vertex ends in two divisions and a square root: four vertices at a time take them in one
    // instruction each (the same correctly rounded results); the last few take them one by one.
    int v = 0;
    for (; v + 4 <= count; v += 4)
    {
        // The records stream through memory, which is what skinning waits for: ask for those two dozen
        // vertices on early.
        const int ahead = v + 24 < count ? v + 24 : v;
        __builtin_prefetch(&skinVertices[ahead]);
        __builtin_prefetch(&skinVertices[ahead + 2 < count ? ahead + 2 : ahead]);
        __builtin_prefetch(&vertices[ahead], 1);
        __builtin_prefetch(&vertices[ahead + 2 < count ? ahead + 2 : ahead], 1);
        const MovedVertex a = MoveVertex(skinVertices[v], boneMoves, boneCount);
        const MovedVertex b = MoveVertex(skinVertices[v + 1], boneMoves, boneCount);
        const MovedVertex c = MoveVertex(skinVertices[v + 2], boneMoves, boneCount);
        const MovedVertex d = MoveVertex(skinVertices[v + 3], boneMoves, boneCount);
        const Lanes ones = {1.0f, 1.0f, 1.0f, 1.0f};
        const Lanes scales = ones / Lanes{a.weightSum, b.weightSum, c.weightSum, d.weightSum};
        const Lanes lengthsSquared = {LengthSquared(a.normal), LengthSquared(b.normal),
                                      LengthSquared(c.normal), LengthSquared(d.normal)};
        const Lanes lengthScales = ones / SquareRoots(lengthsSquared);
        StoreVertex(vertices[v], a, scales[0], lengthsSquared[0], lengthScales[0]);
        StoreVertex(vertices[v + 1], b, scales[1], lengthsSquared[1], lengthScales[1]);
        StoreVertex(vertices[v + 2], c, scales[2], lengthsSquared[2], lengthScales[2]);
        StoreVertex(vertices[v + 3], d, scales[3], lengthsSquared[3], lengthScales[3]);
    }
    for (; v < count; ++v)
    {
        const MovedVertex moved = MoveVertex(skinVertices[v], boneMoves, boneCount);
        const float lengthSquared = LengthSquared(moved.normal);
        StoreVertex(vertices[v], moved, 1.0f / moved.weightSum, lengthSquared,
                    lengthSquared > 0.0f ? 1.0f / std::sqrt(lengthSquared) : 1.0f);
    }
}

void cSkin::Render(const cMatrix& parent, bool queue)
{
    if (!visible)
        return;
    if (!skinning)
    {
        cModel::Render(parent, queue);
        return;
    }
    dirty = false;
    if (!bound)
    {
        Bind();
        cModel::Render(parent, queue);
        Skin();
        return;
    }
    const bool skip = updateInterval >= 2 && frameCounter % updateInterval != 0;
    ++frameCounter;
    cModel::Render(parent, queue);
    if (skip)
        return;
    Skin();
}
