// cLevel: the level's properties and commands, the script queue and its waits, flows, hints and light.
#include "game/mission/cLevel.h"
#include "base/SaturatedInt.h"

#include "base/TrackedAllocator.h"
#include "game/StepTolerance.h"
#include "game/bugs/ceBug.h"
#include "game/cGameWorld.h"
#include "game/cWorldHost.h"
#include "game/entities/ceLight.h"
#include "game/entities/ceNectar.h"
#include "game/entities/ceStart.h"
#include "game/entities/ceWayPoint.h"
#include "game/mission/cePlayer.h"
#include "graphics/EulerRotation.h"
#include "script/cInterpreter.h"
#include "sound/cSoundManager.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// One property the level registers and resets: its script name, its id, whether it holds text, and
// the numeric default (text properties start empty).
struct PropertySpec
{
    const char* name;
    int id;
    bool text;
    float value;
};

// In registration order.
const PropertySpec kProperties[] = {
    {"World", 1, true, 0.0f},
    {"NameText", 2, true, 0.0f},
    {"Objective", 14, true, 0.0f},
    {"IsReversed", 3, false, 0.0f},
    {"MapX", 4, false, 0.0f},
    {"MapY", 5, false, 0.0f},
    {"Type", 6, true, 0.0f},
    {"GoalNectar", 7, false, 0.0f},
    {"RescueBug", 8, true, 0.0f},
    {"DefenseTime", 9, false, 0.0f},
    {"PlayerBaseSize", 10, false, 0.0f},
    {"EnemyBaseSize", 11, false, 0.0f},
    {"InitialNectar", 12, false, 0.0f},
    {"NectarOnPaths", 13, false, 0.0f},
    {"AirDefenseLevel", 15, false, 1.0f},
    {"TravelDistance", 16, false, 15.0f},
    {"EssenceReward", 52, false, 0.0f},
    {"ObjectiveHint", 17, true, 0.0f},
    {"Description", 18, true, 0.0f},
    {"WinText", 19, true, 0.0f},
    {"LoseText", 20, true, 0.0f},
    {"Music", 21, true, 0.0f},
    {"OriginalName", 22, true, 0.0f},
    {"Save_CurrentEnemyHP", 23, false, 0.0f},
    {"Save_PlayerNectar", 24, false, 0.0f},
    {"Save_PlayerEssence", 25, false, 0.0f},
    {"Save_PlayerHP", 26, false, 0.0f},
    {"Save_TotalGatheredNectar", 27, false, 0.0f},
    {"Save_TotalBattlesWon", 28, false, 0.0f},
    {"Save_AirBattlesWon", 29, false, 0.0f},
    {"Save_Bombed", 30, false, 0.0f},
    {"Save_WinsInRow", 31, false, 0.0f},
    {"Save_ReachedWithoutBattle", 32, false, 0.0f},
    {"Save_BugsCreated", 33, false, 0.0f},
    {"Save_BugsLost", 34, false, 0.0f},
};
// The ids continue after the table: Save_Bug0..7 take 35..42, Save_BugTime0..7 take 43..50 and
// Save_MedalState takes 51, with one value slot per medal.
constexpr int kBugButtons = 8;
constexpr int kFirstSaveBug = 35;
constexpr int kFirstSaveBugTime = 43;
constexpr int kSaveMedalState = 51;
constexpr int kMedals = 10;

// The threat each class of fliers adds (side 0) or answers (side 1).
struct Threat
{
    const char* className;
    float playerSide;
    float enemySide;
};
// SendAirDefence sums these over the bugs in the world: a side-0 wasp adds 0.5, while a side-1
// caterpillar takes 1 off. Only the entries whose playerSide is at least 0.5 (wasp, bomberbee,
// wasphero) make the player count as having fliers.
const Threat kThreats[] = {
    {"wildbee", 0.2f, -0.2f},  {"wasp", 0.5f, -0.5f},        {"bomberbee", 1.0f, 0.0f},
    {"wasphero", 3.0f, -3.0f}, {"caterpillar", 0.0f, -1.0f}, {"poisonpillar", 0.0f, -2.0f},
};
// Per air defence level 1..8: the class sent at or above the threshold of one draw out of 100, and
// the class below it.
struct AirDefence
{
    int threshold;
    const char* above;
    const char* below;
};
// Row int(level) - 1 is used. At level 2, NextPick(100) gives 0..99: draws of 50 and up (half of
// them) send a wildbee, and draws below 50 send a wasp. Level 1's threshold of 0 always sends its
// first class.
const AirDefence kAirDefence[] = {
    {0, "wildbee", "wildbee"},    {50, "wildbee", "wasp"},          {25, "wasp", "caterpillar"},
    {50, "wasp", "caterpillar"},  {60, "wasp", "caterpillar"},      {40, "wasp", "poisonpillar"},
    {60, "wasp", "poisonpillar"}, {80, "wasphero", "poisonpillar"},
};
// The classes the menu's background battle counts as fliers when it limits them to five; names are
// compared exactly.
const char* const kMenuFliers[] = {"bee", "wasp", "bomberbee", "hornet", "wildbee"};

bool IsMenuFlier(const cString& bugClassName)
{
    for (const char* flier : kMenuFliers)
    {
        if (bugClassName == flier)
            return true;
    }
    return false;
}

// Counts the group's members that are bugs of a menu flier class. A null group counts as zero, and
// members that are not bugs are skipped.
int CountMenuFliers(const cGroup* bugs)
{
    int fliers = 0;
    for (int index = 0; bugs && index < bugs->members.Count(); ++index)
    {
        const ceBug* bug = dynamic_cast<const ceBug*>(bugs->members.At(index));
        fliers += bug && IsMenuFlier(bug->GetBugClassName()) ? 1 : 0;
    }
    return fliers;
}

