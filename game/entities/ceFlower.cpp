// ceFlower: the flower types, growth and the nectar drops it makes.
#include "game/entities/ceFlower.h"
#include "base/SaturatedInt.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"
#include "game/cGameWorld.h"
#include "game/cWorldHost.h"
#include "game/entities/ceNectar.h"
#include "graphics/cAnimatedObject.h"
#include "script/cInterpreter.h"

namespace
{
// The rows are in type order, since FindType maps type n to row n-1. Each row holds the model,
// rescue model, their scales, the growth period and the nectar time.
const ceFlower::TypeInfo kTypes[] = {
    {"Props/flower_a", "Props/flower_a_swap", 2.5f, 4.0f, 30.0f, 3.3f},
    {"Props/flower_b", nullptr, 2.5f, 2.5f, 15.0f, 3.4f},
    {"Props/cactus_a", "Props/cactus_a_swap", 1.0f, 1.0f, 15.0f, 2.8f},
};
const char* const kMaterial = "SYSTEM/blendedlighted";

int NectarCount()
{
    cInterpreter* interpreter = cInterpreter::Get();
    cGroup* nectars = interpreter ? interpreter->GetGroup("Nectars") : nullptr;
    // Without an interpreter or a "Nectars" group the count is 0, so a flower may grow.
    return nectars ? nectars->members.Count() : 0;
}
} // namespace

const ceFlower::TypeInfo* ceFlower::FindType(int type)
{
    // Types outside 1..3, including the default 0, have no row.
    return type >= 1 && type <= 3 ? &kTypes[type - 1] : nullptr;
}

ceFlower::ceFlower()
{
    className = "FLOWER";
    if (!HasClassCommands())
        AddBodyCommands();
    RegisterProperty("FlowerType", kPropertyFlowerType, 0.0f);
}

void ceFlower::UpdateProperty(cProperty& property)
{
    if (property.id == kPropertyFlowerType)
    {
        property.Set(0, float(FlowerType));
        return;
    }
    cBody::UpdateProperty(property);
}

void ceFlower::CommitProperty(cProperty& property)
{
    if (property.id == kPropertyFlowerType)
    {
        // Committing goes through SetFlowerType, so loading a type also reloads the model and
        // restarts growth.
        SetFlowerType(SaturatedInt32(property.Get(0)));
        return;
    }
    cBody::CommitProperty(property);
}

void ceFlower::Init()
{
    JoinGroup("Flowers");
}

cBody* ceFlower::Spawn(const cString& bodyName)
{
    ceFlower* flower = SpawnNamed<ceFlower>(bodyName);
    flower->Host = Host;
    return flower;
}

void ceFlower::SetFlowerType(int type)
{
    FlowerType = type;
    const TypeInfo* info = FindType(type);
    if (!info)
    {
        // An unknown type removes the current model and loads none, since both names are null. The
        // period and timers keep their old values.
        LoadTypeModel(TypeInfo{nullptr, nullptr, 1.0f, 1.0f, kDefaultPeriod, 0.0f});
        return;
    }
    LoadTypeModel(*info);
    Period = info->period;
    if (Host && Host->IsTwoPlayer())
        Period *= 0.5f;
    GrowthClock = LastGrowthClock = 0.0f;
    const float r = Host ? Host->NextFlowerRandom() : 0.0f;
    // The first growth is staggered. With r = 0.5 and a period of 30, the timer starts at 22.5,
    // and growth comes once it passes 30, about 7.5 s later.
    GrowthTimer = Period / 2.0f + Period / 2.0f * r;
}

