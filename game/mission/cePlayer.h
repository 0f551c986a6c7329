// cePlayer: one side of a mission: hive hit points, nectar, essence, the selected class and the counters.
#pragma once

#include "scene/cBody.h"

#include <cstdint>

class ceBugInfo;
class cWorldHost;

// The world keeps "Player0" always and "Player1" in two-player games. The player's children are the bug
// classes it may send (one ceBugInfo each, built at Init from the profiles' lists), so each side has its
// own reload timers. In one-player games side 1 is the level's computer side and has no player.
class cePlayer : public cBody
{
public:
    enum ePlayerProperty
    {
        kPropertyNectarCount = 11,
        kPropertyEssenceCount = 12,
    };
    static constexpr float kDefaultHitPoints = 25.0f;
    static constexpr int32_t kGatheredMedalNectar = 150;
    static constexpr int kGatheredMedal = 0;

    // The counters that medals, the profile and a saved mission read.
    struct Counters
    {
        int32_t totalGatheredNectar = 0;
        int32_t battlesWon = 0;
        int32_t airBattlesWon = 0;
        int32_t bombed = 0;
        int32_t winsInRow = 0;
        int32_t reachedWithoutBattle = 0;
        int32_t bugsCreated = 0;
        int32_t bugsLost = 0;
    };

    cePlayer();

    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;
    // Builds the bug classes: those of profile slot 0, and in two-player games those of slot 1 it lacks and
    // "stinkbug" and "rhinobeetle" when missing.
    void Init() override;
    cBody* Spawn(const cString& bodyName) override;
    void SetHost(cWorldHost* worldHost) { Host = worldHost; }

    // Nectar gained (n > 0) also counts as gathered.
    void AddNectar(int32_t amount);
    void AddGatheredNectar(int32_t amount);
    void AddEssence(int32_t amount) { EssenceCount += amount; }
    // A purchase: the class's price, truncated toward zero, leaves the nectar; false (and nothing
    // spent) when the player cannot afford it.
    bool Spend(float price);
    bool CanAfford(float price) const { return int32_t(price) <= NectarCount; }
    // Hive damage; the hit points stop at 0.
    void DamageHive(float damage);
    // Hit points and the hive size shown both take the value.
    void SetHitPoints(float hitPoints);
    // Hit points, nectar, essence and counters back to their values at construction.
    void ResetMission();

    int32_t GetNectarCount() const { return NectarCount; }
    int32_t GetEssenceCount() const { return EssenceCount; }
    float GetHitPoints() const { return HitPoints; }
    float GetMaxHitPoints() const { return MaxHitPoints; }
    ceBugInfo* GetSelectedBugClass() const { return SelectedBugClass; }
    void SetSelectedBugClass(ceBugInfo* info) { SelectedBugClass = info; }
    // The player's own copy of a class, or null.
    ceBugInfo* FindBugInfo(const cString& bugClassName) const;
    // A copy of the class joins the player unless it has one already.
    ceBugInfo* AddBugInfo(const cString& bugClassName);
    Counters& GetCounters() { return Stats; }
    const Counters& GetCounters() const { return Stats; }

private:
    void AddProfileClasses(int slot);

    int32_t NectarCount = 0;
    int32_t EssenceCount = 0;
    ceBugInfo* SelectedBugClass = nullptr;
    float HitPoints = kDefaultHitPoints;
    float MaxHitPoints = kDefaultHitPoints;
    Counters Stats;
    cWorldHost* Host = nullptr;
};
