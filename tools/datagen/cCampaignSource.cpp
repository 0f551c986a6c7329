// cCampaignSource: the whole campaign as one hand-written source: every level, its place on the map,
// what unlocks it, its world, its enemy waves and its texts.
#include "tools/datagen/cCampaignSource.h"

#include "tools/datagen/cSourceFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace
{
// The level's own texts: the source's key, the id's suffix, and whether the tool wraps it.
struct TextKey
{
    const char* key;
    const char* suffix;
    bool wrapped;
};
// SetText files each level text under its suffix, and CheckLevel walks this table in order,
// registering each text the level writes itself as <PREFIX>_<SUFFIX>. Entries marked true are
// wrapped to kWrapWidth unless the text already holds a "\n" escape.
constexpr TextKey kTextKeys[] = {
    {"name", "NAME", false},
    {"objective", "OBJECTIVE", false},
    {"hint", "OBJECTIVEHINT", true},
    {"desc", "DESC", true},
    {"win", "WIN", true},
    {"lose", "LOSE", true},
};

// This is a linear search. A null result means the key is not a level text, which is how
// ParseLevelLine decides whether a line goes to SetText.
const TextKey* FindTextKey(const std::string& key)
{
    for (const TextKey& entry : kTextKeys)
    {
        if (key == entry.key)
            return &entry;
    }
    return nullptr;
}

// The stream extraction splits at any whitespace, so runs of blanks never give empty words. Empty
// or blank input gives an empty vector.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// Only spaces, tabs and carriage returns are stripped, from both ends. For example, "  a b\t"
// gives "a b", and an all-blank line gives "".
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// strtof must consume the whole word and give a finite value. "12", "-3.5" and "1e3" pass. "12px",
// "inf", "nan" and "" fail.
bool IsNumber(const std::string& word)
{
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size() && std::isfinite(value);
}

// For example, "LEVEL_01" passes, while "Level" or "" fail.
bool IsId(const std::string& word)
{
    return !word.empty() && std::all_of(word.begin(), word.end(),
                                        [](char c)
                                        {
                                            return std::isupper(static_cast<unsigned char>(c)) ||
                                                   std::isdigit(static_cast<unsigned char>(c)) || c == '_';
                                        });
}

// A prerequisite of this type counts as a level that can be won, so it may unlock others.
bool IsOnePlayerMission(const std::string& type)
{
    return cCampaignSource::IsMissionType(type);
}
} // namespace

bool cCampaignSource::IsMissionType(const std::string& type)
{
    // "challenge" and the two-player types are left out, so they are not one-player missions.
    return type == "gather" || type == "battle" || type == "defense" || type == "rescue";
}

bool cCampaignSource::IsTwoPlayerType(const std::string& type)
{
    return type == "multibattle" || type == "multirandom";
}

std::string cCampaignSource::IdPrefix(const std::string& levelName)
{
    std::string prefix = levelName;
    for (char& c : prefix)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return prefix;
}

// Wrapping is greedy. A word joins the current line if the line plus a blank plus the word stays
// within the width; otherwise a break is inserted. The break is the two characters backslash and
// n, not a real newline. With width 10, "aa bbb cccc dd" gives "aa bbb\ncccc dd", because 6+1+4 =
// 11 exceeds 10. Repeated blanks collapse to one.
std::string cCampaignSource::Wrap(const std::string& text, size_t width)
{
    std::string wrapped;
    size_t lineLength = 0;
    for (const std::string& word : Words(text))
    {
        // Because of the lineLength guard, the first word of a line is always placed. A word
        // longer than the width therefore stands whole on its own line.
        if (lineLength > 0 && lineLength + 1 + word.size() > width)
        {
            wrapped += "\\n";
            lineLength = 0;
        }
        else if (lineLength > 0)
        {
            wrapped += ' ';
            ++lineLength;
        }
        wrapped += word;
        lineLength += word.size();
    }
    return wrapped;
}

