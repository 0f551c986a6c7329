// Tests of a level's high-score table: where a new score enters and what drops out.
#include "game/progress/cHighScores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// The table as "name score" entries, best first.
std::vector<std::string> Entries(const cHighScores& table)
{
    // Collects one "name score" string per place, so a test can compare the whole table with a
    // single expected list.
    std::vector<std::string> entries;
    // Walks every place up to kEntries, so empty places are listed too; a new table shows each as
    // "- 0".
    for (int place = 0; place < cHighScores::kEntries; ++place)
        entries.push_back(std::string(table.names[place].Text()) + " " +
                          std::to_string(int(table.scores[place])));
    return entries;
}
} // namespace

TEST(cHighScoresTest, ANewTableHoldsFiveEmptyEntries)
{
    // A fresh table has five places, each named "-" with a score of 0, so kEntries is 5 here.
    const cHighScores table("challenge_01");
    EXPECT_EQ(table.name, cString("challenge_01"));
    EXPECT_EQ(Entries(table), (std::vector<std::string>(5, "- 0")));
}

TEST(cHighScoresTest, AScoreEntersBelowEqualScoresAndPushesTheRestDown)
{
    struct Case
    {
        const char* what;
        float score;
        // The place that Add returns; 5 means the score did not enter the table.
        int rank;
        std::vector<std::string> after;
    };
    // The table before each case: 50 40 30 20 10.
    const std::vector<Case> cases = {
        {"best of all", 60, 0, {"new 60", "a 50", "b 40", "c 30", "d 20"}},
        {"equal to the first ranks below it", 50, 1, {"a 50", "new 50", "b 40", "c 30", "d 20"}},
        {"between two", 35, 2, {"a 50", "b 40", "new 35", "c 30", "d 20"}},
        {"above the last", 15, 4, {"a 50", "b 40", "c 30", "d 20", "new 15"}},
        {"equal to the fifth stays out", 10, 5, {"a 50", "b 40", "c 30", "d 20", "e 10"}},
        {"below the fifth stays out", 5, 5, {"a 50", "b 40", "c 30", "d 20", "e 10"}},
        {"no number stays out", std::nanf(""), 5, {"a 50", "b 40", "c 30", "d 20", "e 10"}},
    };
    for (const Case& test : cases)
    {
        cHighScores table("level");
        const char* names[] = {"a", "b", "c", "d", "e"};
        // The fill itself goes through Add. Each of 50, 40, 30, 20 and 10 is above the empty
        // places' 0, so it lands in the next place, 0 to 4.
        for (int place = 0; place < 5; ++place)
            ASSERT_EQ(table.Add(names[place], float(50 - 10 * place)), place);
        // A score equal to one already listed goes below it. For example, 50 enters at rank 1
        // under the old 50, and the old 10 drops out. A score equal to the fifth (10), or a NaN,
        // gets rank 5 and changes nothing.
        EXPECT_EQ(table.Add("new", test.score), test.rank) << test.what;
        EXPECT_EQ(Entries(table), test.after) << test.what;
    }
}
