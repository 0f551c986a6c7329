// cEditorSession: events to state, actions to lines, the save and quit sequences.
#include "tools/editor/cEditorSession.h"

#include "platform/ipc/AbstractSocketName.h"
#include "tools/editor/cEditorServer.h"
#include "tools/editor/cEngineProcess.h"

#include <algorithm>
#include <fstream>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// The engine's view switches and their values when it starts.
const cEditorSession::ViewSwitch kDefaultViewSwitches[cEditorSession::kViewSwitchCount] = {
    {"View_Entities", true},    {"View_EntityNames", true}, {"View_Physics", false},
    {"View_Models", true},      {"View_Helpers", true},     {"View_HelperObjects", false},
    {"View_Wireframe", false},  {"View_Textures", true},    {"View_Materials", true},
    {"View_Particles", true},   {"View_Lighting", true},    {"View_PostProcessing", true},
    {"View_SubObjects", false}, {"View_Nulls", true},       {"View_Connections", true},
    {"EnableKeys", true},
};

// Messages kept for the script driver's waits.
constexpr size_t kKeptMessages = 400;
// These are the seconds before QuitEngine's game is terminated, before a save gives up, and before
// an unlinked launch is reported.
constexpr double kQuitSeconds = 5.0;
constexpr double kSaveSeconds = 10.0;
constexpr double kLaunchSeconds = 20.0;
// How long Start engine waits for a game that is still ending.
constexpr double kEndingSeconds = 3.0;

// The tools whose mouse work in the game window changes the world.
bool IsModifyingTool(int tool)
{
    return tool == kToolMove || tool == kToolRotate || tool == kToolCreate || tool == kToolConnect;
}

bool SameProperties(const ReportedEntity& left, const ReportedEntity& right)
{
    // Properties are compared in order, so the same set in another order counts as changed.
    if (left.properties.size() != right.properties.size())
        return false;
    for (size_t index = 0; index < left.properties.size(); ++index)
    {
        if (left.properties[index].name != right.properties[index].name ||
            left.properties[index].values != right.properties[index].values)
            return false;
    }
    return true;
}

// True when a game of this data folder holds its single-instance name.
bool IsGameRunning()
{
    // A successful connect shows that something listens on the game's name. The test socket is
    // closed at once.
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    sockaddr_un address;
    const socklen_t length = MakeAbstractAddress(UserScopedSocketName("QornEngine/Vexmoor"), address);
    const bool running = connect(descriptor, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(descriptor);
    return running;
}

// The text with LF line ends.
std::string WithLineFeeds(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t index = 0; index < text.size(); ++index)
    {
        // Only a CR directly before an LF is dropped: "a\r\nb\r" becomes "a\nb\r".
        if (text[index] == '\r' && index + 1 < text.size() && text[index + 1] == '\n')
            continue;
        result += text[index];
    }
    return result;
}
} // namespace

cEditorSession::cEditorSession(cEditorServer& linkServer, cEngineProcess* engineProcess)
    : server(linkServer), process(engineProcess)
{
    // Every session starts from the engine's start-up switch values, and OnStart resends the
    // current ones to each newly linked engine.
    std::copy(std::begin(kDefaultViewSwitches), std::end(kDefaultViewSwitches), viewSwitches);
}

const char* cEditorSession::StatusText() const
{
    // wait-status compares script text against exactly these strings.
    switch (state)
    {
    case kEngineConnected:
        return "Engine: connected";
    case kEngineStarting:
        return "Engine: starting";
    default:
        return "Engine: not running";
    }
}

std::string cEditorSession::SelectedPath() const
{
    // The first reported entity stands for the selection.
    if (blocks.empty())
        return std::string();
    return blocks.front().path;
}

