// cScreenHost: what the screen asks of its program: visibility, the editor's presence, the window's end.
#pragma once

class cScreenHost
{
public:
    virtual ~cScreenHost() = default;

    // Whether a new main window is shown; a program that was told to hide opens it hidden.
    virtual bool IsWindowVisible() const { return true; }
    // The program runs inside the external editor: its window is windowed whatever it was asked for.
    virtual bool IsEditorPresent() const { return false; }
    // The main window was destroyed: whatever tracked the pointer over it starts afresh.
    virtual void OnWindowDestroyed() {}
};
