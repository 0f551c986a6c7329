// EditorCommands: the script lines the editor sends, built with their quotes; names with quotes refused.
#pragma once

#include <string>
#include <vector>

// Every line addresses its module from the root "*" (the game), so it runs whatever the interpreter's
// current module is. The interpreter has no escape inside quotes: a name holding a quote could not be
// written, so builders of lines with names return an empty line for one, and callers refuse it.

// The tools, in the order of their buttons and of the engine's "fm_" constants.
enum eEditorTool
{
    kToolNone,
    kToolSelect,
    kToolCamera,
    kToolMove,
    kToolRotate,
    kToolCreate,
    kToolConnect,
    kToolCount
};

// The tool's button label ("Move") and its constant ("fm_move").
const char* ToolLabel(int tool);
const char* ToolConstant(int tool);

// A name the interpreter can carry in quotes: not empty, no quote of either kind, no line end.
bool IsSendableName(const std::string& name);
// A number as the interpreter reads it back: the shortest text that gives the same float.
std::string NumberText(float value);

std::string EditModeLine(bool on);
std::string ToolLine(int tool);
std::string SelectEntityLine(const std::string& treePath);
// "*/Editor/sep "NAME" V..." with the text quoted, or one number per component.
std::string SetTextPropertyLine(const std::string& name, const std::string& text);
std::string SetNumberPropertyLine(const std::string& name, const std::vector<float>& values);
std::string SendSelectInfoLine();
std::string SendTreeLine();
std::string SetCreateParamsLine(const std::string& entityClass, const std::string& name);
std::string CreateAtLine(float x, float y, float z);
std::string DeleteSelectedLine();
std::string DisconnectSelectedLine();
// "*/GameWorld/FROM/ConnectTo "TO"": only for direct children of the world (a tree path without "|").
std::string ConnectLine(const std::string& fromPath, const std::string& toName);
std::string ViewSwitchLine(const std::string& switchName, bool on);
// A world's file name: sendable, no folder in it, not a backup ("#...") nor hidden.
bool IsWorldName(const std::string& world);
std::string LoadWorldLine(const std::string& world);
std::string SaveWorldLine(const std::string& world);
std::string QuitLine();
