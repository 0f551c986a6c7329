// cEditor: its name and the calls the game makes on it.
#include "game/cEditor.h"

cEditor::cEditor()
{
    name = "Editor";
    className = "EDITOR";
}

void cEditor::Reset()
{
    editMode = 0;
}

void cEditor::Update(float seconds)
{
    (void)seconds;
}
