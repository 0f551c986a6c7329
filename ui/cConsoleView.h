// cConsoleView: the engine's log and the console's input line, drawn on screen in the console's own font.
#pragma once

#include "ui/cInterfaceObject.h"

#include <cstdint>
#include <string>

class cConsole;
class cRectangle;
class cTextModel;

// While the console is open the view shows the newest log lines (oldest at the top) and, last, the
// input line: "[" + the interpreter's current module path + "]>" + what has been typed, with a cursor
// "_" blinking at the end. While it is closed the view is hidden.
//
// Every byte is a fixed-width glyph of the "fonts/system" sheet, a 16 x 16 grid (code c in column
// c mod 16, row c div 16), cells CellSize wide and high, advancing 0.7 of a cell; the glyphs' top
// corners take BackColor and their bottom corners ForeColor. At most 2048 glyphs are drawn, and none
// past the screen's right edge. Behind the lines, across the screen, lies a translucent dark backdrop
// (BackdropColor; an alpha of 0 shows none) so that they read over any picture. Script commands (class
// "CONSOLEVIEW"): "fontsize W H", "colors BACK FORE" (hexadecimal ARGB), "blinkdelay SECONDS" (at least
// 0.01), "backdrop ARGB".
class cConsoleView : public cInterfaceObject
{
public:
    enum eCommand
    {
        kCommandFontSize = 0,
        kCommandColors = 1,
        kCommandBlinkDelay = 2,
        kCommandBackdrop = 3,
        kCommandCount
    };
    static constexpr int kSortKey = 3500;
    static constexpr const char* kTexture = "fonts/system";
    static constexpr int kColumns = 16;
    static constexpr float kAdvance = 0.7f;
    static constexpr int kOpenLines = 17;
    static constexpr int kClosedLines = 4;
    static constexpr int kMaxGlyphs = 2048;
    static constexpr float kMinBlinkDelay = 0.01f;
    static constexpr uint32_t kDefaultBackdrop = 0xC0000000;

    cConsoleView();

    void RegisterCommands() override;
    void OnCommand(cCommand& call) override;
    // The glyph model; registers the commands the first time.
    void CreateModels() override;
    void DestroyModels() override;
    void Layout() override;
    // Follows the console: shown while open; the blink; rebuilt when what it shows changed.
    void Update(float step, float animationStep) override;

    // The console it shows (none: the engine's).
    void SetConsole(cConsole* log) { console = log; }
    void SetCellSize(float width, float height);
    void SetColors(uint32_t back, uint32_t fore);
    void SetBlinkDelay(float seconds);
    void SetBackdropColor(uint32_t argb);
    uint32_t GetBackdropColor() const { return BackdropColor; }
    cRectangle* GetBackdrop() const { return backdrop; }
    float GetCellWidth() const { return CellSize.x; }
    float GetCellHeight() const { return CellSize.y; }
    uint32_t GetBackColor() const { return BackColor; }
    uint32_t GetForeColor() const { return ForeColor; }
    float GetBlinkDelay() const { return BlinkDelay; }
    int GetLineCount() const { return LineCount; }
    // The lines last drawn, top first, joined by line breaks.
    const std::string& GetShownText() const { return shown; }
    cTextModel* GetModel() const { return model; }

private:
    cConsole* Shown() const;
    // What the view shows now, one line after the other.
    std::string ComposeLines() const;
    static std::string InputPrompt();

    cTextModel* model = nullptr;
    cRectangle* backdrop = nullptr;
    cConsole* console = nullptr;
    InterfacePoint CellSize{16.0f, 24.0f};
    int LineCount = 5;
    float BlinkTimer = 0.0f;
    float BlinkDelay = 0.5f;
    uint32_t BackColor = 0x00808080;
    uint32_t ForeColor = 0xFFFFFFFF;
    uint32_t BackdropColor = kDefaultBackdrop;
    std::string shown;
};
