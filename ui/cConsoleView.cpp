// cConsoleView: composing the log and input lines and laying them out as fixed-width glyphs.
#include "ui/cConsoleView.h"

#include "base/TrackedAllocator.h"
#include "base/cConsole.h"
#include "graphics/cRectangle.h"
#include "script/cInterpreter.h"
#include "ui/InterfaceModels.h"
#include "ui/cElementHost.h"
#include "ui/cTextModel.h"

#include <algorithm>
#include <cmath>

namespace
{
// One script command: its id for OnCommand and the text AddCommand registers, which gives the
// command's name and default arguments.
struct ConsoleViewCommandTemplate
{
    cConsoleView::eCommand id;
    const char* text;
};

constexpr ConsoleViewCommandTemplate kConsoleViewCommands[] = {
    {cConsoleView::kCommandFontSize, "fontsize 16 24"},
    {cConsoleView::kCommandColors, "colors 00808080 FFFFFFFF"},
    {cConsoleView::kCommandBlinkDelay, "blinkdelay 0.5"},
    {cConsoleView::kCommandBackdrop, "backdrop C0000000"},
};
// Keeps the table in step with eCommand, so a command added to only one of them fails to compile.
static_assert(sizeof kConsoleViewCommands / sizeof kConsoleViewCommands[0] == cConsoleView::kCommandCount);

// The size of one glyph cell in texture coordinates: 1 / 16 = 0.0625.
constexpr float kSheetCell = 1.0f / float(cConsoleView::kColumns);

// A log entry as the view shows it: "Warning: " or "Error: ", then "Name[CLASS]: " where it has a
// source, then the text.
void AppendEntry(std::string& out, const ConsoleLine& line)
{
    // Problems are shown with the same "Warning: " prefix as warnings.
    if (line.level == kLogWarning || line.level == kLogProblem)
        out += "Warning: ";
    else if (line.level == kLogError)
        out += "Error: ";
    // When only the class is set the line begins "[CLASS]: " with an empty name before it.
    if (line.moduleName.Length() > 0 || line.moduleClass.Length() > 0)
    {
        out.append(line.moduleName.Text(), size_t(line.moduleName.Length()));
        if (line.moduleClass.Length() > 0)
            out.append("[").append(line.moduleClass.Text(), size_t(line.moduleClass.Length())).append("]");
        out += ": ";
    }
    out.append(line.text.Text(), size_t(line.text.Length()));
}
} // namespace

cConsoleView::cConsoleView()
{
    className = "CONSOLEVIEW";
    name = "ConsoleView";
    sortKey = kSortKey;
    MouseTransparent = true;
    Visible = false;
}

void cConsoleView::RegisterCommands()
{
    // Commands belong to the class, so a second view does not register them again.
    if (HasClassCommands())
        return;
    for (const ConsoleViewCommandTemplate& command : kConsoleViewCommands)
        AddCommand(command.id, command.text);
}

void cConsoleView::OnCommand(cCommand& call)
{
    switch (call.id)
    {
    case kCommandFontSize:
        // value is the numeric reading of an argument and bits its hexadecimal ARGB reading.
        SetCellSize(call.Argument(0).value, call.Argument(1).value);
        return;
    case kCommandColors:
        SetColors(call.Argument(0).bits, call.Argument(1).bits);
        return;
    case kCommandBlinkDelay:
        SetBlinkDelay(call.Argument(0).value);
        return;
    case kCommandBackdrop:
        SetBackdropColor(call.Argument(0).bits);
        return;
    // Unknown ids are ignored.
    default:
        return;
    }
}

void cConsoleView::CreateModels()
{
    RegisterCommands();
    if (!backdrop)
    {
        // First, so that the glyphs are drawn over it.
        backdrop = QNEW cRectangle;
        backdrop->SetYDown(true);
        backdrop->SetPartMaterialByName(0, kInterfaceMaterial);
        AddModel(backdrop);
    }
    if (!model)
    {
        model = NewInterfaceModel<cTextModel>();
        model->SetPartTextureByName(0, 0, kTexture);
        AddModel(model);
    }
    // Hidden until Update finds the console open.
    Visible = false;
    Dirty = true;
    cInterfaceObject::CreateModels();
}

void cConsoleView::DestroyModels()
{
    model = nullptr;
    backdrop = nullptr;
    cInterfaceObject::DestroyModels();
}

void cConsoleView::SetCellSize(float width, float height)
{
    CellSize = {width, height};
    Dirty = true;
}

void cConsoleView::SetColors(uint32_t back, uint32_t fore)
{
    BackColor = back;
    ForeColor = fore;
    Dirty = true;
}

void cConsoleView::SetBackdropColor(uint32_t argb)
{
    BackdropColor = argb;
    Dirty = true;
}