// The credits: at each time a bug walks lane 0 of side 0 with its caption, the camera following it. The
// caption is the role (when there is one) above the names of the people; it shows 3 s after the bug
// sets off, for the duration.
struct CreditsEntry
{
    float time;
    const char* bugClass;
    const char* role;  // text id of the role; null: names only
    const char* names; // text id of the names
    float duration;
};
const CreditsEntry kCredits[] = {
    {15.0f, "spider", "GUI_PROGDES", "GUI_CREDITS_NAMES_01", 15.0f},
    {25.0f, "ant", "GUI_ARTDES", "GUI_CREDITS_NAMES_02", 15.0f},
    {35.0f, "bomberbee", "GUI_MUSSFX", "GUI_CREDITS_NAMES_03", 15.0f},
    {45.0f, "bee", "GUI_TESTING", "GUI_CREDITS_NAMES_04", 15.0f},
    {55.0f, "giantwaterbeetle", "GUI_BETATEST", "GUI_CREDITS_NAMES_05", 15.0f},
    {65.0f, "stinkbug", "GUI_BETATEST", "GUI_CREDITS_NAMES_06", 15.0f},
    {80.0f, "littlebeetle", nullptr, "GUI_CREDITS_NAMES_07", 18.0f},
    {90.0f, "toxicbug", nullptr, "GUI_CREDITS_NAMES_08", 18.0f},
    {100.0f, "waterbeetle", nullptr, "GUI_CREDITS_NAMES_09", 18.0f},
};
constexpr float kCreditsCaptionDelay = 3.0f;

// The role text above the names, joined by a newline, or the names alone when the entry has no
// role. Without an interpreter the caption is empty.
cString CreditsCaption(const CreditsEntry& entry)
{
    cInterpreter* interpreter = cInterpreter::Get();
    if (!interpreter)
        return cString();
    const cString names = interpreter->GetText(entry.names);
    return entry.role ? interpreter->GetText(entry.role) + "\n" + names : names;
}

// Mixes each of the four 8-bit channels separately, rounding to nearest. A channel going from 0x00
// to 0xFF at t = 0.5 gives 127.5 + 0.5 and is stored as 0x80. A t of 0 gives from, and a t of 1
// gives to.
uint32_t BlendColour(uint32_t from, uint32_t to, float t)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float a = float((from >> shift) & 0xFFu);
        const float b = float((to >> shift) & 0xFFu);
        result |= uint32_t(a * (1.0f - t) + b * t + 0.5f) << shift;
    }
    return result;
}

// Reads the text as base 16, so "ff000000" gives 0xff000000. A null text reads as "0". Parsing
// stops at the first character that is not a hex digit, and a text with no digits gives 0.
uint32_t ParseHex(const cString& text)
{
    return uint32_t(std::strtoul(text.Text() ? text.Text() : "0", nullptr, 16));
}

// Prints one number through a printf format into a 64-character buffer; snprintf cuts off anything
// longer.
cString Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// The eight setlight arguments that follow the duration, in the order SetLight reads them, so
// "setlight 0 " plus this text restores the light at once.
cString LightText(const cLevel::Light& light)
{
    char text[256];
    std::snprintf(text, sizeof(text), "%08x %08x %08x %.2f %.2f %.2f %.2f %.2f", light.fogColour,
                  light.ambientColour, light.lightColour, double(light.intensity), double(light.angles[0]),
                  double(light.angles[1]), double(light.angles[2]), double(light.fogStart));
    return text;
}

// Null when there is no interpreter or when it has no group of that name.
cGroup* FindGroup(const char* groupName)
{
    cInterpreter* interpreter = cInterpreter::Get();
    return interpreter ? interpreter->GetGroup(groupName) : nullptr;
}
} // namespace

// Each level object registers the commands (once per class, see RegisterCommands) and then its own
// full set of properties.
cLevel::cLevel()
{
    className = "LEVEL";
    RegisterCommands();
    RegisterLevelProperties();
}

cLevel::~cLevel() = default;

// The commands are class-wide: once any level has added them, later levels skip this. Each
// template's first word is the name a script line uses, and OnCommand dispatches on the matching
// id.
void cLevel::RegisterCommands()
{
    if (HasClassCommands())
        return;
    AddCommand(kUnlockLevel, "UnlockLevel null");
    AddCommand(kBugSetup, "BugSetup 0 null 0");
    AddCommand(kScript, "Script null");
    AddCommand(kSetLanes, "SetLanes 0 0");
    AddCommand(kWait, "wait 1");
    AddCommand(kWaitUntilNectar, "waituntilnectar 1");
    AddCommand(kWaitUntilInteraction, "waituntilinteraction");
    AddCommand(kSendPlayer, "sendplayer ant 0 null 6");
    AddCommand(kSendEnemy, "sendenemy ant 0 null 6");
    AddCommand(kSetFlow, "setflow");
    AddCommand(kAddHint, "addhint null null");
    AddCommand(kRemoveHint, "removehint null");
    AddCommand(kSetHintFreq, "sethintfreq 20");
    AddCommand(kMenuMode, "menumode 1");
    AddCommand(kSetLight, "setlight 0 ff000000 80808080 ffffffff 1 60 0 30 0");
}

// Table entries come first, in table order. Then come the eight saved bug names (default "null"),
// their eight times, and the medal state, whose last medal slot, 9, is written alongside the
// registered one.
void cLevel::RegisterLevelProperties()
{
    for (const PropertySpec& spec : kProperties)
    {
        // The hive's size is written ahead of the saved running value, which must win when read back.
        const int savedFirst = spec.id == kPropertyEnemyBaseSize ? 1 : 0;
        if (spec.text)
            RegisterStringProperty(spec.name, spec.id, "", savedFirst);
        else
            RegisterProperty(spec.name, spec.id, spec.value, savedFirst);
    }
    for (int button = 0; button < kBugButtons; ++button)
    {
        // %.0f of 0..7 gives "0".."7", which makes the names Save_Bug0..Save_Bug7.
        const cString digit = Format("%.0f", button);
        RegisterStringProperty(("Save_Bug" + digit).Text(), kFirstSaveBug + button, "null");
    }
    for (int button = 0; button < kBugButtons; ++button)
    {
        const cString digit = Format("%.0f", button);
        RegisterProperty(("Save_BugTime" + digit).Text(), kFirstSaveBugTime + button, 0.0f);
    }
    if (cProperty* medals = RegisterProperty("Save_MedalState", kSaveMedalState, 0.0f))
        medals->Set(kMedals - 1, 0.0f);
}

// Every property back to its default: a level file sets only what differs, and nothing may carry over
// from the level loaded before (a two-player game's "IsReversed" would mirror every later level).
void cLevel::ResetProperties()
{
    // A numeric property goes back to a single value holding its default. A text property goes
    // back to value 0 with empty text.
    for (const PropertySpec& spec : kProperties)
    {
        cProperty* property = FindProperty(spec.name);
        if (!property)
            continue;
        property->values.SetCount(1);
        property->Set(0, spec.text ? 0.0f : spec.value);
        property->text.Clear();
    }
    // The saved bug names return to "null" and their times to 0, as they were at registration.
    for (int button = 0; button < kBugButtons; ++button)
    {
        const cString digit = Format("%.0f", button);
        if (cProperty* bug = FindProperty("Save_Bug" + digit))
            bug->text = "null";
        if (cProperty* time = FindProperty("Save_BugTime" + digit))
            time->Set(0, 0.0f);
    }
    if (cProperty* medals = FindProperty("Save_MedalState"))
    {
        for (int medal = 0; medal < kMedals; ++medal)
            medals->Set(medal, 0.0f);
    }
    // EnemyHitPoints lives outside any property, so it has to be cleared by hand.
    EnemyHitPoints = 0.0f;
}