std::vector<std::string> cEditorSession::ListWorlds() const
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code form, a missing folder leaves the loop empty instead of throwing. Only
    // .qsc files whose stem passes IsWorldName are kept, sorted by name.
    for (const auto& entry : std::filesystem::directory_iterator(worldsFolder, error))
    {
        const std::filesystem::path& path = entry.path();
        const std::string stem = path.stem().string();
        if (path.extension() == ".qsc" && IsWorldName(stem))
            names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool cEditorSession::IsGeneratedWorld(const std::string& name) const
{
    std::error_code error;
    // A world counts as generated when the sources folder holds worlds/NAME.txt. Without a sources
    // folder, no world does.
    return !sourcesFolder.empty() &&
           std::filesystem::exists(std::filesystem::path(sourcesFolder) / "worlds" / (name + ".txt"), error);
}

std::filesystem::path cEditorSession::WorldFile(const std::string& name) const
{
    return worldsFolder / (name + ".qsc");
}

// ---- Events ----

void cEditorSession::Update()
{
    std::vector<cEditorServer::Event> events;
    server.TakeEvents(events);
    for (const cEditorServer::Event& event : events)
    {
        switch (event.kind)
        {
        case cEditorServer::Event::kLinked:
            // A link alone is not "connected". The state changes to connected only when the
            // engine's start message arrives.
            state = kEngineStarting;
            greeted = false;
            break;
        case cEditorServer::Event::kMessage:
            OnMessage(event.tag, event.data);
            break;
        case cEditorServer::Event::kEnded:
            OnEnded();
            break;
        case cEditorServer::Event::kRefused:
            notice = event.data;
            break;
        }
    }
    // Events are handled before the deadline checks, so a link, message or end that arrived this
    // frame is seen before any timeout is judged.
    if (process)
        process->Poll();
    UpdateLaunch();
    UpdateSave();
    UpdateQuit();
}

void cEditorSession::OnMessage(const std::string& tag, const std::string& data)
{
    const std::string text = ReportText(data);
    // Serials rise by one per message. Only the newest 400 messages are kept, so a script's wait
    // never sees older ones.
    messages.push_back({nextSerial++, tag, text});
    if (messages.size() > kKeptMessages)
        messages.pop_front();
    if (tag == "start")
        OnStart();
    else if (tag == "consoleoutput")
        OnConsoleLine(text);
    else if (tag == "treedata")
        OnTree(ReportNames(text));
    else if (tag == "entityproperties")
        OnProperties(ParseEntityProperties(text));
    else if (tag == "entitytypelist")
        entityTypes = ReportNames(text);
    else if (tag == "materiallist")
        materials = ReportNames(text);
}

// The game window's mouse tools change the world without a line from the editor: a tree that changed
// while creating or connecting, or an entity reported with other values than last time while moving or
// turning, means the world has changes to save. (The connect tool's work shows in no report: any report
// then counts.)
void cEditorSession::OnTree(std::vector<std::string> newTree)
{
    // A load reports an empty tree, then the world's (never empty in edit mode: the grids are in it).
    if (loadingTree)
    {
        // The load's empty tree keeps loadingTree set, and the first non-empty tree clears it.
        // Neither report marks the world unsaved.
        loadingTree = newTree.empty();
        tree = std::move(newTree);
        return;
    }
    // With move, rotate or create, only a changed tree marks the world unsaved. With connect, any
    // tree report does.
    if (IsModifyingTool(tool) && (tool == kToolConnect || newTree != tree))
        unsaved = true;
    tree = std::move(newTree);
}

void cEditorSession::OnProperties(std::vector<ReportedEntity> newBlocks)
{
    if (tool == kToolConnect)
        unsaved = true;
    for (const ReportedEntity& entity : newBlocks)
    {
        for (const ReportedEntity& before : blocks)
        {
            // An entity counts as changed only if the previous report held the same path. Entities
            // new to the report never mark the world.
            if (IsModifyingTool(tool) && before.path == entity.path && !SameProperties(before, entity))
                unsaved = true;
        }
    }
    blocks = std::move(newBlocks);
}

void cEditorSession::OnConsoleLine(const std::string& line)
{
    console.push_back(line);
    // The console keeps kConsoleLines lines and drops the oldest.
    if (console.size() > kConsoleLines)
        console.pop_front();
    // While saving, the engine's failure line ends the wait at once and becomes the notice.
    if (saving && line.find("Cannot save world") != std::string::npos)
    {
        saving = false;
        notice = line;
    }
}

// The engine (again) at the other end: it gets the editor's state, then reports the tree and selection.
void cEditorSession::OnStart()
{
    state = kEngineConnected;
    greeted = true;
    // The engine gets edit mode, tool, view switches and create parameters before any load, then
    // is asked for its tree and selection.
    Send(EditModeLine(editMode));
    Send(ToolLine(tool));
    for (const ViewSwitch& view : viewSwitches)
        Send(ViewSwitchLine(view.name, view.on));
    if (!createClass.empty() && !createName.empty())
        Send(SetCreateParamsLine(createClass, createName));
    // A game this editor (re)started opens the world being edited.
    if (!worldName.empty() && process && process->IsRunning())
        LoadWorld(worldName);
    Send(SendTreeLine());
    Send(SendSelectInfoLine());
}

void cEditorSession::OnEnded()
{
    state = kEngineNotRunning;
    greeted = false;
    // A save in progress is dropped, since no engine is left to write it.
    saving = false;
    if (process)
        process->Poll();
}

void cEditorSession::UpdateLaunch()
{
    // Only a launch that has not linked is judged here. Once the server is connected, the engine's
    // start message decides the state.
    if (state != kEngineStarting || server.IsConnected())
        return;
    const bool childEnded = process && !process->IsRunning();
    // The launch is judged only once the child has ended or the deadline has passed.
    if (!childEnded && Clock::now() < launchDeadline)
        return;
    state = kEngineNotRunning;
    // A game already holding the name explains the failure best, so it is checked first.
    if (IsGameRunning())
        notice = "A game is running without the editor. Close it, then press Start engine.";
    else if (childEnded)
        notice = "The engine ended (exit " + std::to_string(process->ExitCode()) + ") before it linked.";
    else
        notice = "The engine did not link within " + std::to_string(int(kLaunchSeconds)) + " seconds.";
}

void cEditorSession::UpdateSave()
{
    if (!saving)
        return;
    std::error_code error;
    const std::filesystem::path file = WorldFile(savingName);
    const bool exists = std::filesystem::exists(file, error);
    // The file's state is compared with what SaveWorld recorded: a file that is new, or one with a
    // different write time, means the engine saved. A missing file keeps the wait going until the
    // deadline.
    const auto written = exists ? std::filesystem::last_write_time(file, error) : savedBefore;
    if (exists && (!existedBefore || written != savedBefore))
    {
        FinishSave();
        return;
    }
    if (Clock::now() > saveDeadline)
    {
        saving = false;
        // The save is reported as failed after ten seconds with no write seen.
        notice = "The engine did not save '" + savingName + "'.";
    }
}

// The engine wrote the world: it is saved, and with the sources given it is copied there as well.
void cEditorSession::FinishSave()
{
    saving = false;
    unsaved = false;
    worldName = savingName;
    notice = "Saved " + WorldFile(savingName).string();
    if (sourcesFolder.empty())
        return;
    // The copy goes to sources/qsc/Worlds/NAME.qsc with CRLF ends turned into LF. The notice says
    // whether the copy was written.
    std::ifstream in(WorldFile(savingName), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::filesystem::path target = std::filesystem::path(sourcesFolder) / "qsc" / "Worlds";
    std::error_code error;
    std::filesystem::create_directories(target, error);
    std::ofstream out(target / (savingName + ".qsc"), std::ios::binary | std::ios::trunc);
    out << WithLineFeeds(text);
    if (out.good())
        notice += " and " + (target / (savingName + ".qsc")).string();
    else
        notice += "; cannot copy it to " + target.string();
}

void cEditorSession::UpdateQuit()
{
    if (!quitting)
        return;
    const bool running = process && process->IsRunning();
    // Quitting ends quietly once the child is gone and the link is closed.
    if (!running && !server.IsConnected())
    {
        quitting = false;
        return;
    }
    if (Clock::now() < quitDeadline)
        return;
    quitting = false;
    // If the game still runs after five seconds, it is terminated.
    if (process)
        process->Terminate();
}

// ---- Actions ----

bool cEditorSession::Send(const std::string& line, bool modifies)
{
    // An empty line is what the line builders return for input they refuse. Callers report that
    // case themselves.
    if (line.empty())
        return false;
    if (!server.SendLine(line))
    {
        notice = "Engine: not running";
        return false;
    }
    // Only a line that was actually sent marks the world unsaved.
    if (modifies)
        unsaved = true;
    return true;
}

bool cEditorSession::Refused(const std::string& what)
{
    // Refused("A path") sets the notice "A path cannot hold quotes or line ends." and returns
    // false, so callers can return its result directly.
    notice = what + " cannot hold quotes or line ends.";
    return false;
}

bool cEditorSession::StartEngine()
{
    // An existing link counts as success. Without a process to start, the call fails.
    if (server.IsConnected() || !process)
        return server.IsConnected();
    std::string program = enginePath;
    if (program.empty())
    {
        std::error_code error;
        // Without a configured path, the game is looked for beside the editor's own executable,
        // found through /proc/self/exe.
        program = (std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "vexmoor").string();
    }
    // A game whose link has just closed may still be ending (its socket goes before the process does):
    // wait for it a moment, so that a new game starts rather than the ending one being taken for it.
    if (process->Poll())
        process->WaitForExit(kEndingSeconds);
    if (!process->Start(program))
    {
        notice = "Cannot start " + program + ".";
        return false;
    }
    notice.clear();
    // The state stays starting until the engine's start message arrives or UpdateLaunch gives up
    // after twenty seconds.
    state = kEngineStarting;
    launchDeadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(kLaunchSeconds));
    return true;
}

void cEditorSession::QuitEngine()
{
    Send(QuitLine());
    Send(QuitLine());
    // UpdateQuit watches for the game to end and terminates it after five seconds.
    quitting = true;
    quitDeadline = Clock::now() +
                   std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kQuitSeconds));
}