bool cCampaignSource::Load(const std::string& path)
{
    std::string text;
    // A read failure gives a message without the file:line prefix that Fail adds.
    if (!cSourceFile::Read(path, text))
    {
        error = "Cannot read '" + path + "'.";
        return false;
    }
    return Parse(text, path);
}

// All state is reset, so the object can parse a second source. The three phases must run in this
// order. Shared texts may follow the levels that use them, and a prerequisite may be defined after
// its dependent. Also, CheckReferences needs every level text that CheckLevel registers.
bool cCampaignSource::Parse(const std::string& text, const std::string& fileName)
{
    file = fileName;
    levels.clear();
    texts.clear();
    landmarks.clear();
    textIndex.clear();
    defaults.clear();
    const std::vector<std::string> lines = cSourceFile::SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (!ParseLine(lines[i], int(i + 1)))
            return false;
    }
    if (levels.empty())
        return Fail(0, "no level.");
    for (const Level& level : levels)
    {
        if (!CheckLevel(level))
            return false;
    }
    return CheckReferences();
}

// The returned pointer points into levels, and pushing another level can invalidate it.
const cCampaignSource::Level* cCampaignSource::Find(const std::string& name) const
{
    for (const Level& level : levels)
    {
        if (level.name == name)
            return &level;
    }
    return nullptr;
}

// Texts come out in the order they were added. First come the "text" and "caption" lines in file
// order, then each level's own texts. Texts hold "\n" escapes, never real newlines, so each entry
// stays on one line.
std::string cCampaignSource::TextSource() const
{
    std::string source;
    for (const Text& entry : texts)
        source += entry.id + "\t" + entry.text + "\n";
    return source;
}

bool cCampaignSource::ParseLine(const std::string& raw, int number)
{
    const std::string line = Trim(raw);
    // A "#" counts only as the first non-blank character. A "#" later in a line, such as inside a
    // text, is kept.
    if (line.empty() || line[0] == '#')
        return true;
    const size_t blank = line.find_first_of(" \t");
    const std::string key = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : Trim(line.substr(blank));
    if (key == "text")
    {
        // Only the id is split off. The text keeps its inner spacing exactly as written.
        const size_t split = rest.find_first_of(" \t");
        if (split == std::string::npos)
            return Fail(number, "'text' takes an id and its text.");
        const std::string id = rest.substr(0, split);
        if (!IsId(id))
            return Fail(number, "'" + id + "' is not a text id (capitals, digits and '_').");
        return AddText(id, Trim(rest.substr(split)), number);
    }
    if (key == "map")
    {
        static const std::set<std::string> kinds{"meadow", "heath",  "water", "marsh", "sand",
                                                 "wood",   "stones", "home",  "city"};
        const std::vector<std::string> words = Words(rest);
        if (words.size() != 4 || !kinds.count(words[0]) || !IsNumber(words[1]) || !IsNumber(words[2]) ||
            !IsNumber(words[3]))
            return Fail(number, "'map' takes a kind (meadow, heath, water, marsh, sand, wood, stones, home, "
                                "city), x, y and a radius.");
        // The checks above guarantee that each strtof call here reads a whole finite number.
        landmarks.push_back({words[0], std::strtof(words[1].c_str(), nullptr),
                             std::strtof(words[2].c_str(), nullptr), std::strtof(words[3].c_str(), nullptr)});
        return true;
    }
    if (key == "default")
    {
        const size_t split = rest.find_first_of(" \t");
        if (split == std::string::npos)
            return Fail(number, "'default' takes a level type and a level line.");
        // The default line is stored unparsed along with its own line number, so a bad default is
        // reported at that line when a level first uses it. It only applies to levels that appear
        // after it in the file. Several defaults for one type keep their insertion order in the
        // multimap.
        defaults.insert({rest.substr(0, split), {Trim(rest.substr(split)), number}});
        return true;
    }
    if (key == "level")
    {
        const std::vector<std::string> words = Words(rest);
        // The type and world are only stored here. CheckLevel checks the type later.
        if (words.size() != 5 || !IsNumber(words[3]) || !IsNumber(words[4]))
            return Fail(number, "'level' takes a name, a type, a world and the map position x y.");
        if (Find(words[0]))
            return Fail(number, "the level '" + words[0] + "' is given twice.");
        Level level;
        level.name = words[0];
        level.type = words[1];
        level.world = words[2];
        level.mapX = std::strtof(words[3].c_str(), nullptr);
        level.mapY = std::strtof(words[4].c_str(), nullptr);
        level.line = number;
        // Defaults for "all" run first, then those for the level's type, and the level's own lines
        // come later. For keys that replace (texts, set, music, flow with the same index, after),
        // the type default beats "all", and the level beats both. Keys that append (hints, script)
        // accumulate instead.
        for (const std::string& type : {std::string("all"), level.type})
        {
            const auto range = defaults.equal_range(type);
            for (auto it = range.first; it != range.second; ++it)
            {
                const std::string& defaultLine = it->second.first;
                const size_t split = defaultLine.find_first_of(" \t");
                const std::string defaultKey = defaultLine.substr(0, split);
                const std::string defaultRest =
                    split == std::string::npos ? "" : Trim(defaultLine.substr(split));
                if (!ParseLevelLine(level, defaultKey, defaultRest, it->second.second))
                    return false;
            }
        }
        // The level is stored only after every default has been applied, so a failing default
        // leaves no half-built level behind.
        levels.push_back(level);
        return true;
    }
    if (levels.empty())
        return Fail(number, "'" + key + "' before the first level.");
    return ParseLevelLine(levels.back(), key, rest, number);
}

