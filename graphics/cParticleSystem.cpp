// cParticleSystem: the pool, the search for a free slot, the quad axes and the quads of the living particles.
#include "graphics/cParticleSystem.h"

#include <cmath>
#include <cstring>

namespace
{
// The quad of one particle: position, colour and texture coordinates of each corner.
struct QuadVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(QuadVertex) == 24, "vertex format 1");

// Every particle system of a world gets the same view each frame; its inverse is kept for the next one.
// The views are compared bit for bit, so the axes are exactly those a new inversion would give.
struct CameraFromView
{
    cMatrix view;
    cMatrix camera;
    bool known = false;
};
thread_local CameraFromView lastCamera;

const cMatrix& CameraOf(const cMatrix& view)
{
    CameraFromView& last = lastCamera;
    if (last.known && std::memcmp(last.view.m, view.m, sizeof view.m) == 0)
        return last.camera;
    last.view = view;
    last.camera = view.Inverse();
    last.camera.SetTranslation(cVector());
    last.known = true;
    return last.camera;
}

cVector Normalised(const cVector& v, const cVector& fallback)
{
    return v.IsZero() ? fallback : v.Normalised();
}
} // namespace

cParticleSystem::cParticleSystem()
{
    vertexFormat = kPositionColourTexture;
    Template.alive = true;
    Template.drawColour = 0xFFFFFFFF;
    Template.width = Template.height = Template.size = 1.0f;
    SetPlaneAxes(cVector(), cVector());
}

// ---- The pool ----

void cParticleSystem::SetCapacity(int capacity)
{
    const int wanted = capacity < 0 ? 0 : (capacity > kMaxCapacity ? kMaxCapacity : capacity);
    const int old = Particles.Count();
    Particles.SetCount(wanted);
    if (Cursor >= wanted)
        Cursor = 0;
    if (wanted > old)
        InitParticles(old, wanted);
    RelistLive();
    dirty = true;
}

void cParticleSystem::InitParticles(int first, int last)
{
    for (int slot = first; slot < last && slot < Particles.Count(); ++slot)
    {
        Particle& particle = Particles[slot];
        particle = Particle();
        particle.frame = Particle::kDefaultFrame;
    }
    RelistLive();
    dirty = true;
}

void cParticleSystem::RelistLive()
{
    // Room for the whole pool at once, so that emitting never reallocates the list.
    LiveSlots.SetCount(Particles.Count());
    LiveSlots.SetCount(0);
    for (int slot = 0; slot < Particles.Count(); ++slot)
    {
        if (Particles[slot].alive)
            LiveSlots.Add(slot);
    }
}

void cParticleSystem::KillLive(int index)
{
    Particles[LiveSlots[index]].alive = false;
    const int last = LiveSlots.Count() - 1;
    LiveSlots[index] = LiveSlots[last];
    LiveSlots.SetCount(last);
}

int cParticleSystem::NextFreeSlot()
{
    const int capacity = Particles.Count();
    if (capacity == 0)
        return -1;
    if (Cursor >= capacity || Cursor < 0)
        Cursor = 0;
    if (BuiltCount < capacity)
    {
        for (int tried = 0; tried < capacity; ++tried)
        {
            const int slot = (Cursor + tried) % capacity;
            if (!Particles[slot].alive)
            {
                Cursor = slot;
                return slot;
            }
        }
    }
    // Full: the slots are overwritten in rotation.
    Cursor = (Cursor + 1) % capacity;
    return Cursor;
}

void cParticleSystem::AddParticle(const Particle& particle, const ParticleMotion& motion)
{
    PlaceParticle(particle);
}

int cParticleSystem::PlaceParticle(const Particle& particle)
{
    const int slot = NextFreeSlot();
    if (slot < 0)
        return -1;
    // A slot taken in rotation is already listed.
    if (!Particles[slot].alive)
        LiveSlots.Add(slot);
    Particles[slot] = particle;
    Particles[slot].alive = true;
    dirty = true;
    return slot;
}

int cParticleSystem::CountAlive() const
{
    int alive = 0;
    for (const Particle& particle : Particles)
        alive += particle.alive ? 1 : 0;
    return alive;
}

// ---- Axes and region ----

