// cProfile: a player's progress: unlocked levels and bugs, completed levels, medals, totals and settings.
#pragma once

#include "base/cSearchableList.h"
#include "game/progress/cNameSet.h"
#include "script/cModule.h"

#include <cstdint>

class cLevel;

// A profile is the script file "profile" + digit + ".qsc" in the user folder, run with the profile as the
// current module: its commands add to the lists and counters of a cleared profile and its "sp" lines set
// the properties, so the file written by SaveProfile rebuilds the same profile. The module is named after
// its file.
//
// Saving replaces the file as a whole (temporary file, flush, rename): a failure or a crash half-way
// through leaves the previous profile as it was.
class cProfile : public cModule
{
public:
    enum eProfileCommand
    {
        kUnlockLevel = 0,
        kUnlockBug = 1,
        kCompleteLevel = 2,
        kMissionInProgress = 3,
        kAddMedal = 4,
    };
    enum eProfileProperty
    {
        kPlayerName = 0,
        kTotalEssence = 1,
        kTotalWins = 2,
        kTotalLosses = 3,
        kTotalWinsMulti = 4,
        kTotalLossesMulti = 5,
        kCurrentWinsMulti = 6,
        kPlayTime = 7,
        kSFXVolume = 8,
        kMusicVolume = 9,
        kCustomCursors = 10,
    };
    static constexpr int kMedals = 10;

    cProfile();

    void OnCommand(cCommand& call) override;
    void UpdateProperty(cProperty& property) override;
    void CommitProperty(cProperty& property) override;

    // Clears the profile and runs its file from the user folder; a missing file is made, holding the
    // default unlocks. A loaded profile has nothing newly unlocked, and no streak of two-player wins.
    void LoadProfile(const cString& profileFileName);
    // Writes the file; false (logged) when it cannot be written, and the previous file stays.
    bool SaveProfile(bool missionInProgress);
    // The file's text: the commands in their order, then the property lines.
    void WriteProfileText(cString& output);
    // A won mission: the level is completed, every level whose prerequisites are now all completed is
    // unlocked, a rescue mission's rescued class too, and the profile is saved without a mission.
    bool CompleteLevelAndUnlock(const cString& levelName, const cSearchableListOf<cLevel>& levels,
                                cLevel* currentLevel);
    // Empties the lists, the medals and the totals; the player's name and settings stay.
    void ClearProfile();
    // The classes and levels every new profile starts with.
    void GiveDefaultUnlocks();

    void UnlockLevel(const cString& levelName);
    void UnlockBug(const cString& bugClassName);
    void CompleteLevel(const cString& levelName);
    // Medals 0..9; other indices are ignored. A counter stays within 0 and the 32-bit maximum.
    void AddMedal(int index, int32_t amount);
    int32_t GetMedalCount(int index) const;
    void SetMissionInProgress(bool inProgress) { MissionInProgress = inProgress; }
    bool IsMissionInProgress() const { return MissionInProgress; }
    // The campaign map has shown what is new: the newly unlocked levels and the last completed level.
    void ForgetNews();

    const cString& GetFileName() const { return FileName; }
    const cNameSet& GetUnlockedLevels() const { return UnlockedLevels; }
    const cNameSet& GetUnlockedBugs() const { return UnlockedBugs; }
    const cNameSet& GetCompletedLevels() const { return CompletedLevels; }
    const cNameSet& GetNewlyUnlockedLevels() const { return NewlyUnlockedLevels; }
    const cString& GetLastCompletedLevel() const { return LastCompletedLevel; }

private:
    void RegisterProfileProperties();
    void RegisterCommands();
    void UnlockFollowingLevels(const cSearchableListOf<cLevel>& levels);
    bool AllCompleted(const cLevel& level) const;
    void WriteNames(cString& output, const char* command, const cNameSet& names) const;
    void WriteProperties(cString& output);
    bool IsWritable(const cString& path) const;
    cString FilePath() const;

    cString FileName;
    cNameSet UnlockedBugs;
    cNameSet UnlockedLevels;
    cNameSet CompletedLevels;
    cNameSet NewlyUnlockedLevels;
    cString LastCompletedLevel;
    bool MissionInProgress = false;
    int32_t Medals[kMedals] = {};
};