bool cCampaignSource::ParseLevelLine(Level& level, const std::string& key, const std::string& rest,
                                     int number)
{
    const std::vector<std::string> words = Words(rest);
    // Text keys are checked first and receive the untouched rest, so the text keeps its spacing.
    if (FindTextKey(key))
        return SetText(level, key, rest, number);
    if (key == "after")
    {
        // The list is replaced, not extended. An "after" with no words clears a defaulted list.
        level.after = words;
        return true;
    }
    if (key == "caption")
    {
        const size_t split = rest.find_first_of(" \t");
        if (split == std::string::npos || !IsId(rest.substr(0, split)))
            return Fail(number, "'caption' takes a key (capitals, digits and '_') and its text.");
        // For example, in level "level_01", "caption HELLO Hi" defines "LEVEL_01_HELLO". It is
        // registered immediately, so a repeated caption key fails.
        return AddText(IdPrefix(level.name) + "_" + rest.substr(0, split), Trim(rest.substr(split)), number);
    }
    // These keys need exactly one word. Any other count falls through to the final error.
    if ((key == "music" || key == "rescue" || key == "hintfreq") && words.size() == 1)
    {
        if (key == "hintfreq" && !IsNumber(words[0]))
            return Fail(number, "'hintfreq' takes the hints' period in seconds.");
        (key == "music" ? level.music : key == "rescue" ? level.rescue : level.hintFrequency) = words[0];
        return true;
    }
    if (key == "set" && words.size() >= 2)
    {
        // rest is trimmed and begins with words[0], so cutting off that many characters leaves the
        // value with its inner spacing. For example, "set GoalNectar 300" stores "300". A repeated
        // property replaces the value but keeps its first position.
        const std::string value = Trim(rest.substr(words[0].size()));
        for (auto& property : level.properties)
        {
            if (property.first == words[0])
            {
                property.second = value;
                return true;
            }
        }
        level.properties.push_back({words[0], value});
        return true;
    }
    if (key == "light" && words.size() == 9)
    {
        // The nine words are stored exactly as written and are not checked as numbers.
        level.light = rest;
        return true;
    }
    if (key == "hints" && !words.empty())
    {
        // Duplicates are dropped, and hints keep the order in which they first appear.
        for (const std::string& hint : words)
        {
            if (std::find(level.hints.begin(), level.hints.end(), hint) == level.hints.end())
                level.hints.push_back(hint);
        }
        return true;
    }
    if (key == "flow")
        return ParseFlow(level, words, number);
    if (key == "script" && !words.empty())
    {
        // The writer wraps each script line in double quotes, so quotes inside the line are
        // refused here.
        if (rest.find_first_of("\"'") != std::string::npos)
            return Fail(number, "a script line cannot hold quotes.");
        level.script.push_back(rest);
        return true;
    }
    return Fail(number,
                "'" + key + "' with " + std::to_string(words.size()) + " values is not a line of a level.");
}

