// cScriptedPlayer: a stand-in for a side's player that sends bugs by a simple rule, for headless runs.
#include "game/cScriptedPlayer.h"

#include "game/cGameWorld.h"
#include "game/ceBugInfo.h"
#include "game/cePlayer.h"
#include "game/ceStart.h"

ceBug* cScriptedPlayer::Update(cGameWorld& world)
{
    cePlayer* player = world.GetPlayer(Side);
    // Checking the count first keeps nectar piling up while the side is at its limit.
    if (!player || world.GetBugCount(Side) >= MaxBugs)
        return nullptr;
    ceBugInfo* info = CheapestReadyClass(world);
    ceStart* start = info ? QuietestStart(world) : nullptr;
    if (!start)
        return nullptr;
    // The player's own selection is swapped out only for this send and then restored.
    ceBugInfo* selected = player->GetSelectedBugClass();
    player->SetSelectedBugClass(info);
    ceBug* bug = world.SendSelectedBug(start);
    player->SetSelectedBugClass(selected);
    // Only a bug actually sent is counted. It is counted under the start's index, which
    // QuietestStart reads as the lane.
    if (bug)
        ++Sent[start->GetIndex()];
    return bug;
}

int cScriptedPlayer::GetSentCount() const
{
    // The total is the sum over all lanes.
    int count = 0;
    for (int lane = 0; lane < kLanes; ++lane)
        count += Sent[lane];
    return count;
}

ceBugInfo* cScriptedPlayer::CheapestReadyClass(cGameWorld& world) const
{
    cePlayer* player = world.GetPlayer(Side);
    ceBugInfo* cheapest = nullptr;
    // This relies on Update having found the player.
    for (int i = 0; i < player->children.Count(); ++i)
    {
        // Children that are not bug classes are skipped.
        ceBugInfo* info = dynamic_cast<ceBugInfo*>(player->children.At(i));
        if (!info || !info->IsReady() || !player->CanAfford(info->GetPrice()))
            continue;
        // The strict comparison keeps the earliest child when prices tie.
        if (!cheapest || info->GetPrice() < cheapest->GetPrice())
            cheapest = info;
    }
    return cheapest;
}

ceStart* cScriptedPlayer::QuietestStart(cGameWorld& world) const
{
    ceStart* quietest = nullptr;
    int fewest = 0;
    for (int lane = 0; lane < kLanes; ++lane)
    {
        ceStart* start = world.FindStart(Side, lane);
        // Glowing or burning starts are skipped.
        if (!start || start->IsGlowing() || start->IsBurning())
            continue;
        // The first usable start is always taken, so the initial value of fewest never matters.
        // The strict comparison keeps the lowest lane on a tie. Example: with Sent {3, 1, 1, 2},
        // lane 1 is chosen.
        if (!quietest || Sent[lane] < fewest)
        {
            quietest = start;
            fewest = Sent[lane];
        }
    }
    return quietest;
}
