// MedalRules: the counter thresholds of the medals and the grades of the counts.
#include "game/mission/MedalRules.h"

const MedalRules::CounterMedal MedalRules::kCounterMedals[6] = {
    {cePlayer::kGatheredMedal, &cePlayer::Counters::totalGatheredNectar, cePlayer::kGatheredMedalNectar},
    {3, &cePlayer::Counters::battlesWon, 25},          // fights won
    {4, &cePlayer::Counters::airBattlesWon, 3},        // fliers brought down by fliers
    {5, &cePlayer::Counters::bombed, 5},               // ground bugs killed by fliers
    {6, &cePlayer::Counters::winsInRow, 5},            // fights won in a row
    {8, &cePlayer::Counters::reachedWithoutBattle, 3}, // bugs at the enemy hive without a fight
};

std::array<bool, MedalRules::kMedals> MedalRules::EarnedByCounters(const cePlayer::Counters& counters)
{
    std::array<bool, kMedals> earned{};
    for (const CounterMedal& rule : kCounterMedals)
        earned[size_t(rule.medal)] = counters.*rule.counter >= rule.threshold;
    return earned;
}

int MedalRules::EarnedBy(const cePlayer::Counters& counters, int32_t cePlayer::Counters::*counter)
{
    for (const CounterMedal& rule : kCounterMedals)
        if (rule.counter == counter && counters.*counter >= rule.threshold)
            return rule.medal;
    return -1;
}

cString MedalRules::Number(int medal)
{
    return cString::Format("%02d", medal + 1);
}

MedalGrade MedalRules::GradeOf(int32_t count)
{
    if (count < 5)
        return {"GUI/main/medal_brass_", 5, true};
    if (count < 10)
        return {"GUI/main/medal_brass_", 10, false};
    if (count < 25)
        return {"GUI/main/medal_silver_", 25, false};
    return {"GUI/main/medal_gold_", 0, false};
}
