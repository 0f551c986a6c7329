// Tests of the engine's end of the editor link: layout, refusals, lines, deferral, loss and return.
#include "engine/cQorn.h"
#include "engine/cWindowProcedure.h"
#include "graphics/cScreen.h"
#include "platform/cClock.h"
#include "platform/ipc/EditorLinkFormat.h"
#include "platform/ipc/cRecordingEditorChannel.h"
#include "platform/ipc/cSocketEditorChannel.h"
#include "platform/video/cNullWindowSystem.h"
#include "script/cJob.h"
#include "tests/platform/ipc/TestEditorListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// An engine with one command that queues a job of half a simulated second.
class cLinkedEngine : public cQorn
{
public:
    // Command id under which the engine registers "slowjob"; OnCommand matches on it to tell the
    // test's command from the engine's own.
    static constexpr int kSlowJob = 1;

    cLinkedEngine()
    {
        name = "Game";
        className = "GAME";
        applicationName = "Vexmoor";
    }
    // The base registration runs first so every engine command stays available, and "slowjob" is
    // added beside them.
    void RegisterEngineCommands() override
    {
        cQorn::RegisterEngineCommands();
        AddCommand(kSlowJob, "slowjob");
    }
    // "slowjob" only queues a job on this engine and returns; the job runs later. Any other id
    // goes to the base handler unchanged.
    void OnCommand(cCommand& call) override
    {
        if (call.id == kSlowJob)
        {
            GetJobHandler()->Queue(this, 0, "slowjob");
            return;
        }
        cQorn::OnCommand(call);
    }
    // The job sleeps 500 through the job handler. The clock moves 0.01 per Pass, so a later test
    // expects more than 40 passes before the job is done.
    void DoJob(cJob&) override { GetJobHandler()->Sleep(500); }
    // Each composed line is kept after the base has handled it. Count compares whole lines, so a
    // warning must match exactly, name prefix included.
    void OnLinePrinted(const cString& composed) override
    {
        cQorn::OnLinePrinted(composed);
        lines.push_back(composed.Text());
    }
    int Count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }

    std::vector<std::string> lines;
};

// A linked channel that keeps the messages byte for byte.
class cRawChannel : public cEditorChannel
{
public:
    // Always linked, so the engine treats an editor as present and sends to it.
    bool Connect() override { return true; }
    bool IsConnected() const override { return true; }
    // Each message is stored exactly as passed, tag field and all, so a test can check the byte
    // layout.
    bool Send(const void* record, size_t length) override
    {
        sent.emplace_back(static_cast<const char*>(record), length);
        return true;
    }
    // The editor never sends lines, and PollReconnect reports no return.
    int TakeLines(std::vector<std::string>&) override { return 0; }
    bool PollReconnect() override { return false; }

    std::vector<std::string> sent;
};

// Each test runs in its own temporary folder, named by process id and test name, with
// XDG_DATA_HOME inside it. The configuration is read from there and never from the user's own.
class EditorLinkTest : public ::testing::Test
{
protected:
    EditorLinkTest()
    {
        previousFolder = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() /
                 ("qorn-link-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Anything left by an earlier run with the same name is removed before the folder is made
        // again.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Data");
        // The working folder moves so that the relative "Data" folder resolves inside the test
        // folder. The destructor moves it back.
        std::filesystem::current_path(folder);
        setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
        // The configuration asks for full screen, which the editor overrules.
        std::filesystem::create_directories(folder / "xdg/Tessaverde/Vexmoor");
        std::ofstream(folder / "xdg/Tessaverde/Vexmoor/config.qsc", std::ios::binary)
            << "screensize 1024 768\r\nfullscreen 1\r\n";
        // A manual clock, jobs run in turns and a window system with no real windows make each
        // Pass repeatable.
        engine.SetClock(&clock);
        engine.SetJobsInTurns(true);
        engine.SetWindowSystem(&windows);
    }
    // The engine shuts down before the folder goes, so nothing it still holds points into a
    // removed path.
    ~EditorLinkTest() override
    {
        engine.Shutdown();
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }
    // The channel has to be set before Initialise, since start-up is where the engine decides
    // whether an editor is present.
    void Start(cEditorChannel& channel)
    {
        engine.SetEditorChannel(&channel);
        engine.Initialise();
        ASSERT_TRUE(engine.IsInitialised());
    }
    // One pass of the program's loop: the link, the waiting messages, a tick.
    void Pass()
    {
        // The order of one loop pass: the link first, so editor lines are taken; then window
        // messages; then 0.01 of time and a tick.
        engine.PumpEditorLink();
        WindowMessage message;
        while (windows.PeekMessage(message))
            cWindowProcedure::Dispatch(message);
        clock.Advance(0.01);
        engine.Tick();
    }

    std::filesystem::path previousFolder;
    std::filesystem::path folder;
    cManualClock clock;
    cNullWindowSystem windows;
    cLinkedEngine engine;
};
} // namespace