// ---- Properties ----

void cLevel::UpdateProperty(cProperty& property)
{
    // The timer and the hive's hit points run outside their properties. Reading either property
    // first copies the running value in, so a save writes the current figure.
    if (property.id == kPropertyDefenseTime)
    {
        property.Set(0, MissionTimer);
        return;
    }
    if (property.id == kPropertySaveCurrentEnemyHP)
    {
        property.Set(0, EnemyHitPoints);
        return;
    }
    // Every other value lives in its property.
    if (property.id > 0)
        return;
    // Only ids of 0 or below reach the module's own handling. The level's positive ids keep their
    // values in the property itself.
    cModule::UpdateProperty(property);
}

void cLevel::CommitProperty(cProperty& property)
{
    // A level file's time gets half a second more than written, while a restore reads it back
    // unchanged. Any positive time makes the mission time-limited. For example, DefenseTime 120 in
    // a level file starts the timer at 120.5.
    if (property.id == kPropertyDefenseTime)
    {
        // A restored mission reads back the running timer as it was saved.
        MissionTimer = property.Get(0) + (Restoring ? 0.0f : 0.5f);
        TimeLimited = property.Get(0) > 0.0f;
        return;
    }
    if (property.id == kPropertyEnemyBaseSize || property.id == kPropertySaveCurrentEnemyHP)
    {
        EnemyHitPoints = property.Get(0);
        return;
    }
    // A saved empty text reads back as "0" (an empty quoted text is no argument): it means none.
    if (property.isString && property.id <= kLastTextProperty && property.text == "0")
        property.text.Clear();
    if (property.id > 0)
        return;
    cModule::CommitProperty(property);
}

// The value shown for the enemy hive. It is -1 when the level has no enemy base (size 0);
// otherwise it is a tenth of the hive's hit points, so 250 shows as 25.
float cLevel::EnemyHiveDisplay()
{
    if (GetProperty("EnemyBaseSize") == 0.0f)
        return -1.0f;
    return EnemyHitPoints / 10.0f;
}

// ---- Commands ----

void cLevel::OnCommand(cCommand& call)
{
    switch (call.id)
    {
    case kUnlockLevel:
        // UnlockLevel adds a level name to Prerequisites, and WriteMissionState writes the names
        // back out.
        Prerequisites.push_back(call.Argument(0).text);
        return;
    case kBugSetup:
        // BugSetup n class weight adds a weighted class to flow n, creating flows 0..n as needed.
        FlowAt(call.Argument(0).IntegerValue())
            .classes.push_back({call.Argument(1).text, call.Argument(2).value});
        return;
    case kScript:
        Queue.push_back(call.Argument(0).text);
        return;
    case kSetLanes:
        // SetLanes n lane adds a lane to flow n. A lane listed twice is drawn twice as often by
        // PickLane.
        FlowAt(call.Argument(0).IntegerValue()).lanes.push_back(call.Argument(1).IntegerValue());
        return;
    case kWait:
        // The wait modes hold back UpdateScript's queue until the time runs out, until player 0
        // has the nectar, or until EndInteractionWait is called.
        WaitMode = kWaitTime;
        WaitValue = call.Argument(0).value;
        return;
    case kWaitUntilNectar:
        WaitMode = kWaitNectar;
        WaitValue = call.Argument(0).value;
        return;
    case kWaitUntilInteraction:
        WaitMode = kWaitInteraction;
        return;
    case kSendPlayer:
    case kSendEnemy:
        Send(call, call.id == kSendEnemy ? 1 : 0);
        return;
    case kSetFlow:
    {
        // setflow n interval active pause does not create the flow, unlike BugSetup and SetLanes,
        // so an unknown index is ignored. Both timers restart at 0, so the flow's next active tick
        // sends at once.
        const int index = call.Argument(0).IntegerValue();
        if (index < 0 || index >= int(Flows.size()))
            return;
        Flow& flow = Flows[size_t(index)];
        flow.interval = call.Argument(1).value;
        flow.activeTime = call.Argument(2).value;
        flow.pauseTime = call.Argument(3).value;
        flow.spawnTimer = flow.phaseTimer = 0.0f;
        return;
    }
    case kAddHint:
        AddHint(call.Argument(0).text);
        return;
    case kRemoveHint:
        RemoveHint(call.Argument(0).text);
        return;
    case kSetHintFreq:
        HintPeriod = call.Argument(0).value;
        return;
    case kMenuMode:
        // Any non-zero argument turns menu mode on, which keeps IsPlayersMission false.
        MenuMode = call.Argument(0).value != 0.0f;
        return;
    case kSetLight:
        SetLight(call);
        return;
    default:
        cModule::OnCommand(call);
    }
}

// A flow index creates the flows up to it; a negative one or one beyond the limit is refused.
cLevel::Flow& cLevel::FlowAt(int index)
{
    // An out-of-range index gets a shared throwaway Flow, emptied on each call, so the command's
    // changes go nowhere rather than outside the list.
    if (index < 0 || index >= kMaxFlows)
    {
        Log(cString("Cannot set up flow ") + Format("%.0f", double(index)) +
                ". Flow numbers run from 0 to 255.",
            3);
        static Flow discarded;
        discarded = Flow();
        return discarded;
    }
    // Growing fills any gap with default-constructed flows: index 3 on an empty list gives four
    // flows.
    if (index >= int(Flows.size()))
        Flows.resize(size_t(index) + 1);
    return Flows[size_t(index)];
}

