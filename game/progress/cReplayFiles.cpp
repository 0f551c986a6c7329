// cReplayFiles: the replays kept in the user folder's "Replays": the last ones played and each challenge's
// best.
#include "game/progress/cReplayFiles.h"

#include "platform/OSPaths.h"
#include "script/cFileSystem.h"

#include <string>

#include <vector>

namespace
{
// A level's name as part of a file name: letters, digits, '-' and '_' only.
cString FileNamePart(const std::string& levelName)
{
    std::string part;
    for (char c : levelName)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        // Any other byte becomes '_', so "level 03!" gives "level_03_".
        part += plain ? c : '_';
    }
    return part.c_str();
}

bool IsBest(const cString& fileName)
{
    // The first five characters are compared with "best_".
    return fileName.Left(int(std::char_traits<char>::length(cReplayFiles::kBestPrefix))) ==
           cReplayFiles::kBestPrefix;
}
} // namespace

cString cReplayFiles::PathOf(const cString& fileName) const
{
    // The file "x.qsc" becomes the user folder, then "Replays\x.qsc"; this needs the user folder
    // to end in its separator.
    return UserFolder + kFolder + "\\" + fileName;
}

cString cReplayFiles::Save(const cReplay& replay, bool challenge, const cString& stamp)
{
    const std::string text = replay.Write();
    const cString level = FileNamePart(replay.level);
    cString path;
    // Numbers 01 to 99 follow the stamp, so replays written in the same second get distinct names;
    // when all 99 are taken, path stays empty and nothing is written.
    for (int number = 1; number < 100; ++number)
    {
        // The stamp "20261214-073000", number 1 and level "level_03" give
        // "20261214-073000-01_level_03.qsc".
        const cString candidate = PathOf(stamp + cString::Format("-%02d_", number) + level + ".qsc");
        cFS_File* file = Files.Open(candidate);
        const bool taken = Files.Exists(file);
        // The folder is made on the first write (and again should it have been deleted meanwhile).
        const std::string disk = Files.GetFullPath(file).Text();
        Files.Close(file);
        // The folder comes from the first candidate's full path, cut at its last separator.
        if (number == 1 && disk.find_last_of("/\\") != std::string::npos)
            CreateFolder(disk.substr(0, disk.find_last_of("/\\")));
        if (!taken)
        {
            path = candidate;
            break;
        }
    }
    // After a failed write, neither the best copy nor the dropping happens.
    if (path.IsEmpty() || !Files.Replace(path, text.data(), int(text.size())))
        return cString();
    if (challenge)
        KeepBest(replay, text);
    // This runs after the new file exists, so the new file counts among the kept ones.
    DropOldest();
    return path;
}

bool cReplayFiles::Load(const cString& path, cReplay& replay, std::string& error) const
{
    cFS_File* file = Files.Open(path);
    const bool exists = Files.Exists(file);
    // Read runs only on an existing file and, on failure, puts its own reason in error.
    const bool read =
        exists && replay.Read(reinterpret_cast<const char*>(file->GetData()), size_t(file->GetSize()), error);
    Files.Close(file);
    if (!exists)
        error = "there is no such file";
    return read;
}

void cReplayFiles::KeepBest(const cReplay& replay, const std::string& text)
{
    const cString path = PathOf(cString(kBestPrefix) + FileNamePart(replay.level) + ".qsc");
    cReplay best;
    std::string error;
    // A missing or unreadable best file is replaced, while a stored best with an equal score is
    // kept.
    if (Load(path, best, error) && best.score >= replay.score)
        return;
    Files.Replace(path, text.data(), int(text.size()));
}

void cReplayFiles::DropOldest()
{
    std::vector<cString> names;
    Files.ListFiles(UserFolder + kFolder, "*.qsc", names);
    std::vector<cString> recent;
    for (const cString& name : names)
    {
        // Best files never count against kKept and are never deleted here.
        if (!IsBest(name))
            recent.push_back(name);
    }
    // The files before the last kKept in the listed order are deleted, so with 23 names, indices 0
    // to 2 go; writing i + kKept keeps the unsigned test from wrapping when fewer than kKept are
    // listed.
    for (size_t i = 0; i + kKept < recent.size(); ++i)
        Files.Delete(PathOf(recent[i]));
}