void cConsoleView::SetBlinkDelay(float seconds)
{
    // Clamped to 0.01 seconds; 0, negatives and NaN, which fails the comparison, all give 0.01.
    BlinkDelay = seconds >= kMinBlinkDelay ? seconds : kMinBlinkDelay;
    Dirty = true;
}

cConsole* cConsoleView::Shown() const
{
    // No console set means the engine's, which may also be null.
    return console ? console : cConsole::Get();
}

// ---- What is shown ----

std::string cConsoleView::InputPrompt()
{
    // The path from the root down to the module that typed lines run in.
    std::string path;
    const cInterpreter* interpreter = cInterpreter::Get();
    // Each ancestor's name is put in front, so current module "Menu" under "World" gives
    // "World/Menu" and the prompt "[World/Menu]>"; with no interpreter or no current module it is
    // "[]>".
    for (const cModule* module = interpreter ? interpreter->GetCurrent() : nullptr; module;
         module = module->GetParent())
        path.insert(0, std::string(module->name.Text(), size_t(module->name.Length())) +
                           (path.empty() ? "" : "/"));
    return "[" + path + "]>";
}

std::string cConsoleView::ComposeLines() const
{
    std::string out;
    const cConsole* log = Shown();
    if (!log)
        return out;
    // The newest entries above the input line, the oldest of them at the top.
    const int entries = std::min(LineCount - 1, log->LineCount());
    for (int k = entries; k >= 1; --k)
    {
        AppendEntry(out, log->GetLine(k));
        out += '\n';
    }
    out += InputPrompt();
    out.append(log->GetInput().Text(), size_t(log->GetInput().Length()));
    // The cursor shows during the first half of each blink period: with a delay of 0.5 it is drawn
    // while the timer is below 0.25.
    if (BlinkTimer < BlinkDelay / 2.0f)
        out += '_';
    return out;
}

void cConsoleView::Update(float step, float animationStep)
{
    // Negative steps are ignored, so the timer never runs backwards.
    BlinkTimer += std::max(step, 0.0f);
    if (BlinkTimer >= BlinkDelay)
        BlinkTimer = std::fmod(BlinkTimer, BlinkDelay);
    const cConsole* log = Shown();
    const bool open = log && log->IsInputEnabled();
    LineCount = open ? kOpenLines : kClosedLines;
    Visible = open;
    if (open)
    {
        std::string now = ComposeLines();
        // Rebuilding only on change spares relaying out every glyph each frame; the blink still
        // forces a rebuild twice per period.
        if (now != shown)
        {
            shown.swap(now);
            Dirty = true;
        }
    }
    cInterfaceObject::Update(step, animationStep);
}

// ---- Layout ----

void cConsoleView::Layout()
{
    const cElementHost* host = cElementHost::Get();
    // The screen's width when a host reports one, otherwise the view's own width.
    const float right = host && host->GetWidth() > 0 ? float(host->GetWidth()) : Size.x;
    if (backdrop)
    {
        // As high as the lines shown, with a quarter of a line below the last.
        const int lines = int(std::count(shown.begin(), shown.end(), '\n')) + 1;
        backdrop->SetColour(BackdropColor);
        // 17 lines with cells 24 high give a backdrop 17.25 × 24 = 414 high.
        backdrop->SetSize(right, (float(lines) + 0.25f) * CellSize.y);
        // An alpha of zero hides the backdrop instead of drawing an invisible rectangle.
        backdrop->SetVisible((BackdropColor >> 24) != 0);
    }
    if (model)
    {
        const float advance = kAdvance * CellSize.x;
        // Capacity is the text's byte count, line breaks included, capped at 2048.
        model->Begin(std::min(int(shown.size()), kMaxGlyphs));
        float x = 0.0f;
        float y = 0.0f;
        for (const char character : shown)
        {
            if (character == '\n')
            {
                x = 0.0f;
                y += CellSize.y;
                continue;
            }
            // Through uint8_t, so bytes above 127 index rows 8 to 15 rather than going negative.
            const int code = uint8_t(character);
            // Past the screen's edge nothing would show; the budget stays for the lines below.
            if (x < right)
            {
                // Code 65 gives column 1 and row 4, so u = 0.0625 and v = 0.25.
                const float u = float(code % kColumns) * kSheetCell;
                const float v = float(code / kColumns) * kSheetCell;
                if (!model->Add({x, y, x + CellSize.x, y + CellSize.y, 0.0f, u, v, kSheetCell, kSheetCell,
                                 BackColor, ForeColor}))
                    break;
            }
            // Glyphs overlap: each advances 0.7 of a cell, 11.2 units with 16-wide cells, whether
            // or not it was drawn.
            x += advance;
        }
        model->End();
    }
    cInterfaceObject::Layout();
}
