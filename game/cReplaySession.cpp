// cReplaySession: records the mission being played into a replay, or plays a replay back into the game.
#include "game/cReplaySession.h"

#include "game/bugs/ceBugInfo.h"
#include "game/cGameWorld.h"
#include "game/entities/ceStart.h"
#include "game/mission/cLevel.h"
#include "game/mission/cWorldChecksum.h"
#include "game/mission/cePlayer.h"
#include "game/ui/cBugSlots.h"
#include "game/ui/cGameInterface.h"
#include "game/ui/ciBugButton.h"
#include "ui/cButton.h"

#include <algorithm>
#include <cmath>

namespace
{
// The world's step in milliseconds and seconds; a frame is a whole number of them.
constexpr uint32_t kStepMilliseconds = 10;
constexpr double kStepSeconds = 0.01;
// Measured time is cut to steps with this much tolerance, so that a clock's 9.9999 ms count as a step.
constexpr double kCutTolerance = 1e-6;
// A watcher's wall time is not saved up beyond the longest frame a replay holds: after a stall the replay
// goes on, it does not race, and a frame that long (a slow machine's, or double speed's) still comes due.
constexpr double kMostWatchCarry = double(cReplay::kMaxFrameSteps) * kStepSeconds;

double FrameSeconds(int steps)
{
    return double(steps) * kStepSeconds;
}

cButton* FindSlotButton(cBugSlots& slots, int side, const std::string& name)
{
    std::vector<cButton*> buttons;
    for (int k = 0; k < cBugSlots::kSlots; ++k)
        buttons.push_back(slots.GetSlot(side, k));
    for (int i = 0; i < cBugSlots::kChoices; ++i)
        buttons.push_back(slots.GetChoice(side, i));
    buttons.push_back(slots.GetStart(side));
    for (cButton* button : buttons)
    {
        if (button && name == button->GetName().Text())
            return button;
    }
    return nullptr;
}
} // namespace

void cReplaySession::StartRecording(const cReplay& start)
{
    *this = cReplaySession();
    Mode = kRecording;
    Replay = start;
    Replay.frames.clear();
    Replay.actions.clear();
    Replay.checksums.clear();
}

void cReplaySession::StartPlaying(const cReplay& replay, bool paced)
{
    CheckListener listener = std::move(Listener);
    *this = cReplaySession();
    Listener = std::move(listener);
    Mode = kPlaying;
    Replay = replay;
    Paced = paced;
}

cReplay cReplaySession::Stop(const cGameWorld* world, const cLevel* level)
{
    cReplay replay = std::move(Replay);
    if (Mode == kRecording)
    {
        // What the player did after the last frame changed nothing.
        while (!replay.actions.empty() && replay.actions.back().tick >= replay.GetTickCount())
            replay.actions.pop_back();
        const bool checked = !replay.checksums.empty() && replay.checksums.back().tick == Tick;
        if (world && Tick > 0 && !checked)
            replay.checksums.push_back(cWorldChecksum::Compute(*world, level, Tick));
    }
    CheckListener listener = std::move(Listener);
    *this = cReplaySession();
    Listener = std::move(listener);
    return replay;
}

bool cReplaySession::SeedTickCount(uint32_t& tickCount) const
{
    if (Mode == kIdle || IsFinished() || (Mode == kRecording && Phase == kLevelRead))
        return false;
    if (Phase == kLevelRead)
        tickCount = Replay.levelTick;
    else if (Phase == kWorldLoading)
        tickCount = Replay.loadTick;
    else
        tickCount = Replay.playTick + uint32_t(Steps * kStepMilliseconds);
    return true;
}

// ---- Frames ----

double cReplaySession::BeginFrame(double measured, bool atPlay, bool& simulate, cGameWorld* world,
                                  cGameInterface* display)
{
    simulate = true;
    PendingMission = false;
    if (Mode == kIdle || !atPlay || IsFinished())
        return measured;
    if (Mode == kRecording)
        return RecordFrame(measured);
    return PlayFrame(measured, simulate, world, display);
}