// flow N lanes L ... bugs CLASS WEIGHT ... [every INTERVAL ACTIVE PAUSE]
bool cCampaignSource::ParseFlow(Level& level, const std::vector<std::string>& words, int number)
{
    Flow flow;
    flow.line = number;
    // The first word must be a non-negative number. atoi then truncates it, so "2.7" becomes wave
    // 2.
    if (words.empty() || !IsNumber(words[0]) || std::strtof(words[0].c_str(), nullptr) < 0.0f)
        return Fail(number, "'flow' starts with the wave's number.");
    flow.index = std::atoi(words[0].c_str());
    std::string part;
    std::vector<std::string> every;
    // part remembers the last section keyword. A word before any keyword, or a word that does not
    // fit its section, fails.
    for (size_t i = 1; i < words.size(); ++i)
    {
        if (words[i] == "lanes" || words[i] == "bugs" || words[i] == "every")
        {
            part = words[i];
            continue;
        }
        // A lane is a single digit from 0 to 3.
        if (part == "lanes" && words[i].size() == 1 && words[i][0] >= '0' && words[i][0] <= '3')
            flow.lanes.push_back(words[i][0] - '0');
        else if (part == "bugs" && i + 1 < words.size() && IsNumber(words[i + 1]))
        {
            // Each bug takes two words, a class and a numeric weight, so the index skips the
            // weight. The class is not checked.
            flow.bugs.push_back({words[i], words[i + 1]});
            ++i;
        }
        else if (part == "every" && IsNumber(words[i]))
            every.push_back(words[i]);
        else
            return Fail(number, "'" + words[i] +
                                    "' does not belong there: a flow is 'flow N lanes L ... bugs "
                                    "CLASS WEIGHT ... every INTERVAL ACTIVE PAUSE'.");
    }
    if (flow.lanes.empty() || flow.bugs.empty())
        return Fail(number, "a flow needs its lanes and its bugs.");
    if (!every.empty() && every.size() != 3)
        return Fail(number, "'every' takes the interval, the active time and the pause.");
    if (!every.empty())
        flow.every = every[0] + " " + every[1] + " " + every[2];
    // A flow with the same index replaces the earlier one as a whole. This is how a level's flow
    // overrides a defaulted one.
    for (Flow& existing : level.flows)
    {
        if (existing.index == flow.index)
        {
            existing = flow;
            return true;
        }
    }
    level.flows.push_back(flow);
    return true;
}

bool cCampaignSource::SetText(Level& level, const std::string& key, const std::string& value, int number)
{
    // rest arrives trimmed, so a blank text also fails here.
    if (value.empty())
        return Fail(number, "'" + key + "' takes a text.");
    // entry cannot be null, because ParseLevelLine calls this only after FindTextKey found the
    // key. A later value, such as the level's own, replaces a default. "@ID" is stored as is.
    const TextKey* entry = FindTextKey(key);
    level.texts[entry->suffix] = value;
    return true;
}

bool cCampaignSource::AddText(const std::string& id, const std::string& text, int number)
{
    if (text.empty())
        return Fail(number, "the text of '" + id + "' is empty.");
    // textIndex maps each id to its position in texts. A second definition of an id fails, whether
    // it comes from a shared text, a caption or a level text.
    if (!textIndex.insert({id, texts.size()}).second)
        return Fail(number, "the text '" + id + "' is defined twice.");
    texts.push_back({id, text});
    return true;
}

