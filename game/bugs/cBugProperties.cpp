// cBugProperties: the bug's property tables; registering, reading and writing its numbers and state.
#include "game/bugs/cBugProperties.h"
#include "base/SaturatedInt.h"

#include "game/bugs/ceBug.h"

namespace
{

// The index is the animation slot and the property id is kPropertyFirstAnimation plus it, so the
// names must follow the slot order.
const char* const kAnimationNames[ceBug::kAnimationSlots] = {
    "AnimWalk", "AnimIdle", "AnimNormalAttack", "AnimSpecialAttack", "AnimHurt", "AnimSpecialMove"};
// Each text gets the id kPropertyFirstText plus its index here.
const char* const kStoredTexts[] = {"WinText", "BaseText", "AttackSfx", "AttackBSfx", "ProjectileSfx"};

// Must stay the index of "Save_TargetPosition" in kSaved; an entry added before it shifts it.
constexpr int kTargetPosition = 7; // the one vector: its entry has no field
} // namespace

// The class numbers in property order; their ids run from kPropertyFirstNumber.
struct cBugProperties::NumberField
{
    const char* name;
    float ceBug::*field;
};
// An entry's position is its id's offset from kPropertyFirstNumber, so inserting or reordering
// renumbers every later id; only the first entry is registered with sort key 110.
const cBugProperties::NumberField cBugProperties::kNumbers[] = {
    {"ScaleFactor", &ceBug::ScaleFactor},
    {"CanFly", &ceBug::CanFlyValue},
    {"CanGather", &ceBug::CanGatherValue},
    {"Speed", &ceBug::Speed},
    {"AnimBaseSpeed", &ceBug::AnimBaseSpeed},
    {"AnimRatio", &ceBug::AnimRatio},
    {"Radius", &ceBug::RadiusValue},
    {"InitialHealth", &ceBug::InitialHealth},
    {"MeleeDamage", &ceBug::MeleeDamage},
    {"MeleeDistance", &ceBug::MeleeDistance},
    {"RangedDamage", &ceBug::RangedDamage},
    {"RangedDistance", &ceBug::RangedDistance},
    {"RangedRange", &ceBug::RangedRange},
    {"SpecialDamage", &ceBug::SpecialDamage},
    {"AirDistance", &ceBug::AirDistance},
    {"HiveDamage", &ceBug::HiveDamage},
    {"AttackSpeed", &ceBug::AttackSpeed},
    {"AttackWaitMin", &ceBug::AttackWaitMin},
    {"AttackWaitMax", &ceBug::AttackWaitMax},
    {"WaveAmplitude", &ceBug::WaveAmplitude},
    {"Reload", &ceBug::Reload},
    {"AttackPitch", &ceBug::AttackPitch},
};
const int cBugProperties::kNumberCount = int(sizeof(kNumbers) / sizeof(kNumbers[0]));

// The saved state in property order; ids run from kPropertyFirstSaved. Each entry names one field.
struct cBugProperties::SavedField
{
    // Each entry sets at most one of the three field pointers; the readers test integer, then
    // flag, then number, so the entry with none is caught by its index first.
    const char* name;
    int32_t ceBug::*integer;
    bool ceBug::*flag;
    float ceBug::*number;
    int sortKey;
};
// Only "Save_PlayerID" carries a nonzero sort key.
const cBugProperties::SavedField cBugProperties::kSaved[] = {
    {"Save_PlayerID", &ceBug::Side, nullptr, nullptr, 120},
    {"Save_FollowPathOn", nullptr, &ceBug::FollowPathOn, nullptr, 0},
    {"Save_Returning", nullptr, &ceBug::Returning, nullptr, 0},
    {"Save_Flying", nullptr, &ceBug::Flying, nullptr, 0},
    {"Save_CurrentHealth", nullptr, nullptr, &ceBug::CurrentHealth, 0},
    {"Save_Wait", nullptr, nullptr, &ceBug::Wait, 0},
    {"Save_InternalTimer", nullptr, nullptr, &ceBug::InternalTimer, 0},
    {"Save_TargetPosition", nullptr, nullptr, nullptr, 0},
    {"Save_WaypointPercent", nullptr, nullptr, &ceBug::WaypointPercent, 0},
    {"Save_FreezeTimer", nullptr, nullptr, &ceBug::FreezeTimer, 0},
    {"Save_PoisonTimer", nullptr, nullptr, &ceBug::PoisonTimer, 0},
    {"Save_Kills", &ceBug::Kills, nullptr, nullptr, 0},
    {"Save_HadConflict", nullptr, &ceBug::HadConflict, nullptr, 0},
    {"Save_BugState", &ceBug::BugState, nullptr, nullptr, 0},
    {"Save_ReloadTimer", nullptr, nullptr, &ceBug::ReloadTimer, 0},
    {"Save_FlyTime", nullptr, nullptr, &ceBug::FlyTime, 0},
    {"Save_FlyCurrentTime", nullptr, nullptr, &ceBug::FlyCurrentTime, 0},
};
const int cBugProperties::kSavedCount = int(sizeof(kSaved) / sizeof(kSaved[0]));