void cParticleSystem::SetCameraAxes(const cMatrix& view)
{
    const cMatrix& camera = CameraOf(view);
    AxisForward = camera.GetRow(2);
    AxisUp = camera.GetRow(1);
    AxisRight = camera.GetRow(0);
    dirty = true;
}

void cParticleSystem::SetPlaneAxes(const cVector& normal, const cVector& up)
{
    AxisForward = Normalised(normal, {0.0f, 0.0f, 1.0f});
    AxisUp = Normalised(up, {0.0f, 1.0f, 0.0f});
    const float along = AxisForward.Dot(AxisUp);
    // An up leaning either way is straightened; one along the normal leaves any axis at right angles.
    if (std::fabs(along) > 0.0001f)
    {
        AxisUp = AxisUp - AxisForward * along;
        if (AxisUp.LengthSquared() < 1e-12f)
            AxisUp = std::fabs(AxisForward.y) < 0.9f ? cVector(0, 1, 0) - AxisForward * AxisForward.y
                                                     : cVector(1, 0, 0) - AxisForward * AxisForward.x;
        AxisUp.Normalise();
    }
    const cVector& f = AxisForward;
    const cVector& u = AxisUp;
    AxisRight = cVector(f.z * u.y - f.y * u.z, u.z * f.x - u.x * f.z, u.x * f.y - u.y * f.x);
    dirty = true;
}

void cParticleSystem::SetRegion(const cVector& minimum, const cVector& maximum)
{
    RegionMin = WorldRegionMin = minimum;
    RegionMax = WorldRegionMax = maximum;
}

// ---- Drawing ----

void cParticleSystem::Render(const cMatrix& parent, bool queue)
{
    if (!WorldSpace)
    {
        cModel::Render(parent, queue);
        return;
    }
    const cVector origin = parent.GetTranslation();
    WorldRegionMin = origin + RegionMin;
    WorldRegionMax = origin + RegionMax;
    cModel::Render(cMatrix::Identity(), queue);
}

void cParticleSystem::Build()
{
    cModel::Build();
    const int alive = LiveSlots.Count();
    BuiltCount = 0;
    if (!PrepareGeometry(int64_t(alive) * 4, int64_t(alive) * 6))
        return;
    // The quads follow the slot order.
    for (const Particle& particle : Particles)
    {
        if (particle.alive)
            BuildQuad(particle, BuiltCount++);
    }
}

void cParticleSystem::BuildQuad(const Particle& particle, int quad)
{
    const float halfWidth = 0.5f * particle.width * particle.size;
    const float halfHeight = 0.5f * particle.height * particle.size;
    const float c = std::cos(particle.angle);
    const float s = std::sin(particle.angle);
    const int frame = particle.frame == Particle::kDefaultFrame ? DefaultFrame : particle.frame;
    const int grid = FrameGrid > 0 ? FrameGrid : 1;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float step = 1.0f;
    if (frame >= 0)
    {
        step = 1.0f / float(grid);
        u0 = float(frame % grid) * step;
        v0 = float(frame / grid) * step;
    }
    // Top left, top right, bottom left, bottom right, as the quad's indices take them; the sheet's first
    // row is its top, so the top corners take the frame's top.
    const float corners[4][2] = {{-halfWidth, halfHeight},
                                 {halfWidth, halfHeight},
                                 {-halfWidth, -halfHeight},
                                 {halfWidth, -halfHeight}};
    const float uvs[4][2] = {{u0, v0}, {u0 + step, v0}, {u0, v0 + step}, {u0 + step, v0 + step}};
    QuadVertex* vertices = VertexAt<QuadVertex>(quad * 4);
    for (int corner = 0; corner < 4; ++corner)
    {
        const float x = corners[corner][0] * c - corners[corner][1] * s;
        const float y = corners[corner][0] * s + corners[corner][1] * c;
        const cVector at = particle.position + AxisRight * x + AxisUp * y;
        vertices[corner] = {at.x, at.y, at.z, particle.drawColour, uvs[corner][0], uvs[corner][1]};
    }
    const uint32_t first = uint32_t(quad * 4);
    const uint32_t quadIndices[6] = {0, 1, 2, 3, 2, 1};
    for (int index = 0; index < 6; ++index)
        WriteIndex(quad * 6 + index, first + quadIndices[index]);
}
