// EditorCommands: the builders of the editor's script lines.
#include "tools/editor/EditorCommands.h"

#include <charconv>

namespace
{
// One tool's two texts; kTools holds one per eEditorTool id, in the enum's order, because
// ToolLabel, ToolConstant and ToolLine index it by the id itself.
struct ToolEntry
{
    const char* label;
    const char* constant;
};

// The tools by id, as the buttons name them and as the engine's constants do.
const ToolEntry kTools[kToolCount] = {
    {"None", "fm_none"},     {"Select", "fm_select"}, {"Camera", "fm_camera"},   {"Move", "fm_move"},
    {"Rotate", "fm_rotate"}, {"Create", "fm_create"}, {"Connect", "fm_connect"},
};

// Wraps the text without escaping anything, so callers check it with IsSendableName first: a quote
// inside would end the section early.
std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}
} // namespace

// Ids outside 0..kToolCount-1, kToolCount included, give an empty text instead of reading past
// kTools.
const char* ToolLabel(int tool)
{
    return tool >= 0 && tool < kToolCount ? kTools[tool].label : "";
}

const char* ToolConstant(int tool)
{
    return tool >= 0 && tool < kToolCount ? kTools[tool].constant : "";
}

// The NUL is searched for on its own because find_first_of with a string literal stops at the
// literal's terminator, so '\0' cannot be one of its characters.
bool IsSendableName(const std::string& name)
{
    return !name.empty() && name.find_first_of("\"'\r\n") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string NumberText(float value)
{
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

std::string EditModeLine(bool on)
{
    return on ? "*/Editor/EditMode 1" : "*/Editor/EditMode 0";
}

std::string ToolLine(int tool)
{
    if (tool < 0 || tool >= kToolCount)
        return std::string();
    return std::string("*/Editor/FunctionMode ") + kTools[tool].constant;
}

std::string SelectEntityLine(const std::string& treePath)
{
    return IsSendableName(treePath) ? "*/Editor/SelectEntity " + Quoted(treePath) : std::string();
}

std::string SetTextPropertyLine(const std::string& name, const std::string& text)
{
    // An empty text is sendable: the engine keeps a name, other texts may be cleared.
    if (!IsSendableName(name) || (!text.empty() && !IsSendableName(text)))
        return std::string();
    return "*/Editor/sep " + Quoted(name) + " " + Quoted(text);
}

std::string SetNumberPropertyLine(const std::string& name, const std::vector<float>& values)
{
    if (!IsSendableName(name) || values.empty())
        return std::string();
    std::string line = "*/Editor/sep " + Quoted(name);
    for (const float value : values)
        line += " " + NumberText(value);
    return line;
}

std::string SendSelectInfoLine()
{
    return "*/Editor/SendSelectInfo";
}

std::string SendTreeLine()
{
    return "*/Editor/SendTree";
}

std::string SetCreateParamsLine(const std::string& entityClass, const std::string& name)
{
    if (!IsSendableName(entityClass) || !IsSendableName(name))
        return std::string();
    return "*/Editor/SetCreateParams " + entityClass + " " + Quoted(name);
}

std::string CreateAtLine(float x, float y, float z)
{
    // Numbers need no check: NumberText never writes a quote or a separator.
    return "*/Editor/CreateAt " + NumberText(x) + " " + NumberText(y) + " " + NumberText(z);
}

std::string DeleteSelectedLine()
{
    return "*/Editor/DeleteSelected";
}

std::string DisconnectSelectedLine()
{
    return "*/Editor/DisconnectSelected";
}

// The source path becomes part of the module path, so "|" (a deeper entity) and "/" (another
// module level) are refused along with separators.
std::string ConnectLine(const std::string& fromPath, const std::string& toName)
{
    // The command's path is one token: a blank or a comma in it would split it.
    if (!IsSendableName(fromPath) || !IsSendableName(toName) ||
        fromPath.find_first_of("|/ ,\t") != std::string::npos)
        return std::string();
    return "*/GameWorld/" + fromPath + "/ConnectTo " + Quoted(toName);
}

std::string ViewSwitchLine(const std::string& switchName, bool on)
{
    return "*/Editor/sp " + Quoted(switchName) + (on ? " 1" : " 0");
}

bool IsWorldName(const std::string& world)
{
    // world[0] is read only after IsSendableName has ruled out an empty name, since && stops at
    // the first false.
    return IsSendableName(world) && world.find_first_of("/\\") == std::string::npos && world[0] != '#' &&
           world[0] != '.';
}

std::string LoadWorldLine(const std::string& world)
{
    return IsWorldName(world) ? "*/LoadWorld " + Quoted(world) : std::string();
}

std::string SaveWorldLine(const std::string& world)
{
    return IsWorldName(world) ? "*/SaveWorld " + Quoted(world) : std::string();
}

std::string QuitLine()
{
    return "quit";
}
