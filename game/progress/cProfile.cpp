// cProfile: the profile's commands and properties, its file, and the unlocking of levels and bug classes.
#include "game/progress/cProfile.h"

#include "engine/cQorn.h"
#include "game/mission/cLevel.h"
#include "game/progress/QuotableText.h"
#include "script/cFileSystem.h"
#include "script/cInterpreter.h"

#include <cstdio>

namespace
{
// Every new profile may send these classes and play these levels.
const char* const kDefaultBugs[] = {"ant", "bee", "littlebeetle"};
const char* const kDefaultLevels[] = {"level_01", "multi_01"};

struct NumberProperty
{
    const char* name;
    int id;
    float value;
};
// These are registered in this order with these starting values; the settings start above zero and
// are not in kTotals, so ClearProfile leaves them.
const NumberProperty kNumberProperties[] = {
    {"TotalEssence", cProfile::kTotalEssence, 0.0f},
    {"TotalWins", cProfile::kTotalWins, 0.0f},
    {"TotalLosses", cProfile::kTotalLosses, 0.0f},
    {"TotalWinsMulti", cProfile::kTotalWinsMulti, 0.0f},
    {"TotalLossesMulti", cProfile::kTotalLossesMulti, 0.0f},
    {"CurrentWinsMulti", cProfile::kCurrentWinsMulti, 0.0f},
    {"PlayTime", cProfile::kPlayTime, 0.0f},
    {"SFXVolume", cProfile::kSFXVolume, 1.0f},
    {"MusicVolume", cProfile::kMusicVolume, 0.8f},
    {"CustomCursors", cProfile::kCustomCursors, 1.0f},
};
// The totals a cleared profile starts again from; the settings stay.
const char* const kTotals[] = {"TotalEssence",     "TotalWins",        "TotalLosses", "TotalWinsMulti",
                               "TotalLossesMulti", "CurrentWinsMulti", "PlayTime"};

// A level or class name is written between quotes on a line of its own; "null" is what a command given
// no name receives.
bool IsStorableName(const cString& name)
{
    // A name that QuotableText would alter, one holding a quote mark or a control byte, is refused
    // rather than stored changed, so its quoted line in the file reads back as the same name.
    return !name.IsEmpty() && name != "null" && QuotableText(name) == name;
}
} // namespace

cProfile::cProfile()
{
    className = "PROFILE";
    if (!HasClassCommands())
        RegisterCommands();
    RegisterProfileProperties();
}

void cProfile::RegisterCommands()
{
    // The text after each command name gives its argument defaults, so a bare "UnlockLevel" line
    // passes "null", which IsStorableName refuses.
    AddCommand(kUnlockLevel, "UnlockLevel null");
    AddCommand(kUnlockBug, "UnlockBug null");
    AddCommand(kCompleteLevel, "CompleteLevel null");
    AddCommand(kMissionInProgress, "MissionInProgress 0");
    AddCommand(kAddMedal, "AddMedal 0 0");
}

void cProfile::RegisterProfileProperties()
{
    RegisterStringProperty("PlayerName", kPlayerName, "");
    for (const NumberProperty& property : kNumberProperties)
        RegisterProperty(property.name, property.id, property.value);
}

void cProfile::OnCommand(cCommand& call)
{
    switch (call.id)
    {
    case kUnlockLevel:
        UnlockLevel(call.Argument(0).text);
        return;
    case kUnlockBug:
        UnlockBug(call.Argument(0).text);
        return;
    case kCompleteLevel:
        CompleteLevel(call.Argument(0).text);
        return;
    case kMissionInProgress:
        // Any non-zero number sets the flag; the file itself is written with 0 or 1.
        MissionInProgress = call.Argument(0).value != 0.0f;
        return;
    case kAddMedal:
        // These go through AddMedal, so an index outside 0..9 is ignored and the counter is
        // clamped even for a hand-edited file.
        AddMedal(call.Argument(0).IntegerValue(), call.Argument(1).IntegerValue());
        return;
    default:
        cModule::OnCommand(call);
        return;
    }
}