// The configured width of 1024 still holds; only full screen gives way to the editor.
TEST_F(EditorLinkTest, AnEditorAtStartUpHearsTheBannerAndStartAndMakesTheWindowWindowed)
{
    cRecordingEditorChannel channel;
    Start(channel);
    EXPECT_TRUE(engine.IsStartedWithEditor());
    const std::vector<cRecordingEditorChannel::Record> records = channel.Records();
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records.front().tag, "consoleoutput");
    EXPECT_EQ(records.front().data.rfind("Qorn Engine [", 0), 0u) << "linked before the console existed";
    EXPECT_EQ(records.front().data.back(), '\0') << "console lines carry their zero";
    EXPECT_EQ(records.back().tag, "start");
    EXPECT_EQ(records.back().data, "");
    ASSERT_NE(engine.GetScreen(), nullptr);
    EXPECT_TRUE(engine.GetScreen()->IsWindowed());
    EXPECT_EQ(engine.GetScreen()->GetWidth(), 1024);
}

TEST_F(EditorLinkTest, WithoutAnEditorTheConfigurationRulesAndNothingIsSent)
{
    // A channel built with false has no editor, so start-up follows the configuration's full
    // screen.
    cRecordingEditorChannel channel(false);
    Start(channel);
    EXPECT_FALSE(engine.IsStartedWithEditor());
    EXPECT_FALSE(engine.GetScreen()->IsWindowed());
    engine.SendToEditor("treedata", "x", 1);
    EXPECT_TRUE(channel.Records().empty());
    // No editor later: the link is never tried again.
    channel.Close(true);
    Pass();
    EXPECT_TRUE(channel.Records().empty());
}

// The tag field is 64 bytes. "treedata" fills 8 of them and 56 zeros follow, then the 2 data
// bytes, for 66 in all. A 70-byte tag with no data gives exactly the 64-byte field.
TEST_F(EditorLinkTest, AMessageIsTheZeroFilledTagFieldThenTheData)
{
    cRawChannel channel;
    Start(channel);
    channel.sent.clear();
    engine.SendToEditor("treedata", "ab", 2);
    const std::string longTag(70, 't');
    engine.SendToEditor(longTag.c_str(), nullptr, 0);
    ASSERT_EQ(channel.sent.size(), 2u);
    const std::string& message = channel.sent[0];
    ASSERT_EQ(message.size(), 66u);
    EXPECT_EQ(message.substr(0, 8), "treedata");
    EXPECT_EQ(message.substr(8, 56), std::string(56, '\0'));
    EXPECT_EQ(message.substr(64), "ab");
    // A tag is cut to 63 bytes and keeps its zero.
    ASSERT_EQ(channel.sent[1].size(), 64u);
    EXPECT_EQ(channel.sent[1].substr(0, 63), std::string(63, 't'));
    EXPECT_EQ(channel.sent[1][63], '\0');
}