// The model of the type (the swapped one in rescue missions, without animation), with its nectar point.
void ceFlower::LoadTypeModel(const TypeInfo& info)
{
    // The old model is taken off the children before it is deleted.
    if (Model)
    {
        RemoveChild(Model);
        delete Model;
        Model = nullptr;
    }
    NectarNode = nullptr;
    // The rescue model is used only for a type that has one, and only in rescue missions.
    const bool swapped = info.rescueModel && Host && Host->IsRescueMission();
    const char* modelName = swapped ? info.rescueModel : info.model;
    if (!modelName)
        return;
    cAnimatedObject* model = QNEW cAnimatedObject;
    // A failed load leaves no model and no nectar node, so drops then appear at the flower's own
    // position.
    if (!model->LoadModel(modelName, swapped ? info.rescueScale : info.modelScale, cAnimatedObject::kNoTint))
    {
        delete model;
        return;
    }
    // Only the ordinary model plays its growth animation, from the start.
    if (!swapped && model->LoadAnimation(modelName, 0, false))
        model->PlayAnimation(0, 0.0f);
    model->SetMeshMaterial(kMaterial);
    // The model is left out of saving; the type property brings it back through SetFlowerType.
    model->saveEnabled = false;
    AddChild(model);
    Model = model;
    NectarNode = model->FindNode("nektar");
}

bool ceFlower::MayGrow() const
{
    // With no drop hanging the flower always grows. Type 2 never grows while its drop hangs; other
    // types grow until the world holds 40 nectars.
    if (!Hanging)
        return true;
    if (FlowerType == 2)
        return false;
    return NectarCount() < kMaxNectars;
}

void ceFlower::Grow()
{
    const float r = Host ? Host->NextFlowerRandom() : 0.0f;
    // The timer restarts between 0 and half a period, so the next growth comes between half a
    // period and a full one later.
    GrowthTimer = Period / 2.0f * r;
    GrowthClock = LastGrowthClock = 0.0f;
    if (Model)
        Model->PlayAnimation(0, 0.0f);
}

void ceFlower::Update(float step, float animationStep)
{
    const TypeInfo* info = FindType(FlowerType);
    // A zero animation step freezes growth. Growth also needs a known type and a host that lets
    // flowers grow.
    if (animationStep != 0.0f && info && Host && Host->FlowersGrow())
    {
        GrowthTimer += animationStep;
        GrowthClock += animationStep;
        if (GrowthTimer > Period && MayGrow())
            Grow();
        // This is a crossing test, so one drop comes per cycle. For type a (3.3), a clock going
        // from 3.29 to 3.31 produces it. The clock then keeps rising until Grow resets it.
        if (LastGrowthClock < info->nectarTime && GrowthClock >= info->nectarTime)
            ProduceNectar();
        LastGrowthClock = GrowthClock;
    }
    // A hanging drop is moved to the nectar point on each update, so it follows the model's
    // animation.
    if (Hanging)
        Hanging->SetPosition(NectarPoint());
    cBody::Update(step, animationStep);
}

cVector ceFlower::NectarPoint() const
{
    // The node's place is known once the flower has been drawn; the world is drawn without a transform.
    const cVector placed = NectarNode ? NectarNode->GetWorldMatrix().GetRow(3) : cVector();
    // A node exactly at the origin is taken as not placed yet.
    if (!NectarNode || (placed.x == 0.0f && placed.y == 0.0f && placed.z == 0.0f))
        return GetPosition();
    return placed;
}

void ceFlower::ProduceNectar()
{
    // Only a flower whose parent is a cGameWorld can spawn a drop; otherwise nothing happens.
    cGameWorld* world = dynamic_cast<cGameWorld*>(GetParent());
    ceNectar* nectar = world ? dynamic_cast<ceNectar*>(world->SpawnEntity("nectar", "NECTAR")) : nullptr;
    if (!nectar)
        return;
    nectar->SetPosition(NectarPoint());
    nectar->SetSeed(Host ? Host->TickCount() : 0u);
    if (Hanging)
    {
        // A drop made while another hangs does not replace it: it is scattered.
        nectar->Scatter();
        return;
    }
    Hanging = nectar;
    nectar->SetFlower(this);
    nectar->SetCarrier(nullptr);
    nectar->SetHome(nullptr);
}

void ceFlower::ForgetNectar(const ceNectar* nectar)
{
    // Only the hanging drop is forgotten; any other drop is ignored.
    if (Hanging == nectar)
        Hanging = nullptr;
}
