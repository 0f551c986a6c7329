// cClientScript: the headless driver: runs a script of steps on the real window, one step per frame.
#pragma once

#include <chrono>
#include <string>
#include <vector>

class cEditorSession;
class cEngineProcess;
class cUiProbe;

// Steps, one a line ('#' starts a comment; LABEL is a widget's key as the probe records it, in quotes
// when it holds blanks):
//   click "LABEL"                        a left click at the widget's centre
//   choose "LABEL" ITEM                  opens the combo and clicks its item ("LABEL:ITEM")
//   type "LABEL" TEXT                    clicks the field, types TEXT, presses Return
//   select-tree PATH                     clicks the tree's row ("tree:PATH")
//   wait-tag TAG [TEXT] SECONDS          a message of that tag (holding TEXT) since the last action
//   wait-tree PATH SECONDS / wait-no-tree PATH SECONDS
//   wait-status TEXT SECONDS             the status reads TEXT
//   expect-property NAME VALUES...       the selection's property (within twenty seconds)
//   expect-text "LABEL" TEXT             the widget shows TEXT (within twenty seconds)
//   expect-file PATH TEXT                the file holds TEXT, quotes and all (within twenty seconds)
//   probe X Y RRGGBB TOLERANCE           a pixel of the frame
//   probe-widget "LABEL" RRGGBB TOLERANCE  the pixel at the widget's centre
//   screenshot FILE                      the frame as a PNG
//   sleep SECONDS                        lets the window run on
//   send LINE                            the rest of the line to the engine, as typed in the console
//   kill-engine                          SIGKILL to the game the editor started
//   expect-engine-exit CODE SECONDS      the game the editor started ended with CODE
//   quit                                 ends the editor (exit 0 when every step passed)
// Mouse and keys reach the window as SDL events (pushed to SDL's queue); each failure prints the step
// and its line and ends the script with 1.
class cClientScript
{
public:
    enum eResult
    {
        kRunning,
        kPassed,
        kFailed
    };

    cClientScript(cEditorSession& session, cEngineProcess* process, cUiProbe& probe);
    bool Load(const std::string& path);

    // One frame's work: called after the frame was drawn and captured.
    eResult Step();
    // True when the next step reads the frame's pixels, which are then captured after it is drawn.
    bool WantsFrame() const;
    // The mouse the script moves, for the window's input (window pixels).
    float MouseX() const { return mouseX; }
    float MouseY() const { return mouseY; }
    bool MouseDown() const { return mouseDown; }

private:
    struct Line
    {
        int number;
        std::vector<std::string> words;
        std::string text;
    };

    bool RunStep(const Line& line, bool& done);
    bool RunWaitStep(const Line& line, bool& done, bool& handled);
    bool Click(const std::string& key, int subPhase, bool& done);
    bool Type(const Line& line, bool& done);
    bool Wait(bool satisfied, double seconds, bool& done);
    bool Probe(int x, int y, const std::string& colour, int tolerance);
    bool HasMessage(const std::string& tag, const std::string& text) const;
    bool Fail(const std::string& why);
    void PushMouse(float x, float y, bool down, bool changeButton);
    void PushKey(int scancode, bool down);
    void PushText(const std::string& text);
    bool PropertyMatches(const std::vector<std::string>& words) const;

    cEditorSession& session;
    cEngineProcess* process;
    cUiProbe& probe;
    std::vector<Line> lines;
    size_t current = 0;
    // The frames spent in the current step and when it began.
    int phase = 0;
    std::chrono::steady_clock::time_point stepStarted;
    std::chrono::steady_clock::time_point scriptStarted;
    // Messages from here on count for the next wait.
    long messageMark = 0;
    std::string failure;
    float mouseX = -1.0f;
    float mouseY = -1.0f;
    bool mouseDown = false;
};