// The values live in the properties themselves; only "Name" (id 0 too) is the module's own.
void cProfile::UpdateProperty(cProperty& property)
{
    // Every other property is left as it is stored, so reading it returns the last value that was
    // set or committed.
    if (property.name == "Name")
        cModule::UpdateProperty(property);
}

void cProfile::CommitProperty(cProperty& property)
{
    if (property.name == "Name")
    {
        cModule::CommitProperty(property);
        return;
    }
    // The player's name is rewritten when committed, so a quote mark or control byte never reaches
    // its quoted property line in the file.
    if (property.id == kPlayerName && property.isString)
        property.text = QuotableText(property.text);
}

// ---- Lists and medals ----

void cProfile::UnlockLevel(const cString& levelName)
{
    // A refused name changes nothing, not even the news.
    if (!IsStorableName(levelName))
        return;
    // Only a level that was locked is news for the map.
    if (UnlockedLevels.Add(levelName))
        NewlyUnlockedLevels.Add(levelName);
}

void cProfile::UnlockBug(const cString& bugClassName)
{
    if (IsStorableName(bugClassName))
        UnlockedBugs.Add(bugClassName);
}

void cProfile::CompleteLevel(const cString& levelName)
{
    // LastCompletedLevel moves only on a first completion; completing a level again keeps the
    // earlier value.
    if (IsStorableName(levelName) && CompletedLevels.Add(levelName))
        LastCompletedLevel = levelName;
}

