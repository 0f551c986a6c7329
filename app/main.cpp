// vexmoor: the game's program, with the editor mode the external editor drives.
#include "base/TrackedAllocator.h"
#include "editor/cEditor.h"
#include "engine/entry.h"
#include "game/cGame.h"

int main()
{
    cGame* game = QNEW cGame;
    game->SetEditorMaker([]() -> cEditorMode* { return QNEW cEditor; });
    return RunApplication(game);
}
