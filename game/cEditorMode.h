// cEditorMode: the module through which the external level editor drives the game, as the game knows it.
#pragma once

#include "script/cModule.h"

class cBody;
class cGameWorld;

// Named "Editor" (class word "EDITOR"), a child of the game. The game gives it the world, resets it
// before every world load (on the job thread, while the game loads), updates it every tick while the
// game plays (before the level and the world), and tells it of every entity that leaves the world. This
// plain one edits nothing; the program hands the game the real editor (cGame::SetEditorMaker).
class cEditorMode : public cModule
{
public:
    cEditorMode()
    {
        name = "Editor";
        className = "EDITOR";
    }

    virtual void SetWorld(cGameWorld* edited) { world = edited; }
    cGameWorld* GetWorld() const { return world; }
    virtual void Reset() {}
    virtual void Update(float seconds) {}
    // The world is being edited: the editor has its clock and its input.
    virtual bool IsEditing() const { return false; }
    // The entity is about to leave the world (it still exists); nothing may keep it.
    virtual void OnEntityRemoved(cBody* entity) {}

protected:
    cGameWorld* world = nullptr;
};
