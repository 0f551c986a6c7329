// cReplayFiles: the replays kept in the user folder's "Replays": the last ones played and each challenge's
// best.
#pragma once

#include "base/cString.h"
#include "game/mission/cReplay.h"

#include <string>

class cFileSystem;

// Every replay is written whole or not at all (a failed write leaves the folder as it was). The newest
// twenty missions stay, named by the time they were written ("20261214-073000-01_level_03.qsc", so that
// their names sort by age); a challenge's replay is also kept as "best_<level>.qsc" while no replay of that
// challenge has scored more.
class cReplayFiles
{
public:
    static constexpr int kKept = 20;
    static constexpr const char* kFolder = "Replays";
    static constexpr const char* kBestPrefix = "best_";

    // userFolder: the logical user folder ("@..."), ending in its separator.
    cReplayFiles(cFileSystem& files, const cString& userFolder) : Files(files), UserFolder(userFolder) {}

    // Writes the replay as the newest (stamp: the time, "YYYYMMDD-hhmmss"), keeps it as the challenge's
    // best when it is one, and drops the oldest beyond twenty. The logical path written, empty on failure.
    cString Save(const cReplay& replay, bool challenge, const cString& stamp);
    // Reads a replay from a logical path; false with the reason.
    bool Load(const cString& path, cReplay& replay, std::string& error) const;
    // The logical path of a replay file in the folder.
    cString PathOf(const cString& fileName) const;

private:
    void KeepBest(const cReplay& replay, const std::string& text);
    void DropOldest();

    cFileSystem& Files;
    cString UserFolder;
};
