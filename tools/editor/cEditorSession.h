// cEditorSession: the editor's model: the link's state, what the engine reported, and actions as lines.
#pragma once

#include "tools/editor/EditorCommands.h"
#include "tools/editor/EditorReports.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

class cEditorServer;
class cEngineProcess;

// The window shows the session and calls its actions; the session never draws. Every action becomes
// one or more script lines to the engine; every message from the engine updates what the session knows.
// It runs on the window's thread: Update() once a frame takes the server's events and reaps the child.
//
// When an engine greets with "start" (at its start-up, or linking again after the editor came back),
// the session pushes its own state (edit mode, tool, view switches, create parameters) and asks for the
// tree and the selection, so the engine and the window agree again.
class cEditorSession
{
public:
    enum eEngineState
    {
        kEngineNotRunning,
        kEngineStarting,
        kEngineConnected
    };

    // A view switch of the engine's editor and whether it is on.
    struct ViewSwitch
    {
        const char* name;
        bool on;
    };
    static constexpr int kViewSwitchCount = 16;
    // The console keeps this many lines.
    static constexpr size_t kConsoleLines = 2000;

    struct Message
    {
        long serial;
        std::string tag;
        std::string text;
    };

    cEditorSession(cEditorServer& server, cEngineProcess* process);

    // Where the game is (default: "vexmoor" beside the editor) and, when given, the data sources a saved
    // world is copied into ("DIR/qsc/Worlds/NAME.qsc").
    void SetEnginePath(const std::string& path) { enginePath = path; }
    void SetSourcesFolder(const std::string& folder) { sourcesFolder = folder; }
    // The folder worlds are loaded from and saved to (the run folder's "Data/Worlds").
    void SetWorldsFolder(const std::filesystem::path& folder) { worldsFolder = folder; }
    // The world a game this editor starts opens once it greets.
    void SetWorldName(const std::string& name) { worldName = name; }

    // Takes the link's events, reaps the game, watches a save and the quit sequence.
    void Update();

    // ---- What the window shows ----
    eEngineState State() const { return state; }
    // "Engine: connected", "Engine: starting", "Engine: not running".
    const char* StatusText() const;
    // The last notice for the designer (a save, a refusal, a failure); empty when none.
    const std::string& Notice() const { return notice; }
    const std::vector<std::string>& Tree() const { return tree; }
    // The selection as last reported: the primary first (the world's block when nothing is selected).
    const std::vector<ReportedEntity>& Blocks() const { return blocks; }
    const std::vector<std::string>& EntityTypes() const { return entityTypes; }
    const std::vector<std::string>& Materials() const { return materials; }
    const std::deque<std::string>& Console() const { return console; }
    bool EditMode() const { return editMode; }
    int Tool() const { return tool; }
    const ViewSwitch& GetViewSwitch(int index) const { return viewSwitches[index]; }
    const std::string& CreateClass() const { return createClass; }
    const std::string& CreateName() const { return createName; }
    const std::string& WorldName() const { return worldName; }
    bool IsUnsaved() const { return unsaved; }
    bool IsSaving() const { return saving; }
    // The primary's tree path, or "" for none.
    std::string SelectedPath() const;
    // The worlds in the worlds folder, by name, without backups ("#...").
    std::vector<std::string> ListWorlds() const;
    // True when the world is made by the data build from "data_src/worlds/NAME.txt" (needs the sources).
    bool IsGeneratedWorld(const std::string& name) const;

    // The messages received, newest last (the last few hundred), each with a serial number.
    const std::deque<Message>& Messages() const { return messages; }
    long NextMessageSerial() const { return nextSerial; }

    // ---- Actions ----
    bool StartEngine();
    // "quit" twice (the first fades, the second ends at once), then SIGTERM after five seconds.
    void QuitEngine();
    void SetEditMode(bool on);
    void SetTool(int newTool);
    void Select(const std::string& treePath);
    // Sets a property of the selection (or of the world), then asks for the selection's report again.
    bool SetTextProperty(const std::string& name, const std::string& text);
    bool SetNumberProperty(const std::string& name, const std::vector<float>& values);
    bool SetCreateParams(const std::string& entityClass, const std::string& name);
    bool CreateAt(float x, float y, float z);
    bool DeleteSelected();
    bool DisconnectSelected();
    // Connects the selected entity to the named one.
    bool ConnectTo(const std::string& target);
    void SetViewSwitch(int index, bool on);
    bool LoadWorld(const std::string& name);
    bool SaveWorld(const std::string& name);
    // A line typed in the console, sent as it is.
    bool SendConsoleLine(const std::string& line);

private:
    bool Send(const std::string& line, bool modifies = false);
    bool Refused(const std::string& what);
    void OnMessage(const std::string& tag, const std::string& data);
    void OnConsoleLine(const std::string& line);
    void OnTree(std::vector<std::string> newTree);
    void OnProperties(std::vector<ReportedEntity> newBlocks);
    void OnStart();
    void OnEnded();
    void UpdateSave();
    void FinishSave();
    void UpdateQuit();
    void UpdateLaunch();
    std::filesystem::path WorldFile(const std::string& name) const;

    cEditorServer& server;
    cEngineProcess* process;
    std::string enginePath;
    std::string sourcesFolder;
    std::filesystem::path worldsFolder = "Data/Worlds";

    eEngineState state = kEngineNotRunning;
    bool greeted = false;
    std::string notice;
    std::vector<std::string> tree;
    std::vector<ReportedEntity> blocks;
    std::vector<std::string> entityTypes;
    std::vector<std::string> materials;
    std::deque<std::string> console;
    std::deque<Message> messages;
    long nextSerial = 0;

    bool editMode = true;
    int tool = kToolSelect;
    ViewSwitch viewSwitches[kViewSwitchCount];
    std::string createClass;
    std::string createName;
    std::string worldName;
    bool unsaved = false;
    // A world is loading: its tree is on its way and changes nothing to save.
    bool loadingTree = false;

    // The save waiting for the file to change, or for the engine to say it could not.
    bool saving = false;
    std::string savingName;
    std::filesystem::file_time_type savedBefore;
    bool existedBefore = false;
    std::chrono::steady_clock::time_point saveDeadline;

    bool quitting = false;
    std::chrono::steady_clock::time_point quitDeadline;
    std::chrono::steady_clock::time_point launchDeadline;
};