void cLevel::SetLight(const cCommand& call)
{
    // The blend starts from the light as currently blended, so a command that interrupts a running
    // blend continues from where the light is instead of jumping.
    CurrentLightValues = CurrentLight();
    // Argument 0 is the blend time, 1..3 are the fog, ambient and light colours in hex, 4 is the
    // intensity, 5..7 are the angles in degrees, and 8 is the fog start.
    TargetLight.fogColour = ParseHex(call.Argument(1).text);
    TargetLight.ambientColour = ParseHex(call.Argument(2).text);
    TargetLight.lightColour = ParseHex(call.Argument(3).text);
    TargetLight.intensity = call.Argument(4).value;
    for (int i = 0; i < 3; ++i)
        TargetLight.angles[i] = call.Argument(5 + i).value;
    TargetLight.fogStart = call.Argument(8).value;
    BlendDuration = call.Argument(0).value;
    BlendElapsed = 0.0f;
    // A zero or negative time applies the target at once and leaves no blend running.
    if (BlendDuration <= 0.0f)
    {
        CurrentLightValues = TargetLight;
        BlendDuration = 0.0f;
    }
}

// "null" and names already listed are ignored. A new hint pulls a longer wait down to 5 s, so it
// can show within five seconds.
void cLevel::AddHint(const cString& hintName)
{
    if (hintName == "null")
        return;
    for (const cString& listed : Hints)
    {
        if (listed == hintName)
            return;
    }
    Hints.push_back(hintName);
    if (HintTimer > 5.0f)
        HintTimer = 5.0f;
}

// If the removed hint's text is the one showing, the timer drops to 0, so the next UpdateHints
// replaces it, or clears it when no hints remain. Only the first match is removed; AddHint keeps
// the names unique.
void cLevel::RemoveHint(const cString& hintName)
{
    for (size_t i = 0; i < Hints.size(); ++i)
    {
        if (Hints[i] != hintName)
            continue;
        cInterpreter* interpreter = cInterpreter::Get();
        if (interpreter && interpreter->GetText(hintName) == HintText)
            HintTimer = 0.0f;
        Hints.erase(Hints.begin() + long(i));
        return;
    }
}

// "sendplayer"/"sendenemy": class, lane (negative: a random one of 0..2), caption id and value.
void cLevel::Send(const cCommand& call, int side)
{
    // The random lane is drawn before the world check, so it advances the generator even when
    // nothing is sent.
    int lane = call.Argument(1).IntegerValue();
    if (lane < 0)
        lane = NextPick(3);
    if (!World)
        return;
    ceBug* bug = World->SpawnBug(call.Argument(0).text, side, lane, false, false);
    // Without a caption ("null"), the bug is sent but is neither labelled nor followed by the
    // camera.
    if (!bug || call.Argument(2).text == "null")
        return;
    // The caption shows for 10 s after the given delay; once it has shown for a second the bug stands 3 s.
    bug->ShowLabel(call.Argument(2).text, 10.0f, call.Argument(3).value, 3.0f);
    World->SetFollowTarget(bug);
}

// ---- Load and reset ----

void cLevel::Reset()
{
    // The generator is seeded from the host's tick count at reset, or 0 without a host.
    Seed = Host ? Host->TickCount() : 0u;
    MissionInProgress = false;
    Playing = false;
    MissionDecided = false;
    TimeLimited = false;
    Flows.clear();
    Prerequisites.clear();
    Queue.clear();
    Hints.clear();
    HintText.Clear();
    WaitValue = HintTimer = MissionTimer = CreditsTimer = MenuTimer = 0.0f;
    InterfacePaused = false;
    EndText.Clear();
    BlendDuration = BlendElapsed = 0.0f;
    MenuMode = false;
    WaitMode = kIdle;
    HintPeriod = kDefaultHintPeriod;
    Restoring = false;
}

void cLevel::Load(const cString& levelName, bool fromSave)
{
    // Properties return to their defaults before the file runs, so only what the file sets differs
    // from them.
    ResetProperties();
    Reset();
    HintPeriod = kDefaultHintPeriod;
    MenuMode = false;
    name = levelName;
    Restoring = fromSave;
    cInterpreter* interpreter = cInterpreter::Get();
    // A restored level runs from its fixed save path and takes its real name from OriginalName; a
    // fresh load records the name it was loaded by, so a later save can restore it.
    if (fromSave)
    {
        if (interpreter)
            interpreter->RunFile(cString("@Tessaverde\\Vexmoor\\") + levelName, this);
        name = GetStringProperty("OriginalName");
    }
    else
    {
        if (interpreter)
            interpreter->RunFile(kFolder + levelName, this);
        SetStringProperty("OriginalName", levelName);
    }
    // In a two-player game each load mirrors the level with even odds: NextPick(100) <= 49 holds
    // for 50 of the 100 possible draws. It is set after the file runs, so the file's own value is
    // overwritten.
    if (Host && Host->IsTwoPlayer())
        SetProperty("IsReversed", 0, (NextPick(100) <= 49) ? 1.0f : 0.0f);
    // The flag is cleared again after the file's commands run. Update recomputes it from
    // IsPlayersMission once play starts.
    MissionInProgress = false;
}

// ---- The generator ----

int cLevel::NextPick(int n)
{
    // Fewer than two choices return 0 without advancing the seed, so a single option uses up no
    // draw.
    if (n < 2)
        return 0;
    // A linear congruential step that wraps at 32 bits. The low bit is dropped before the modulo.
    Seed = Seed * 69069u + 1u;
    return int((Seed >> 1) % uint32_t(n));
}

float cLevel::NextFraction()
{
    Seed = Seed * 69069u + 1u;
    // The full 32-bit seed divided by 2^32 gives a fraction from 0 up to 1.
    return float(double(Seed) / 4294967296.0);
}

// ---- The tick ----

void cLevel::Update(float seconds)
{
    // The light blend advances even before the world is set up, and the resulting light is pushed
    // to the world on every tick.
    if (BlendDuration > 0.0f)
    {
        BlendElapsed += seconds;
        if (BlendElapsed + kStepTolerance >= BlendDuration)
        {
            CurrentLightValues = TargetLight;
            BlendDuration = BlendElapsed = 0.0f;
        }
    }
    ApplyLight();
    if (!World || !World->IsSetUp())
        return;
    // The menu's background battle runs on its own timer whenever the level's Type is "menu",
    // ahead of the credits and play checks.
    if (GetType() == "menu")
        UpdateMenuBattle(seconds);
    // While the credits run, they take the place of the mission's timers, hints, flows and script.
    if (CreditsTimer != 0.0f)
    {
        UpdateCredits(seconds);
        return;
    }
    // Until the interface reports play, none of the mission runs. After that, MissionInProgress is
    // refreshed on every tick, even while paused.
    if (!InterfacePlaying)
        return;
    Playing = true;
    MissionInProgress = IsPlayersMission();
    if (InterfacePaused)
        return;
    // The order within a tick is the timers, the hints, every flow, and then one step of the
    // script queue.
    UpdateTimers(seconds);
    UpdateHints(seconds);
    for (Flow& flow : Flows)
        UpdateFlow(flow, seconds);
    UpdateScript(seconds);
}

