// cCampaignSource: the whole campaign as one hand-written source: every level, its place on the map,
// what unlocks it, its world, its enemy waves and its texts.
#pragma once

#include <map>
#include <string>
#include <vector>

// The format, one item a line; a line whose first character is "#" is a comment (texts may hold "#"):
//
//   text ID TEXT                     a text the levels share (hints, objectives, victory texts)
//   default TYPE LINE                a level line every level of that type starts with ("all": every
//                                    level); the level's own lines override it
//   map KIND X Y RADIUS              a landmark of the map picture: meadow, heath, water, marsh, sand,
//                                    wood, stones, home (our hive) or city (the enemy's hive city)
//   level NAME TYPE WORLD X Y        starts a level: its type, its world and its button's place on the
//                                    map (the button's top-left corner, in the map picture's pixels)
//   after LEVEL ...                  the levels that must all be won before this one is unlocked
//   name / objective / hint / desc / win / lose TEXT
//                                    the level's texts: "hint" is the objective hint, "desc" the map's
//                                    briefing; TEXT is the text itself, or "@ID" for a shared text
//   caption KEY TEXT                 a text the level's script shows over a bug, id <LEVEL>_<KEY>
//   music NAME                       the mission's music (data_src/audio/music/NAME.txt)
//   rescue CLASS                     the trapped class of a rescue mission
//   set PROPERTY VALUE ...           any other level property ("GoalNectar", "DefenseTime",
//                                    "EssenceReward", ...)
//   light S FOG AMBIENT LIGHT I A B C FOGSTART
//                                    the mission's light instead of the world's
//   hints ID ...                     the rotating hints; "hintfreq S" their period
//   flow N lanes L ... bugs CLASS WEIGHT ... [every INTERVAL ACTIVE PAUSE]
//                                    enemy wave N; with "every" it runs from the start, without it a
//                                    script line starts it ("setflow")
//   script LINE                      a line of the mission script, run in order while the mission plays
//
// Texts are written on one line and wrapped for the briefing box by the tool; "\n" breaks a line by hand
// (a text holding one is not wrapped).
class cCampaignSource
{
public:
    struct Text
    {
        std::string id;
        std::string text; // as the language table's source writes it ("\n" escapes)
    };
    struct Flow
    {
        int index = 0;
        std::vector<int> lanes;
        std::vector<std::pair<std::string, std::string>> bugs; // class, weight as written
        std::string every;                                     // "INTERVAL ACTIVE PAUSE", or empty
        int line = 0;
    };
    struct Landmark
    {
        std::string kind;
        float x = 0.0f;
        float y = 0.0f;
        float radius = 0.0f;
    };
    struct Level
    {
        std::string name;
        std::string type;
        std::string world;
        float mapX = 0.0f;
        float mapY = 0.0f;
        std::vector<std::string> after;
        std::map<std::string, std::string> texts; // "NAME", "OBJECTIVE", ... -> the text id
        std::vector<std::pair<std::string, std::string>> properties; // name, value as written
        std::string music;
        std::string rescue;
        std::string light;
        std::vector<std::string> hints;
        std::string hintFrequency;
        std::vector<Flow> flows;
        std::vector<std::string> script;
        int line = 0;
    };

    // The types of the one-player missions that count on the status screen.
    static bool IsMissionType(const std::string& type);
    static bool IsTwoPlayerType(const std::string& type);
    // The text id prefix of a level: its name in capitals ("level_01" -> "LEVEL_01").
    static std::string IdPrefix(const std::string& levelName);
    // The text broken into lines of at most `width` characters at blanks, joined with "\n" escapes.
    static std::string Wrap(const std::string& text, size_t width);

    bool Parse(const std::string& text, const std::string& fileName);
    bool Load(const std::string& path);
    const std::string& GetError() const { return error; }

    const std::vector<Level>& GetLevels() const { return levels; }
    const Level* Find(const std::string& name) const;
    // Every text the campaign defines, the levels' own and the shared ones, as language source lines.
    std::string TextSource() const;
    const std::vector<Text>& GetTexts() const { return texts; }
    const std::vector<Landmark>& GetLandmarks() const { return landmarks; }

    // Characters a line of a wrapped text holds at most.
    static constexpr size_t kWrapWidth = 30;

private:
    bool ParseLine(const std::string& line, int number);
    bool ParseLevelLine(Level& level, const std::string& key, const std::string& rest, int number);
    bool ParseFlow(Level& level, const std::vector<std::string>& words, int number);
    bool SetText(Level& level, const std::string& key, const std::string& value, int number);
    bool AddText(const std::string& id, const std::string& text, int number);
    bool CheckLevel(const Level& level);
    bool CheckReferences();
    bool Fail(int line, const std::string& message);

    std::string file;
    std::vector<Level> levels;
    std::vector<Text> texts;
    std::vector<Landmark> landmarks;
    std::map<std::string, size_t> textIndex;
    std::multimap<std::string, std::pair<std::string, int>> defaults; // type -> line, line number
    std::string error;
};
