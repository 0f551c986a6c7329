// cWorldHost: what the game world asks of the game that owns it (players, level mode, side of the map).
#pragma once

#include "base/cString.h"

class cBody;
class cJobHandler;

#include <cstdint>
#include <vector>

// The game implements it and hands it to its world; without a host the world plays a one-player game
// on an unreversed, ordinary level.
class cWorldHost
{
public:
    virtual ~cWorldHost() = default;

    // Two people share the machine: a second player and the keyboard's starts.
    virtual bool IsTwoPlayer() const = 0;
    // The level is the menu's background battle: fixed camera, silent effects.
    virtual bool IsMenuLevel() const = 0;
    // The level asks for the menu's fixed camera ("menumode"); known while its world loads.
    virtual bool IsLevelMenuMode() const { return false; }
    // The level swaps which hive each side owns ("IsReversed").
    virtual bool IsLevelReversed() const = 0;
    // The level restores a saved mission (start sides stay as saved).
    virtual bool IsRestoringSave() const = 0;
    // The bug classes the profile in a player slot (0 or 1) may send; none without a profile.
    virtual void ListProfileBugClasses(int /*slot*/, std::vector<cString>& /*classNames*/) const {}
    // A medal is earned in the running mission (the in-game interface shows and keeps it).
    virtual void AwardMedal(int /*medal*/) {}
    // Flowers grow while a level runs that is neither the menu's background nor a rescue mission.
    virtual bool FlowersGrow() const { return false; }
    // The mission type is "rescue" (flowers show their swapped models).
    virtual bool IsRescueMission() const { return false; }
    // The next fraction in [0, 1) of the generator all flowers share, the same in every run.
    virtual float NextFlowerRandom() { return 0.0f; }
    // The clock's milliseconds, which seed the nectar drops' own generators.
    virtual uint32_t TickCount() const { return 0; }
    // A job is queued or running on the job thread (which may be using the interpreter).
    virtual bool JobsPending() const { return false; }
    // The job thread that loads bugs' classes; none: they load at once.
    virtual cJobHandler* JobHandler() const { return nullptr; }
    // A level is loaded and being played (bugs act only then).
    virtual bool IsLevelRunning() const { return false; }
    // The text id of the level's hint about its objective ("ObjectiveHint").
    virtual cString ObjectiveHint() const { return cString(); }
    // A side-0 bug reached the enemy hive of a one-player game (the level keeps its hit points).
    virtual void DamageEnemyHive(float /*damage*/) {}
    // The enemy hive of a one-player game (the level keeps its hit points) has fallen.
    virtual bool IsEnemyHiveDown() const { return false; }
    // The level's mission is decided: bugs reaching a hive no longer damage it.
    virtual bool IsMissionDecided() const { return false; }
    // The mission is being played (the in-game interface in its playing mode): only then do bugs that
    // reach a hive damage it and do medals count.
    virtual bool IsMissionPlaying() const { return IsLevelRunning(); }
    // The text id of a bug class's name ("NameText" of its catalogue entry), the class name without one.
    virtual cString BugNameText(const cString& bugClassName) const { return bugClassName; }
    // The campaign's last tick has jumped off: the mission is decided and the credits start.
    virtual void EndCampaign() {}
    // A trapped bug was rescued (the in-game interface checks the rescue mission's goal).
    virtual void BugRescued() {}
    // The game is in its loading state (the world is being cleared and filled on the job thread).
    virtual bool IsLoading() const { return false; }
    // The entity is about to leave the world (it still exists): the editor forgets its markers.
    virtual void OnEntityRemoved(cBody* /*entity*/) {}
};
