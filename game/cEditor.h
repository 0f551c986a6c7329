// cEditor: the module through which the external level editor drives the game; today it only knows its world.
#pragma once

#include "script/cModule.h"

class cGameWorld;

// Named "Editor" (class word "EDITOR"), a child of the game. Outside edit mode it keeps nothing and
// does nothing visible, which is all it does so far: markers, tools and the editor's messages grow here.
class cEditor : public cModule
{
public:
    cEditor();

    // The world being edited (not owned).
    void SetWorld(cGameWorld* edited) { world = edited; }
    cGameWorld* GetWorld() const { return world; }
    // Before each world load: forgets the markers of the old world.
    void Reset();
    // Each tick while the game plays.
    void Update(float seconds);
    // Whether the world is being edited (the game's fades then take 0.01 s).
    bool IsEditing() const { return editMode != 0; }

private:
    cGameWorld* world = nullptr;
    int32_t editMode = 0;
};
