// cReplay: a recorded mission: its start, the length of every frame, the players' actions and checksums.
#include "game/mission/cReplay.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

namespace
{
// The most of anything a replay may hold: a day of frames, and bounds that keep a hostile file small.
constexpr size_t kMaxTicks = 100u * 60u * 60u * 24u;
constexpr size_t kMaxWords = 4096;
constexpr size_t kMaxActions = 1000000;

// Indexed by eAction: a word's position here is the kind's value, both when Write prints
// action.kind and when ReadAction turns a word back into a kind, so the order must follow the
// enum.
const char* const kActionWords[] = {"Select", "Send", "Choose", "Pause", "Resume"};

// A name goes between quotes; quotes and line ends cannot be part of one.
std::string Quoted(const std::string& text)
{
    // Quotes and line ends become '_' rather than being escaped, so a"b is written "a_b" and reads
    // back as a_b. The name then stays one word for SplitWords.
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' || c == '\n' || c == '\r' ? '_' : c;
    return quoted + "\"";
}

// Maps 0..35 to '0'..'9' then 'a'..'z', e.g. 12 gives 'c'. Larger values would leave the alphabet,
// so callers clamp first, as Write does with kMaxFrameSteps.
char Digit(int steps)
{
    return char(steps < 10 ? '0' + steps : 'a' + steps - 10);
}

// The inverse of Digit, lowercase only: 'z' gives 35. Uppercase and any other character give -1,
// which ReadFrames refuses.
int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return -1;
}