// fits is the largest data that still fits behind the tag field. One byte more is refused whole,
// and the warning's count is the tag field plus that data, one past the buffer. The second refusal
// under "treedata" adds no second warning.
TEST_F(EditorLinkTest, AMessageLargerThanTheBufferIsRefusedWholeWithOneWarningPerTag)
{
    cRecordingEditorChannel channel;
    Start(channel);
    channel.TakeRecords();
    const std::string bytes(kEditorTransferBytes, 'x');
    const int fits = kEditorTransferBytes - kEditorTagBytes;
    engine.SendToEditor("treedata", bytes.data(), fits);
    engine.SendToEditor("treedata", bytes.data(), fits + 1);
    engine.SendToEditor("treedata", bytes.data(), fits + 1);
    engine.SendToEditor("consoleoutput", bytes.data(), fits + 1);
    engine.SendToEditor("image 256 128", bytes.data(), fits + 1);
    const std::string warning =
        "Game[GAME]: Warning: Cannot send 'treedata' to the editor. 131073 bytes exceed the transfer buffer.";
    EXPECT_EQ(engine.Count(warning), 1);
    EXPECT_EQ(engine.Count("Game[GAME]: Warning: Cannot send 'image 256 128' to the editor. 131073 bytes "
                           "exceed the transfer buffer."),
              1);
    // Only the send that fitted arrived, at full length; the oversized "image" send sent nothing.
    EXPECT_EQ(channel.DataOf("treedata").size(), 1u);
    EXPECT_EQ(channel.DataOf("treedata")[0].size(), size_t(fits));
    EXPECT_TRUE(channel.DataOf("image 256 128").empty());
    // The warnings themselves reached the editor; the long console line did not.
    std::vector<std::string> console = channel.DataOf("consoleoutput");
    // Only two console lines reach the editor, and the first is the "treedata" warning carrying
    // its trailing zero.
    ASSERT_EQ(console.size(), 2u);
    EXPECT_EQ(console[0], warning + std::string(1, '\0'));
}

// Both threads send 60 messages of 100000 bytes through a real socket. Every message received must
// split into its tag and its own unmixed data, so no send interleaves with another.
TEST_F(EditorLinkTest, SendsFromTheMainAndTheJobThreadArriveWhole)
{
    cTestEditorListener listener;
    cSocketEditorChannel channel(listener.GetName(), getuid());
    Start(channel);
    ASSERT_TRUE(listener.Accept());
    constexpr int kSends = 60;
    std::vector<std::string> received;
    std::thread reader(
        [&]
        {
            // The banner, "start", then both senders' messages.
            for (ssize_t size = 1; size > 0;)
            {
                // Receive reports the message size through size, and the loop ends once it is not
                // positive.
                std::string message = listener.Receive(size);
                if (size > 0)
                    received.push_back(std::move(message));
            }
        });
    const std::string main(100000, 'm');
    const std::string job(100000, 'j');
    std::thread other(
        [&]
        {
            for (int i = 0; i < kSends; ++i)
                engine.SendToEditor("job", job.data(), int(job.size()));
        });
    for (int i = 0; i < kSends; ++i)
        engine.SendToEditor("main", main.data(), int(main.size()));
    other.join();
    reader.join();
    int fromMain = 0;
    int fromJob = 0;
    for (const std::string& message : received)
    {
        std::string tag;
        std::string data;
        // A message that cannot be split into tag and data fails the test here.
        ASSERT_TRUE(SplitEditorRecord(message.data(), message.size(), tag, data));
        if (tag == "main")
        {
            ++fromMain;
            EXPECT_EQ(data, main);
        }
        else if (tag == "job")
        {
            ++fromJob;
            EXPECT_EQ(data, job);
        }
    }
    EXPECT_EQ(fromMain, kSends);
    EXPECT_EQ(fromJob, kSends);
}