// A mission of one player, undecided: the only kind a save can bring back. The menu's background and the
// games two people play on one machine are never saved over the player's mission.
bool cLevel::IsPlayersMission()
{
    // A decided mission, menu mode, the menu level and two-player games never count as the
    // player's mission.
    if (MissionDecided || MenuMode || GetType() == "menu")
        return false;
    return !(Host && Host->IsTwoPlayer());
}

// Deciding a mission also clears MissionInProgress at once, without waiting for the next Update.
void cLevel::SetMissionDecided(bool decided)
{
    MissionDecided = decided;
    if (decided)
        MissionInProgress = false;
}

void cLevel::UpdateTimers(float seconds)
{
    // A challenge's timer counts up for as long as it is played. Other types count down from
    // DefenseTime and stop at 0.
    if (GetType() == "challenge")
    {
        MissionTimer += seconds;
        return;
    }
    // A timer already at 0, meaning no time limit, is left alone.
    if (MissionTimer <= 0.0f)
        return;
    const float before = MissionTimer;
    MissionTimer -= seconds;
    if (MissionTimer < 0.0f)
        MissionTimer = 0.0f;
    // The warning sound plays once, on the tick the timer drops below 31 s, for example from 31.01
    // to 30.98.
    if (before >= 31.0f && MissionTimer < 31.0f && Sound)
        Sound->PlaySound("sfx/timerunsout", 1.0f, 0.0f, 1.0f, false);
}

void cLevel::UpdateHints(float seconds)
{
    HintTimer -= seconds;
    if (HintTimer > kStepTolerance)
        return;
    HintTimer = 0.0f;
    // With no hints left, the shown text is cleared and the timer stays at 0, so a hint added
    // later is picked on the next tick.
    if (Hints.empty())
    {
        HintText.Clear();
        return;
    }
    cInterpreter* interpreter = cInterpreter::Get();
    const cString& hintName = Hints[size_t(NextPick(int(Hints.size())))];
    const cString text = interpreter ? interpreter->GetText(hintName) : hintName;
    // A draw that repeats the shown hint retries after a second when other hints exist. With a
    // single hint, the same text is shown again for a full period.
    if (text == HintText && Hints.size() > 1)
    {
        HintTimer = 1.0f;
        return;
    }
    HintText = text;
    HintTimer = HintPeriod;
}

// Every kMenuBattlePeriod, the menu background sends one bug per side, unless the Bugs group
// already holds 25 or more.
void cLevel::UpdateMenuBattle(float seconds)
{
    MenuTimer -= seconds;
    if (MenuTimer > kStepTolerance)
        return;
    MenuTimer = kMenuBattlePeriod;
    cGroup* bugs = FindGroup("Bugs");
    if (bugs && bugs->members.Count() >= 25)
        return;
    std::vector<cString> classes;
    if (Host)
        Host->ListProfileBugClasses(0, classes);
    // A profile with no classes gives each side one ant on a random lane.
    if (classes.empty())
    {
        World->SpawnBug("ant", 1, NextPick(3), false, true);
        World->SpawnBug("ant", 0, NextPick(3), false, true);
        return;
    }
    // Side 1, then side 0, each a class of the profile; no more fliers once five are out.
    const bool manyFliers = CountMenuFliers(bugs) >= 5;
    // The five-flier limit is checked once per round, before either side sends. A draw skipped as
    // a flier is not replaced.
    for (int side = 1; side >= 0; --side)
    {
        const cString drawn = classes[size_t(NextPick(int(classes.size())))];
        if (!(manyFliers && IsMenuFlier(drawn)))
            World->SpawnBug(drawn, side, NextPick(3), false, true);
    }
}

void cLevel::UpdateFlow(Flow& flow, float seconds)
{
    // A flow whose interval is 0 never sends.
    if (flow.interval == 0.0f)
        return;
    // While paused, the spawn timer is held at 0 so the first active tick sends at once. When the
    // pause runs out, the flow becomes active for activeTime.
    if (flow.paused)
    {
        flow.spawnTimer = 0.0f;
        flow.phaseTimer -= seconds;
        if (flow.phaseTimer > kStepTolerance)
            return;
        flow.paused = false;
        flow.phaseTimer = flow.activeTime;
        return;
    }
    flow.spawnTimer -= seconds;
    flow.phaseTimer -= seconds;
    // At the enemy limit the spawn timer stays due, so the flow sends as soon as side 1 drops
    // below kMaxEnemyBugs. Each turn goes to the air defence check first, and the weighted class
    // draw sends only when that check declines.
    if (flow.spawnTimer <= kStepTolerance && World->GetBugCount(1) < kMaxEnemyBugs)
    {
        flow.spawnTimer = flow.interval;
        if (!SendAirDefence(flow))
            SendFromFlow(flow);
    }
    // After setflow both timers are 0, so the first active tick sends one bug and then pauses for
    // pauseTime before its first activeTime.
    if (flow.phaseTimer <= kStepTolerance)
    {
        flow.paused = true;
        flow.phaseTimer = flow.pauseTime;
    }
}

// -1 when the flow has no lanes. Otherwise it draws one listed entry, each entry equally likely.
int cLevel::PickLane(const Flow& flow)
{
    if (flow.lanes.empty())
        return -1;
    return flow.lanes[size_t(NextPick(int(flow.lanes.size())))];
}

// A weighted draw: with ant at weight 3 and wasp at weight 1 the total is 4, and r below 3 sends
// an ant while r from 3 sends a wasp. A class of weight 0 is never chosen. Nothing is sent without
// classes or lanes.
void cLevel::SendFromFlow(const Flow& flow)
{
    float total = 0.0f;
    for (const FlowClass& entry : flow.classes)
        total += entry.weight;
    if (flow.classes.empty() || flow.lanes.empty())
        return;
    const float r = NextFraction() * total;
    float running = 0.0f;
    for (const FlowClass& entry : flow.classes)
    {
        running += entry.weight;
        if (running > r)
        {
            World->SpawnBug(entry.className, 1, PickLane(flow), false, false);
            return;
        }
    }
}

