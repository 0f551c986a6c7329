// Tests of the editor's link server and session against engines made of socket ends.
#include "tools/editor/cEditorSession.h"
#include "tools/editor/cEditorServer.h"
#include "tools/editor/cEngineProcess.h"

#include "platform/ipc/EditorLinkFormat.h"
#include "platform/ipc/cSocketEditorChannel.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
// A message as the engine frames it: the tag and zeros in bytes 0-63, the data after.
std::string Record(const std::string& tag, const std::string& data)
{
    // The tag field is kEditorTagBytes zero bytes. At most kEditorTagBytes - 1 tag bytes are
    // copied, so at least one zero always ends the tag and longer tags are cut. The data follows
    // the whole field.
    std::string record(size_t(kEditorTagBytes), '\0');
    std::memcpy(record.data(), tag.data(), std::min(tag.size(), size_t(kEditorTagBytes - 1)));
    return record + data;
}

// The engine's end of a socket pair: says messages, hears lines.
class FakeEngine
{
public:
    explicit FakeEngine(int end) : descriptor(end) {}
    ~FakeEngine() { Close(); }

    void Say(const std::string& tag, const std::string& data = std::string())
    {
        const std::string record = Record(tag, data);
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE. On a SOCK_SEQPACKET socket the whole record goes as one message.
        ASSERT_EQ(send(descriptor, record.data(), record.size(), MSG_NOSIGNAL), ssize_t(record.size()));
    }

    // Every line sent until none came for a tenth of a second.
    std::vector<std::string> Heard()
    {
        std::vector<std::string> lines;
        char buffer[4096];
        pollfd waiting{descriptor, POLLIN, 0};
        // Each round waits up to 100 ms. The loop ends when nothing arrives in that time, when the
        // peer has closed (recv gives 0), or when recv fails.
        while (poll(&waiting, 1, 100) > 0)
        {
            const ssize_t length = recv(descriptor, buffer, sizeof buffer, 0);
            if (length <= 0)
                break;
            // A SOCK_SEQPACKET recv gives one whole line per call. strnlen stops at the first
            // zero, so the line's ending zero is not kept.
            EXPECT_EQ(buffer[length - 1], '\0') << "a line ends with its zero";
            lines.emplace_back(buffer, strnlen(buffer, size_t(length)));
        }
        return lines;
    }

    void Close()
    {
        // Setting the descriptor to -1 makes Close safe to repeat, so the destructor after an
        // explicit Close does nothing.
        if (descriptor >= 0)
            close(descriptor);
        descriptor = -1;
    }

private:
    int descriptor;
};