void cEditorSession::SetEditMode(bool on)
{
    editMode = on;
    Send(EditModeLine(on));
}

void cEditorSession::SetTool(int newTool)
{
    // An out-of-range tool is ignored and no line is sent.
    if (newTool < 0 || newTool >= kToolCount)
        return;
    tool = newTool;
    Send(ToolLine(newTool));
}

void cEditorSession::Select(const std::string& treePath)
{
    // Refused is shown only when the path itself cannot be sent. A send failure on a valid path
    // keeps Send's notice.
    if (!Send(SelectEntityLine(treePath)) && !IsSendableName(treePath))
        Refused("A path");
}

bool cEditorSession::SetTextProperty(const std::string& name, const std::string& text)
{
    // An empty line from the builder means the input was refused. Otherwise the send failed, and
    // Send has already set the notice.
    if (!Send(SetTextPropertyLine(name, text), true))
        return SetTextPropertyLine(name, text).empty() ? Refused("A text") : false;
    // A new name changes the tree; the engine reports the selection again by itself.
    if (name == "Name")
        return Send(SendTreeLine());
    return Send(SendSelectInfoLine());
}

bool cEditorSession::SetNumberProperty(const std::string& name, const std::vector<float>& values)
{
    if (!Send(SetNumberPropertyLine(name, values), true))
        return false;
    return Send(SendSelectInfoLine());
}