bool cCampaignSource::CheckLevel(const Level& level)
{
    const std::string& type = level.type;
    if (!IsMissionType(type) && !IsTwoPlayerType(type) && type != "challenge")
        return Fail(level.line, "'" + type +
                                    "' is not a level type (gather, battle, defense, rescue, "
                                    "challenge, multibattle, multirandom).");
    // "NAME" and "DESC" are the suffixes SetText stores under, taken from kTextKeys.
    if (!level.texts.count("NAME") || !level.texts.count("DESC"))
        return Fail(level.line, "the level '" + level.name + "' needs a name and a description.");
    if (!IsTwoPlayerType(type) && !level.texts.count("OBJECTIVE"))
        return Fail(level.line, "the level '" + level.name + "' needs an objective.");
    // Here "rescue" means the rescue member is set. For example, type "battle" with a rescue class
    // fails, and type "rescue" without one also fails.
    if ((type == "rescue") != !level.rescue.empty())
        return Fail(level.line, "a rescue level, and only a rescue level, names the class it rescues.");
    // Each prerequisite must exist and be a one-player mission. A level naming itself fails here,
    // unless its own type already failed the mission check.
    for (const std::string& need : level.after)
    {
        const Level* other = Find(need);
        if (!other)
            return Fail(level.line, "'" + level.name + "' comes after '" + need + "', which is no level.");
        if (!IsOnePlayerMission(other->type))
            return Fail(level.line, "'" + level.name + "' comes after '" + need +
                                        "', which is never won: only one-player missions unlock levels.");
        if (other == &level)
            return Fail(level.line, "'" + level.name + "' comes after itself.");
    }
    // The level's own texts become <LEVEL>_<SUFFIX>; shared ones are named with "@".
    for (const TextKey& entry : kTextKeys)
    {
        const auto found = level.texts.find(entry.suffix);
        // Values starting with "@" name a shared text and are not registered again. SetText
        // guarantees the value is non-empty, so [0] is valid.
        if (found == level.texts.end() || found->second[0] == '@')
            continue;
        const bool byHand = found->second.find("\\n") != std::string::npos;
        const std::string text = entry.wrapped && !byHand ? Wrap(found->second, kWrapWidth) : found->second;
        // For example, "level_01" with a desc gives "LEVEL_01_DESC", wrapped at kWrapWidth. A
        // clash with an existing id fails.
        if (!AddText(IdPrefix(level.name) + "_" + entry.suffix, text, level.line))
            return false;
    }
    return true;
}

// This runs after every text is known, both shared and level-owned.
bool cCampaignSource::CheckReferences()
{
    for (const Level& level : levels)
    {
        auto known = [&](const std::string& id) { return textIndex.count(id) != 0; };
        for (const auto& entry : level.texts)
        {
            if (entry.second[0] == '@' && !known(entry.second.substr(1)))
                return Fail(level.line, "'" + level.name + "' names the text '" + entry.second.substr(1) +
                                            "', which is not defined.");
        }
        for (const std::string& hint : level.hints)
        {
            if (!known(hint))
                return Fail(level.line,
                            "'" + level.name + "' shows the hint '" + hint + "', which has no text.");
        }
        for (const std::string& line : level.script)
        {
            const std::vector<std::string> words = Words(line);
            // In "sendenemy" and "sendplayer" lines, the fourth word is a caption id. "null" means
            // no caption.
            const bool sends = !words.empty() && (words[0] == "sendenemy" || words[0] == "sendplayer");
            if (sends && words.size() >= 4 && words[3] != "null" && !known(words[3]))
                return Fail(level.line,
                            "'" + level.name + "' shows the caption '" + words[3] + "', which has no text.");
        }
    }
    return true;
}

bool cCampaignSource::Fail(int line, const std::string& message)
{
    error = file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message;
    return false;
}
