// cScreenHost: what the screen asks of the program that shows it: whether its window opens visible, and news of the window's end.
#pragma once

class cScreenHost
{
public:
    virtual ~cScreenHost() = default;

    // Whether a new main window is shown; a program that was told to hide opens it hidden.
    virtual bool IsWindowVisible() const { return true; }
    // The main window was destroyed: whatever tracked the pointer over it starts afresh.
    virtual void OnWindowDestroyed() {}
};
