// cParticleSystem: a model that holds a pool of particles of fixed capacity and draws the living ones as camera-facing quads.
#pragma once

#include "base/cArray.h"
#include "graphics/ParticleRecords.h"
#include "graphics/cModel.h"

#include <cstdint>

// What every particle system and its users must know:
//
// - The pool has the capacity its owner gives it (SetCapacity) and never grows while running. A new
//   particle takes a free slot; when every slot is alive, slots are overwritten in rotation.
// - Quads are spanned by AxisRight and AxisUp: the world turns them to the camera every frame
//   (SetCameraAxes), or they lie in a plane (SetPlaneAxes). A quad shows its sprite frame upright at
//   angle 0; frames are numbered row by row over a FrameGrid x FrameGrid sheet stored top row first.
// - In world space, particle positions are world coordinates: the system draws with the identity matrix
//   and keeps its region box at its owner's world position.
// - Systems that move their particles (cpsDynamic and below) are stepped by their owning body's Update;
//   the geometry is rebuilt at the next Render after any change.
class cParticleSystem : public cModel
{
public:
    cParticleSystem();

    // Turns the living particles into quads.
    void Build() override;
    // In world space the region box follows the owner and the particles draw with the identity matrix.
    void Render(const cMatrix& parent, bool queue) override;

    // The pool holds n slots; new slots are prepared by InitParticles.
    virtual void SetCapacity(int capacity);
    // Clears the slots from first up to (not including) last.
    virtual void InitParticles(int first, int last);
    // Copies a particle (and, in moving systems, its motion) into the next free slot, alive; nothing when
    // the pool has no slots.
    virtual void AddParticle(const Particle& particle, const ParticleMotion& motion);
    // The motion a new particle starts from; moving systems keep one, the base none.
    virtual ParticleMotion GetTemplateMotion() const { return ParticleMotion(); }

    // The slot a new particle takes: a free one searched from Cursor, else the next in rotation; -1 for a
    // pool without slots.
    int NextFreeSlot();
    // The camera's own axes in the world, from the view matrix.
    void SetCameraAxes(const cMatrix& view);
    // Quads lie across normal with their top toward up (both made unit and at right angles).
    void SetPlaneAxes(const cVector& normal, const cVector& up);

    int GetCapacity() const { return Particles.Count(); }
    int GetBuiltCount() const { return BuiltCount; }
    // Counts the living particles slot by slot.
    int CountAlive() const;
    // The slots of the living particles, in no particular order: the steps walk these instead of the
    // whole pool, most of which is usually empty.
    int GetLiveCount() const { return LiveSlots.Count(); }
    int GetLiveSlot(int index) const { return LiveSlots[index]; }
    Particle& GetParticle(int slot) { return Particles[slot]; }
    const Particle& GetParticle(int slot) const { return Particles[slot]; }
    Particle& TemplateParticle() { return Template; }
    const Particle& TemplateParticle() const { return Template; }
    void SetDefaultFrame(int frame) { DefaultFrame = frame; }
    void SetFrameGrid(int grid) { FrameGrid = grid; }
    bool IsWorldSpace() const { return WorldSpace; }
    void SetWorldSpace(bool world) { WorldSpace = world; }
    const cVector& GetAxisForward() const { return AxisForward; }
    const cVector& GetAxisUp() const { return AxisUp; }
    const cVector& GetAxisRight() const { return AxisRight; }
    void SetRegion(const cVector& minimum, const cVector& maximum);
    const cVector& GetWorldRegionMin() const { return WorldRegionMin; }
    const cVector& GetWorldRegionMax() const { return WorldRegionMax; }
    uint32_t& RandomSeed() { return Seed; }

protected:
    // The largest pool: 16 bits number the quads' vertices of a whole pool, and no owner needs more.
    static constexpr int kMaxCapacity = 16384;

    // Copies the particle into the next free slot, alive, and returns the slot (-1: the pool has none).
    int PlaceParticle(const Particle& particle);
    // The particle of the live list's entry dies: its slot leaves the list (the last entry takes its
    // place, so a walk over the list from the end may go on at index - 1).
    void KillLive(int index);
    // Makes the live list again from the pool, after slots were cleared or spawned wholesale.
    void RelistLive();

    int32_t DefaultFrame = 0;
    int32_t FrameGrid = 1;
    bool WorldSpace = false;
    cArray<Particle> Particles{16};
    cArray<int32_t> LiveSlots{16}; // exactly the slots whose particle is alive
    int32_t BuiltCount = 0;
    int32_t Cursor = 0;
    cVector AxisForward{0.0f, 0.0f, 1.0f};
    cVector AxisUp{0.0f, 1.0f, 0.0f};
    cVector AxisRight{1.0f, 0.0f, 0.0f};
    uint32_t Seed = 0xea38a250;
    cVector RegionMin;
    cVector RegionMax;
    cVector WorldRegionMin;
    cVector WorldRegionMax;
    Particle Template;

private:
    void BuildQuad(const Particle& particle, int quad);
};
