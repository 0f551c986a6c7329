// cPlayerInput: the console tool's lines that act as a player's mouse and keyboard (@mouse, @key, ...).
#pragma once

#include <functional>
#include <string>

class cNullWindowSystem;
class cQorn;

// Each line becomes what the window and the keyboard would report, handed to the window procedure (or
// the keyboard's state) and followed by engine ticks, so that the interface sees exactly what a player
// would give it:
//
//   @mouse X Y   the pointer moves to (X, Y) in interface units (rounded to the window's nearest pixel)
//   @down B      button B (0 left, 1 middle, 2 right) goes down; @up B releases it; @click B does both
//   @key CODE    the key of that scan code is pressed for one tick and released on the next
//   @keydown CODE, @keyup CODE   the key is pressed, or released, and stays so across other lines (shift
//                held through a click)
//   @tap CODE..  the window reports the keys pressed in order and released in reverse order, all within
//                one tick (a tap faster than a frame; "@tap 56 28" is Alt+Enter)
//   @type TEXT   the characters of TEXT (UTF-8) are typed; \r is return, \b backspace, \e escape, \\ a
//                backslash
//   @editor LINE the external editor sends the script line LINE (a copy-data message)
//   @close       the player closes the window (the game saves what it would and fades out)
//
// Every line but @key ticks once; @key ticks twice.
class cPlayerInput
{
public:
    enum eResult
    {
        kNotPlayerInput, // not one of these lines
        kHandled,
        kUnreadable, // one of these lines, but its arguments cannot be read; nothing happened
    };

    // tick runs one engine tick and returns whether the engine asked to end.
    cPlayerInput(cQorn& engine, cNullWindowSystem& windows, std::function<bool()> tick);

    // quit is set when a tick asked to end.
    eResult Handle(const std::string& line, bool& quit);

    // The UTF-16 code units a @type text stands for.
    static std::u16string TypedUnits(const std::string& text);

private:
    bool Mouse(const std::string& arguments);
    bool Button(const std::string& arguments, bool down, bool up);
    bool Key(const std::string& arguments, bool& quit);
    bool HoldKey(const std::string& arguments, bool down);
    bool Tap(const std::string& arguments);
    void Type(const std::string& text);
    void EditorLine(const std::string& line);
    bool Close();
    // Hands every waiting message to the window procedure, then ticks.
    bool PumpAndTick();

    cQorn& engine;
    cNullWindowSystem& windows;
    std::function<bool()> tick;
};
