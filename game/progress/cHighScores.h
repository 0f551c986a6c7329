// cHighScores: the five best scores of one level, best first.
#pragma once

#include "base/cSearchable.h"
#include "base/cString.h"

// Named after its level. An empty entry has the name "-" and the score 0.
class cHighScores : public cSearchable
{
public:
    static constexpr int kEntries = 5;

    explicit cHighScores(const cString& levelName);

    // Enters the score at the first place whose score it beats (a score equal to an entry ranks
    // below it); the entries below move down one and the last drops out. Returns the place 0..4, or
    // kEntries when the score does not enter.
    int Add(const cString& playerName, float score);

    cString names[kEntries];
    float scores[kEntries] = {};
};