// The words of a line: runs of non-blanks, or quoted texts (without their quotes). False when a quote
// is not closed or the line has too many words.
bool SplitWords(const std::string& line, std::vector<std::string>& words)
{
    size_t i = 0;
    while (i < line.size())
    {
        const char c = line[i];
        if (c == ' ' || c == '\t')
        {
            ++i;
            continue;
        }
        // Checked before each new word, so a line of exactly kMaxWords words passes and one more
        // word makes the line unreadable.
        if (words.size() >= kMaxWords)
            return false;
        if (c == '"')
        {
            // A quoted text runs to the next quote with no escape, which is why Quoted and
            // LineName replace quotes.
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                return false;
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t end = i;
        // A bare word also stops at a quote, so abc"d e" splits into abc and d e.
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '"')
            ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

bool ReadInt(const std::string& word, long low, long high, int& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long read = std::strtol(word.c_str(), &end, 10);
    // Rejects trailing characters, range overflow (errno) and values outside [low, high]; on
    // failure value is left unchanged.
    if (errno != 0 || *end != '\0' || read < low || read > high)
        return false;
    value = int(read);
    return true;
}

bool ReadUnsigned(const std::string& word, int base, uint32_t& value)
{
    // strtoull would accept a sign and wrap "-1" to a huge value, so signs and a leading blank are
    // refused here. Base 10 serves Start, base 16 serves checksums.
    if (word.empty() || word[0] == '-' || word[0] == '+' || word[0] == ' ')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long read = std::strtoull(word.c_str(), &end, base);
    if (errno != 0 || *end != '\0' || read > 0xFFFFFFFFull)
        return false;
    value = uint32_t(read);
    return true;
}

bool ReadFloat(const std::string& word, float& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    const float read = std::strtof(word.c_str(), &end);
    // The negated range test also refuses NaN, since every comparison with NaN is false; negative
    // scores fail too.
    if (*end != '\0' || !(read >= 0.0f && read < 1e9f))
        return false;
    value = read;
    return true;
}
} // namespace

// ---- Writing ----

std::string cReplay::Write() const
{
    // The opening // line is skipped by Read. After it, the header must be the first line Read
    // meets; Frames lines must precede End.
    std::string text =
        "// Vexmoor replay: the mission's start, its frames, the players' actions and checksums.\n";
    char line[256];
    std::snprintf(line, sizeof line, "Replay %d\n", kVersion);
    text += line;
    text += "Level " + Quoted(level) + "\n";
    text += twoPlayer ? "TwoPlayer 1\n" : "TwoPlayer 0\n";
    // The seven fields in the same order as ReadStart's field table.
    std::snprintf(line, sizeof line, "Start %u %u %u %u %u %u %u\n", levelTick, loadTick, playTick, worldSeed,
                  flowerSeed, levelSeed, slotSeed);
    text += line;
    for (int slot = 0; slot < 2; ++slot)
    {
        // Absent profiles are not written, so reading leaves them with present false.
        if (!profiles[slot].present)
            continue;
        text += "Profile " + std::to_string(slot) + " " + Quoted(profiles[slot].playerName);
        for (const std::string& name : profiles[slot].classes)
            text += " " + Quoted(name);
        text += "\n";
    }
    // Frames go out in chunks of kFramesPerLine: 250 frames give lines of 100, 100 and 50 digits.
    // ReadFrames appends them in file order.
    for (size_t first = 0; first < frames.size(); first += kFramesPerLine)
    {
        text += "Frames \"";
        const size_t last = std::min(frames.size(), first + size_t(kFramesPerLine));
        for (size_t i = first; i < last; ++i)
            text += Digit(std::min<int>(frames[i], kMaxFrameSteps));
        text += "\"\n";
    }
    for (const Action& action : actions)
    {
        text += kActionWords[action.kind];
        text += " " + std::to_string(action.tick);
        if (action.kind == kSelect || action.kind == kChoose)
            text += " " + std::to_string(action.side) + " " + Quoted(action.name);
        if (action.kind == kSend)
            text += " " + std::to_string(action.side) + " " + std::to_string(action.start) + " " +
                    Quoted(action.name);
        text += "\n";
    }
    for (const Checksum& checksum : checksums)
    {
        // The entity list is one quoted word of name=sum pairs separated by blanks, sums as four
        // hex digits. ReadChecksum splits that word again and takes the text after the last '='.
        std::snprintf(line, sizeof line, "Check %d %08x \"", checksum.tick, checksum.total);
        text += line;
        for (size_t i = 0; i < checksum.entities.size(); ++i)
        {
            std::snprintf(line, sizeof line, "=%04x", checksum.entities[i].sum);
            text += (i ? " " : "") + checksum.entities[i].name + line;
        }
        text += "\"\n";
    }
    // End repeats the tick count, which ReadLine compares with the frames read.
    std::snprintf(line, sizeof line, "End %d %d %.3f\n", GetTickCount(), outcome, double(score));
    return text + line;
}

// ---- Reading ----

void cReplay::Clear()
{
    *this = cReplay();
}

bool cReplay::Read(const char* text, size_t length, std::string& error)
{
    // Clearing first drops any earlier content, so a reused object never mixes two files.
    Clear();
    size_t lineNumber = 0;
    size_t begin = 0;
    while (begin < length)
    {
        size_t end = begin;
        while (end < length && text[end] != '\n')
            ++end;
        std::string line(text + begin, end - begin);
        // Skips the newline. When the last line has none, end equals length and begin passes it,
        // ending the loop.
        begin = end + 1;
        ++lineNumber;
        // A trailing carriage return is dropped, so CRLF files read like LF files.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> words;
        const bool split = SplitWords(line, words);
        // Blank lines and lines whose first word starts with // are skipped, but they still count
        // toward lineNumber, so messages name the file's own line.
        if (split && (words.empty() || words[0].rfind("//", 0) == 0))
            continue;
        std::string reason;
        if (!split)
            reason = "an unreadable line";
        else if (sawEnd)
            reason = "a line after the end";
        else
            ReadLine(words, reason);
        if (!reason.empty())
        {
            // The first bad line aborts everything, leaving the replay empty as the header
            // promises.
            Clear();
            error = "line " + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
    }
    std::string reason;
    // After the last line, the header and End must both have been seen. Only then does CheckOrder
    // run its whole-file checks.
    if (!sawHeader)
        reason = "it is not a replay";
    else if (!sawEnd)
        reason = "it is truncated (no End line)";
    else
        CheckOrder(reason);
    if (!reason.empty())
    {
        Clear();
        error = reason;
        return false;
    }
    return true;
}

bool cReplay::ReadLine(const std::vector<std::string>& words, std::string& error)
{
    const std::string& word = words[0];
    const size_t count = words.size();
    int number = 0;
    if (!sawHeader)
    {
        // Until the header is accepted, every other line fails as "not a replay"; a wrong version
        // number gets its own message.
        if (word != "Replay" || count != 2 || !ReadInt(words[1], 0, 1000000, number))
            error = "it is not a replay";
        else if (number != kVersion)
            error = "replay version " + words[1] + " is not known";
        sawHeader = error.empty();
        return error.empty();
    }
    // Each command needs its word, its word count and readable numbers. Otherwise it falls through
    // to the action test and then to "not understood": TwoPlayer 2 ends as "'TwoPlayer' is not
    // understood here". A repeated Level, Start or same-slot Profile line overwrites the earlier
    // one.
    if (word == "Level" && count == 2)
        level = words[1];
    else if (word == "TwoPlayer" && count == 2 && ReadInt(words[1], 0, 1, number))
        twoPlayer = number == 1;
    else if (word == "Start" && count == 8)
        ReadStart(words, error);
    else if (word == "Profile" && count >= 3 && ReadInt(words[1], 0, 1, number))
    {
        Profile& profile = profiles[number];
        profile.present = true;
        profile.playerName = words[2];
        // The class names are the words after the player name; a profile with none is allowed.
        profile.classes.assign(words.begin() + 3, words.end());
    }
    else if (word == "Frames" && count == 2)
        return ReadFrames(words[1], error);
    else if (word == "Check")
        return ReadChecksum(words, error);
    else if (word == "End" && count == 4 && ReadInt(words[1], 0, long(kMaxTicks), number) &&
             ReadInt(words[2], -1, 1, outcome) && ReadFloat(words[3], score))
    {
        sawEnd = true;
        if (number != GetTickCount())
            error =
                "the End line counts " + words[1] + " ticks, the frames " + std::to_string(GetTickCount());
    }
    else if (std::find(std::begin(kActionWords), std::end(kActionWords), word) != std::end(kActionWords))
        return ReadAction(words, error);
    else
        error = "'" + word + "' is not understood here";
    return error.empty();
}

bool cReplay::ReadStart(const std::vector<std::string>& words, std::string& error)
{
    // ReadLine has checked for eight words, so words[1..7] exist. Fields read before a failing one
    // stay filled until Read clears the replay.
    uint32_t* const fields[] = {&levelTick,  &loadTick,  &playTick, &worldSeed,
                                &flowerSeed, &levelSeed, &slotSeed};
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        if (!ReadUnsigned(words[i + 1], 10, *fields[i]))
        {
            error = "a Start line that cannot be read";
            return false;
        }
    }
    return true;
}

bool cReplay::ReadFrames(const std::string& digits, std::string& error)
{
    // Each line holds 1 to kFramesPerLine digits; a short line in the middle is accepted. The
    // running total is capped at kMaxTicks.
    if (digits.empty() || digits.size() > size_t(kFramesPerLine) || frames.size() + digits.size() > kMaxTicks)
    {
        error = "a Frames line of the wrong length";
        return false;
    }
    for (char c : digits)
    {
        const int steps = DigitValue(c);
        if (steps < 0 || steps > kMaxFrameSteps)
        {
            error = "a frame that is not a digit";
            return false;
        }
        frames.push_back(uint8_t(steps));
    }
    return true;
}

bool cReplay::ReadAction(const std::vector<std::string>& words, std::string& error)
{
    Action action;
    action.kind = eAction(std::find(std::begin(kActionWords), std::end(kActionWords), words[0]) -
                          std::begin(kActionWords));
    // The expected word counts are word, tick, side, start, name for Send (5); word and tick for
    // Pause and Resume (2); and word, tick, side, name otherwise (4).
    const size_t expected = action.kind == kSend                              ? 5
                            : action.kind == kPause || action.kind == kResume ? 2
                                                                              : 4;
    // Once kMaxActions are stored, any further action line fails here.
    bool read = words.size() == expected && ReadInt(words[1], 0, long(kMaxTicks), action.tick) &&
                actions.size() < kMaxActions;
    if (read && expected >= 4)
    {
        read = ReadInt(words[2], 0, 1, action.side);
        // The name is always the last word, and an empty quoted name is refused.
        action.name = words.back();
        read = read && !action.name.empty();
    }
    if (read && action.kind == kSend)
        read = ReadInt(words[3], 0, 63, action.start);
    if (!read)
    {
        error = "a " + words[0] + " line that cannot be read";
        return false;
    }
    // Equal ticks are allowed (several actions before one frame), but a decreasing tick is not.
    if (!actions.empty() && action.tick < actions.back().tick)
    {
        error = "an action out of order";
        return false;
    }
    actions.push_back(action);
    return true;
}

bool cReplay::ReadChecksum(const std::vector<std::string>& words, std::string& error)
{
    Checksum checksum;
    // The optional fourth word is the quoted entity list.
    bool read = words.size() == 3 || words.size() == 4;
    read = read && ReadInt(words[1], 0, long(kMaxTicks), checksum.tick) &&
           ReadUnsigned(words[2], 16, checksum.total);
    std::vector<std::string> entries;
    if (read && words.size() == 4)
        read = SplitWords(words[3], entries);
    for (size_t i = 0; read && i < entries.size(); ++i)
    {
        const size_t equals = entries[i].rfind('=');
        uint32_t sum = 0;
        // The conditions are: a non-empty name, then '=', then one to four hex digits. For
        // example, "ant#3=3fa2" passes (10 - 5 = 5), "ant=" fails in ReadUnsigned, and four digits
        // always fit the uint16_t cast.
        read = equals != std::string::npos && equals > 0 && entries[i].size() - equals <= 5 &&
               ReadUnsigned(entries[i].substr(equals + 1), 16, sum);
        if (read)
            checksum.entities.push_back({entries[i].substr(0, equals), uint16_t(sum)});
    }
    if (!read)
    {
        error = "a Check line that cannot be read";
        return false;
    }
    // Ticks must rise strictly, which keeps FindChecksum's binary search correct.
    if (!checksums.empty() && checksum.tick <= checksums.back().tick)
    {
        error = "a checksum out of order";
        return false;
    }
    checksums.push_back(std::move(checksum));
    return true;
}

// Everything a replay refers to lies within its frames, and it names a level.
bool cReplay::CheckOrder(std::string& error) const
{
    if (level.empty())
        error = "it names no level";
    else if (!actions.empty() && actions.back().tick >= GetTickCount())
        error = "an action after the last frame";
    else if (!checksums.empty() && checksums.back().tick > GetTickCount())
        error = "a checksum after the last frame";
    return error.empty();
}

const cReplay::Checksum* cReplay::FindChecksum(int tick) const
{
    // lower_bound finds the first tick not below the asked one, and only an exact match counts.
    // With checksums at 100 and 200, tick 150 lands on 200 and yields null. The pointer is into
    // checksums, so it is invalidated when that vector changes.
    const auto found = std::lower_bound(checksums.begin(), checksums.end(), tick,
                                        [](const Checksum& checksum, int t) { return checksum.tick < t; });
    return found != checksums.end() && found->tick == tick ? &*found : nullptr;
}

std::vector<std::string> cReplay::DifferingEntities(const Checksum& recorded, const Checksum& played)
{
    // Entities that share a name are paired in the order they were summed, so the second "A" recorded
    // is compared with the second "A" played.
    std::map<std::string, std::deque<uint16_t>> playedSums;
    for (const EntitySum& entity : played.entities)
        playedSums[entity.name].push_back(entity.sum);
    std::vector<std::string> differing;
    std::map<std::string, size_t> paired;
    for (const EntitySum& entity : recorded.entities)
    {
        // operator[] gives an empty queue for a name never played, which falls into the missing
        // case.
        std::deque<uint16_t>& sums = playedSums[entity.name];
        if (sums.empty())
        {
            differing.push_back(entity.name + " (missing)");
            continue;
        }
        if (sums.front() != entity.sum)
            differing.push_back(entity.name);
        sums.pop_front();
        ++paired[entity.name];
    }
    std::map<std::string, size_t> seen;
    for (const EntitySum& entity : played.entities)
    {
        // Played entries beyond the number paired under their name are new. Recorded A, A against
        // played A, A, A pairs two, so the third played A is reported as "A (new)".
        if (seen[entity.name]++ >= paired[entity.name])
            differing.push_back(entity.name + " (new)");
    }
    return differing;
}