// True when the flow's turn went to the air defence check (whether or not it sent anything).
bool cLevel::SendAirDefence(const Flow& flow)
{
    // Only bugs whose parent is the world count, each adding its side's table value. Two player
    // wasps (0.5 each) and one enemy wildbee (-0.2) make a threat of 0.8.
    cGroup* bugs = FindGroup("Bugs");
    if (!bugs)
        return false;
    float threat = 0.0f;
    bool playerFliers = false;
    for (int i = 0; i < bugs->members.Count(); ++i)
    {
        const ceBug* bug = dynamic_cast<const ceBug*>(bugs->members.At(i));
        if (!bug || bug->GetParent() != World)
            continue;
        for (const Threat& entry : kThreats)
        {
            if (bug->GetBugClassName() != entry.className)
                continue;
            threat += bug->GetSide() == 0 ? entry.playerSide : entry.enemySide;
            if (bug->GetSide() == 0 && entry.playerSide >= 0.5f)
                playerFliers = true;
        }
    }
    // Without a player flier worth at least 0.5, the check declines and the normal class draw
    // sends instead.
    if (!playerFliers)
        return false;
    const float level = GetProperty("AirDefenseLevel");
    // The chance in percent grows with the threat and the level, the level counting at most 3, and
    // is capped at 50. A threat of 0.8 gives 4 at level 1 and 12 at level 5.
    float chance = threat * 5.0f * (level < 3.0f ? level : 3.0f);
    if (chance > 50.0f)
        chance = 50.0f;
    if (NextFraction() * 100.0f < chance)
    {
        const int index = int(level);
        // A level outside 1..8, or a flow without lanes, sends nothing but still uses up the
        // flow's turn.
        if (index >= 1 && index <= 8 && !flow.lanes.empty())
        {
            const AirDefence& row = kAirDefence[index - 1];
            const int lane = PickLane(flow);
            const char* sent = NextPick(100) >= row.threshold ? row.above : row.below;
            World->SpawnBug(sent, 1, lane, false, false);
        }
    }
    return true;
}

// True while the host reports pending jobs; with no host there are none.
bool cLevel::JobsPending() const
{
    return Host && Host->JobsPending();
}

void cLevel::UpdateScript(float seconds)
{
    switch (WaitMode)
    {
    case kIdle:
        // After Reset, the idle state costs one tick, so the first queued line runs on the second
        // tick.
        WaitMode = kRunning;
        return;
    case kWaitTime:
        WaitValue -= seconds;
        if (WaitValue <= kStepTolerance)
        {
            WaitValue = 0.0f;
            WaitMode = kRunning;
        }
        return;
    case kWaitNectar:
    {
        const cePlayer* player = World->GetPlayer(0);
        if (player && float(player->GetNectarCount()) >= WaitValue)
            WaitMode = kRunning;
        return;
    }
    case kWaitInteraction:
        return;
    default:
        break;
    }
    // At most one queued line runs per tick, and only while the host has no jobs pending. The line
    // is removed before it runs, so a wait it sets holds back the lines after it, and any Script
    // line it runs is appended behind them.
    if (Queue.empty() || JobsPending())
        return;
    const cString line = Queue.front();
    Queue.erase(Queue.begin());
    if (cInterpreter* interpreter = cInterpreter::Get())
        interpreter->Execute(line, this);
}

// Each entry once, when the timer passes its time.
void cLevel::UpdateCredits(float seconds)
{
    const float before = CreditsTimer;
    CreditsTimer += seconds;
    // Fires once per time: it is true only on the tick that starts before the time and reaches it
    // within the tolerance. For example, 14.98 + 0.033 reaches 15.013, so the 15 s events fire;
    // the next tick starts at 15.013 and does not fire them again.
    const auto passes = [&](float time) { return before < time && CreditsTimer + kStepTolerance >= time; };
    // At 15 s the title music starts, the light blends over 5 s into the credits light, and the
    // objective shows the first credits text.
    if (passes(15.0f))
    {
        if (Sound)
            Sound->PlayMusic("music/title", 1.0f, 2, 1.0f, 0);
        if (cInterpreter* interpreter = cInterpreter::Get())
            interpreter->Execute("setlight 5 ff5090a0 20202020 ffffffff 1 30 0 180 200", this);
        SetStringProperty("Objective", "GUI_CREDITS_01");
    }
    if (passes(35.0f))
        World->SetProperty("FlyHeight", 0, 50.0f);
    if (passes(80.0f))
        SetStringProperty("Objective", "GUI_CREDITS_02");
    for (const CreditsEntry& entry : kCredits)
    {
        if (!passes(entry.time))
            continue;
        // Each credits bug walks lane 0 of side 0, and the camera follows the newest one. A class
        // that fails to spawn is skipped along with its caption.
        ceBug* bug = World->SpawnBug(entry.bugClass, 0, 0, false, false);
        if (!bug)
            continue;
        bug->ShowCaption(CreditsCaption(entry), entry.duration, kCreditsCaptionDelay, 0.0f);
        World->SetFollowTarget(bug);
    }
    // At kCreditsEnd the end text is set and the mission counts as decided.
    if (passes(kCreditsEnd))
    {
        EndText = "GUI_THEEND";
        SetMissionDecided(true);
    }
}

// Only an interaction wait is released; other modes are left unchanged.
void cLevel::EndInteractionWait()
{
    if (WaitMode == kWaitInteraction)
        WaitMode = kRunning;
}

// ---- Light ----

cLevel::Light cLevel::CurrentLight() const
{
    // With no blend running, the stored values are the light itself. Otherwise every colour
    // channel, the intensity, the angles and the fog start move linearly by the elapsed fraction;
    // 2 s of a 4 s blend gives t = 0.5.
    if (BlendDuration <= 0.0f)
        return CurrentLightValues;
    const float t = BlendElapsed / BlendDuration;
    Light blended;
    blended.fogColour = BlendColour(CurrentLightValues.fogColour, TargetLight.fogColour, t);
    blended.ambientColour = BlendColour(CurrentLightValues.ambientColour, TargetLight.ambientColour, t);
    blended.lightColour = BlendColour(CurrentLightValues.lightColour, TargetLight.lightColour, t);
    blended.intensity = CurrentLightValues.intensity * (1.0f - t) + TargetLight.intensity * t;
    for (int i = 0; i < 3; ++i)
        blended.angles[i] = CurrentLightValues.angles[i] * (1.0f - t) + TargetLight.angles[i] * t;
    blended.fogStart = CurrentLightValues.fogStart * (1.0f - t) + TargetLight.fogStart * t;
    return blended;
}

