// cReplay: a recorded mission: its start, the length of every frame, the players' actions and checksums.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A replay is a small text file in the script form (a command word, then numbers and quoted texts):
//
//   Replay 1
//   Level "level_03"
//   TwoPlayer 0
//   Start 81234 81250 82490 7 2917 90 5531   the start: tick counts and seeds (see below)
//   Profile 0 "Anna" "ant" "wildbee"
//   Frames "1111111111...": the simulation steps of each frame, one base-36 digit a frame, 100 a line
//   Select 120 0 "wildbee"        a class chosen: tick, side, class
//   Send 121 0 2 "wildbee"        a bug sent: tick, side, start, class
//   Choose 30 0 "Choice0_4"       a press on the choice screen: tick, side, button
//   Pause 500 / Resume 800        the player paused and resumed
//   Check 100 3f2a9c01 "bug12=3fa2 ..."  the world's checksum at that tick, and each entity's
//   End 4567 1 212.5              the ticks, the outcome (1 won, 0 lost, -1 not decided), the score
//
// A tick is one frame of the mission, counted from the frame in which it began to play; an action of
// tick t happens before frame t runs. Reading a text checks every line: a damaged or truncated replay is
// refused as a whole with a message naming the line.
class cReplay
{
public:
    static constexpr int kVersion = 1;
    // A frame of more steps than one digit holds is cut to this (the world runs no frame over 0.2 s).
    static constexpr int kMaxFrameSteps = 35;
    static constexpr int kFramesPerLine = 100;
    static constexpr int kCheckEvery = 100;

    enum eAction
    {
        kSelect = 0,
        kSend = 1,
        kChoose = 2,
        kPause = 3,
        kResume = 4,
    };
    struct Action
    {
        int tick = 0;
        eAction kind = kSelect;
        int side = 0;
        int start = 0;
        // The class of a selection or send, the button of a choice.
        std::string name;
    };
    struct EntitySum
    {
        std::string name;
        uint16_t sum = 0;
    };
    struct Checksum
    {
        int tick = 0;
        uint32_t total = 0;
        std::vector<EntitySum> entities;
    };
    struct Profile
    {
        bool present = false;
        std::string playerName;
        std::vector<std::string> classes;
    };
    enum eOutcome
    {
        kUndecided = -1,
        kLost = 0,
        kWon = 1,
    };

    std::string level;
    bool twoPlayer = false;
    // The tick counts the generators were seeded from as the level was read, while its world loaded and as
    // its first frame began, and the generators as the world began to load: the world's, the flowers',
    // the level's, and that of the random bug sets of two-player missions.
    uint32_t levelTick = 0;
    uint32_t loadTick = 0;
    uint32_t playTick = 0;
    uint32_t worldSeed = 0;
    uint32_t flowerSeed = 0;
    uint32_t levelSeed = 0;
    uint32_t slotSeed = 0;
    Profile profiles[2];
    // The simulation steps of each frame, one entry per tick.
    std::vector<uint8_t> frames;
    std::vector<Action> actions;
    std::vector<Checksum> checksums;
    int outcome = kUndecided;
    // A challenge's defence time; otherwise the seconds the mission was played.
    float score = 0.0f;

    int GetTickCount() const { return int(frames.size()); }
    // The file's text.
    std::string Write() const;
    // Fills the replay from a file's text; false with the reason (the replay is then empty).
    bool Read(const char* text, size_t length, std::string& error);
    // The recorded checksum of that tick, or null.
    const Checksum* FindChecksum(int tick) const;
    // The entities whose sums differ between the two checksums, with what differs: "name" (its sum),
    // "name (missing)" (recorded only) or "name (new)" (played only).
    static std::vector<std::string> DifferingEntities(const Checksum& recorded, const Checksum& played);

private:
    bool ReadLine(const std::vector<std::string>& words, std::string& error);
    bool ReadAction(const std::vector<std::string>& words, std::string& error);
    bool ReadChecksum(const std::vector<std::string>& words, std::string& error);
    bool ReadStart(const std::vector<std::string>& words, std::string& error);
    bool ReadFrames(const std::string& digits, std::string& error);
    bool CheckOrder(std::string& error) const;
    void Clear();

    bool sawHeader = false;
    bool sawEnd = false;
};
