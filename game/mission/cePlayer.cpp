// cePlayer: the side's counters, spending and hive damage, and the bug classes it may send.
#include "game/mission/cePlayer.h"

#include "base/TrackedAllocator.h"
#include "game/SpawnNamed.h"
#include "game/bugs/ceBugInfo.h"
#include "game/cWorldHost.h"

namespace
{
// Every two-player game offers these, whatever the profiles list.
const char* const kTwoPlayerClasses[] = {"stinkbug", "rhinobeetle"};
} // namespace

cePlayer::cePlayer()
{
    className = "PLAYER";
    if (!HasClassCommands())
        AddBodyCommands();
    RegisterProperty("NectarCount", kPropertyNectarCount, 0.0f);
    RegisterProperty("EssenceCount", kPropertyEssenceCount, 0.0f);
}

void cePlayer::UpdateProperty(cProperty& property)
{
    if (property.id == kPropertyNectarCount)
    {
        property.Set(0, float(NectarCount));
        return;
    }
    if (property.id == kPropertyEssenceCount)
    {
        property.Set(0, float(EssenceCount));
        return;
    }
    cBody::UpdateProperty(property);
}

void cePlayer::CommitProperty(cProperty& property)
{
    if (property.id == kPropertyNectarCount)
    {
        NectarCount = int32_t(property.Get(0));
        return;
    }
    if (property.id == kPropertyEssenceCount)
    {
        EssenceCount = int32_t(property.Get(0));
        return;
    }
    cBody::CommitProperty(property);
}

void cePlayer::Init()
{
    AddProfileClasses(0);
    // A second profile left in slot 1 by an earlier two-player game adds nothing to a one-player game.
    if (!Host || !Host->IsTwoPlayer())
        return;
    AddProfileClasses(1);
    for (const char* always : kTwoPlayerClasses)
        AddBugInfo(always);
}

void cePlayer::AddProfileClasses(int slot)
{
    if (!Host)
        return;
    std::vector<cString> classNames;
    Host->ListProfileBugClasses(slot, classNames);
    for (const cString& bugClassName : classNames)
        AddBugInfo(bugClassName);
}

cBody* cePlayer::Spawn(const cString& bodyName)
{
    cePlayer* player = SpawnNamed<cePlayer>(bodyName);
    player->Host = Host;
    return player;
}

// By the class each copy describes: the group "BugInfos" keeps module names unique across both players,
// so the second player's copy of a class may carry a raised name ("ant1").
ceBugInfo* cePlayer::FindBugInfo(const cString& bugClassName) const
{
    for (int i = 0; i < children.Count(); ++i)
    {
        ceBugInfo* info = dynamic_cast<ceBugInfo*>(children.At(i));
        if (info && info->GetBugClassName() == bugClassName)
            return info;
    }
    return nullptr;
}

ceBugInfo* cePlayer::AddBugInfo(const cString& bugClassName)
{
    if (ceBugInfo* existing = FindBugInfo(bugClassName))
        return existing;
    ceBugInfo* info = QNEW ceBugInfo;
    info->name = bugClassName;
    info->SetHost(Host);
    AddChild(info);
    info->Init();
    info->Load(bugClassName);
    return info;
}

void cePlayer::AddNectar(int32_t amount)
{
    NectarCount += amount;
    if (amount > 0)
        AddGatheredNectar(amount);
}

void cePlayer::AddGatheredNectar(int32_t amount)
{
    Stats.totalGatheredNectar += amount;
    if (Stats.totalGatheredNectar >= kGatheredMedalNectar && Host)
        Host->AwardMedal(kGatheredMedal);
}

bool cePlayer::Spend(float price)
{
    if (!CanAfford(price))
        return false;
    AddNectar(-int32_t(price));
    return true;
}

void cePlayer::DamageHive(float damage)
{
    HitPoints -= damage;
    if (HitPoints < 0.0f)
        HitPoints = 0.0f;
}

void cePlayer::SetHitPoints(float hitPoints)
{
    HitPoints = MaxHitPoints = hitPoints;
}

void cePlayer::ResetMission()
{
    NectarCount = EssenceCount = 0;
    HitPoints = MaxHitPoints = kDefaultHitPoints;
    Stats = Counters();
    SelectedBugClass = nullptr;
}