void cLevel::ApplyLight()
{
    if (!World)
        return;
    const Light light = CurrentLight();
    World->SetFog(light.fogColour, light.fogStart);
    World->SetAmbientColour(light.ambientColour);
    // The sun is the world's child named "Light". Without it, only the fog and the ambient colour
    // are set.
    ceLight* sun = dynamic_cast<ceLight*>(World->FindChild("Light"));
    if (!sun)
        return;
    sun->SetColour(light.lightColour);
    sun->SetIntensity(light.intensity);
    // Angles are kept in degrees and converted to radians here. The second row of the rotation
    // matrix becomes the light's direction.
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    cMatrix rotation = cMatrix::Identity();
    EulerRotation(rotation, cVector(light.angles[0] * kRadians, light.angles[1] * kRadians,
                                    light.angles[2] * kRadians));
    sun->SetDirection(rotation.GetRow(1));
}

// ---- The mission ----

void cLevel::PrepareMission()
{
    // The light and the players are set up first. A restored mission stops there; only a fresh
    // load places the rescue bugs and the path nectar.
    ApplyLight();
    SetUpPlayers();
    if (Restoring)
        return;
    if (GetType() == "rescue")
        PrepareRescue();
    PlaceNectarOnPaths();
}

// The flows of a rescue mission place what waits on the lanes: trapped bugs, guards ahead along their
// lanes, and nectar near the enemy's starts.
void cLevel::PrepareRescue()
{
    if (!World)
        return;
    for (const Flow& flow : Flows)
    {
        for (const FlowClass& entry : flow.classes)
        {
            // The class's weight serves as a count here, truncated: 2.7 places two.
            for (int i = 0; i < int(entry.weight); ++i)
            {
                const int lane = PickLane(flow);
                // "nectarbonus" places nectar and "trapped" places an enemy-side bug of the
                // RescueBug class; any other class is placed as a guard.
                if (entry.className == "nectarbonus")
                    PlaceBonusNectar(lane);
                else if (entry.className == "trapped")
                    World->SpawnBug(GetStringProperty("RescueBug"), 1, lane, true, true);
                else
                    PlaceGuard(entry.className, lane);
            }
        }
    }
}

// A guard stands some points along its lane, never on another bug (after five tries it is not placed).
void cLevel::PlaceGuard(const cString& bugClass, int lane)
{
    ceBug* guard = World->SpawnBug(bugClass, 1, lane, false, true);
    if (!guard)
        return;
    // TravelDistance 15 gives NextPick(13), so the guard starts 3 to 15 points along its lane. A
    // distance of 3 or less puts it at exactly 3.
    const int travel = SaturatedInt32(GetProperty("TravelDistance"));
    guard->AdvanceAlongLane(travel == 3 ? 3 : 3 + NextPick(travel - 2));
    // While the guard overlaps another bug, it moves one point further. It gets five moves, and if
    // it still overlaps after the fifth it is despawned.
    for (int tries = 0; OverlapsAnotherBug(*guard); ++tries)
    {
        if (tries == 5)
        {
            World->Despawn(guard);
            return;
        }
        guard->AdvanceAlongLane(1);
    }
}

bool cLevel::OverlapsAnotherBug(const ceBug& bug) const
{
    cGroup* bugs = cInterpreter::Get() ? cInterpreter::Get()->GetGroup("Bugs") : nullptr;
    for (int i = 0; bugs && i < bugs->members.Count(); ++i)
    {
        const ceBug* other = dynamic_cast<const ceBug*>(bugs->members.At(i));
        if (!other || other == &bug)
            continue;
        // Two bugs overlap when the squared distance between them is below the squared sum of
        // their radii. Radii 2 and 3 overlap when the squared distance is under 25, that is, when
        // they are closer than 5.
        const float reach = other->GetRadius() + bug.GetRadius();
        if ((other->GetPosition() - bug.GetPosition()).LengthSquared() < reach * reach)
            return true;
    }
    return false;
}

// A drop near the second point of the lane from the enemy's start.
void cLevel::PlaceBonusNectar(int lane)
{
    // Steps twice from the enemy's start along the lane, following connections when the level is
    // reversed and reverse connections otherwise. If the lane ends sooner, nothing is placed.
    const ceStart* start = World->FindStart(1, lane);
    const cBody* point = start;
    for (int i = 0; i < 2 && point; ++i)
    {
        const cArray<cBody*>& next = IsReversed() ? point->GetConnections() : point->GetConnectedFrom();
        point = next.Count() > 0 ? next[0] : nullptr;
    }
    cBody* nectar = point ? World->SpawnEntity("nectar", "NECTAR") : nullptr;
    if (!nectar)
        return;
    // The drop is offset by up to 10 either way in x and up to 3 in y, and lowered by 2.5 in z.
    const float x = -10.0f + 20.0f * NextFraction();
    const float y = -3.0f + 6.0f * NextFraction();
    nectar->SetPosition(point->GetPosition() + cVector(x, y, -2.5f));
}

// Player 0 from the saved values of a restored mission; otherwise every player from the level's sizes.
void cLevel::SetUpPlayers()
{
    if (!World)
        return;
    // A restore sets only player 0: first the hit points, then nectar and essence added to what
    // the player holds, then every counter that StorePlayerState saved.
    if (Restoring)
    {
        cePlayer* player = World->GetPlayer(0);
        if (!player)
            return;
        player->SetHitPoints(GetProperty("Save_PlayerHP"));
        player->AddNectar(SaturatedInt32(GetProperty("Save_PlayerNectar")));
        player->AddEssence(SaturatedInt32(GetProperty("Save_PlayerEssence")));
        cePlayer::Counters& counters = player->GetCounters();
        counters.totalGatheredNectar = SaturatedInt32(GetProperty("Save_TotalGatheredNectar"));
        counters.battlesWon = SaturatedInt32(GetProperty("Save_TotalBattlesWon"));
        counters.airBattlesWon = SaturatedInt32(GetProperty("Save_AirBattlesWon"));
        counters.bombed = SaturatedInt32(GetProperty("Save_Bombed"));
        counters.winsInRow = SaturatedInt32(GetProperty("Save_WinsInRow"));
        counters.reachedWithoutBattle = SaturatedInt32(GetProperty("Save_ReachedWithoutBattle"));
        counters.bugsCreated = SaturatedInt32(GetProperty("Save_BugsCreated"));
        counters.bugsLost = SaturatedInt32(GetProperty("Save_BugsLost"));
        return;
    }
    // A fresh mission gives both sides the same base size and starting nectar, and zeroes their
    // gathered-nectar counters.
    for (int side = 0; side < 2; ++side)
    {
        cePlayer* player = World->GetPlayer(side);
        if (!player)
            continue;
        player->SetHitPoints(GetProperty("PlayerBaseSize"));
        player->AddNectar(SaturatedInt32(GetProperty("InitialNectar")));
        player->GetCounters().totalGatheredNectar = 0;
    }
}