bool cEditorSession::SetCreateParams(const std::string& entityClass, const std::string& name)
{
    const std::string line = SetCreateParamsLine(entityClass, name);
    if (line.empty())
        return Refused("A class or a name");
    // The parameters are kept even if this send fails, so OnStart can resend them to a newly
    // linked engine.
    createClass = entityClass;
    createName = name;
    return Send(line);
}

bool cEditorSession::CreateAt(float x, float y, float z)
{
    // The new entity shows in the tree, which is requested right after.
    if (!Send(CreateAtLine(x, y, z), true))
        return false;
    return Send(SendTreeLine());
}

// A created entity becomes the primary without joining the selection: selecting it by its path first
// makes the report's one entity the one deleted.
bool cEditorSession::DeleteSelected()
{
    // With several reported entities, no reselect is sent before the delete.
    if (blocks.size() == 1 && !blocks.front().path.empty())
        Send(SelectEntityLine(blocks.front().path));
    if (!Send(DeleteSelectedLine(), true))
        return false;
    Send(SendTreeLine());
    return Send(SendSelectInfoLine());
}

bool cEditorSession::DisconnectSelected()
{
    return Send(DisconnectSelectedLine(), true);
}

bool cEditorSession::ConnectTo(const std::string& target)
{
    // The connection starts from the first reported entity.
    const std::string from = SelectedPath();
    if (from.empty())
    {
        notice = "Select the entity to connect from first.";
        return false;
    }
    const std::string line = ConnectLine(from, target);
    if (line.empty())
    {
        notice = "Only entities directly in the world connect, by names without quotes.";
        return false;
    }
    return Send(line, true);
}

void cEditorSession::SetViewSwitch(int index, bool on)
{
    if (index < 0 || index >= kViewSwitchCount)
        return;
    viewSwitches[index].on = on;
    Send(ViewSwitchLine(viewSwitches[index].name, on));
}

bool cEditorSession::LoadWorld(const std::string& name)
{
    const std::string line = LoadWorldLine(name);
    if (line.empty())
    {
        // A refused name leaves the world, the flags and the selection unchanged.
        notice = "A world's name holds no quotes, folders or leading '#'.";
        return false;
    }
    if (!Send(line))
        return false;
    // A load clears the unsaved flag and the old selection. loadingTree keeps the coming empty
    // tree report from counting as an edit.
    worldName = name;
    unsaved = false;
    loadingTree = true;
    blocks.clear();
    return true;
}

bool cEditorSession::SaveWorld(const std::string& name)
{
    const std::string line = SaveWorldLine(name);
    if (line.empty())
    {
        notice = "A world's name holds no quotes, folders or leading '#'.";
        return false;
    }
    std::error_code error;
    // The file's existence and write time are recorded before the line goes out, so UpdateSave can
    // tell the engine's write apart from the old file.
    existedBefore = std::filesystem::exists(WorldFile(name), error);
    savedBefore = existedBefore ? std::filesystem::last_write_time(WorldFile(name), error)
                                : std::filesystem::file_time_type();
    if (!Send(line))
        return false;
    saving = true;
    savingName = name;
    saveDeadline = Clock::now() +
                   std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kSaveSeconds));
    notice = "Saving " + name + "...";
    return true;
}

bool cEditorSession::SendConsoleLine(const std::string& line)
{
    // Console lines never mark the world unsaved.
    return Send(line);
}