class EditorSessionTest : public ::testing::Test
{
protected:
    // The session is given no engine process here; in these tests every engine is a socket end
    // linked through Link.
    EditorSessionTest() : session(server, nullptr)
    {
        // The pid keeps the folder unique per run, and the destructor removes it with everything
        // the test wrote.
        folder = std::filesystem::temp_directory_path() / ("qorn_editor_session_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "Worlds");
        // Saves are confirmed by files in this folder, and ListWorlds reads it; the save test
        // writes edited.qsc here.
        session.SetWorldsFolder(folder / "Worlds");
    }
    ~EditorSessionTest() override { std::filesystem::remove_all(folder); }

    // A new engine linked to the session; the session has taken the link's event.
    std::unique_ptr<FakeEngine> Link()
    {
        int ends[2];
        // SOCK_SEQPACKET keeps message boundaries, so each Say arrives as one record and each line
        // the session sends reaches Heard as one recv.
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
        // The server takes its end as if an engine had connected. The link then shows up as an
        // event, which moves the session to kEngineStarting once Pump runs Update.
        server.Adopt(ends[0]);
        return std::make_unique<FakeEngine>(ends[1]);
    }

    // Lets the session take events until the condition holds (two seconds at most).
    bool Pump(const std::function<bool()>& condition)
    {
        // Update runs before each check, so events already queued count at once. WaitForEvent
        // blocks up to 20 ms between rounds. The last Update and check after the deadline still
        // catch an event that arrived during the final wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < deadline)
        {
            session.Update();
            if (condition())
                return true;
            server.WaitForEvent(20);
        }
        session.Update();
        return condition();
    }

    cEditorServer server;
    cEditorSession session;
    std::filesystem::path folder;
};

// These are the lines a session sends after an engine greets with "start": edit mode, the tool,
// sixteen view switches in this fixed order, then requests for the tree and the selection info.
std::vector<std::string> StatePush(const std::string& tool, bool wireframe)
{
    std::vector<std::string> lines = {"*/Editor/EditMode 1", "*/Editor/FunctionMode " + tool};
    const char* switches[] = {
        "View_Entities",   "View_EntityNames",   "View_Physics",     "View_Models",
        "View_Helpers",    "View_HelperObjects", "View_Wireframe",   "View_Textures",
        "View_Materials",  "View_Particles",     "View_Lighting",    "View_PostProcessing",
        "View_SubObjects", "View_Nulls",         "View_Connections", "EnableKeys"};
    // These are the switch states the test expects by default: entries 2, 5 and 12 are off. Entry
    // 6, View_Wireframe, comes from the argument, to match SetViewSwitch(6, true) in the first
    // test.
    const bool on[] = {1, 1, 0, 1, 1, 0, wireframe, 1, 1, 1, 1, 1, 0, 1, 1, 1};
    for (int index = 0; index < 16; ++index)
        lines.push_back(std::string("*/Editor/sp \"") + switches[index] + "\" " + (on[index] ? "1" : "0"));
    lines.push_back("*/Editor/SendTree");
    lines.push_back("*/Editor/SendSelectInfo");
    return lines;
}

TEST_F(EditorSessionTest, AnEngineThatGreetsGetsTheEditorsStateAgainAfterComingBack)
{
    std::unique_ptr<FakeEngine> engine = Link();
    // Linking alone only reaches kEngineStarting. The greeting is what makes the state connected
    // and triggers the push, here with the initial tool fm_select and wireframe off.
    ASSERT_TRUE(Pump([&] { return session.State() == cEditorSession::kEngineStarting; }));
    engine->Say("start");
    ASSERT_TRUE(Pump([&] { return session.State() == cEditorSession::kEngineConnected; }));
    EXPECT_STREQ(session.StatusText(), "Engine: connected");
    EXPECT_EQ(engine->Heard(), StatePush("fm_select", false));

    // treedata lists entity paths, each ending in CRLF. In entityproperties the first line is the
    // selected entity's path. The console data, 17 characters and a zero, is built with an
    // explicit length so the zero is included; the zero does not appear in the console line.
    engine->Say("treedata", "WP1\r\nWP2\r\n");
    engine->Say("entityproperties", "WP1\r\nWAYPOINT\r\nsp \"Name\" \"WP1\"\r\n");
    engine->Say("consoleoutput", std::string("Game[GAME]: hello\0", 18));
    // The pump waits only for the console line. The three messages were sent in order, and the
    // test relies on the tree and selection being handled by then.
    ASSERT_TRUE(Pump([&] { return !session.Console().empty(); }));
    EXPECT_EQ(session.Tree(), (std::vector<std::string>{"WP1", "WP2"}));
    EXPECT_EQ(session.SelectedPath(), "WP1");
    EXPECT_EQ(session.Console().back(), "Game[GAME]: hello");

    // Both changes are sent at once as single lines; kToolMove goes out as fm_move.
    session.SetTool(kToolMove);
    session.SetViewSwitch(6, true);
    EXPECT_EQ(engine->Heard(), (std::vector<std::string>{"*/Editor/FunctionMode fm_move",
                                                         "*/Editor/sp \"View_Wireframe\" 1"}));

    // The engine goes: the window says so at once.
    engine->Close();
    // Closing the engine's end ends the server's link, so the state drops to not running and
    // console lines are refused while no engine is linked.
    ASSERT_TRUE(Pump([&] { return session.State() == cEditorSession::kEngineNotRunning; }));
    EXPECT_STREQ(session.StatusText(), "Engine: not running");
    EXPECT_FALSE(session.SendConsoleLine("GameWorld/lm"));

    // A new engine links and greets: it is told the tool and switches chosen meanwhile.
    engine = Link();
    engine->Say("start");
    ASSERT_TRUE(Pump([&] { return session.State() == cEditorSession::kEngineConnected; }));
    // The tool and wireframe switch chosen during the first link are kept, so the second engine's
    // push carries fm_move and wireframe on.
    EXPECT_EQ(engine->Heard(), StatePush("fm_move", true));
}

TEST_F(EditorSessionTest, EditsBecomeLinesAndMarkTheWorldUnsaved)
{
    std::unique_ptr<FakeEngine> engine = Link();
    engine->Say("start");
    ASSERT_TRUE(Pump([&] { return session.State() == cEditorSession::kEngineConnected; }));
    // Heard here discards the state push.
    engine->Heard();
    // LoadWorld sends its line and leaves the world marked saved.
    ASSERT_TRUE(session.LoadWorld("editor_test"));
    EXPECT_FALSE(session.IsUnsaved());

    // A created primary is not in the engine's selection: deleting it selects it by path first.
    engine->Say("entityproperties", "Flower\r\nFLOWER\r\nsp \"Name\" \"Flower\"\r\n");
    // The report selects Flower by path. DeleteSelected therefore sends SelectEntity first, then
    // DeleteSelected, then SendTree and SendSelectInfo. A Name change is followed by SendTree, and
    // a Position change by SendSelectInfo. Numbers go out as 10 20 0. ConnectTo still addresses
    // GameWorld/Flower, because the selected path changes only when a new entityproperties report
    // arrives.
    ASSERT_TRUE(Pump([&] { return session.SelectedPath() == "Flower"; }));
    EXPECT_TRUE(session.DeleteSelected());
    EXPECT_TRUE(session.IsUnsaved());
    EXPECT_TRUE(session.SetTextProperty("Name", "Gate"));
    EXPECT_TRUE(session.SetNumberProperty("Position", {10.0f, 20.0f, 0.0f}));
    EXPECT_TRUE(session.ConnectTo("WP2"));
    // A value containing double quotes is refused before anything is sent; the refusal shows in
    // the notice.
    EXPECT_FALSE(session.SetTextProperty("Name", "Gate \"B\""));
    EXPECT_EQ(engine->Heard(), (std::vector<std::string>{
                                   "*/LoadWorld \"editor_test\"",
                                   "*/Editor/SelectEntity \"Flower\"",
                                   "*/Editor/DeleteSelected",
                                   "*/Editor/SendTree",
                                   "*/Editor/SendSelectInfo",
                                   "*/Editor/sep \"Name\" \"Gate\"",
                                   "*/Editor/SendTree",
                                   "*/Editor/sep \"Position\" 10 20 0",
                                   "*/Editor/SendSelectInfo",
                                   "*/GameWorld/Flower/ConnectTo \"WP2\"",
                               }));
    EXPECT_NE(session.Notice().find("quotes"), std::string::npos);

    // With the world selected (the report's block has no path) nothing is selected to delete by path.
    engine->Say("entityproperties", "\r\nGAMEWORLD\r\nsp \"Name\" \"GameWorld\"\r\n");
    ASSERT_TRUE(Pump([&] { return session.SelectedPath().empty(); }));
    EXPECT_FALSE(session.ConnectTo("WP2"));
    session.DeleteSelected();
    EXPECT_EQ(engine->Heard().front(), "*/Editor/DeleteSelected");

    // The mouse's work in the game window shows only in the reports: an entity with other values, or a
    // tree with other entities, while a tool that changes the world is chosen.
    struct ReportCase
    {
        int tool;
        const char* tag;
        const char* before;
        const char* after;
        bool unsaved;
    };
    const char* const wp1At = "WP1\r\nWAYPOINT\r\nsp \"Position\" 1 2 0\r\n";
    const char* const wp1Moved = "WP1\r\nWAYPOINT\r\nsp \"Position\" 4 2 0\r\n";
    // The cases show the rule. With Select, changed reports never mark the world unsaved. With
    // Move or Rotate, a second report with other values does: WP1 at 1 2 0, then at 4 2 0, becomes
    // unsaved, while the same values twice do not. With Create, a tree with other entities does.
    // With Connect, even an unchanged tree does.
    const ReportCase cases[] = {
        {kToolSelect, "entityproperties", wp1At, wp1Moved, false},
        {kToolMove, "entityproperties", wp1At, wp1At, false},
        {kToolMove, "entityproperties", wp1At, wp1Moved, true},
        {kToolRotate, "entityproperties", wp1At, wp1Moved, true},
        {kToolCreate, "treedata", "WP1\r\n", "WP1\r\n", false},
        {kToolCreate, "treedata", "WP1\r\n", "WP1\r\nFlower\r\n", true},
        {kToolSelect, "treedata", "WP1\r\n", "WP2\r\n", false},
        {kToolConnect, "treedata", "WP1\r\n", "WP1\r\n", true},
    };
    for (const ReportCase& test : cases)
    {
        // Reloading the world clears the unsaved mark, so each case starts from saved.
        ASSERT_TRUE(session.LoadWorld("editor_test"));
        session.SetTool(test.tool);
        const long before = session.NextMessageSerial();
        engine->Say(test.tag, test.before);
        engine->Say(test.tag, test.after);
        // Waiting for the serial to grow by two ensures both reports were handled before the mark
        // is checked.
        ASSERT_TRUE(Pump([&] { return session.NextMessageSerial() == before + 2; }));
        EXPECT_EQ(session.IsUnsaved(), test.unsaved) << ToolLabel(test.tool) << " " << test.after;
    }
}

TEST_F(EditorSessionTest, ASaveIsConfirmedByTheFileOrRefusedByTheEngine)
{
    const std::filesystem::path sources = folder / "data_src";
    std::filesystem::create_directories(sources / "worlds");
    std::ofstream(sources / "worlds" / "meadow.txt") << "made by the data build\n";
    session.SetSourcesFolder(sources.string());
    // The data build's worlds/meadow.txt makes meadow count as generated; edited has no such file.
    EXPECT_TRUE(session.IsGeneratedWorld("meadow"));
    EXPECT_FALSE(session.IsGeneratedWorld("edited"));

    std::unique_ptr<FakeEngine> engine = Link();
    engine->Say("start");
    ASSERT_TRUE(Pump([&] { return session.State() == cEditorSession::kEngineConnected; }));
    engine->Heard();
    // CreateAt sends its coordinates as 1 2 3, then asks for the tree again.
    ASSERT_TRUE(session.CreateAt(1.0f, 2.0f, 3.0f));
    ASSERT_TRUE(session.SaveWorld("edited"));
    EXPECT_EQ(engine->Heard(), (std::vector<std::string>{"*/Editor/CreateAt 1 2 3", "*/Editor/SendTree",
                                                         "*/SaveWorld \"edited\""}));
    EXPECT_TRUE(session.IsSaving());
    session.Update();
    // Update alone does not end the save: it stays pending until edited.qsc exists in the worlds
    // folder.
    EXPECT_TRUE(session.IsSaving()) << "not saved before the file is written";
    // The file is written with CRLF line ends. Once the session sees it, the world is saved under
    // the new name and copied into the sources' qsc/Worlds with LF line ends.
    std::ofstream(folder / "Worlds" / "edited.qsc", std::ios::binary)
        << "SpawnEntity \"Gate\" \"WAYPOINT\"\r\n";
    ASSERT_TRUE(Pump([&] { return !session.IsSaving(); }));
    EXPECT_FALSE(session.IsUnsaved());
    EXPECT_EQ(session.WorldName(), "edited");
    EXPECT_EQ(session.ListWorlds(), std::vector<std::string>{"edited"});
    std::ifstream copy(sources / "qsc" / "Worlds" / "edited.qsc", std::ios::binary);
    const std::string copied((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copied, "SpawnEntity \"Gate\" \"WAYPOINT\"\n") << "the sources keep LF line ends";

    // The engine could not write it: the window says what the engine said, and the world stays unsaved.
    ASSERT_TRUE(session.DisconnectSelected());
    ASSERT_TRUE(session.SaveWorld("edited"));
    const std::string refusal = "Game[GAME]: Warning: Cannot save world. World 'edited' is read only.";
    engine->Say("consoleoutput", refusal + std::string(1, '\0'));
    ASSERT_TRUE(Pump([&] { return !session.IsSaving(); }));
    EXPECT_EQ(session.Notice(), refusal);
    EXPECT_TRUE(session.IsUnsaved());
    // A name that climbs out of the worlds folder is refused.
    EXPECT_FALSE(session.SaveWorld("../outside"));
}

// Both real ends of the link: the engine's channel connects to the editor's server by name.
// Start engine pressed while the last game is still ending (its link closed before the process went, as
// when it was killed): a new game starts once the old one has gone, instead of the ending one being waited
// for as if it were starting.
TEST(EditorSessionProcessTest, StartEngineWhileTheLastGameEndsStartsANewOne)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qorn_editor_process_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path ending = folder / "ending.sh";
    const std::filesystem::path game = folder / "game.sh";
    // exec makes each script's process the sleep itself. The ending game exits normally after half
    // a second; the new game lives 30 seconds.
    std::ofstream(ending) << "#!/bin/sh\nexec sleep 0.5\n";
    std::ofstream(game) << "#!/bin/sh\nexec sleep 30\n";
    for (const std::filesystem::path& script : {ending, game})
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    cEngineProcess process;
    // The ending game never links, like a game whose link closed before its process went. The
    // checks right after StartEngine show the old process was waited for and reaped, with sleep's
    // exit code 0, before a new one started.
    ASSERT_TRUE(process.Start(ending.string()));
    const pid_t old = process.Pid();
    cEditorServer server;
    cEditorSession session(server, &process);
    session.SetEnginePath(game.string());
    ASSERT_EQ(session.State(), cEditorSession::kEngineNotRunning);
    ASSERT_TRUE(session.StartEngine());
    EXPECT_EQ(session.State(), cEditorSession::kEngineStarting);
    EXPECT_TRUE(process.IsRunning());
    EXPECT_NE(process.Pid(), old) << "the ending game was taken for the new one";
    EXPECT_EQ(process.ExitCode(), 0) << "the ending game was reaped";

    // The 30-second game is ended here and waited for, up to ten seconds, so it does not outlive
    // the test.
    process.Terminate();
    EXPECT_TRUE(process.WaitForExit(10.0));
    std::filesystem::remove_all(folder);
}

TEST(EditorServerTest, CarriesMessagesBothWaysAndKeepsOneEngineAtATime)
{
    // The pid keeps the name unique per run; a second server asking for the same name gets
    // kNameTaken.
    const std::string name = "QornEditorTest/" + std::to_string(getpid());
    cEditorServer server;
    ASSERT_EQ(server.Listen(name), cEditorServer::kListening);
    cEditorServer second;
    EXPECT_EQ(second.Listen(name), cEditorServer::kNameTaken);

    cSocketEditorChannel engine(name, getuid());
    ASSERT_TRUE(engine.Connect());
    const std::string record = Record("consoleoutput", std::string("line\0", 5));
    ASSERT_TRUE(engine.Send(record.data(), record.size()));
    // This 10-byte message is shorter than the tag field. The server drops it, so only three
    // events are expected: the link, then the two records in order.
    const std::string tooShort(10, 'x');
    ASSERT_TRUE(engine.Send(tooShort.data(), tooShort.size()));
    const std::string tree = Record("treedata", "WP1\r\n");
    ASSERT_TRUE(engine.Send(tree.data(), tree.size()));

    std::vector<cEditorServer::Event> events;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (events.size() < 3 && std::chrono::steady_clock::now() < deadline)
    {
        server.WaitForEvent(50);
        server.TakeEvents(events);
    }
    ASSERT_EQ(events.size(), 3u) << "the message shorter than its tag field is dropped";
    EXPECT_EQ(events[0].kind, cEditorServer::Event::kLinked);
    EXPECT_EQ(events[1].tag, "consoleoutput");
    EXPECT_EQ(events[1].data, std::string("line\0", 5));
    EXPECT_EQ(events[2].tag, "treedata");

    // A second engine is turned away; the first keeps the link.
    cSocketEditorChannel intruder(name, getuid());
    // The server turns the second connection away. The loop polls TakeLines up to 100 times, 10 ms
    // apart, until the intruder sees its link closed.
    intruder.Connect();
    std::vector<std::string> lines;
    for (int attempt = 0; attempt < 100 && intruder.IsConnected(); ++attempt)
    {
        intruder.TakeLines(lines);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(intruder.IsConnected());

    // The line goes to the first engine. The same lines vector was used by the intruder loop, so
    // it must still be empty here, or the wait below ends at once and the comparison fails.
    ASSERT_TRUE(server.SendLine("*/LoadWorld \"editor_test\""));
    for (int attempt = 0; attempt < 100 && lines.empty(); ++attempt)
    {
        engine.TakeLines(lines);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(lines, std::vector<std::string>{"*/LoadWorld \"editor_test\""});

    server.Stop();
    // Once the server has stopped, SendLine fails.
    EXPECT_FALSE(server.SendLine("quit"));
}
} // namespace