void cProfile::AddMedal(int index, int32_t amount)
{
    if (index < 0 || index >= kMedals)
        return;
    // The sum is taken in 64 bits so that INT32_MAX plus 1 clamps to INT32_MAX instead of
    // wrapping, and a negative amount can lower the counter but not below 0.
    const int64_t sum = int64_t(Medals[index]) + amount;
    Medals[index] = sum < 0 ? 0 : sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

int32_t cProfile::GetMedalCount(int index) const
{
    return index >= 0 && index < kMedals ? Medals[index] : 0;
}

void cProfile::ForgetNews()
{
    NewlyUnlockedLevels.Clear();
    LastCompletedLevel.Clear();
}

void cProfile::ClearProfile()
{
    UnlockedBugs.Clear();
    UnlockedLevels.Clear();
    CompletedLevels.Clear();
    ForgetNews();
    MissionInProgress = false;
    for (int32_t& medal : Medals)
        medal = 0;
    // Only the totals are zeroed; properties not in kTotals keep their values.
    for (const char* total : kTotals)
        SetProperty(total, 0, 0.0f);
}

void cProfile::GiveDefaultUnlocks()
{
    for (const char* bugClassName : kDefaultBugs)
        UnlockBug(bugClassName);
    for (const char* levelName : kDefaultLevels)
        UnlockLevel(levelName);
}

// ---- Progress ----

bool cProfile::CompleteLevelAndUnlock(const cString& levelName, const cSearchableListOf<cLevel>& levels,
                                      cLevel* currentLevel)
{
    CompleteLevel(levelName);
    // This runs after CompleteLevel so that the level just finished counts as a prerequisite; a
    // level that is already unlocked is refused by the set and does not become news again.
    UnlockFollowingLevels(levels);
    // A null currentLevel or a type other than "rescue" skips the class, and an empty or "null"
    // RescueBug is refused by UnlockBug.
    if (currentLevel && currentLevel->GetType() == "rescue")
        UnlockBug(currentLevel->GetStringProperty("RescueBug"));
    // The save writes MissionInProgress as false, and the result tells whether the file was
    // written.
    return SaveProfile(false);
}

void cProfile::UnlockFollowingLevels(const cSearchableListOf<cLevel>& levels)
{
    for (int index = 0; index < levels.Count(); ++index)
    {
        const cLevel* level = levels.At(index);
        // A level with no prerequisites is never unlocked by this loop.
        if (!level->GetPrerequisites().empty() && AllCompleted(*level))
            UnlockLevel(level->name);
    }
}

bool cProfile::AllCompleted(const cLevel& level) const
{
    for (const cString& prerequisite : level.GetPrerequisites())
    {
        if (!CompletedLevels.Contains(prerequisite))
            return false;
    }
    return true;
}

// ---- The file ----

cString cProfile::FilePath() const
{
    // For FileName "profile1", the path is the user folder followed by "profile1.qsc".
    return cString(cQorn::UserFolder()) + FileName + ".qsc";
}

void cProfile::LoadProfile(const cString& profileFileName)
{
    // Clearing first makes the file's commands rebuild the lists from empty instead of adding to
    // the previous profile's.
    ClearProfile();
    FileName = profileFileName;
    SetName(profileFileName);
    cFileSystem* files = cFileSystem::Get();
    cFS_File* file = files ? files->Open(FilePath()) : nullptr;
    // The file handle is opened only to test whether the file exists, and is closed at once.
    const bool exists = file && files->Exists(file);
    if (files)
        files->Close(file);
    cInterpreter* interpreter = cInterpreter::Get();
    if (exists && interpreter)
    {
        interpreter->RunFile(cString(cQorn::UserFolder()) + FileName, this);
        // Running the file's UnlockLevel and CompleteLevel lines fills NewlyUnlockedLevels and
        // LastCompletedLevel, so the news is dropped after the run.
        ForgetNews();
    }
    else if (!exists)
    {
        // A missing file gets the default unlocks and is written at once.
        GiveDefaultUnlocks();
        SaveProfile(false);
    }
    // The streak of two-player wins starts again on every load, whatever the file set.
    SetProperty("CurrentWinsMulti", 0, 0.0f);
}

bool cProfile::SaveProfile(bool missionInProgress)
{
    // The flag is set before any check, so it holds even when the write then fails.
    MissionInProgress = missionInProgress;
    const cString path = FilePath();
    cFileSystem* files = cFileSystem::Get();
    if (!files)
        return false;
    if (!IsWritable(path))
    {
        Log("Cannot save profile. Profile '" + FileName + "' is read only.", 2);
        return false;
    }
    cString text;
    WriteProfileText(text);
    if (!files->Replace(path, text.Text(), text.Length()))
    {
        Log("Cannot save profile. Profile '" + FileName + "' could not be written.", 4);
        return false;
    }
    Log("Profile '" + FileName + "' = '" + GetStringProperty("PlayerName") + "' saved.");
    return true;
}

bool cProfile::IsWritable(const cString& path) const
{
    cFileSystem* files = cFileSystem::Get();
    cFS_File* file = files->Open(path);
    const bool writable = file->writable;
    files->Close(file);
    return writable;
}

void cProfile::WriteProfileText(cString& output)
{
    // The flag comes first and the lists follow, each line a command that the file's run replays
    // into a cleared profile.
    output += MissionInProgress ? "MissionInProgress 1\r\n" : "MissionInProgress 0\r\n";
    WriteNames(output, "CompleteLevel", CompletedLevels);
    WriteNames(output, "UnlockLevel", UnlockedLevels);
    WriteNames(output, "UnlockBug", UnlockedBugs);
    for (int index = 0; index < kMedals; ++index)
    {
        // Zero counters are left out; a loaded profile starts cleared at 0, so reloading gives the
        // same counts.
        if (Medals[index] != 0)
            output += cString::Format("AddMedal %d %d\r\n", index, int(Medals[index]));
    }
    WriteProperties(output);
}

void cProfile::WriteNames(cString& output, const char* command, const cNameSet& names) const
{
    // Every listed name passed IsStorableName, so it cannot break the quotes around it.
    for (const cString& listed : names)
        output += cString(command) + " \"" + listed + "\"\r\n";
}

// The property lines as every module writes them, without an empty player's name: an empty quoted text
// would read back as "0".
void cProfile::WriteProperties(cString& output)
{
    cProperty* playerName = FindProperty("PlayerName");
    const bool wasLocked = playerName->locked;
    // The lock keeps an empty name out of Save, and the earlier lock state comes back afterwards,
    // so a name that was locked before stays locked.
    playerName->locked = wasLocked || playerName->text.IsEmpty();
    Save(output, cString(), false);
    playerName->locked = wasLocked;
}