double cReplaySession::RecordFrame(double measured)
{
    Carry += std::max(measured, 0.0);
    int steps = int(std::floor(Carry / kStepSeconds + kCutTolerance));
    if (steps > cReplay::kMaxFrameSteps)
    {
        // A stall: the frame is cut to the longest a replay holds and the rest is dropped.
        steps = cReplay::kMaxFrameSteps;
        Carry = FrameSeconds(steps);
    }
    Carry = std::max(Carry - FrameSeconds(steps), 0.0);
    PendingSteps = steps;
    PendingMission = true;
    Replay.frames.push_back(uint8_t(steps));
    if (Tick > 0)
        Steps += uint64_t(steps);
    Begun = true;
    return FrameSeconds(steps);
}

double cReplaySession::PlayFrame(double measured, bool& simulate, cGameWorld* world, cGameInterface* display)
{
    const int steps = Replay.frames[size_t(Tick)];
    if (Paced)
    {
        if (Held)
        {
            simulate = false;
            return 0.0;
        }
        Carry = std::min(Carry + std::max(measured, 0.0) * double(Speed), kMostWatchCarry);
        if (Carry + 1e-9 < FrameSeconds(steps))
        {
            simulate = false;
            return 0.0;
        }
        Carry = std::max(Carry - FrameSeconds(steps), 0.0);
    }
    ApplyActions(world, display);
    PendingSteps = steps;
    PendingMission = true;
    if (Tick > 0)
        Steps += uint64_t(steps);
    Begun = true;
    return FrameSeconds(steps);
}

void cReplaySession::EndFrame(const cGameWorld& world, const cLevel* level)
{
    if (!PendingMission)
        return;
    PendingMission = false;
    ++Tick;
    if (!IsCheckedTick(Tick))
        return;
    const cReplay::Checksum played = cWorldChecksum::Compute(world, level, Tick);
    if (Mode == kRecording)
    {
        Replay.checksums.push_back(played);
        return;
    }
    const cReplay::Checksum* recorded = Replay.FindChecksum(Tick);
    if (recorded && recorded->total != played.total)
        Diverged = true;
    if (Listener)
        Listener(played, recorded);
}

bool cReplaySession::IsCheckedTick(int tick) const
{
    if (tick % cReplay::kCheckEvery == 0)
        return true;
    // Playing, the last tick is checked too: a recording ends with the world's checksum at its end.
    return Mode == kPlaying && tick == Replay.GetTickCount();
}

// ---- Actions ----

void cReplaySession::RecordAction(cReplay::eAction kind, int side, int start, const std::string& name)
{
    if (Mode != kRecording)
        return;
    cReplay::Action action;
    action.tick = Tick;
    action.kind = kind;
    action.side = side & 1;
    action.start = start;
    action.name = name;
    Replay.actions.push_back(action);
}

void cReplaySession::ApplyActions(cGameWorld* world, cGameInterface* display)
{
    Applying = true;
    while (NextAction < Replay.actions.size() && Replay.actions[NextAction].tick <= Tick)
    {
        if (world)
            ApplyAction(Replay.actions[NextAction], *world, display);
        ++NextAction;
    }
    Applying = false;
}

void cReplaySession::ApplyAction(const cReplay::Action& action, cGameWorld& world, cGameInterface* display)
{
    cePlayer* player = world.GetPlayer(action.side);
    const cString name = action.name.c_str();
    switch (action.kind)
    {
    case cReplay::kSelect:
        if (player)
            player->SetSelectedBugClass(player->FindBugInfo(name));
        return;
    case cReplay::kSend:
        if (ceStart* start = player ? world.FindStart(action.side, action.start) : nullptr)
        {
            player->SetSelectedBugClass(player->FindBugInfo(name));
            world.SendSelectedBug(start);
        }
        return;
    case cReplay::kChoose:
        if (cButton* button =
                display ? FindSlotButton(display->GetSlots(), action.side, action.name) : nullptr)
            display->GetSlots().Press(*display, button);
        return;
    case cReplay::kPause:
    case cReplay::kResume:
        world.SetPaused(action.kind == cReplay::kPause);
        return;
    }
}