void cBugProperties::Register(ceBug& bug)
{
    // Each number is registered with the field's present value.
    for (int i = 0; i < kNumberCount; ++i)
        bug.RegisterProperty(kNumbers[i].name, ceBug::kPropertyFirstNumber + i, bug.*kNumbers[i].field,
                             i == 0 ? 110 : 0);
    bug.RegisterStringProperty("Model", ceBug::kPropertyModel, "", 100);
    for (int slot = 0; slot < ceBug::kAnimationSlots; ++slot)
        bug.RegisterStringProperty(kAnimationNames[slot], ceBug::kPropertyFirstAnimation + slot, "");
    bug.RegisterStringProperty("Material0", ceBug::kPropertyFirstMaterial, "");
    bug.RegisterStringProperty("Material1", ceBug::kPropertyFirstMaterial + 1, "");
    // The four hit frames share one property, filled from AttackHitFrame; when registration yields
    // no property they are left unset.
    if (cProperty* hitFrames = bug.RegisterProperty("AttackHitFrame", ceBug::kPropertyAttackHitFrame, 0.0f))
    {
        for (int i = 0; i < 4; ++i)
            hitFrames->Set(i, bug.AttackHitFrame[i]);
    }
    for (int i = 0; i < int(sizeof(kStoredTexts) / sizeof(kStoredTexts[0])); ++i)
        bug.RegisterStringProperty(kStoredTexts[i], ceBug::kPropertyFirstText + i, "");
    // The saved state is registered as 0 whatever the fields hold; Update copies the fields in.
    for (int i = 0; i < kSavedCount; ++i)
        bug.RegisterProperty(kSaved[i].name, ceBug::kPropertyFirstSaved + i, 0.0f, kSaved[i].sortKey);
}

// Update and Commit try the same places in the same order: hit frames, then numbers, then saved
// state.
bool cBugProperties::Update(ceBug& bug, cProperty& property)
{
    if (property.id == ceBug::kPropertyAttackHitFrame)
    {
        for (int i = 0; i < 4; ++i)
            property.Set(i, bug.AttackHitFrame[i]);
        return true;
    }
    // An id below the range gives a negative index and one past it an index of kNumberCount or
    // more; both fall through to the saved table, which returns false when it holds neither.
    const int index = property.id - ceBug::kPropertyFirstNumber;
    if (index >= 0 && index < kNumberCount)
    {
        property.Set(0, bug.*kNumbers[index].field);
        return true;
    }
    return UpdateSaved(bug, property);
}

bool cBugProperties::Commit(ceBug& bug, cProperty& property)
{
    if (property.id == ceBug::kPropertyAttackHitFrame)
    {
        // Values missing from the property read as -1: a property holding two values gives frames
        // a, b, -1, -1.
        for (int i = 0; i < 4; ++i)
            bug.AttackHitFrame[i] = property.values.Count() > i ? property.Get(i) : -1.0f;
        return true;
    }
    const int index = property.id - ceBug::kPropertyFirstNumber;
    if (index < 0 || index >= kNumberCount)
        return CommitSaved(bug, property);
    bug.*kNumbers[index].field = property.Get(0);
    // Radius is the one number with side effects: the body's radius is set too and the shadow
    // becomes three radii wide, so a radius of 4 gives a shadow of 12.
    if (kNumbers[index].field == &ceBug::RadiusValue)
    {
        bug.SetRadius(bug.RadiusValue);
        bug.Look.shadowSize = 3.0f * bug.RadiusValue;
    }
    return true;
}

bool cBugProperties::UpdateSaved(ceBug& bug, cProperty& property)
{
    const int index = property.id - ceBug::kPropertyFirstSaved;
    if (index < 0 || index >= kSavedCount)
        return false;
    const SavedField& entry = kSaved[index];
    // Tested by index first because this entry has no field pointer; the position fills three
    // values.
    if (index == kTargetPosition)
    {
        property.Set(0, bug.TargetPosition.x);
        property.Set(1, bug.TargetPosition.y);
        property.Set(2, bug.TargetPosition.z);
    }
    else if (entry.integer)
    {
        // Integers and flags travel as floats, flags as 1 or 0.
        property.Set(0, float(bug.*entry.integer));
    }
    else if (entry.flag)
    {
        property.Set(0, bug.*entry.flag ? 1.0f : 0.0f);
    }
    else
    {
        property.Set(0, bug.*entry.number);
    }
    return true;
}

// "Save_PlayerID" takes the side and its colours but keeps the lane segment and the way home: in a saved
// world it follows "Save_SetWaypoints", which it must not undo.
bool cBugProperties::CommitSaved(ceBug& bug, cProperty& property)
{
    const int index = property.id - ceBug::kPropertyFirstSaved;
    if (index < 0 || index >= kSavedCount)
        return false;
    const SavedField& entry = kSaved[index];
    if (index == kTargetPosition)
    {
        bug.TargetPosition = cVector(property.Get(0), property.Get(1), property.Get(2));
    }
    else if (entry.integer == &ceBug::Side)
    {
        // Any nonzero value means side 1, so 2.0 and 0.5 both give 1; side 1 also runs against the
        // lanes and takes the other colours.
        bug.Side = property.Get(0) != 0.0f ? 1 : 0;
        bug.AgainstLanes = bug.Side != 0;
        bug.Look.SetSide(bug.Side);
    }
    else if (entry.integer)
    {
        bug.*entry.integer = SaturatedInt32(property.Get(0));
    }
    else if (entry.flag)
    {
        // Any nonzero value sets the flag.
        bug.*entry.flag = property.Get(0) != 0.0f;
    }
    else
    {
        bug.*entry.number = property.Get(0);
    }
    return true;
}
