// cHighScores: the ranking of a new score.
#include "game/progress/cHighScores.h"

cHighScores::cHighScores(const cString& levelName) : cSearchable(levelName)
{
    for (cString& entry : names)
        entry = "-";
}

int cHighScores::Add(const cString& playerName, float score)
{
    int rank = 0;
    // The walk passes every entry the score does not beat, ties included; with scores {9,7,7,0,0},
    // a 7 stops at place 3.
    while (rank < kEntries && !(score > scores[rank]))
        ++rank;
    if (rank == kEntries)
        return rank;
    for (int place = kEntries - 1; place > rank; --place)
    {
        names[place] = names[place - 1];
        scores[place] = scores[place - 1];
    }
    names[rank] = playerName;
    scores[rank] = score;
    return rank;
}