// Lines fed to the channel are taken during Pass and run as the engine's commands, so the first
// screensize shows at once.
TEST_F(EditorLinkTest, LinesRunAsCopyDataAndWaitInOrderWhileAJobIsQueued)
{
    cRecordingEditorChannel channel;
    Start(channel);
    channel.Feed("screensize 800 600");
    Pass();
    EXPECT_EQ(engine.screenWidth, 800);

    // The job the first line queues makes the next ones wait; they run in order once it is done.
    channel.Feed("slowjob");
    channel.Feed("screensize 640 480");
    channel.Feed("screensize 320 240");
    Pass();
    // "slowjob" ran and queued its job, so the two lines after it wait, and the width is still
    // 800.
    EXPECT_EQ(engine.GetWaitingEditorLineCount(), 2);
    EXPECT_EQ(engine.screenWidth, 800);
    // A line arriving while older ones wait joins them, however the job stands then.
    WindowMessage late = MakeWindowMessage(eWindowMessage::CopyData);
    late.data = "screensize 1024 768";
    cWindowProcedure::Dispatch(late);
    EXPECT_EQ(engine.GetWaitingEditorLineCount(), 3);
    int passes = 0;
    // The loop is capped at 200 passes so that a job that never finishes fails the test and does
    // not hang it.
    while (engine.GetJobHandler()->HasPendingJobs() && passes < 200)
    {
        Pass();
        ++passes;
    }
    EXPECT_GT(passes, 40) << "the job sleeps half a second";
    // One more pass runs the three waiting lines in order. The last one sets both the width and
    // the height, which shows the order.
    Pass();
    EXPECT_EQ(engine.GetWaitingEditorLineCount(), 0);
    EXPECT_EQ(engine.screenWidth, 1024);
    EXPECT_EQ(engine.screenHeight, 768);
}

TEST_F(EditorLinkTest, LongLinesAreDroppedWithAWarning)
{
    cTestEditorListener listener;
    cSocketEditorChannel channel(listener.GetName(), getuid());
    Start(channel);
    ASSERT_TRUE(listener.Accept());
    // "screensize " plus kEditorMaxLineBytes digits is longer than the limit. That line is dropped
    // with one warning, and the line after it still runs.
    ASSERT_TRUE(listener.SendLine("screensize " + std::string(size_t(kEditorMaxLineBytes), '7')));
    ASSERT_TRUE(listener.SendLine("screensize 640 480"));
    Pass();
    EXPECT_EQ(engine.Count("Game[GAME]: Warning: Editor line too long."), 1);
    EXPECT_EQ(engine.screenWidth, 640);
}

TEST_F(EditorLinkTest, ALostLinkIsReportedOnceTriedAgainAndGreetedWithStart)
{
    cRecordingEditorChannel channel;
    Start(channel);
    channel.TakeRecords();
    // Close(false) drops the link. Over two passes the loss is reported once, and nothing is sent
    // or even offered to the channel.
    channel.Close(false);
    Pass();
    Pass();
    const std::string closed = "Game[GAME]: Warning: Editor link closed.";
    EXPECT_EQ(engine.Count(closed), 1);
    EXPECT_TRUE(channel.Records().empty());
    EXPECT_EQ(channel.RefusedCount(), 0) << "nothing is even tried while the link is down";

    // The editor comes back: it is greeted as at start-up, and hears the console again.
    channel.Close(true);
    Pass();
    const std::vector<cRecordingEditorChannel::Record> records = channel.Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().tag, "start");
    EXPECT_EQ(engine.Count(closed), 1);
    for (const cRecordingEditorChannel::Record& record : records)
        EXPECT_EQ(record.data.find("Editor link closed."), std::string::npos);
}

TEST_F(EditorLinkTest, InEditorModeTimePassesUnlessTheWindowIsMinimised)
{
    cRecordingEditorChannel channel;
    Start(channel);
    cNullWindow* window = windows.GetWindow();
    ASSERT_NE(window, nullptr);
    // With an editor, a background window still counts as in front; only minimising stops time.
    window->inFront = false;
    EXPECT_TRUE(engine.IsWindowInFront()) << "the designer works in the editor's window";
    window->minimised = true;
    EXPECT_FALSE(engine.IsWindowInFront());
}

TEST_F(EditorLinkTest, WithoutAnEditorABackgroundWindowStopsTime)
{
    cRecordingEditorChannel channel(false);
    Start(channel);
    cNullWindow* window = windows.GetWindow();
    ASSERT_NE(window, nullptr);
    // Without an editor, a window in the background is enough to stop time.
    window->inFront = false;
    EXPECT_FALSE(engine.IsWindowInFront());
}
