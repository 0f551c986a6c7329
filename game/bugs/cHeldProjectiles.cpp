// cHeldProjectiles: filling, holding, taking and releasing the projectiles a bug carries.
#include "game/bugs/cHeldProjectiles.h"

#include "game/bugs/ceBug.h"
#include "game/bugs/ceProjectile.h"
#include "game/cGameWorld.h"
#include "graphics/cAnimatedObject.h"

#include <string>

namespace
{
// One row per bug class that carries projectiles: how many slots, which model and nodes, where to
// hold a spike whose node is missing, and the speed and lifetime of the held shot.
struct HeldClass
{
    const char* bugClass;
    int slots;
    const char* model; // null: the projectile shows its ball
    const char* nodePrefix;
    bool numbered;
    bool heldAtBug;
    float speed;
    float lifetime;
};

// Looked up by exact class name, first match wins. A row's slot count must stay within kMaxSlots
// (5), the size of Held: the poisonpillar row already uses all five.
const HeldClass kHeldClasses[] = {
    {"caterpillar", 4, "Props/caterpillar_spike", "Spike", true, false, 65.0f, 3.0f},
    {"poisonpillar", 5, "Props/poisonpillar_spike", "spike_", true, false, 65.0f, 3.0f},
    {"wasphero", 1, "Props/wasphero_spike", "blow", false, true, 65.0f, 3.0f},
    {"wasphero_tick", 1, "Props/wasphero_spike", "blow", false, true, 65.0f, 3.0f},
    {"toxichero", 1, nullptr, "blow_2", false, false, 100.0f, 5.0f},
    {"toxichero_tick", 1, nullptr, "blow_2", false, false, 100.0f, 5.0f},
};
constexpr float kModelScale = 1.5f;

// A released projectile flies this far away from the bug and bursts there, harming nobody.
constexpr float kReleaseDistance = 30.0f;
} // namespace

void cHeldProjectiles::SetClass(const cString& bugClassName)
{
    // Cleared first, so a class not in the table ends with no slots and no model.
    Slots = 0;
    Model = nullptr;
    for (const HeldClass& entry : kHeldClasses)
    {
        if (bugClassName != entry.bugClass)
            continue;
        Slots = entry.slots;
        Model = entry.model;
        NodePrefix = entry.nodePrefix;
        NumberedNodes = entry.numbered;
        HeldAtBug = entry.heldAtBug;
        HoldSpeed = entry.speed;
        HoldLifetime = entry.lifetime;
        return;
    }
}

// Slots count from 0 and numbered nodes from 1: prefix "Spike", slot 0 gives "Spike1". Unnumbered
// classes give the bare prefix for every slot, as "blow".
cString cHeldProjectiles::NodeName(int slot) const
{
    if (!NumberedNodes)
        return cString(NodePrefix);
    return cString((NodePrefix + std::to_string(slot + 1)).c_str());
}

cVector cHeldProjectiles::HoldPosition(const ceBug& bug, int slot) const
{
    const cAnimatedObject* model = bug.GetModelHolder();
    // Without a model holder, or when the model lacks the node, the fallback below is used.
    const cBone* node = model ? model->FindNode(NodeName(slot)) : nullptr;
    if (node)
        return node->GetWorldMatrix().GetRow(3);
    // The world's up is -z, so subtracting 3 in z puts the projectile 3 units above the bug.
    return HeldAtBug ? bug.GetPosition() : bug.GetPosition() - cVector(0.0f, 0.0f, 3.0f);
}

void cHeldProjectiles::Update(ceBug& bug)
{
    cGameWorld* world = bug.World();
    for (int slot = 0; slot < Slots; ++slot)
    {
        // A slot is filled only once ReloadTimer is exactly 0 and the bug is in a world. A spawn
        // that fails, or that is not a ceProjectile (the dynamic_cast gives null), leaves the slot
        // empty to be tried again next tick.
        if (!Held[slot] && bug.ReloadTimer == 0.0f && world)
        {
            Held[slot] = dynamic_cast<ceProjectile*>(world->SpawnEntity("Projectile", "PROJECTILE"));
            if (Held[slot] && Model)
                Held[slot]->ShowModel(Model, kModelScale);
        }
        // Runs for a projectile spawned this tick too, so it starts on its node.
        if (Held[slot])
            Hold(bug, *Held[slot], slot);
    }
}

// On its node, aimed far above, with the bug's special damage: it rides along until it is shot.
void cHeldProjectiles::Hold(ceBug& bug, ceProjectile& projectile, int slot) const
{
    projectile.SetPosition(HoldPosition(bug, slot));
    ceProjectile::LaunchData data;
    data.shooter = &bug;
    data.speed = HoldSpeed;
    data.lifetime = HoldLifetime;
    // 2000 units above the bug (up is -z).
    data.aimOffset = bug.GetPosition() - cVector(0.0f, 0.0f, kHoldAimHeight);
    data.damage = bug.SpecialDamage;
    data.persistent = true;
    projectile.Launch(data);
}

ceProjectile* cHeldProjectiles::Take(int slot)
{
    // A slot out of range, or one already empty, gives null and changes nothing.
    if (slot < 0 || slot >= Slots)
        return nullptr;
    ceProjectile* projectile = Held[slot];
    // Emptied here, so the next Update refills it once ReloadTimer is back to 0.
    Held[slot] = nullptr;
    return projectile;
}

void cHeldProjectiles::Release(ceBug& bug)
{
    for (int slot = 0; slot < Slots; ++slot)
    {
        ceProjectile* projectile = Take(slot);
        if (!projectile)
            continue;
        cVector away = projectile->GetPosition() - bug.GetPosition();
        // Zero when the projectile sits at the bug's own place (the wasp hero's fallback): it is
        // then thrown straight up (-z).
        if (away.IsZero())
            away = cVector(0.0f, 0.0f, -1.0f);
        ceProjectile::LaunchData data;
        data.shooter = &bug;
        data.speed = HoldSpeed;
        data.lifetime = 1.0f;
        // A spike held 3 units up: away is (0, 0, -3), normalised (0, 0, -1), so the aim lies 30
        // more units up.
        data.aimOffset = projectile->GetPosition() + away.Normalised() * kReleaseDistance;
        projectile->Launch(data);
    }
}

void cHeldProjectiles::Forget(const cBody* body)
{
    // Goes over all kMaxSlots entries, not just Slots, and matches by address. The slot is only
    // emptied, with no launch.
    for (ceProjectile*& projectile : Held)
        if (projectile == body)
            projectile = nullptr;
}