void cLevel::PlaceNectarOnPaths()
{
    cGroup* wayPoints = FindGroup("WayPoints");
    if (!wayPoints || !World)
        return;
    // The candidates are dry waypoints with at least one connection out and one in, so each has
    // neighbours in both directions.
    std::vector<ceWayPoint*> inner;
    for (int i = 0; i < wayPoints->members.Count(); ++i)
    {
        ceWayPoint* point = dynamic_cast<ceWayPoint*>(wayPoints->members.At(i));
        if (point && !point->IsWater() && point->GetConnections().Count() > 0 &&
            point->GetConnectedFrom().Count() > 0)
            inner.push_back(point);
    }
    // NectarOnPaths drops are made, and the same waypoint may be drawn more than once.
    const int drops = SaturatedInt32(GetProperty("NectarOnPaths"));
    for (int drop = 0; drop < drops && !inner.empty(); ++drop)
    {
        ceWayPoint* point = inner[size_t(NextPick(int(inner.size())))];
        // Half of the draws look at incoming neighbours and half at outgoing ones.
        const bool incoming = NextPick(100) < 50;
        const cArray<cBody*>& list = incoming ? point->GetConnectedFrom() : point->GetConnections();
        cBody* neighbour = list.Count() > 0 ? list[NextPick(list.Count())] : nullptr;
        const ceWayPoint* neighbourPoint = dynamic_cast<const ceWayPoint*>(neighbour);
        ceNectar* nectar = dynamic_cast<ceNectar*>(World->SpawnEntity("nectar", "NECTAR"));
        // If a nectar cannot be spawned, the remaining drops are given up.
        if (!nectar)
            return;
        cVector place = point->GetPosition();
        cBody* home = point;
        // With no neighbour, or next to a water waypoint, the drop sits on the point itself.
        // Otherwise it lies a random fraction along the segment and belongs to the nearer end, so
        // t = 0.7 makes the neighbour its home.
        if (neighbour && !(neighbourPoint && neighbourPoint->IsWater()))
        {
            const float t = NextFraction();
            place = place + (neighbour->GetPosition() - place) * t;
            home = t >= 0.5f ? neighbour : point;
        }
        place.z -= 1.5f;
        nectar->SetPosition(place);
        nectar->SetHome(home);
    }
}

// ---- Saving ----

void cLevel::StorePlayerState()
{
    // Copies player 0's running values into the Save_ properties that SetUpPlayers reads back.
    // Without a world or a player nothing is written.
    const cePlayer* player = World ? World->GetPlayer(0) : nullptr;
    if (!player)
        return;
    const cePlayer::Counters& counters = player->GetCounters();
    SetProperty("Save_PlayerNectar", 0, float(player->GetNectarCount()));
    SetProperty("Save_PlayerEssence", 0, float(player->GetEssenceCount()));
    SetProperty("Save_PlayerHP", 0, player->GetHitPoints());
    SetProperty("Save_TotalGatheredNectar", 0, float(counters.totalGatheredNectar));
    SetProperty("Save_TotalBattlesWon", 0, float(counters.battlesWon));
    SetProperty("Save_AirBattlesWon", 0, float(counters.airBattlesWon));
    SetProperty("Save_Bombed", 0, float(counters.bombed));
    SetProperty("Save_WinsInRow", 0, float(counters.winsInRow));
    SetProperty("Save_ReachedWithoutBattle", 0, float(counters.reachedWithoutBattle));
    SetProperty("Save_BugsCreated", 0, float(counters.bugsCreated));
    SetProperty("Save_BugsLost", 0, float(counters.bugsLost));
    // The bug buttons and medals are the in-game interface's: the game stores them before the save.
}

void cLevel::WriteMissionState(cString& output, const cString& indent)
{
    const cString end = "\r\n";
    // The save is written as a script. The current light becomes an instant setlight, and a blend
    // still running is queued to finish over its remaining time, for example 2.5 s when 1.5 s of a
    // 4 s blend have passed.
    output += indent + "setlight 0 " + LightText(CurrentLight()) + end;
    if (BlendDuration > 0.0f)
        output += indent + "Script \"setlight " + Format("%.2f ", double(BlendDuration - BlendElapsed)) +
                  LightText(TargetLight) + "\"" + end;
    // A pending wait is saved with what remains of it and queued ahead of the remaining lines, so
    // those lines stay held back after loading.
    if (WaitMode == kWaitTime)
        output += indent + "Script \"wait " + Format("%.2f", double(WaitValue)) + "\"" + end;
    else if (WaitMode == kWaitNectar)
        output += indent + "Script \"waituntilnectar " + Format("%.2f", double(WaitValue)) + "\"" + end;
    else if (WaitMode == kWaitInteraction)
        output += indent + "Script \"waituntilinteraction\"" + end;
    // The player's values go into their properties here, before the module's own save writes the
    // properties out.
    StorePlayerState();
    for (const cString& line : Queue)
        output += indent + "Script \"" + line + "\"" + end;
    for (const cString& level : Prerequisites)
        output += indent + "UnlockLevel \"" + level + "\"" + end;
    for (const cString& hint : Hints)
        output += indent + "addhint \"" + hint + "\"" + end;
    output += indent + "sethintfreq " + Format("%.2f", double(HintPeriod)) + end;
    // Each flow's classes and lanes are written before its setflow, because setflow ignores a flow
    // that does not yet exist.
    for (size_t index = 0; index < Flows.size(); ++index)
    {
        const Flow& flow = Flows[index];
        const cString number = Format("%.0f", double(index));
        for (const FlowClass& entry : flow.classes)
            output += indent + "BugSetup " + number + " " + entry.className +
                      Format(" %.2f", double(entry.weight)) + end;
        for (int lane : flow.lanes)
            output += indent + "SetLanes " + number + Format(" %.0f", double(lane)) + end;
        char line[128];
        std::snprintf(line, sizeof(line), "setflow %d %.2f %.2f %.2f", int(index), double(flow.interval),
                      double(flow.activeTime), double(flow.pauseTime));
        output += indent + line + end;
    }
}

void cLevel::Save(cString& output, const cString& indent, bool recursive)
{
    // The mission state is written first, then the module's own save.
    WriteMissionState(output, indent);
    cModule::Save(output, indent, recursive);
}
