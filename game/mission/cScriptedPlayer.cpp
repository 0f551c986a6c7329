// cScriptedPlayer: a stand-in for a side's player that sends bugs by a simple rule, for headless runs.
#include "game/mission/cScriptedPlayer.h"

#include "game/bugs/ceBugInfo.h"
#include "game/cGameWorld.h"
#include "game/entities/ceStart.h"
#include "game/mission/cePlayer.h"

#include <vector>

namespace
{
// The player's ceBugInfo children, in child order. That order decides ties in ChooseClass, where
// the earlier class wins.
std::vector<ceBugInfo*> ClassesOf(cePlayer& player)
{
    std::vector<ceBugInfo*> classes;
    for (int i = 0; i < player.children.Count(); ++i)
    {
        if (ceBugInfo* info = dynamic_cast<ceBugInfo*>(player.children.At(i)))
            classes.push_back(info);
    }
    return classes;
}
} // namespace

ceBug* cScriptedPlayer::Update(cGameWorld& world)
{
    cePlayer* player = world.GetPlayer(Side);
    // Holds back at MaxBugs or more, so nectar can pile up.
    if (!player || world.GetBugCount(Side) >= MaxBugs)
        return nullptr;
    // The count is taken before sending, so bugs 0, 3, 6 and so on are gatherers when fighting.
    const bool gatherer = Rule == kGathering || GetSentCount() % kGathererEvery == 0;
    ceBugInfo* info = ChooseClass(*player, gatherer);
    const bool favour = !gatherer && FavouredLane >= 0;
    ceStart* start = !info ? nullptr : favour ? FavouredStart(world) : QuietestStart(world);
    if (!start)
        return nullptr;
    // The player's own selection is swapped out only for SendSelectedBug and then restored, so the
    // scripted send leaves it unchanged.
    ceBugInfo* selected = player->GetSelectedBugClass();
    player->SetSelectedBugClass(info);
    ceBug* bug = world.SendSelectedBug(start);
    player->SetSelectedBugClass(selected);
    // Only a bug actually sent is counted for its lane.
    if (bug)
        ++Sent[start->GetIndex()];
    return bug;
}

int cScriptedPlayer::GetSentCount() const
{
    int count = 0;
    for (int lane = 0; lane < kLanes; ++lane)
        count += Sent[lane];
    return count;
}

// The cheapest ready class, or the dearest one that leaves the price of the cheapest class, so that the
// player can always send a gatherer again (without one no nectar comes home and play would stall).
ceBugInfo* cScriptedPlayer::ChooseClass(cePlayer& player, bool cheapest) const
{
    const std::vector<ceBugInfo*> classes = ClassesOf(player);
    ceBugInfo* cheap = nullptr;
    float lowestPrice = 0.0f;
    for (ceBugInfo* info : classes)
    {
        if (!cheap || info->GetPrice() < lowestPrice)
            lowestPrice = info->GetPrice();
        // Strictly lower wins, so among equal prices the first class in child order stays.
        if (info->IsReady() && player.CanAfford(info->GetPrice()) &&
            (!cheap || info->GetPrice() < cheap->GetPrice()))
            cheap = info;
    }
    if (cheapest)
        return cheap;
    ceBugInfo* dear = nullptr;
    for (ceBugInfo* info : classes)
    {
        // Picks the dearest class that still leaves the cheapest price. With 30 nectar and ready
        // classes priced 10, 15 and 25 in that child order, lowestPrice is 10; 25 + 10 cannot be
        // paid, 15 + 10 can, so 15 is chosen.
        if (info->IsReady() && player.CanAfford(info->GetPrice() + lowestPrice) &&
            (!dear || info->GetPrice() > dear->GetPrice()))
            dear = info;
    }
    return dear ? dear : cheap;
}

ceStart* cScriptedPlayer::FavouredStart(cGameWorld& world) const
{
    if (FavouredLane < 0)
        return nullptr;
    ceStart* start = world.FindStart(Side, FavouredLane);
    // A busy start gives null, and Update then sends nothing this call.
    return start && !start->IsGlowing() && !start->IsBurning() ? start : nullptr;
}

ceStart* cScriptedPlayer::QuietestStart(cGameWorld& world) const
{
    ceStart* quietest = nullptr;
    int fewest = 0;
    for (int lane = 0; lane < kLanes; ++lane)
    {
        ceStart* start = world.FindStart(Side, lane);
        if (!start || start->IsGlowing() || start->IsBurning())
            continue;
        // A strict comparison keeps the lowest lane on a tie. Missing, glowing and burning starts
        // are passed over.
        if (!quietest || Sent[lane] < fewest)
        {
            quietest = start;
            fewest = Sent[lane];
        }
    }
    return quietest;
}
