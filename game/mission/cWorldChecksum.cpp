// cWorldChecksum: a checksum of the simulated state of a mission, and one of each simulated entity.
#include "game/mission/cWorldChecksum.h"

#include "game/bugs/ceBug.h"
#include "game/bugs/ceProjectile.h"
#include "game/cGameWorld.h"
#include "game/entities/ceEssence.h"
#include "game/entities/ceFlower.h"
#include "game/entities/ceNectar.h"
#include "game/entities/ceStart.h"
#include "game/mission/cLevel.h"
#include "game/mission/cePlayer.h"

#include <cstring>
#include <map>
#include <string>

namespace
{
// FNV-1a over the bytes of each value, so that a float differing in its last bit changes the sum.
class cSum
{
public:
    void Add(const void* bytes, size_t count)
    {
        // Hashes the raw bytes, so the sums depend on the machine's byte order and float layout.
        const unsigned char* byte = static_cast<const unsigned char*>(bytes);
        for (size_t i = 0; i < count; ++i)
            hash = (hash ^ byte[i]) * 16777619u;
    }
    // Floats are summed by their bits, so 0.0 and -0.0 give different sums.
    void Add(float value) { Add(&value, sizeof value); }
    void Add(int32_t value) { Add(&value, sizeof value); }
    void Add(uint32_t value) { Add(&value, sizeof value); }
    void Add(const cVector& vector)
    {
        Add(vector.x);
        Add(vector.y);
        Add(vector.z);
    }
    uint32_t Get() const { return hash; }

private:
    uint32_t hash = 2166136261u;
};

void AddPlayer(cSum& sum, const cePlayer& player)
{
    sum.Add(player.GetNectarCount());
    sum.Add(player.GetEssenceCount());
    sum.Add(player.GetHitPoints());
    const cePlayer::Counters& counters = player.GetCounters();
    // The counters are summed in this fixed order. Reordering them changes every sum, so replays
    // would no longer match earlier recordings.
    for (int32_t counter :
         {counters.totalGatheredNectar, counters.battlesWon, counters.airBattlesWon, counters.bombed,
          counters.winsInRow, counters.reachedWithoutBattle, counters.bugsCreated, counters.bugsLost})
        sum.Add(counter);
}

// The entity's own sum, or false when the simulation does not decide it.
bool SumEntity(const cBody& body, cSum& sum)
{
    // The first matching type decides what is summed. An essence adds only its position; any other
    // body returns false and stays out of both the list and the total.
    if (const ceBug* bug = dynamic_cast<const ceBug*>(&body))
    {
        sum.Add(bug->GetCurrentHealth());
        sum.Add(int32_t(bug->GetBugState()));
        sum.Add(int32_t(bug->GetSide()));
    }
    else if (const cePlayer* player = dynamic_cast<const cePlayer*>(&body))
        AddPlayer(sum, *player);
    else if (const ceStart* start = dynamic_cast<const ceStart*>(&body))
        sum.Add(int32_t((start->IsGlowing() ? 1 : 0) | (start->IsBurning() ? 2 : 0)));
    else if (const ceFlower* flower = dynamic_cast<const ceFlower*>(&body))
        sum.Add(flower->GetGrowthTimer());
    else if (const ceNectar* nectar = dynamic_cast<const ceNectar*>(&body))
        sum.Add(nectar->GetSeed());
    else if (const ceProjectile* projectile = dynamic_cast<const ceProjectile*>(&body))
        sum.Add(int32_t(projectile->GetKind()));
    else if (!dynamic_cast<const ceEssence*>(&body))
        return false;
    sum.Add(body.GetPosition());
    return true;
}

// A name that fits a checksum line: no blanks, quotes or equals signs.
std::string LineName(const cString& name)
{
    // An empty name becomes "unnamed", and separators become '_', so ReadChecksum can split the
    // entry back.
    std::string text = name.Length() > 0 ? name.Text() : "unnamed";
    for (char& c : text)
    {
        if (c == ' ' || c == '\t' || c == '"' || c == '=' || c == '\r' || c == '\n')
            c = '_';
    }
    return text;
}
} // namespace

cReplay::Checksum cWorldChecksum::Compute(const cGameWorld& world, const cLevel* level, int tick)
{
    cReplay::Checksum checksum;
    checksum.tick = tick;
    cSum total;
    std::map<std::string, int> seen;
    for (int i = 0; i < world.children.Count(); ++i)
    {
        const cBody* body = dynamic_cast<const cBody*>(world.children.At(i));
        cSum entity;
        // Killed bodies are left out even while they remain children.
        if (!body || body->IsKilled() || !SumEntity(*body, entity))
            continue;
        const std::string name = LineName(body->GetName());
        // Counted per cleaned name, so the first keeps the plain name and later ones get #1, #2
        // and so on. "a b" and "a_b" share one count.
        const int order = seen[name]++;
        checksum.entities.push_back({order ? name + "#" + std::to_string(order) : name,
                                     uint16_t(entity.Get() ^ (entity.Get() >> 16))});
        // The total takes the full 32-bit entity sums in child order, so reordering the children
        // changes it even when every entity sums the same.
        total.Add(entity.Get());
    }
    if (level)
    {
        // Without a level, the total covers the entities alone.
        total.Add(level->GetMissionTimer());
        total.Add(level->GetEnemyHitPoints());
        total.Add(level->GetWaitValue());
        total.Add(level->GetCreditsTimer());
    }
    checksum.total = total.Get();
    return checksum;
}
