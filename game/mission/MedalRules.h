// MedalRules: the medals a mission's counters earn, the medals' numbers and the grade a count shows.
#pragma once

#include "base/cString.h"
#include "game/mission/cePlayer.h"

#include <array>
#include <cstdint>

// A medal is earned at most once per mission; the results add 1 to the profile's counter of each medal
// earned, and the counter decides the medal's look in the menus.
struct MedalGrade
{
    const char* picture; // followed by the medal's two-digit number
    int32_t goal;        // the count the next grade needs ("n/goal"); 0 for the last grade
    bool dim;            // shown dim: not yet earned five times
};

struct MedalRules
{
    static constexpr int kMedals = 10;
    // Player 0's counters that earn a medal once they reach their threshold; the other medals are
    // earned by a moment (a gatherer sent, a victory, one bug's kills, a start's arrivals).
    struct CounterMedal
    {
        int medal;
        int32_t cePlayer::Counters::*counter;
        int32_t threshold;
    };
    static const CounterMedal kCounterMedals[6];
    // Medals earned by a moment: one bug's kills, a start's arrivals.
    static constexpr int kKillsMedal = 7;
    static constexpr int32_t kKillsForMedal = 5;
    static constexpr int kArrivalsMedal = 9;
    static constexpr int32_t kArrivalsForMedal = 3;

    // The medal a counter of player 0 has earned by reaching its threshold; -1 when it earns none (yet).
    static int EarnedBy(const cePlayer::Counters& counters, int32_t cePlayer::Counters::*counter);

    // The medals player 0's counters have earned in the mission.
    static std::array<bool, kMedals> EarnedByCounters(const cePlayer::Counters& counters);
    // "01" .. "10": the medal's number in its text ids ("MEDAL_NAME_01") and pictures.
    static cString Number(int medal);
    // The grade of a medal earned count times.
    static MedalGrade GradeOf(int32_t count);
};
