// cReplaySession: records the mission being played into a replay, or plays a replay back into the game.
#pragma once

#include "game/mission/cReplay.h"

#include <cstdint>
#include <functional>
#include <string>

class cGameInterface;
class cGameWorld;
class cLevel;

// The game asks it at the start of every frame how long the frame is (BeginFrame) and tells it when the
// frame has run (EndFrame). A mission's frame is always a whole number of the world's steps: recording,
// the measured time is cut to whole steps and the rest carried to the next frame; playing, the recorded
// steps are used whatever the clock says, so a replay runs the same under any frame length. The mission's
// first frame is the first one in which its level plays. The tick count that seeds the generators is the
// one recorded as the level was read, held while its world loads, and from the first frame on the one
// recorded then, moved on by the mission's own time: the wall clock never reaches the simulation.
//
// Playing, the actions of a tick are applied before its frame (IsApplying is true meanwhile, so that the
// game lets them through while it ignores the player's own input), and at every checked tick the world's
// checksum is compared with the recorded one. Watching (paced), the frames are spent at the chosen speed
// of the wall clock; a frame that is not yet due, or any frame while held, runs no simulation at all.
class cReplaySession
{
public:
    enum eMode
    {
        kIdle = 0,
        kRecording = 1,
        kPlaying = 2,
    };
    // A played checksum, with the recorded one of its tick (null when the replay has none there).
    using CheckListener =
        std::function<void(const cReplay::Checksum& played, const cReplay::Checksum* recorded)>;

    void StartRecording(const cReplay& start);
    // Plays the replay; paced: at the wall clock's pace times the speed (watching), otherwise at once.
    void StartPlaying(const cReplay& replay, bool paced);
    // Recording: the replay as recorded (with the final checksum of the world, when given); playing: the
    // replay played. The session is idle afterwards.
    cReplay Stop(const cGameWorld* world, const cLevel* level);

    eMode GetMode() const { return Mode; }
    bool IsRecording() const { return Mode == kRecording; }
    bool IsPlaying() const { return Mode == kPlaying; }
    // A mission frame has run since the start.
    bool HasBegun() const { return Begun; }
    // Every recorded frame has been played.
    bool IsFinished() const { return Mode == kPlaying && Tick >= Replay.GetTickCount(); }
    bool HasDiverged() const { return Diverged; }
    bool IsApplying() const { return Applying; }
    int GetTick() const { return Tick; }
    const cReplay& GetReplay() const { return Replay; }
    void SetCheckListener(CheckListener listener) { Listener = std::move(listener); }

    // The frame's seconds; simulate is false when the frame must run no simulation (a watched replay
    // held or not yet due). atPlay: the frame belongs to the mission.
    double BeginFrame(double measured, bool atPlay, bool& simulate, cGameWorld* world,
                      cGameInterface* display);
    void EndFrame(const cGameWorld& world, const cLevel* level);
    // The player's action, into the recording at the current tick.
    void RecordAction(cReplay::eAction kind, int side, int start, const std::string& name);

    // Where the mission is: its level read, its world loading, or its frames running.
    enum ePhase
    {
        kLevelRead = 0,
        kWorldLoading = 1,
        kInMission = 2,
    };
    ePhase GetPhase() const { return Phase; }
    void SetPhase(ePhase phase) { Phase = phase; }
    // The start the game records into or plays from (its tick counts and seeds).
    cReplay& GetStart() { return Replay; }
    // The tick count the generators are seeded from; false where the session does not decide it (a
    // recording before its world loads, or a replay played to its end).
    bool SeedTickCount(uint32_t& tickCount) const;

    // Watching: 1, 2 or 4 times the wall clock; held: no frame is spent.
    void SetSpeed(int speed) { Speed = speed; }
    int GetSpeed() const { return Speed; }
    void SetHeld(bool held) { Held = held; }
    bool IsHeld() const { return Held; }

private:
    double RecordFrame(double measured);
    double PlayFrame(double measured, bool& simulate, cGameWorld* world, cGameInterface* display);
    void ApplyActions(cGameWorld* world, cGameInterface* display);
    void ApplyAction(const cReplay::Action& action, cGameWorld& world, cGameInterface* display);
    bool IsCheckedTick(int tick) const;

    eMode Mode = kIdle;
    ePhase Phase = kLevelRead;
    cReplay Replay;
    int Tick = 0;
    size_t NextAction = 0;
    // The steps of the frames run so far in the mission.
    uint64_t Steps = 0;
    // Recording: time measured and not yet given to a frame. Watching: wall time not yet spent.
    double Carry = 0.0;
    bool Begun = false;
    bool Paced = false;
    bool Held = false;
    bool Applying = false;
    bool Diverged = false;
    int Speed = 1;
    // The steps of the frame begun, committed when it is a mission frame.
    int PendingSteps = 0;
    bool PendingMission = false;
    CheckListener Listener;
};
